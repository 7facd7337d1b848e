#include "Shape.h"

#include <QMouseEvent>
#include <QPainter>

TShape::TShape(QWidget* parent) : QWidget(parent)
{
    SetBounds(0, 0, 65, 65);
    setAttribute(Qt::WA_OpaquePaintEvent); // frame and fill cover every pixel
    if (parent)
        setVisible(true);
}

void TShape::SetBrushColor(TColor color)
{
    FBrushColor = color;
    update();
}

void TShape::SetPenColor(TColor color)
{
    FPenColor = color;
    update();
}

// The size given is kept for as long as the widget has the size derived from
// it; a size set on the widget directly replaces it.
int TShape::Width() const
{
    return qMax(0, FWidth) == width() ? FWidth : width();
}

int TShape::Height() const
{
    return qMax(0, FHeight) == height() ? FHeight : height();
}

void TShape::SetBounds(int left, int top, int w, int h)
{
    FWidth = w;
    FHeight = h;
    setGeometry(left, top, qMax(0, w), qMax(0, h));
}

void TShape::paintEvent(QPaintEvent*)
{
    const QRect r = rect();
    if (r.width() <= 0 || r.height() <= 0)
        return;
    QPainter p(this);
    p.fillRect(r, ToQColor(FPenColor));
    const QRect inner = r.adjusted(1, 1, -1, -1);
    if (inner.width() > 0 && inner.height() > 0)
        p.fillRect(inner, ToQColor(FBrushColor));
}

void TShape::mousePressEvent(QMouseEvent* e)
{
    if (OnMouseDown) {
        e->accept();
        OnMouseDown();
        return;
    }
    QWidget::mousePressEvent(e);
}
