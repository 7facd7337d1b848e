// Where the rows of list views and radio groups stand, as the user meets them.
#pragma once

#include <QAbstractItemView>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <optional>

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

// A point of a radio item's row outside its circle and text (right of the
// text, or below or above it where the text fills the row's width): a click
// there goes to the row alone. None where the circle and text fill the row.
inline std::optional<QPoint> BlankOfRow(QRadioButton* b)
{
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    const QRect taken = b->style()->subElementRect(QStyle::SE_RadioButtonClickRect, &opt, b);
    const int right = b->width() - 1;
    for (const QPoint p : {QPoint(right - 1, b->height() / 2), QPoint(right, b->height() - 1), QPoint(right, 0)})
        if (!taken.contains(p))
            return p;
    return std::nullopt;
}
