/*
 * Paints the group box's background: a button-face fill, an etched frame and the caption, limited
 * to the area being repainted. paintEvent hands its dirty rectangle to PaintBackground, which gets
 * the caption's rectangle and line height from CaptionGeometry. That cache is rebuilt only when
 * the title text differs from the cached one or changeEvent has marked it stale after a font
 * change. paintEvent also remembers the caption it last showed, so that a new caption repaints the
 * children too.
 */
#include "GroupBox.h"

#include "Accessible.h"
#include "Colors.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

TGroupBox::TGroupBox(QWidget* parent) : TGroupBox(QString(), parent) {}

TGroupBox::TGroupBox(const QString& caption, QWidget* parent) : QGroupBox(caption, parent)
{
    // A grouping named by its caption (a radio group too).
    RegisterAccessibleOnce<TGroupBox>([](QObject* o) -> QAccessibleInterface* {
        auto* g = static_cast<TGroupBox*>(o);
        return new TAccessibleText(g, QAccessible::Grouping, [g] { return g->Caption(); });
    });
    // The paint fills every pixel: nothing of what lies below shows.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The geometry is cached against the caption text and the valid flag. The font is not part of the
// key, which is why changeEvent clears the flag.
const TGroupBox::TCaptionGeometry& TGroupBox::CaptionGeometry() const
{
    const QString caption = title();
    if (FCaption.valid && FCaption.caption == caption)
        return FCaption;
    const QFontMetrics fm(font());
    FCaption.caption = caption;
    FCaption.lineHeight = fm.height();
    // For a caption 40 pixels wide and a 16-pixel line, the rectangle is (8, 0, 40, 16).
    FCaption.rect = caption.isEmpty() ? QRect() : QRect(8, 0, fm.horizontalAdvance(caption), FCaption.lineHeight);
    FCaption.valid = true;
    return FCaption;
}

void TGroupBox::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::FontChange)
        FCaption.valid = false;
    QGroupBox::changeEvent(e);
    BackgroundChangeEvent(this, e);
}

void TGroupBox::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    PaintBackground(p, e->rect());
    // A new caption (set through setTitle, which tells no one) reaches the
    // children that paint it behind themselves with the next repaint.
    const QString caption = title();
    // On the first paint nothing has been shown yet, so the children are not repainted.
    if (FPaintedCaption && *FPaintedCaption != caption)
        RepaintWithChildren(this);
    FPaintedCaption = caption;
}

void TGroupBox::PaintBackground(QPainter& p, const QRect& r) const
{
    const QColor face = ToQColor(clBtnFace);
    const QRect area = r.intersected(rect());
    if (area.isEmpty())
        return;
    p.fillRect(area, face);
    const TCaptionGeometry& caption = CaptionGeometry();
    const int h = caption.lineHeight;
    const int w = width(), bottom = height();
    const auto frame = [&p, &area](int left, int top, int right, int bottomEdge, const QColor& c) {
        // Border of the rectangle [left, right) x [top, bottomEdge).
        if (right - left < 1 || bottomEdge - top < 1)
            return;
        for (const QRect& edge : {QRect(left, top, right - left, 1), QRect(left, bottomEdge - 1, right - left, 1),
                                  QRect(left, top, 1, bottomEdge - top), QRect(right - 1, top, 1, bottomEdge - top)})
            if (edge.intersects(area))
                p.fillRect(edge, c);
    };
    // The two frames are offset by one pixel to look etched. The shadow is drawn second, so it
    // covers the highlight where they overlap. With a line height of 16, the highlight's top edge
    // lies at y = 8 and the shadow's at y = 7.
    frame(1, h / 2, w, bottom, ToQColor(clBtnHighlight));
    frame(0, h / 2 - 1, w - 1, bottom - 1, ToQColor(clBtnShadow));
    if (!caption.rect.isEmpty() && caption.rect.intersects(area)) {
        // The face fill erases the frame's top edge where the caption lies.
        p.fillRect(caption.rect, face);
        p.setFont(font());
        p.setPen(isEnabled() ? ToQColor(clWindowText) : palette().color(QPalette::Disabled, QPalette::WindowText));
        p.drawText(caption.rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption.caption);
    }
}
