#include "FormatFloat.h"

#include <QLocale>
#include <QStringView>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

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
// halves away from zero.
class TRoundedDigits {
public:
    template <typename Real>
    TRoundedDigits(Real value, int places)
    {
        // The shortest fixed form of a double has at most 309 integer digits
        // and 1074 decimals; to_chars writes it without regard to any locale.
        char text[1500];
        const auto res = std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::fixed);
        const std::string_view written(text, std::size_t(res.ptr - text));
        const std::size_t dot = written.find('.');
        const std::string_view ip = written.substr(0, dot);
        const std::string_view fp = dot == std::string_view::npos ? std::string_view() : written.substr(dot + 1);

        // One place in front for a carry, then the integer digits and the
        // first `places` decimals (zeros where the text has none).
        char* d = FDigits.data();
        *d++ = '0';
        d = std::copy(ip.begin(), ip.end(), d);
        for (int k = 0; k < places; ++k)
            *d++ = std::size_t(k) < fp.size() ? fp[std::size_t(k)] : '0';
        const std::size_t total = std::size_t(d - FDigits.data());
        if (std::size_t(places) < fp.size() && fp[std::size_t(places)] >= '5') {
            std::size_t i = total - 1;
            while (FDigits[i] == '9')
                FDigits[i--] = '0';
            ++FDigits[i];
        }
        // Integer digits without leading zeros ("" for zero).
        const std::size_t intEnd = total - std::size_t(places);
        std::size_t first = 0;
        while (first < intEnd && FDigits[first] == '0')
            ++first;
        FInt = std::string_view(FDigits.data() + first, intEnd - first);
        FFrac = std::string_view(FDigits.data() + intEnd, std::size_t(places));
    }

    // The integer digits (none for zero) and exactly `places` decimals.
    std::string_view Int() const { return FInt; }
    std::string_view Frac() const { return FFrac; }

private:
    std::array<char, 1 + 1500 + 1000> FDigits;
    std::string_view FInt, FFrac;
};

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
    const qsizetype dot = pattern.indexOf(QChar('.'));
    const QStringView intPart = dot < 0 ? QStringView(pattern) : QStringView(pattern).left(dot);
    const QStringView fracPart = dot < 0 ? QStringView() : QStringView(pattern).mid(dot + 1);
    int intPlaces = 0, places = 0;
    for (QChar c : intPart)
        if (IsDigitPlace(c))
            ++intPlaces;
    for (QChar c : fracPart)
        if (IsDigitPlace(c))
            ++places;
    if (places > 1000)
        places = 1000; // beyond any double's decimals

    const TRoundedDigits digits(value, places);
    const std::string_view intDigits = digits.Int();
    const std::string_view fracDigits = digits.Frac();
    const bool zero = intDigits.empty() && fracDigits.find_first_not_of('0') == std::string_view::npos;

    QVarLengthArray<QChar, 64> out;
    if (value < 0 && !zero)
        out.append(QChar('-'));

    // Integer part: right-align the digits to the digit places; surplus
    // digits go to the first place.
    const int nd = int(intDigits.size());
    int place = 0; // index of the digit place, 0 = leftmost
    for (QChar c : intPart) {
        if (!IsDigitPlace(c)) {
            out.append(c);
            continue;
        }
        const int fromRight = intPlaces - 1 - place; // 0 = units place
        if (place == 0 && nd > intPlaces) {
            for (int i = 0; i <= nd - intPlaces; ++i)
                out.append(QChar(intDigits[std::size_t(i)]));
        } else if (fromRight < nd) {
            out.append(QChar(intDigits[std::size_t(nd - 1 - fromRight)]));
        } else if (c == '0') {
            out.append(QChar('0'));
        }
        ++place;
    }

    if (intPlaces == 0)
        for (char d : intDigits)
            out.append(QChar(d));

    if (dot >= 0) {
        // Decimal part: "#" places print only up to the last significant digit.
        int lastSignificant = -1; // last decimal place that must print
        int k = 0;
        for (QChar c : fracPart) {
            if (IsDigitPlace(c)) {
                if (k < places && (c == '0' || fracDigits[std::size_t(k)] != '0'))
                    lastSignificant = k;
                ++k;
            }
        }
        if (lastSignificant >= 0)
            out.append(DecimalSeparator());
        k = 0;
        for (QChar c : fracPart) {
            if (IsDigitPlace(c)) {
                if (k <= lastSignificant && k < places)
                    out.append(QChar(fracDigits[std::size_t(k)]));
                ++k;
            } else {
                out.append(c);
            }
        }
    }
    return QString(out.constData(), out.size());
}

} // namespace

QString FormatFloat(const QString& pattern, double value) { return FormatReal(pattern, value); }

QString FormatFloat(const QString& pattern, float value) { return FormatReal(pattern, value); }
