// What a control draws behind its children (a group box's face, frame and
// caption; a sheet's face; a panel's bevels, face and caption), drawn again
// for one of its children. A child that lets that background show through
// (a transparent label, or one in its parent's colour) paints it itself and
// so counts as opaque: when the child changes, it is repainted alone, and
// neither the parent nor the parent's other children are.
#pragma once

#include <QRect>

class QEvent;
class QPainter;
class QWidget;

class TBackgroundSource {
public:
    // Paints, in the control's own coordinates, what the control itself
    // draws in r, its children left out. The painter may be clipped to less.
    virtual void PaintBackground(QPainter& p, const QRect& r) const = 0;

protected:
    ~TBackgroundSource() = default;
};

// A child that may paint its parent's background itself (a label). Qt leaves
// a control that counts as opaque out of the repaint of what lies below it,
// so such a child is told when a sibling below it that overlaps it, before
// or after, is shown, hidden, moved, resized or restacked: it looks again
// whether it still has nothing but the parent's background behind it.
class TBackgroundPainter {
public:
    virtual void SiblingBelowChanged() = 0;

protected:
    ~TBackgroundPainter() = default;
};

// True when the parent of `child` draws its own background and no sibling
// below the child (created or raised before it, shown) overlaps it: then the
// child's background is the parent's background alone.
bool ParentBackgroundAlone(const QWidget* child);

// From now on the parent of `child` tells its children that are background
// painters of the changes of the siblings below them (once per parent).
void WatchSiblingsBelow(QWidget* child);

// Repaints `source` with its child controls. Qt leaves the children that count
// as opaque out of a repaint of their parent, so a change of what the source
// draws behind them repaints them too.
void RepaintWithChildren(QWidget* source);

// For a source's changeEvent: a change of its font, palette, style or enabled
// state changes what it draws behind its children.
void BackgroundChangeEvent(QWidget* source, const QEvent* e);

// Paints the parent's background under `r` (in the child's coordinates) onto
// the child's painter. Only where ParentBackgroundAlone holds. The painter's
// coordinates are as before; its pen, brush and font may have changed.
void PaintParentBackground(const QWidget* child, QPainter& p, const QRect& r);
