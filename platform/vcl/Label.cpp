#include "Label.h"

#include "Accessible.h"
#include "Background.h"

#include <QEvent>
#include <QPaintEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QStringList>

TLabel::TLabel(QWidget* parent) : QWidget(parent)
{
    RegisterVclAccessibles();
    setGeometry(0, 0, 65, 17);
    if (parent)
        setVisible(true);
}

void TLabel::SetCaption(const QString& caption)
{
    if (caption == FCaption)
        return;
    FCaption = caption;
    AdjustBounds();
    Changed();
    NotifyAccessibleNameChanged(this);
}

void TLabel::SetTransparent(bool transparent)
{
    if (transparent == FTransparent)
        return;
    FTransparent = transparent;
    Changed();
}

void TLabel::SetColor(TColor color)
{
    if (color == FColor && !FParentColor)
        return;
    FColor = color;
    FParentColor = false;
    Changed();
}

void TLabel::SetParentColor(bool parentColor)
{
    if (parentColor == FParentColor)
        return;
    FParentColor = parentColor;
    Changed();
}

void TLabel::SetFontColor(TColor color)
{
    if (color == FFontColor)
        return;
    FFontColor = color;
    Changed();
}

void TLabel::SetAlignment(TAlignment alignment)
{
    if (alignment == FAlignment)
        return;
    FAlignment = alignment;
    Changed();
}

void TLabel::Changed()
{
    UpdateOpacity();
    update();
}

// Opaque: the label fills its rectangle in its own colour, or paints its
// parent's background under its text. Else Qt paints what lies below first.
void TLabel::UpdateOpacity()
{
    const bool ownColor = !FTransparent && !FParentColor;
    setAttribute(Qt::WA_OpaquePaintEvent, ownColor || ParentBackgroundAlone(this));
}

bool TLabel::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::ZOrderChange:
    case QEvent::ParentChange:
        UpdateOpacity();
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

void TLabel::SetAutoSize(bool autoSize)
{
    if (autoSize == FAutoSize)
        return;
    FAutoSize = autoSize;
    AdjustBounds();
}

void TLabel::SetBounds(int left, int top, int w, int h)
{
    setGeometry(left, top, qMax(0, w), qMax(0, h));
}

int TLabel::TextWidth(const QString& text) const
{
    const QFontMetrics fm(font());
    int w = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        w = qMax(w, fm.horizontalAdvance(line));
    return w;
}

int TLabel::TextHeight(const QString& text) const
{
    const QFontMetrics fm(font());
    return fm.height() * int(text.count(QLatin1Char('\n')) + 1);
}

// An empty caption is measured as one blank, so an auto-sized empty label
// keeps the height of a line and a small width.
void TLabel::AdjustBounds()
{
    if (!FAutoSize)
        return;
    const QString text = FCaption.isEmpty() ? QStringLiteral(" ") : FCaption;
    const int w = TextWidth(text);
    const int h = TextHeight(text);
    int left = x();
    if (FAlignment == taRightJustify)
        left += width() - w;
    SetBounds(left, y(), w, h);
}

void TLabel::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        AdjustBounds();
        Changed();
    }
}

void TLabel::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    if (!FTransparent && !FParentColor) {
        p.fillRect(rect(), ToQColor(FColor));
    } else if (testAttribute(Qt::WA_OpaquePaintEvent)) {
        if (ParentBackgroundAlone(this)) {
            PaintParentBackground(this, p, e->rect());
        } else {
            // A sibling came to lie below the label since it last changed:
            // paint again over what lies below.
            setAttribute(Qt::WA_OpaquePaintEvent, false);
            update();
        }
    }
    if (FCaption.isEmpty())
        return;
    int flags = Qt::AlignTop | Qt::TextExpandTabs;
    switch (FAlignment) {
    case taRightJustify: flags |= Qt::AlignRight; break;
    case taCenter: flags |= Qt::AlignHCenter; break;
    default: flags |= Qt::AlignLeft; break;
    }
    p.setFont(font());
    p.setPen(ToQColor(FFontColor));
    p.drawText(rect(), flags, FCaption);
}
