// Where the rows of list views stand, as the user meets them.
#pragma once

#include <QAbstractItemView>

// The distance between the tops of the first two rows of a view (-1 with
// fewer than two rows).
inline int RowPitch(QAbstractItemView* view)
{
    const QAbstractItemModel* m = view->model();
    if (m->rowCount(view->rootIndex()) < 2)
        return -1;
    return view->visualRect(m->index(1, 0, view->rootIndex())).top() -
           view->visualRect(m->index(0, 0, view->rootIndex())).top();
}

// The height of a view's first row.
inline int FirstRowHeight(QAbstractItemView* view)
{
    return view->visualRect(view->model()->index(0, 0, view->rootIndex())).height();
}
