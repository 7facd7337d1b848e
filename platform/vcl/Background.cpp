#include "Background.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace {

const TBackgroundSource* SourceOf(const QWidget* child)
{
    const QWidget* parent = child->isWindow() ? nullptr : child->parentWidget();
    return parent ? dynamic_cast<const TBackgroundSource*>(parent) : nullptr;
}

} // namespace

bool ParentBackgroundAlone(const QWidget* child)
{
    if (!SourceOf(child))
        return false;
    const QRect area = child->geometry();
    // Siblings come in stacking order, the lowest first.
    for (const QObject* o : child->parentWidget()->children()) {
        if (o == child)
            return true;
        if (!o->isWidgetType())
            continue;
        const auto* sibling = static_cast<const QWidget*>(o);
        if (!sibling->isHidden() && !sibling->isWindow() && sibling->geometry().intersects(area))
            return false;
    }
    return false;
}

void RepaintWithChildren(QWidget* source)
{
    source->update();
    for (QObject* o : source->children())
        if (o->isWidgetType() && !static_cast<QWidget*>(o)->isWindow())
            static_cast<QWidget*>(o)->update();
}

void BackgroundChangeEvent(QWidget* source, const QEvent* e)
{
    switch (e->type()) {
    case QEvent::FontChange:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::EnabledChange:
        RepaintWithChildren(source);
        break;
    default:
        break;
    }
}

void PaintParentBackground(const QWidget* child, QPainter& p, const QRect& r)
{
    const TBackgroundSource* source = SourceOf(child);
    if (!source)
        return;
    const QPoint at = child->pos();
    p.translate(-at);
    source->PaintBackground(p, r.translated(at));
    p.translate(at);
}
