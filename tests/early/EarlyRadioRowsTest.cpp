// A radio item of the earlier window takes a click anywhere on its row
// within the group, in every radio group.
#include "EarlyWindowFixture.h"
#include "ItemRows.h"

#include <optional>

namespace {

class EarlyRadioRows : public EarlyWindowFixture {};

// Every radio group of the window: a click on the blank right part of an
// item's row (outside its circle and text) selects that item and runs the
// group's click handler once.
TEST_F(EarlyRadioRows, EveryRadioGroupTakesAClickAnywhereOnAnItemsRow)
{
    Start({QStringLiteral("/KELNOR")});
    const QList<TRadioGroup*> groups = form->findChildren<TRadioGroup*>();
    ASSERT_GE(groups.size(), 6);
    int blankRows = 0;
    for (TRadioGroup* g : groups) {
        SCOPED_TRACE(g->objectName().toStdString());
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
    EXPECT_GE(blankRows, 20);
}

} // namespace
