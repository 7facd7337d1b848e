// The earlier window's link panel keeps its port list and its baud box in
// sight while the port is open, disabled: a screen reader works them then
// no more than the mouse does, and does while the port is closed.
#include "AccessibleReach.h"
#include "EarlyWindowFixture.h"

#include "ComboBox.h"

#include <QAbstractItemView>
#include <QFile>

namespace {

class EarlyAccessibleReach : public EarlyLinkFixture {};

TEST_F(EarlyAccessibleReach, DisabledPortListAndBaudBoxWhileThePortIsOpen)
{
    // A second name for the simulator's port: two entries in the list.
    const QString second = dir.filePath(QStringLiteral("ttyQN"));
    ASSERT_TRUE(QFile::link(QFile::symLinkTarget(PortName()), second));
    ports.extraPaths.push_back(second.toStdString());
    WriteIni("[Com]\nMBLastUsedPort=" + PortName().toUtf8() + "\n[Language]\nGsSelectedLanguage=english\n");
    Start();
    OpenPort();
    AwaitFreshDecode();
    ASSERT_EQ(form->MB1->PortList()->Count(), 2);

    const struct {
        const char* name;
        QWidget* control;
        std::function<QString()> state; // what the user's choice there would change
    } cases[] = {
        {"the port list", form->MB1->PortList(),
         [&] { return form->MB1->MBLastUsedPort() + u' ' + QString::number(form->MB1->PortList()->ItemIndex()); }},
        {"the baud box", form->MB1->BaudCombo(),
         [&] { return QString::number(form->MB1->MBBaud()) + u' ' + QString::number(form->MB1->BaudCombo()->ItemIndex()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.control->isVisible());
        EXPECT_FALSE(c.control->isEnabled());
        const QString before = c.state();
        const std::string controls = ControlStates(form.get());
        const QList<QAccessibleInterface*> met = AccessibleTree(Iface(c.control));
        ASSERT_GE(met.size(), 3); // the control, its list, entries
        for (QAccessibleInterface* i : met) {
            EXPECT_TRUE(AccessibleActions(i).isEmpty());
            OperateEverything(i);
        }
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(ControlStates(form.get()), controls);
        EXPECT_EQ(c.state().toStdString(), before.toStdString());
    }
    form->MB1->MBClosePort();
    EXPECT_EQ(form->MB1->MBLastUsedPort(), PortName());

    // Closed, both are the user's again: the list's other entry is chosen,
    // and the baud box opens its list.
    QAccessibleInterface* list = Iface(form->MB1->PortList());
    ASSERT_TRUE(list->tableInterface()->selectRow(0));
    EXPECT_EQ(form->MB1->MBLastUsedPort(), second);
    Iface(form->MB1->BaudCombo())->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    EXPECT_TRUE(form->MB1->BaudCombo()->view()->isVisible());
    form->MB1->BaudCombo()->hidePopup();
}

} // namespace
