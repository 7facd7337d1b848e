#include "Label.h"

#include "Accessible.h"

#include <QEvent>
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
    update();
    NotifyAccessibleNameChanged(this);
}

void TLabel::SetTransparent(bool transparent)
{
    if (transparent == FTransparent)
        return;
    FTransparent = transparent;
    update();
}

void TLabel::SetColor(TColor color)
{
    FColor = color;
    FParentColor = false;
    update();
}

void TLabel::SetParentColor(bool parentColor)
{
    FParentColor = parentColor;
    update();
}

void TLabel::SetFontColor(TColor color)
{
    FFontColor = color;
    update();
}

void TLabel::SetAlignment(TAlignment alignment)
{
    FAlignment = alignment;
    update();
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
        update();
    }
}

void TLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!FTransparent && !FParentColor)
        p.fillRect(rect(), ToQColor(FColor));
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
