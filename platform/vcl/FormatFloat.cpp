#include "FormatFloat.h"

#include <QLocale>
#include <cmath>
#include <charconv>
#include <optional>
#include <string>

namespace {

// "0" and "#" are the digit places of a pattern.
bool IsDigitPlace(QChar c) { return c == '0' || c == '#'; }

std::optional<QChar>& SeparatorOverride()
{
    static std::optional<QChar> sep;
    return sep;
}

// The decimal digits of |value| as the user would write the number: the
// shortest decimal text that reads back as the same value (1.15, not the
// 1.149999... that the binary value holds), rounded to `places` decimals,
// halves away from zero. Returns the integer digits (no leading zeros, ""
// for zero) and exactly `places` decimal digits.
template <typename Real>
void RoundedDigits(Real value, int places, std::string& intDigits, std::string& fracDigits)
{
    // The shortest fixed form of a double has at most 309 integer digits and
    // 1074 decimals; to_chars writes it without regard to any locale.
    std::string buf(1500, '\0');
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(value), std::chars_format::fixed);
    buf.resize(std::size_t(res.ptr - buf.data()));
    const std::size_t dot = buf.find('.');
    const std::string ip = buf.substr(0, dot);
    std::string fp = dot == std::string::npos ? std::string() : buf.substr(dot + 1);
    if (fp.size() <= std::size_t(places))
        fp.append(std::size_t(places) + 1 - fp.size(), '0');

    std::string digits = ip + fp.substr(0, std::size_t(places));
    const bool up = fp[std::size_t(places)] >= '5';
    if (up) {
        int i = int(digits.size()) - 1;
        while (i >= 0 && digits[std::size_t(i)] == '9') {
            digits[std::size_t(i)] = '0';
            --i;
        }
        if (i < 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[std::size_t(i)];
    }
    intDigits = digits.substr(0, digits.size() - std::size_t(places));
    fracDigits = digits.substr(digits.size() - std::size_t(places));
    const std::size_t nz = intDigits.find_first_not_of('0');
    intDigits = nz == std::string::npos ? std::string() : intDigits.substr(nz);
}

} // namespace

QChar DecimalSeparator()
{
    if (SeparatorOverride())
        return *SeparatorOverride();
    const QString s = QLocale::system().decimalPoint();
    return s.isEmpty() ? QChar('.') : s.at(0);
}

void SetDecimalSeparator(QChar separator) { SeparatorOverride() = separator; }

namespace {

// General form without a pattern: a double with up to 15 significant digits,
// a single as its shortest text.
QString GeneralText(double value) { return QString::number(value, 'g', 15); }

QString GeneralText(float value)
{
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    return QString::fromLatin1(buf, int(res.ptr - buf));
}

template <typename Real>
QString FormatReal(const QString& pattern, Real value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (pattern.isEmpty()) {
        QString s = GeneralText(value);
        s.replace(QChar('.'), DecimalSeparator());
        return s == QLatin1String("-0") ? QStringLiteral("0") : s;
    }

    // Digit places before and after the (first) decimal point.
    const int dot = int(pattern.indexOf(QChar('.')));
    const QString intPart = dot < 0 ? pattern : pattern.left(dot);
    const QString fracPart = dot < 0 ? QString() : pattern.mid(dot + 1);
    int intPlaces = 0, places = 0;
    for (QChar c : intPart)
        if (IsDigitPlace(c))
            ++intPlaces;
    for (QChar c : fracPart)
        if (IsDigitPlace(c))
            ++places;
    if (places > 1000)
        places = 1000; // beyond any double's decimals

    std::string intDigits, fracDigits;
    RoundedDigits(value, places, intDigits, fracDigits);
    const bool zero = intDigits.empty() && fracDigits.find_first_not_of('0') == std::string::npos;

    QString out;
    if (value < 0 && !zero)
        out += QChar('-');

    // Integer part: right-align the digits to the digit places; surplus
    // digits go to the first place.
    const int nd = int(intDigits.size());
    int place = 0; // index of the digit place, 0 = leftmost
    for (QChar c : intPart) {
        if (!IsDigitPlace(c)) {
            out += c;
            continue;
        }
        const int fromRight = intPlaces - 1 - place; // 0 = units place
        if (place == 0 && nd > intPlaces) {
            out += QString::fromLatin1(intDigits.data(), nd - intPlaces + 1);
        } else if (fromRight < nd) {
            out += QChar(intDigits[std::size_t(nd - 1 - fromRight)]);
        } else if (c == '0') {
            out += QChar('0');
        }
        ++place;
    }

    if (intPlaces == 0)
        out += QString::fromLatin1(intDigits.data(), nd);

    if (dot < 0)
        return out;

    // Decimal part: "#" places print only up to the last significant digit.
    int lastSignificant = -1; // last decimal place that must print
    {
        int k = 0;
        for (QChar c : fracPart) {
            if (IsDigitPlace(c)) {
                if (k < places && (c == '0' || fracDigits[std::size_t(k)] != '0'))
                    lastSignificant = k;
                ++k;
            }
        }
    }
    QString frac;
    int k = 0;
    for (QChar c : fracPart) {
        if (IsDigitPlace(c)) {
            if (k <= lastSignificant && k < places)
                frac += QChar(fracDigits[std::size_t(k)]);
            ++k;
        } else {
            frac += c;
        }
    }
    if (lastSignificant >= 0)
        out += DecimalSeparator();
    out += frac;
    return out;
}

} // namespace

QString FormatFloat(const QString& pattern, double value) { return FormatReal(pattern, value); }

QString FormatFloat(const QString& pattern, float value) { return FormatReal(pattern, value); }
