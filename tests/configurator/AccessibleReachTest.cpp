// An assistive technology works a control only while a user could: seen,
// enabled, and not behind a modal dialog. Whatever it tries on the others
// (actions, values, text, a list's items and rows, a combo box's pop-up
// list and its keys) changes nothing; on reachable controls it acts.
#include "AccessibleReach.h"
#include "LinkFixture.h"

#include <QFile>
#include <QTimer>

namespace {

class AccessibleReach : public LinkFixture {
protected:
    // A second name for the simulator's port, so that the port list holds
    // two entries (the second sorts first).
    QString SecondPortName() const { return dir.filePath(QStringLiteral("ttyQN")); }
    void AddSecondPortName()
    {
        ASSERT_TRUE(QFile::link(QFile::symLinkTarget(PortName()), SecondPortName()));
        ports.extraPaths.push_back(SecondPortName().toStdString());
    }
};

// With the port open, the link panel's baud box
// (never shown in this window), the MODBUS boxes of a subtype without them
// and the port list (hidden and disabled while open) take nothing.
TEST_F(AccessibleReach, HiddenAndDisabledListsAndComboBoxesWhileThePortIsOpen)
{
    AddSecondPortName();
    WriteIni("[Com]\nMBLastUsedPort=" + PortName().toUtf8() + "\n[Language]\nGsSelectedLanguage=english\n");
    Start();
    OpenPort();
    AwaitFreshDecode();
    ASSERT_EQ(form->MB1->PortList()->Count(), 2);
    ASSERT_FALSE(form->Settings->GroupBox_MODBUSOutputSettings->isVisible()); // the analog subtype
    ASSERT_TRUE(form->PageControl1->isVisible());

    const auto request = [&] {
        AwaitFreshDecode();
        const TInstrumentRequest r = LastRequest();
        return QStringLiteral("request baud %1 address %2").arg(r.ModbusBaud).arg(r.ModbusAddress);
    };
    const struct {
        const char* name;
        QWidget* control;
        bool hidden, disabled;
        std::function<QString()> state; // what the user's choice there would change
    } cases[] = {
        {"the link panel's baud box", form->MB1->BaudCombo(), true, false,
         [&] { return QString::number(form->MB1->MBBaud()) + u' ' + form->MB1->BaudLabel()->Caption(); }},
        {"the MODBUS baud box", form->Settings->ComboBox_MODBUSBaudRate, true, false, request},
        {"the MODBUS address box", form->Settings->ComboBox_MODBUSAddress, true, false, request},
        {"the port list", form->MB1->PortList(), true, true,
         [&] { return form->MB1->MBLastUsedPort() + u' ' + QString::number(form->MB1->PortList()->ItemIndex()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(!c.control->isVisible(), c.hidden);
        EXPECT_EQ(!c.control->isEnabled(), c.disabled);
        const QString before = c.state();
        const std::string controls = ControlStates(form.get());
        QAccessibleInterface* iface = Iface(c.control);
        ASSERT_NE(iface, nullptr);
        EXPECT_TRUE(AccessibleActions(iface).isEmpty());
        ASSERT_GE(iface->childCount(), 1);
        QAccessibleInterface* list = iface->tableInterface() ? iface : iface->child(0);
        ASSERT_NE(list->tableInterface(), nullptr);
        for (int i = 0; i < list->childCount(); ++i)
            EXPECT_TRUE(AccessibleActions(list->child(i)).isEmpty()) << i;
        OperateEverything(iface);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(ControlStates(form.get()), controls);
        EXPECT_EQ(c.state().toStdString(), before.toStdString());
    }
    form->MB1->MBClosePort();
    EXPECT_EQ(form->MB1->MBLastUsedPort(), PortName());
}

// Normal access before the first answer: the pages are hidden, so nothing
// a screen reader meets on them takes anything: no edit, memo, combo box,
// list, radio item, button or track bar, nor any of their parts.
TEST_F(AccessibleReach, NothingOnTheHiddenPagesTakesInput)
{
    WriteIni("[Com]\nMBLastUsedPort=" + PortName().toUtf8() + "\n[Language]\nGsSelectedLanguage=english\n");
    Start();
    ASSERT_FALSE(form->PageControl1->isVisible());
    const QList<QAccessibleInterface*> met = AccessibleTree(Iface(form->PageControl1));
    QSet<QString> kinds;
    for (QAccessibleInterface* i : met)
        if (i->object())
            kinds.insert(QString::fromLatin1(i->object()->metaObject()->className()));
    for (const char* kind : {"TEdit", "TMemo", "TComboBox", "TListBox", "TRadioItem", "TSpeedButton", "TButton", "TTrackBar"})
        EXPECT_TRUE(kinds.contains(QString::fromLatin1(kind))) << kind;
    const std::string before = ControlStates(form.get());
    for (QAccessibleInterface* i : met) {
        SCOPED_TRACE((i->object() ? i->object()->objectName() : i->text(QAccessible::Name)).toStdString());
        EXPECT_TRUE(AccessibleActions(i).isEmpty());
        OperateEverything(i);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
    EXPECT_EQ(ControlStates(form.get()), before);

    // Once the pages show, the same works where a user could type and pick.
    OpenPort();
    AwaitFreshDecode();
    ASSERT_TRUE(form->Settings->Edit_InputLow->isVisible());
    Iface(form->Settings->Edit_InputLow)->setText(QAccessible::Value, QStringLiteral("7"));
    EXPECT_EQ(form->Settings->Edit_InputLow->Text(), "7");
    Iface(form->Settings->Edit_InputLow)->editableTextInterface()->insertText(1, QStringLiteral(".5"));
    EXPECT_EQ(form->Settings->Edit_InputLow->Text(), "7.5");
}

// The firmware dialog holds the window behind it for screen readers as for
// the mouse: nothing there is offered while it is up, and what a screen
// reader's user tries there (the language, the command buttons, the port,
// an edit, a radio item, the tabs) does nothing; the dialog's OK button is the default
// button and closes it.
TEST_F(AccessibleReach, TheFirmwareDialogHoldsTheWindowBehindIt)
{
    WriteIni("[Com]\nMBLastUsedPort=" + PortName().toUtf8() + "\n[Language]\nGsSelectedLanguage=english\n");
    Start();
    OpenPort();
    AwaitFreshDecode();
    ASSERT_TRUE(form->PageControl1->isVisible());
    TInstrumentAnswer refused = qm4870sim::DefaultAnswer();
    refused.FirmwareYear = 2020;
    bool seen = false;
    std::string before, after;
    QStringList behindOffered;
    QAccessible::State ok;
    QStringList okActions;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (seen || !dialog->isVisible() || QApplication::activeModalWidget() != dialog.get())
            return;
        seen = true;
        before = ControlStates(form.get());
        for (QAccessibleInterface* i : AccessibleTree(Iface(form.get()))) {
            const auto* w = qobject_cast<QWidget*>(i->object());
            if (!w || w->window() == form.get())
                behindOffered << AccessibleActions(i);
        }
        // (Each is looked up when it is tried: a language switch would make
        // the radio items anew.)
        for (const std::function<QWidget*()>& control : std::initializer_list<std::function<QWidget*()>>{
                 [&] { return form->SpeedButton_Magyar; },
                 [&] { return form->Settings->SpeedButton_WriteSettings; },
                 [&] { return form->SystemBox->SpeedButton_Reset; }, [&] { return form->MB1->OpenButton(); },
                 [&] { return form->Settings->Edit_InputLow; },
                 [&] { return form->Settings->RadioGroup_BemenetTipusa->Button(1); },
                 [&] { return form->PageControl1->tabBar(); }})
            OperateEverything(Iface(control()));
        after = ControlStates(form.get());
        ok = Iface(dialog->Button_OK)->state();
        okActions = AccessibleActions(Iface(dialog->Button_OK));
        Iface(dialog->Button_OK)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    });
    watch.start();
    qm4870sim::SetAnswer(sim(), refused);
    ASSERT_TRUE(QTest::qWaitFor([&] { return quitRequests > 0; }, 15000));
    ASSERT_TRUE(seen);
    EXPECT_TRUE(behindOffered.isEmpty()) << behindOffered.join(u',').toStdString();
    EXPECT_EQ(after, before);
    EXPECT_EQ(form->SelectedLanguage().toStdString(), "english");
    EXPECT_TRUE(form->MB1->MBPortOpen());
    EXPECT_TRUE(ok.defaultButton);
    EXPECT_TRUE(okActions.contains(QAccessibleActionInterface::pressAction()));
    EXPECT_FALSE(dialog->isVisible()) << "OK pressed through accessibility closes the dialog";
    // With the dialog gone the window is the user's again.
    EXPECT_TRUE(AccessibleActions(Iface(form->SpeedButton_Magyar)).contains(QAccessibleActionInterface::toggleAction()));
}

} // namespace
