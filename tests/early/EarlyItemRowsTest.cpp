// The rows of every list and combo box of the earlier window stand their
// item height apart.
#include "ComboBox.h"
#include "EarlyWindowFixture.h"
#include "ItemRows.h"

namespace {

class EarlyItemRows : public EarlyWindowFixture {};

// Every list and combo box of the window against its item height: the port
// list and the baud box 13, the input calibration list 16, the output
// calibration list the standard 13.
TEST_F(EarlyItemRows, EveryListAndComboBoxHasItsItemHeight)
{
    Start({QStringLiteral("/KELNOR")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->MB1->BaudCombo()->Count() > 0; }, 10000));
    auto* inCal = form->findChild<TListBox*>(QStringLiteral("ListBox_InputCalibrated"));
    auto* outCal = form->findChild<TListBox*>(QStringLiteral("ListBox_OutputCalibrated"));
    TListBox* portList = form->MB1->PortList();
    ASSERT_TRUE(inCal && outCal && portList);
    for (TListBox* l : {inCal, outCal, portList})
        if (l->Count() < 2)
            l->SetItems({QStringLiteral("Low1 = 0 000 001"), QStringLiteral("High1 = 8 388 607")});
    const struct {
        const char* name;
        QAbstractItemView* view;
        int itemHeight;
    } cases[] = {
        {"FPortList", portList, 13},
        {"FBaudCombo", form->MB1->BaudCombo()->view(), 13},
        {"ListBox_InputCalibrated", inCal, 16},
        {"ListBox_OutputCalibrated", outCal, 13},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RowPitch(c.view), c.itemHeight) << c.name;
        EXPECT_EQ(FirstRowHeight(c.view), c.itemHeight) << c.name;
    }
    // No list or combo box of the window is left out above.
    EXPECT_EQ(form->findChildren<TListBox*>().size() + form->findChildren<TComboBox*>().size(),
              qsizetype(std::size(cases)));
}

} // namespace
