// Fonts as the forms ask for them. The forms were drawn for Arial and
// Courier New; their metric-compatible faces, Liberation Sans and
// Liberation Mono, have the same glyph widths and are asked for first, so
// that every text measures as the layout expects. Where they are missing,
// the face the form names follows, then faces of about its measures.
#pragma once

#include <QFont>
#include <QStringList>

// The families to ask for in place of `family`, best first. Names other
// than Arial and Courier New stand for themselves.
QStringList DesignFontFamilies(const QString& family);

// A font that asks for `family` in that order, with the style hint of its
// kind (sans serif or fixed pitch).
QFont DesignFont(const QString& family);
