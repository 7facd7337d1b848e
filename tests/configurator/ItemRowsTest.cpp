// The rows of list and combo boxes stand their item height apart, whatever
// the font, in every list of the current window.
#include "FormControls.h"
#include "ItemRows.h"
#include "WindowFixture.h"

#include <QAbstractItemView>

namespace {

TEST(ListBox, RowsStandTheItemHeightApartInAnyFont)
{
    struct Case {
        int itemHeight;
        QFont font;
        bool heightBeforeItems;
    };
    const Case cases[] = {
        {13, ArialFont(8), true},        {16, ArialPixels(13, true), true}, {16, ArialPixels(13, true), false},
        {20, ArialFont(8), false},       {13, ArialFont(12), true},         {30, ArialPixels(19, true), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "item height " << c.itemHeight << ", " << c.font.pixelSize() << " px / "
                                        << c.font.pointSize() << " pt, set " << (c.heightBeforeItems ? "before" : "after")
                                        << " the items");
        QWidget window;
        auto* list = new TListBox(&window);
        list->setFont(c.font);
        list->SetBounds(0, 0, 200, 150);
        if (c.heightBeforeItems)
            list->SetItemHeight(c.itemHeight);
        list->SetItems({QStringLiteral("Low1 =  1 234 567"), QStringLiteral("Low2 = -0 000 001"),
                        QStringLiteral("High1 = 8 388 607")});
        if (!c.heightBeforeItems)
            list->SetItemHeight(c.itemHeight);
        EXPECT_EQ(list->ItemHeight(), c.itemHeight);
        EXPECT_EQ(RowPitch(list), c.itemHeight);
        EXPECT_EQ(FirstRowHeight(list), c.itemHeight);
        // Added later, a line follows at the same distance.
        list->AddItem(QStringLiteral("High2 = 0"));
        EXPECT_EQ(list->visualRect(list->model()->index(3, 0)).top() - list->visualRect(list->model()->index(2, 0)).top(),
                  c.itemHeight);
    }
}

TEST(ComboBox, DropDownRowsStandTheItemHeightApart)
{
    for (const int h : {13, 16, 24}) {
        SCOPED_TRACE(h);
        QWidget window;
        auto* combo = new TComboBox(&window);
        combo->setFont(ArialFont(8));
        combo->SetItemHeight(h);
        for (const char* text : {"75 baud", "110 baud", "150 baud"})
            combo->AddItem(QString::fromLatin1(text));
        EXPECT_EQ(RowPitch(combo->view()), h);
        EXPECT_EQ(FirstRowHeight(combo->view()), h);
    }
}

class ItemRows : public WindowFixture {};

// Every list and combo box of the window against its item height: the port
// list and the baud box 13, the input calibration list 16, the others the
// standard 13.
TEST_F(ItemRows, EveryListAndComboBoxHasItsItemHeight)
{
    Start({QStringLiteral("/KELNOR")});
    const std::vector<TItemRowsCase> cases = {
        {"FPortList", 13},
        {"FBaudCombo", 13},
        {"ListBox_InputCalibrated", 16},
        {"ListBox_OutputCalibrated", 13},
        {"ComboBox_MODBUSBaudRate", 13},
        {"ComboBox_MODBUSAddress", 13},
    };
    ExpectEveryListAndComboBoxHasItsItemHeight(form.get(), cases);
}

} // namespace
