#include "Label.h"

#include "Accessible.h"
#include "Background.h"

#include <QEvent>
#include <QPaintEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QBackingStore>
#include <QPaintEngine>
#include <QStringList>
#include <algorithm>

TLabel::TLabel(QWidget* parent) : QWidget(parent)
{
    // Static text named by its caption.
    RegisterAccessibleOnce<TLabel>([](QObject* o) -> QAccessibleInterface* {
        auto* l = static_cast<TLabel*>(o);
        return new TAccessibleText(l, QAccessible::StaticText, [l] { return l->Caption(); });
    });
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
    // What lies below the label does not depend on its text (a change of its
    // bounds brings a move or resize event that looks again).
    update();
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
    const bool alone = !ownColor && ParentBackgroundAlone(this);
    if (alone)
        WatchSiblingsBelow(this);
    setAttribute(Qt::WA_OpaquePaintEvent, ownColor || alone);
}

// A sibling below that came or went is not repainted under a label counted as
// opaque, nor the background under one that is not: the label repaints when
// that changes.
void TLabel::SiblingBelowChanged()
{
    if (!FTransparent && !FParentColor)
        return;
    const bool before = testAttribute(Qt::WA_OpaquePaintEvent);
    UpdateOpacity();
    if (testAttribute(Qt::WA_OpaquePaintEvent) != before)
        update();
}

bool TLabel::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::Move:
        // Qt moves an opaque control by copying its pixels; what lies behind
        // a label that paints its parent's background differs at the new place.
        if (FTransparent || FParentColor)
            update();
        UpdateOpacity();
        break;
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
        if (PaintPicture(p))
            return;
        p.fillRect(rect(), ToQColor(FColor));
    } else {
        const bool alone = ParentBackgroundAlone(this);
        if (!testAttribute(Qt::WA_OpaquePaintEvent)) {
            // Qt painted what lies below. Once that is the parent's background
            // alone again (a sibling below went away), the label paints it
            // itself from its next change on.
            if (alone)
                UpdateOpacity();
        } else if (alone) {
            PaintParentBackground(this, p, e->rect());
        } else {
            // A sibling came to lie below the label since it last looked:
            // paint again over what lies below.
            setAttribute(Qt::WA_OpaquePaintEvent, false);
            update();
        }
    }
    PaintCaption(p);
}

void TLabel::PaintCaption(QPainter& p) const
{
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

// A label in its own colour shows the same pixels whenever it shows the same
// caption in the same colours, font and size: on the screen (the window's
// backing store) they are painted once into a picture of the screen's pixel
// format and resolution and then copied. A lamp that goes on and off keeps
// both of its pictures. Other targets (a grab, a print) are painted directly.
bool TLabel::PaintPicture(QPainter& p)
{
    QBackingStore* store = window()->backingStore();
    QPaintEngine* engine = p.paintEngine();
    if (!store || !engine || engine->type() != QPaintEngine::Raster || engine->paintDevice() != store->paintDevice() ||
        engine->paintDevice()->devType() != QInternal::Image || devicePixelRatio() != 1)
        return false;
    const QImage::Format format = static_cast<const QImage*>(engine->paintDevice())->format();
    TPicture key;
    key.caption = FCaption;
    key.color = ToQColor(FColor).rgba();
    key.fontColor = ToQColor(FFontColor).rgba();
    key.alignment = FAlignment;
    key.font = font();
    key.size = size();
    key.format = format;
    key.dpiX = logicalDpiX();
    key.dpiY = logicalDpiY();
    const auto same = [&key](const TPicture& c) {
        return !c.image.isNull() && c.caption == key.caption && c.color == key.color &&
               c.fontColor == key.fontColor && c.alignment == key.alignment && c.size == key.size &&
               c.format == key.format && c.dpiX == key.dpiX && c.dpiY == key.dpiY && c.font == key.font;
    };
    auto it = std::find_if(FPictures.begin(), FPictures.end(), same);
    if (it == FPictures.end()) {
        key.image = QImage(size(), format);
        if (key.image.isNull())
            return false;
        // The font takes its pixel size from the resolution of what it is
        // painted on: the picture has the screen's.
        key.image.setDotsPerMeterX(qRound(key.dpiX / 0.0254));
        key.image.setDotsPerMeterY(qRound(key.dpiY / 0.0254));
        if (key.image.logicalDpiX() != key.dpiX || key.image.logicalDpiY() != key.dpiY)
            return false;
        {
            QPainter picture(&key.image);
            picture.fillRect(rect(), ToQColor(FColor));
            PaintCaption(picture);
        }
        // The older picture goes.
        FPictures[1] = std::move(FPictures[0]);
        FPictures[0] = std::move(key);
        it = FPictures.begin();
    }
    p.drawImage(0, 0, it->image);
    return true;
}
