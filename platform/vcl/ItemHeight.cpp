/*
 * A delegate that takes over a view's delegate and forwards painting and help events to it. Only
 * the row height in sizeHint is replaced. QPointer turns a deleted drawing delegate into null.
 */
#include "ItemHeight.h"

#include <QAbstractItemView>

TItemHeightDelegate::TItemHeightDelegate(QAbstractItemView* view, int itemHeight, QObject* owner)
    : QAbstractItemDelegate(owner), FDrawn(view->itemDelegate()), FItemHeight(itemHeight)
{
    view->setItemDelegate(this);
}

void TItemHeightDelegate::SetItemHeight(int h)
{
    if (h == FItemHeight)
        return;
    FItemHeight = h;
    // Emitting with an invalid index lays out every row of the view again.
    emit sizeHintChanged(QModelIndex());
}

void TItemHeightDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (FDrawn)
        FDrawn->paint(p, option, index);
}

QSize TItemHeightDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QSize drawn = FDrawn ? FDrawn->sizeHint(option, index) : QSize();
    // The width comes from the drawing delegate, with an invalid width clamped to 0. A drawn size
    // of 120 x 17 with height 13 gives 120 x 13.
    return QSize(qMax(0, drawn.width()), FItemHeight);
}

bool TItemHeightDelegate::helpEvent(QHelpEvent* e, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                    const QModelIndex& index)
{
    return FDrawn ? FDrawn->helpEvent(e, view, option, index)
                  : QAbstractItemDelegate::helpEvent(e, view, option, index);
}
