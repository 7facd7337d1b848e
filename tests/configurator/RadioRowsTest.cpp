// A radio item takes a click anywhere on its row within the group, not only
// on its circle and text: in a group of its own and in every radio group of
// the current window.
#include "ItemRows.h"
#include "RadioRows.h"
#include "WindowFixture.h"

#include <optional>

namespace {

TEST(RadioGroup, AClickAnywhereOnARowSelectsItsItemOnce)
{
    QWidget window;
    TRadioGroup g(&window);
    g.setGeometry(0, 0, 185, 105);
    g.SetItems({QStringLiteral("Current"), QStringLiteral("Voltage"), QStringLiteral("Off")});
    g.SetItemIndex(0);
    int clicks = 0;
    g.OnClick = [&] { ++clicks; };
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    struct Case {
        const char* where;
        int item;
        std::function<QPoint(QRadioButton*)> at;
    };
    const Case cases[] = {
        {"blank right part of the row", 1, [](QRadioButton* b) { return *BlankOfRow(b); }},
        {"the row's centre", 2, [](QRadioButton* b) { return b->rect().center(); }},
        {"the circle", 0, [](QRadioButton* b) { return QPoint(6, b->height() / 2); }},
        {"top left corner of the row", 1, [](QRadioButton*) { return QPoint(0, 0); }},
        {"bottom right corner of the row", 2, [](QRadioButton* b) { return QPoint(b->width() - 1, b->height() - 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        clicks = 0;
        QRadioButton* b = g.Button(c.item);
        QTest::mouseClick(b, Qt::LeftButton, {}, c.at(b));
        EXPECT_EQ(g.ItemIndex(), c.item);
        EXPECT_EQ(clicks, 1);
        for (int i = 0; i < g.Count(); ++i)
            EXPECT_EQ(g.Button(i)->isChecked(), i == c.item) << i;
    }
    // A click on the row of the item already selected runs nothing.
    clicks = 0;
    QTest::mouseClick(g.Button(2), Qt::LeftButton, {}, *BlankOfRow(g.Button(2)));
    EXPECT_EQ(g.ItemIndex(), 2);
    EXPECT_EQ(clicks, 0);
    // A press on one row and a release outside it is no click.
    QTest::mousePress(g.Button(0), Qt::LeftButton, {}, *BlankOfRow(g.Button(0)));
    QTest::mouseRelease(g.Button(0), Qt::LeftButton, {}, QPoint(BlankOfRow(g.Button(0))->x(), -20));
    EXPECT_EQ(g.ItemIndex(), 2);
    EXPECT_EQ(clicks, 0);
}

class RadioRows : public WindowFixture {};

// The current window has eight radio groups or more (the maker pages
// included), with twenty rows or more that leave a blank part to click.
TEST_F(RadioRows, EveryRadioGroupTakesAClickAnywhereOnAnItemsRow)
{
    Start({QStringLiteral("/KELNOR")});
    ExpectEveryRadioGroupTakesAClickAnywhereOnAnItemsRow(form.get(), 8, 20);
}

} // namespace
