#include "SettingsText.h"

#include "FormatFloat.h"
#include "InstrumentCodes.h"

#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace {

// strtod follows the C library's locale, which the application object takes
// from the environment (a decimal comma for many users); the text handed to
// it here always has a point.
locale_t PointLocale()
{
    static const locale_t l = newlocale(LC_NUMERIC_MASK, "C", locale_t(0));
    return l;
}

} // namespace

std::optional<double> TextToNumber(const QString& text)
{
    const QString t = text.trimmed();
    const QChar sep = DecimalSeparator();
    QByteArray plain;
    qsizetype i = 0;
    const qsizetype n = t.size();
    const auto takeSign = [&] {
        if (i < n && (t[i] == u'+' || t[i] == u'-'))
            plain += char(t[i++].unicode());
    };
    // Copies the digits that follow; returns how many there were.
    const auto takeDigits = [&] {
        int count = 0;
        for (; i < n && t[i] >= u'0' && t[i] <= u'9'; ++count)
            plain += char(t[i++].unicode());
        return count;
    };
    takeSign();
    int mantissaDigits = takeDigits();
    if (i < n && t[i] == sep) {
        plain += '.';
        ++i;
        mantissaDigits += takeDigits();
    }
    if (mantissaDigits == 0)
        return std::nullopt;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        plain += 'e';
        ++i;
        takeSign();
        if (takeDigits() == 0)
            return std::nullopt;
    }
    if (i != n)
        return std::nullopt;
    // The text holds only "C"-locale number characters now.
    const double v = strtod_l(plain.constData(), nullptr, PointLocale());
    if (!std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<double> TextToSingle(const QString& text)
{
    // From half a step above the largest single on, a value would round to
    // infinity as a single. The largest single itself, read back as 15-digit
    // text, lies a little above it and must still count.
    constexpr double kSingleOverflow = 0x1.ffffffp127;
    const std::optional<double> v = TextToNumber(text);
    if (v && std::fabs(*v) >= kSingleOverflow)
        return std::nullopt;
    return v;
}

QString GeneralNumberText(double value)
{
    QString s = QString::number(value, 'g', 15);
    s.replace(u'.', DecimalSeparator());
    return s;
}

QString InputEditPattern(double value)
{
    const double m = std::fabs(value);
    int row = 5;
    if (m <= 0.2)
        row = 0;
    else if (m <= 0.5)
        row = 1;
    else if (m <= 2.5)
        row = 2;
    else if (m <= 10)
        row = 3;
    else if (m <= 50)
        row = 4;
    return QString::fromUtf8(MeasuringRanges[static_cast<std::size_t>(row)].EditFormat);
}

QString OutputEditPattern() { return QString::fromUtf8(MeasuringRanges[6].EditFormat); }

double ClampMagnitude(double value, double limit)
{
    if (std::fabs(value) > limit)
        return value >= 0 ? limit : -limit;
    return value;
}
