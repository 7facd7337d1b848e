// Where the rows of list views and radio groups stand, as the user meets them,
// and every list and combo box of a window against its item height.
#pragma once

#include "ComboBox.h"
#include "ListBox.h"

#include <QAbstractItemView>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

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

// A list or combo box of a window, by its name, and the item height its
// rows stand apart.
struct TItemRowsCase {
    const char* name;
    int itemHeight;
};

// Every list and combo box of a shown window against its item height: each
// named one's rows stand that far apart and its first row is that high, and
// no list or combo box of the window is left out of `cases`. A combo box is
// waited for until it has items (the link panel fills its baud box at its
// first tick); a list with fewer than two rows gets two.
inline void ExpectEveryListAndComboBoxHasItsItemHeight(QWidget* window, const std::vector<TItemRowsCase>& cases)
{
    for (const TItemRowsCase& c : cases) {
        SCOPED_TRACE(c.name);
        QAbstractItemView* view = nullptr;
        if (auto* list = window->findChild<TListBox*>(QString::fromLatin1(c.name))) {
            if (list->Count() < 2)
                list->SetItems({QStringLiteral("Low1 = 0 000 001"), QStringLiteral("High1 = 8 388 607")});
            view = list;
        } else if (auto* combo = window->findChild<TComboBox*>(QString::fromLatin1(c.name))) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return combo->Count() > 0; }, 10000));
            view = combo->view();
        }
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(RowPitch(view), c.itemHeight);
        EXPECT_EQ(FirstRowHeight(view), c.itemHeight);
    }
    // No list or combo box of the window is left out above.
    EXPECT_EQ(window->findChildren<TListBox*>().size() + window->findChildren<TComboBox*>().size(),
              qsizetype(cases.size()));
}
