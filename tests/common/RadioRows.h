// A radio item of a window takes a click anywhere on its row within the
// group, not only on its circle and text: checked in every radio group of a
// shown window, whichever program it belongs to.
#pragma once

#include "ItemRows.h"
#include "PageControl.h"
#include "RadioGroup.h"

#include <QRadioButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

// Every radio group of the window: a click on the blank right part of an
// item's row (outside its circle and text) selects that item and runs the
// group's click handler once. The window has at least `minGroups` radio
// groups and, over all of them, at least `minBlankRows` rows with a blank
// part to click.
inline void ExpectEveryRadioGroupTakesAClickAnywhereOnAnItemsRow(QWidget* window, qsizetype minGroups,
                                                                 int minBlankRows)
{
    const QList<TRadioGroup*> groups = window->findChildren<TRadioGroup*>();
    ASSERT_GE(groups.size(), minGroups);
    int blankRows = 0;
    for (TRadioGroup* g : groups) {
        SCOPED_TRACE(g->objectName().toStdString());
        // Its page comes to the front, as the user would bring it.
        for (QWidget* w = g; w; w = w->parentWidget())
            if (auto* sheet = qobject_cast<TTabSheet*>(w))
                sheet->PageControl()->SetActivePage(sheet);
        int clicks = 0;
        const std::function<void()> handler = g->OnClick;
        g->OnClick = [&clicks, handler] {
            ++clicks;
            if (handler)
                handler();
        };
        for (int i = g->Count() - 1; i >= 0; --i) {
            if (i == g->ItemIndex())
                continue;
            SCOPED_TRACE(g->Items().at(i).toStdString());
            QRadioButton* b = g->Button(i);
            const std::optional<QPoint> at = BlankOfRow(b);
            if (!at)
                continue;
            ++blankRows;
            clicks = 0;
            QTest::mouseClick(b, Qt::LeftButton, {}, *at);
            EXPECT_EQ(g->ItemIndex(), i);
            EXPECT_EQ(clicks, 1);
        }
        g->OnClick = handler;
    }
    EXPECT_GE(blankRows, minBlankRows);
}
