/*
 * Lets a control paint the part of its parent's background that lies under it, and keeps that
 * painting current. PaintParentBackground asks the parent, when it is a TBackgroundSource, to
 * paint the control's rect in the parent's coordinates. ParentBackgroundAlone says whether no
 * visible sibling below overlaps the control. WatchSiblingsBelow installs one TSiblingWatch per
 * parent, which calls SiblingBelowChanged on each TBackgroundPainter sibling above a changed
 * widget. BackgroundChangeEvent repaints a source and its children when its look changes.
 */
#include "Background.h"

#include <QChildEvent>
#include <QEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWidget>

namespace {

// Watches the children of one parent: a child shown, hidden, moved, resized
// or restacked tells the background painters above it that it overlapped or
// overlaps; a child gone tells them all.
class TSiblingWatch : public QObject {
public:
    // The watch is a child of the parent, so it is deleted with it. It filters the parent and
    // every widget child present now.
    explicit TSiblingWatch(QWidget* parent) : QObject(parent)
    {
        parent->installEventFilter(this);
        for (QObject* o : parent->children())
            if (o && o->isWidgetType())
                o->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == parent()) {
            // Widgets added later get the filter as well.
            if (e->type() == QEvent::ChildAdded) {
                QObject* child = static_cast<QChildEvent*>(e)->child();
                if (child->isWidgetType())
                    child->installEventFilter(this);
            } else if (e->type() == QEvent::ChildRemoved) {
                // A removed child may uncover any painter, so every painter is told.
                TellAbove(nullptr, QRegion());
            }
            return false;
        }
        // Only the parent's direct widget children matter here.
        if (!watched->isWidgetType() || watched->parent() != parent())
            return false;
        const auto* w = static_cast<const QWidget*>(watched);
        switch (e->type()) {
        case QEvent::Show:
        case QEvent::Hide:
            TellAbove(w, w->geometry());
            break;
        case QEvent::Move:
            // Covers both the new and the old place. A 20x20 widget moved from (0,0) to (10,0)
            // gives the region of both rects.
            TellAbove(w, QRegion(w->geometry()) + QRect(static_cast<QMoveEvent*>(e)->oldPos(), w->size()));
            break;
        case QEvent::Resize:
            TellAbove(w, QRegion(w->geometry()) + QRect(w->pos(), static_cast<QResizeEvent*>(e)->oldSize()));
            break;
        case QEvent::ZOrderChange:
            // A restacking can change which widgets lie below any painter, so all of them are
            // told.
            TellAbove(nullptr, QRegion());
            break;
        default:
            break;
        }
        return false;
    }

private:
    // The painters above `below` that overlap `area`; every painter when
    // `below` is null.
    void TellAbove(const QWidget* below, const QRegion& area) const
    {
        // children() lists widgets in stacking order, so only those after `below` lie above it.
        bool above = below == nullptr;
        for (QObject* o : parent()->children()) {
            if (o == below) {
                above = true;
                continue;
            }
            if (!above || !o || !o->isWidgetType())
                continue;
            auto* w = static_cast<QWidget*>(o);
            if (below && !area.intersects(w->geometry()))
                continue;
            if (auto* painter = dynamic_cast<TBackgroundPainter*>(w))
                painter->SiblingBelowChanged();
        }
    }
};

const TBackgroundSource* SourceOf(const QWidget* child)
{
    // A top-level window has no parent background to paint.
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
        // Reaching the control before any overlapping sibling means nothing below it covers its
        // area.
        if (o == child)
            return true;
        if (!o->isWidgetType())
            continue;
        const auto* sibling = static_cast<const QWidget*>(o);
        // Hidden siblings and siblings that are separate windows do not cover the control.
        if (!sibling->isHidden() && !sibling->isWindow() && sibling->geometry().intersects(area))
            return false;
    }
    return false;
}

void WatchSiblingsBelow(QWidget* child)
{
    QWidget* parent = child->isWindow() ? nullptr : child->parentWidget();
    if (!parent)
        return;
    // Returns early when the parent already has a watch. The watch is a plain QObject child, not a
    // widget.
    for (const QObject* o : parent->children())
        if (o && !o->isWidgetType() && dynamic_cast<const TSiblingWatch*>(o))
            return;
    new TSiblingWatch(parent);
}

void RepaintWithChildren(QWidget* source)
{
    source->update();
    // The children are repainted too, since they paint the source's background as their own.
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
    // Shifts the painter so the source paints in its own coordinates. For a control at (30,40),
    // its rect (0,0,10,10) becomes (30,40,10,10) and lands at the control's (0,0). The shift is
    // then undone.
    p.translate(-at);
    source->PaintBackground(p, r.translated(at));
    p.translate(at);
}
