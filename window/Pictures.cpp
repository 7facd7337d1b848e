/*
 * Draws the window's pictures at run time with QPainter. TTransparentImage keys out one colour
 * each time it paints. DrawTerminalPicture and DrawCalibrationOKMark paint into an image's own
 * picture and then call Changed on it. ArrowIcon builds a new icon each time it is called.
 */
#include "Pictures.h"

#include "Colors.h"
#include "Fonts.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

void TTransparentImage::paintEvent(QPaintEvent*)
{
    // The keying works on the converted image, so the stored picture keeps its colours. ARGB32
    // lets each scan line be read as QRgb, and setting a pixel to 0 makes it fully transparent.
    QImage pic = Picture().convertToFormat(QImage::Format_ARGB32);
    // An empty picture paints nothing, which also keeps pixel(0, -1) from being read.
    if (pic.isNull())
        return;
    const QRgb key = pic.pixel(0, pic.height() - 1);
    for (int y = 0; y < pic.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(pic.scanLine(y));
        for (int x = 0; x < pic.width(); ++x)
            if (line[x] == key)
                line[x] = 0;
    }
    QPainter p(this);
    p.drawImage(0, 0, pic);
}

void DrawTerminalPicture(TImage* image, int minusTerminal, int plusTerminal)
{
    QImage& pic = image->Picture();
    pic.fill(Qt::white);
    QPainter p(&pic);
    p.setRenderHint(QPainter::Antialiasing);
    const int count = 10;
    // The strip leaves a 2-pixel margin on each side. For example, a picture 104 pixels wide gives
    // ten cells, each 10 pixels wide, starting at x = 2.
    const double w = (pic.width() - 4) / double(count);
    // The cells fill 35 % to 85 % of the height, and the numbers sit in the top 35 %, aligned to
    // its bottom.
    const double top = pic.height() * 0.35;
    const double h = pic.height() * 0.5;
    QFont f = DesignFont(QStringLiteral("Arial"));
    f.setPixelSize(9);
    p.setFont(f);
    for (int t = 1; t <= count; ++t) {
        const QRectF cell(2 + (t - 1) * w, top, w, h);
        p.setPen(Qt::black);
        p.setBrush(QColor(0xE0, 0xE0, 0xE0));
        p.drawRect(cell);
        QColor screw(0x90, 0x90, 0x90);
        // Plus is tested first, so a terminal given as both shows red. A number outside 1..10
        // marks no terminal.
        if (t == plusTerminal)
            screw = QColor(0xD0, 0x20, 0x20);
        else if (t == minusTerminal)
            screw = QColor(0x20, 0x40, 0xD0);
        p.setBrush(screw);
        // A radius of 30 % of the cell's smaller side keeps the screw inside the cell.
        const double r = qMin(w, h) * 0.3;
        p.drawEllipse(cell.center(), r, r);
        p.setPen(Qt::black);
        p.drawText(QRectF(cell.left(), 0, w, top), Qt::AlignHCenter | Qt::AlignBottom, QString::number(t));
    }
    // Painting ends before Changed is called, so the picture is complete when the image is told it
    // changed.
    p.end();
    image->Changed();
}

void DrawCalibrationOKMark(TImage* image)
{
    QImage& pic = image->Picture();
    pic.fill(ToQColor(clBtnFace));
    QPainter p(&pic);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(2, 2, pic.width() - 4, pic.height() - 4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x20, 0xA0, 0x30));
    p.drawEllipse(r);
    // The pen is an eighth of the circle's width, and at least 2 pixels: a circle 24 pixels wide
    // gets a 3-pixel tick.
    QPen pen(Qt::white, qMax(2.0, r.width() / 8));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    QPainterPath tick;
    // The tick points are fractions of the circle, so the mark scales with the image.
    tick.moveTo(r.left() + r.width() * 0.25, r.top() + r.height() * 0.52);
    tick.lineTo(r.left() + r.width() * 0.43, r.top() + r.height() * 0.70);
    tick.lineTo(r.left() + r.width() * 0.75, r.top() + r.height() * 0.32);
    p.drawPath(tick);
    p.end();
    image->Changed();
}

QIcon ArrowIcon(bool right)
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x20, 0x60, 0xC0));
    QPolygonF arrow;
    // The arrow points right on a 32-pixel grid, with its tip at (30, 16).
    arrow << QPointF(4, 12) << QPointF(18, 12) << QPointF(18, 4) << QPointF(30, 16) << QPointF(18, 28)
          << QPointF(18, 20) << QPointF(4, 20);
    // Mirroring x about 32 turns the tip into (2, 16) and moves the shaft's start from x = 4 to x
    // = 28.
    if (!right)
        for (QPointF& pt : arrow)
            pt.setX(32 - pt.x());
    p.drawPolygon(arrow);
    p.end();
    return QIcon(pm);
}
