/*
 * Draws a panel and keeps it repainted. Each setter does nothing when given the current value;
 * otherwise it stores the value and repaints the panel together with its children, and SetCaption
 * also reports the new accessible name. paintEvent hands all drawing to PaintBackground, which
 * draws the outer bevel, then the inner bevel inside it, fills what is left with Color and centres
 * the caption there. That same routine is the panel's TBackgroundSource face. resizeEvent runs
 * OnResize after Qt has handled the resize.
 */
#include "Panel.h"

#include "Accessible.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

TPanel::TPanel(QWidget* parent) : QWidget(parent)
{
    // A pane named by its caption.
    RegisterAccessibleOnce<TPanel>([](QObject* o) -> QAccessibleInterface* {
        auto* p = static_cast<TPanel*>(o);
        return new TAccessibleText(p, QAccessible::Pane, [p] { return p->Caption(); });
    });
    setGeometry(0, 0, 185, 41);
    setAttribute(Qt::WA_OpaquePaintEvent); // the paint fills every pixel
    // A panel without a parent stays hidden until it is shown.
    if (parent)
        setVisible(true);
}

void TPanel::SetBevelOuter(TBevelCut cut)
{
    if (cut == FBevelOuter)
        return;
    FBevelOuter = cut;
    RepaintWithChildren(this);
}

void TPanel::SetBevelInner(TBevelCut cut)
{
    if (cut == FBevelInner)
        return;
    FBevelInner = cut;
    RepaintWithChildren(this);
}

void TPanel::SetBevelWidth(int w)
{
    // The width is clamped to at least 1 before comparing, so with a width of 1 a request for 0 or
    // -3 changes nothing and repaints nothing.
    if (qMax(1, w) == FBevelWidth)
        return;
    FBevelWidth = qMax(1, w);
    RepaintWithChildren(this);
}

void TPanel::SetColor(TColor color)
{
    if (color == FColor)
        return;
    FColor = color;
    RepaintWithChildren(this);
}

void TPanel::SetCaption(const QString& caption)
{
    if (caption == FCaption)
        return;
    FCaption = caption;
    RepaintWithChildren(this);
    NotifyAccessibleNameChanged(this);
}

void TPanel::SetFontColor(TColor color)
{
    if (color == FFontColor)
        return;
    FFontColor = color;
    RepaintWithChildren(this);
}

void TPanel::SetBounds(int left, int top, int w, int h)
{
    // Negative sizes become 0.
    setGeometry(left, top, qMax(0, w), qMax(0, h));
}

void TPanel::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    BackgroundChangeEvent(this, e);
}

void TPanel::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (OnResize)
        OnResize();
}

namespace {

// One ring of a 3D frame: the top row and the left column in the top colour,
// the right column and the bottom row in the bottom colour (the bottom-left
// and top-right corners take the bottom colour). Shrinks r by one pixel.
void FrameRing(QPainter& p, QRect& r, const QColor& top, const QColor& bottom)
{
    // Once the bevels have used up the rect, further rings draw nothing.
    if (r.width() <= 0 || r.height() <= 0)
        return;
    const int l = r.left(), t = r.top(), rr = r.right(), b = r.bottom();
    p.fillRect(QRect(l, t, 1, r.height()), top);
    p.fillRect(QRect(l, t, r.width(), 1), top);
    p.fillRect(QRect(rr, t, 1, r.height()), bottom);
    p.fillRect(QRect(l, b, r.width(), 1), bottom);
    r.adjust(1, 1, -1, -1);
}

void Bevel(QPainter& p, QRect& r, TBevelCut cut, int width)
{
    if (cut == bvNone)
        return;
    const QColor light = ToQColor(clBtnHighlight);
    const QColor shadow = ToQColor(clBtnShadow);
    const bool raised = cut == bvRaised;
    // Each ring shrinks r by one pixel on every side. For example, a raised outer bevel of width 2
    // on a 185 x 41 panel leaves a 181 x 37 area at 2, 2 for the inner bevel.
    for (int i = 0; i < width; ++i)
        FrameRing(p, r, raised ? light : shadow, raised ? shadow : light);
}

} // namespace

void TPanel::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    // The exposed rect is ignored, and PaintBackground always repaints the whole panel, as the
    // opaque-paint attribute requires.
    PaintBackground(p, e->rect());
}

void TPanel::PaintBackground(QPainter& p, const QRect&) const
{
    QRect r = rect();
    Bevel(p, r, FBevelOuter, FBevelWidth);
    Bevel(p, r, FBevelInner, FBevelWidth);
    // Wide bevels can use up the whole panel. With a width of 25, two bevels on a height of 41
    // leave no area, and no fill is drawn.
    if (r.width() > 0 && r.height() > 0)
        p.fillRect(r, ToQColor(FColor));
    if (!FCaption.isEmpty()) {
        p.setFont(font());
        p.setPen(ToQColor(FFontColor));
        // The caption stays on one line, centred in the area inside the bevels.
        p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, FCaption);
    }
}
