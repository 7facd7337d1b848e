// Normal access, the port open: the user has clicked into a control of the
// Settings page when the instrument stops answering and the pages hide.
// The focus leaves the hidden control (for a seen one, or none), and the
// keys typed while the pages are hidden (Space and Return, which press a
// button, then the one that works the control) change nothing: the port
// stays open, the language stays Hungarian, and once the link is back the
// page shows what it showed and the requests carry what they carried.
// For either program's window with the simulated instrument.
#pragma once

#include "ComboBox.h"
#include "Edit.h"
#include "PageControl.h"
#include "RadioGroup.h"
#include "SettingsPage.h"
#include "SimInstrument.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

template <class LinkFixture>
class FocusWhenLinkFails : public LinkFixture {
protected:
    struct Case {
        const char* control;
        std::function<QWidget*()> find; // the control that has the focus
        Qt::Key key;                    // what the user types while the pages are hidden
        // How the user puts the focus there; unset: a click on the control.
        std::function<void()> reach = {};
    };

    // Hungarian, normal access, the port open and polled; the instrument
    // reports this record, which the editor reads back at the first answer.
    void StartPolling(const TInstrumentAnswer& reported)
    {
        this->WriteIni("[Com]\nMBLastUsedPort=" + this->PortName().toUtf8() +
                       "\n[Language]\nGsSelectedLanguage=magyar\n");
        qm4870sim::SetAnswer(this->sim(), reported, this->Records());
        this->Start();
        this->OpenPort();
        this->AwaitFreshDecode();
        ASSERT_FALSE(this->form->PageControl1->isHidden());
    }

    // What the Settings page's editor holds: the edits' texts, the radio
    // groups' and combo boxes' items.
    QStringList Editor() const
    {
        QStringList shown;
        QWidget* page = this->form->Settings->Sheet();
        for (TEdit* e : page->template findChildren<TEdit*>())
            shown << e->objectName() + u'=' + e->Text();
        for (TRadioGroup* g : page->template findChildren<TRadioGroup*>())
            shown << g->objectName() + u'=' + QString::number(g->ItemIndex());
        for (TComboBox* c : page->template findChildren<TComboBox*>())
            shown << c->objectName() + u'=' + QString::number(c->ItemIndex());
        return shown;
    }

    static bool Seen(const QWidget* w) { return w->isVisible() && w->isEnabled(); }

    void Run(const Case& c)
    {
        SCOPED_TRACE(c.control);
        QWidget* control = c.find();
        ASSERT_NE(control, nullptr);
        if (c.reach)
            c.reach();
        else
            QTest::mouseClick(control, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return control->hasFocus(); }, 5000));
        this->AwaitFreshDecode(); // a request since the click (a button's click acts)
        const QStringList editor = Editor();
        const auto request = this->sim().Requests().back().data;

        this->sim().SetDefaultReply(qm4870sim::Reply::Silent());
        ASSERT_TRUE(QTest::qWaitFor([&] { return this->form->PageControl1->isHidden(); }, 30000));
        ASSERT_EQ(QApplication::activeWindow(), this->form.get());
        QWidget* focused = QApplication::focusWidget();
        EXPECT_TRUE(!focused || Seen(focused)) << focused->objectName().toStdString();
        // Where the window sends its keys.
        QWidget* windowFocus = this->form->focusWidget();
        EXPECT_TRUE(!windowFocus || Seen(windowFocus)) << windowFocus->objectName().toStdString();
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(control)->state().focused);
        // Space and Return press the button that has the focus: where the
        // focus went by itself, they neither close the port nor switch the
        // language. Then the key that works the hidden control.
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, c.key})
            QTest::keyClick(this->form->windowHandle(), key);
        EXPECT_TRUE(this->form->MB1->MBPortOpen());
        EXPECT_EQ(this->form->SelectedLanguage(), QStringLiteral("magyar"));

        this->sim().SetDefaultReply(qm4870sim::Reply::Normal());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !this->form->PageControl1->isHidden(); }, 30000));
        this->AwaitFreshDecode();
        EXPECT_EQ(Editor(), editor);
        EXPECT_EQ(this->sim().Requests().back().data, request);
    }
};
