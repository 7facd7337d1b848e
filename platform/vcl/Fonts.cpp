/*
 * Maps the two design faces to ordered lists of font families and builds a font from such a list.
 * The style hint lets font matching pick a similar face when none of the listed families is
 * installed.
 */
#include "Fonts.h"

QStringList DesignFontFamilies(const QString& family)
{
    // Names are compared without regard to case, so "arial" gets the same list as "Arial".
    if (family.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("Arimo"),
                QStringLiteral("DejaVu Sans Condensed")};
    if (family.compare(QLatin1String("Courier New"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("Liberation Mono"), QStringLiteral("Courier New"), QStringLiteral("Cousine"),
                QStringLiteral("DejaVu Sans Mono")};
    return {family};
}

QFont DesignFont(const QString& family)
{
    QFont f;
    f.setFamilies(DesignFontFamilies(family));
    const bool fixed = family.compare(QLatin1String("Courier New"), Qt::CaseInsensitive) == 0;
    f.setStyleHint(fixed ? QFont::TypeWriter : QFont::SansSerif);
    return f;
}
