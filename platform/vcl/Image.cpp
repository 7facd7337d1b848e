/*
 * A widget that owns a picture the size of its bounds and paints that picture at 0, 0. SetBounds
 * rebuilds the picture when the size changes. Only Draw repaints; the other drawing calls need
 * Changed() before they show.
 */
#include "Image.h"

#include "Accessible.h"

#include <QPainter>
#include <cstdlib>

TImage::TImage(QWidget* parent) : QWidget(parent)
{
    // A graphic named by its hint where it has one.
    RegisterAccessibleOnce<TImage>([](QObject* o) -> QAccessibleInterface* {
        auto* i = static_cast<TImage*>(o);
        return new TAccessibleText(i, QAccessible::Graphic, [i] { return i->toolTip(); });
    });
    SetBounds(0, 0, 105, 105);
    show();
}

void TImage::SetBounds(int left, int top, int w, int h)
{
    setGeometry(left, top, w, h);
    // The picture's size is clamped at 0, but the geometry above keeps the raw values.
    w = qMax(0, w);
    h = qMax(0, h);
    // Old pixels keep their place at the top left. Going from 105 x 105 to 200 x 50 keeps 50 rows,
    // and columns 105 to 199 come out white.
    if (FPicture.width() != w || FPicture.height() != h) {
        QImage fresh(w, h, QImage::Format_RGB32);
        fresh.fill(Qt::white);
        if (!FPicture.isNull()) {
            QPainter p(&fresh);
            p.drawImage(0, 0, FPicture);
        }
        FPicture = fresh;
    }
}

void TImage::Draw(int x, int y, const QImage& picture)
{
    {
        QPainter p(&FPicture);
        p.drawImage(x, y, picture);
    }
    update();
}

TColor TImage::Pixel(int x, int y) const
{
    // A read outside the picture gives clBlack.
    if (!FPicture.valid(x, y))
        return clBlack;
    return FromQColor(FPicture.pixelColor(x, y));
}

void TImage::SetPixel(int x, int y, TColor color)
{
    if (FPicture.valid(x, y))
        FPicture.setPixelColor(x, y, ToQColor(color));
}

void TImage::Rectangle(int x1, int y1, int x2, int y2, TColor pen, TColor brush)
{
    if (x2 <= x1 || y2 <= y1)
        return;
    const QColor p = ToQColor(pen);
    const QColor b = ToQColor(brush);
    // Clipping keeps the scanline indexes inside the picture. The edge test uses the unclipped
    // corners, so an edge outside the picture is not drawn. Rectangle(0, 0, 3, 3) gives pen
    // everywhere except the brush pixel (1, 1).
    const QRect area = QRect(x1, y1, x2 - x1, y2 - y1).intersected(FPicture.rect());
    // 32-bit pictures take the opaque colours' words directly, row by row.
    const QImage::Format f = FPicture.format();
    const bool words = f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 ||
                       f == QImage::Format_ARGB32_Premultiplied;
    const QRgb penWord = p.rgba(), brushWord = b.rgba();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* line = words ? reinterpret_cast<QRgb*>(FPicture.scanLine(y)) : nullptr;
        for (int x = area.left(); x <= area.right(); ++x) {
            const bool edge = x == x1 || x == x2 - 1 || y == y1 || y == y2 - 1;
            if (line)
                line[x] = edge ? penWord : brushWord;
            else
                FPicture.setPixelColor(x, y, edge ? p : b);
        }
    }
}

void TImage::Line(int x1, int y1, int x2, int y2, TColor pen)
{
    // Bresenham over the longer axis, the end point left out.
    const QColor c = ToQColor(pen);
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    // A zero-length line draws nothing. When steps > 0 the divisor is positive. For (0, 0) to (4,
    // 2) the points are (0, 0), (1, 1), (2, 1), (3, 2).
    const int steps = qMax(dx, dy);
    for (int k = 0; k < steps; ++k) {
        int x, y;
        if (dx >= dy) {
            x = x1 + sx * k;
            y = y1 + sy * int((2LL * k * dy + dx) / (2LL * dx));
        } else {
            y = y1 + sy * k;
            x = x1 + sx * int((2LL * k * dx + dy) / (2LL * dy));
        }
        // Points outside the picture are skipped.
        if (FPicture.valid(x, y))
            FPicture.setPixelColor(x, y, c);
    }
}

void TImage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, FPicture);
}
