/*
 * Turns a TColor into a QColor: system colours are read from the current application palette on
 * each call, and plain colours are unpacked byte by byte.
 */
#include "Colors.h"

#include <QGuiApplication>
#include <QPalette>

QColor ToQColor(TColor c)
{
    if (IsSystemColor(c)) {
        const QPalette pal = QGuiApplication::palette();
        switch (c) {
        case clBtnFace: return pal.color(QPalette::Button);
        case clWindow: return pal.color(QPalette::Base);
        case clWindowText: return pal.color(QPalette::WindowText);
        case clBtnShadow: return pal.color(QPalette::Dark);
        case clBtnHighlight: return pal.color(QPalette::Light);
        // Any other system colour falls back to the palette's window colour.
        default: return pal.color(QPalette::Window);
        }
    }
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}
