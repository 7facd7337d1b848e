// A user without a mouse in either program's window: keys only, delivered
// as the window system delivers them, to the focused control of the window.
// Tab and Shift+Tab go round every seen, enabled control of a page, and
// both calibration wizards run to their store and write commands.
#pragma once

#include "Button.h"
#include "ComboBox.h"
#include "Edit.h"
#include "InputCalibrationPage.h"
#include "InputCalibrationSteps.h"
#include "InstrumentCodes.h"
#include "Label.h"
#include "ListBox.h"
#include "Memo.h"
#include "OutputCalibrationPage.h"
#include "PageControl.h"
#include "RadioGroup.h"
#include "SimInstrument.h"
#include "SpeedButton.h"
#include "TrackBar.h"

#include <QApplication>
#include <QLatin1String>
#include <QSet>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <tuple>

// One key, to whatever has the focus in the window.
inline void PressKey(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(window->windowHandle(), key, modifiers);
}

inline QString FocusName()
{
    const QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() + u'(' + QLatin1String(w->metaObject()->className()) + u')' : QStringLiteral("none");
}

// Tab until `target` has the focus, as a user looking at the screen does.
inline ::testing::AssertionResult TabTo(QWidget* window, QWidget* target)
{
    for (int i = 0; i < 100 && !target->hasFocus(); ++i)
        PressKey(window, Qt::Key_Tab);
    if (target->hasFocus())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "Tab does not reach " << target->objectName().toStdString()
                                         << "; the focus is on " << FocusName().toStdString();
}

// Tab into the page control, Ctrl+Tab until `page` is shown, then Tab on
// into the page.
inline ::testing::AssertionResult CtrlTabTo(QWidget* window, TTabSheet* page)
{
    TPageControl* pages = page->PageControl();
    for (int i = 0; i < 100 && !pages->isAncestorOf(QApplication::focusWidget()); ++i)
        PressKey(window, Qt::Key_Tab);
    for (int i = 0; i < 10 && pages->ActivePage() != page; ++i)
        PressKey(window, Qt::Key_Tab, Qt::ControlModifier);
    if (pages->ActivePage() != page)
        return ::testing::AssertionFailure() << "Ctrl+Tab does not reach " << page->objectName().toStdString();
    for (int i = 0; i < 100 && !page->isAncestorOf(QApplication::focusWidget()); ++i)
        PressKey(window, Qt::Key_Tab);
    if (page->isAncestorOf(QApplication::focusWidget()))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "Tab does not reach " << page->objectName().toStdString();
}

// The controls of a page that a user works, where seen and enabled; a radio
// group is one control, whichever item stands for it.
inline QList<QWidget*> PageControls(QWidget* page)
{
    QList<QWidget*> controls;
    for (QWidget* w : page->findChildren<QWidget*>()) {
        const bool control = qobject_cast<TEdit*>(w) || qobject_cast<TButton*>(w) || qobject_cast<TSpeedButton*>(w) ||
                             qobject_cast<TListBox*>(w) || qobject_cast<TComboBox*>(w) ||
                             qobject_cast<TTrackBar*>(w) || qobject_cast<TMemo*>(w) || qobject_cast<TRadioGroup*>(w);
        if (control && w->isVisible() && w->isEnabled())
            controls << w;
    }
    return controls;
}

// From the focused control of the page, Tab (or Shift+Tab) goes round the
// window and comes back, stopping at every control of the page and at no
// control that is not seen.
inline void ExpectTabGoesRoundThePage(QWidget* window, QWidget* page, bool backwards)
{
    SCOPED_TRACE(backwards ? "Shift+Tab" : "Tab");
    QWidget* start = QApplication::focusWidget();
    ASSERT_TRUE(start && page->isAncestorOf(start)) << FocusName().toStdString();
    QSet<QWidget*> stops;
    bool round = false;
    for (int i = 0; i < 100 && !round; ++i) {
        if (backwards)
            PressKey(window, Qt::Key_Backtab, Qt::ShiftModifier);
        else
            PressKey(window, Qt::Key_Tab);
        QWidget* f = QApplication::focusWidget();
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->isVisible() && f->isEnabled()) << FocusName().toStdString();
        // A radio item stands for its group.
        stops << (qobject_cast<TRadioItem*>(f) ? f->parentWidget() : f);
        round = f == start;
    }
    EXPECT_TRUE(round) << "the focus does not come back to " << start->objectName().toStdString();
    const QList<QWidget*> controls = PageControls(page);
    EXPECT_FALSE(controls.isEmpty());
    for (QWidget* c : controls)
        EXPECT_TRUE(stops.contains(c)) << c->objectName().toStdString() << " is passed over";
}

inline void ExpectTabAndShiftTabGoRoundThePage(QWidget* window, QWidget* page)
{
    ExpectTabGoesRoundThePage(window, page, false);
    ExpectTabGoesRoundThePage(window, page, true);
}

// The Output Calibration page's step button with this caption.
inline TButton* PWMStepButton(TOutputCalibrationPage& page, const char* caption)
{
    for (TButton* b : page.PWMStepButton)
        if (b->Caption() == QLatin1String(caption))
            return b;
    return nullptr;
}

// Either program's window with maker access, polling the simulated
// instrument; the passes through the wizards by keys alone, each to the
// request that carries its command.
template <class LinkFixture>
class KeyboardWizards : public LinkFixture {
protected:
    QWidget* Window() const { return this->form.get(); }

    // Maker access, English, the simulator's port open and polled.
    void StartMaker()
    {
        this->WriteIni("[Com]\nMBLastUsedPort=" + this->PortName().toUtf8() +
                       "\n[Language]\nGsSelectedLanguage=english\n");
        this->Start({QStringLiteral("/kelnor")});
        // The port too is opened from the keyboard.
        auto* open = this->form->MB1->OpenButton();
        ASSERT_TRUE(QTest::qWaitFor([&] { return open->isEnabled(); }, 10000));
        ASSERT_EQ(this->form->MB1->MBLastUsedPort(), this->PortName());
        ASSERT_TRUE(TabTo(Window(), open));
        PressKey(Window(), Qt::Key_Space);
        ASSERT_TRUE(this->form->MB1->MBPortOpen());
        this->AwaitFreshDecode();
    }

    // The first request from index `from` on that `match` accepts, waiting
    // while the window polls.
    std::optional<TInstrumentRequest> AwaitRequest(std::size_t from,
                                                   const std::function<bool(const TInstrumentRequest&)>& match)
    {
        std::optional<TInstrumentRequest> found;
        (void)QTest::qWaitFor(
            [&] {
                const auto log = this->sim().Requests();
                for (std::size_t i = from; i < log.size() && !found; ++i)
                    if (const auto r = qm4870sim::RequestRecord(log[i], this->Records()); r && match(*r))
                        found = r;
                return found.has_value();
            },
            15000);
        return found;
    }

    // The fourteen points, each taken with Next, then the store command:
    // the instrument reports the default readings throughout.
    void InputWizardToItsStoreCommand()
    {
        QWidget* win = Window();
        TInputCalibrationPage& w = *this->form->InputCalibration;
        ASSERT_TRUE(CtrlTabTo(win, w.Sheet()));
        ExpectTabAndShiftTabGoRoundThePage(win, w.Sheet());
        for (int k = 1; k <= kInputCalibrationSteps; ++k) {
            SCOPED_TRACE(k);
            ASSERT_TRUE(QTest::qWaitFor([&] { return w.WizardState() == 10 * k + 1; }, 5000));
            ASSERT_TRUE(TabTo(win, w.SpeedButton_InputCalibrationNext));
            PressKey(win, Qt::Key_Space);
            ASSERT_TRUE(QTest::qWaitFor([&] { return w.ListBox_InputCalibrated->Count() == k; }, 5000));
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.SpeedButton_ADCalBeiras->isVisible(); }, 5000));
        ExpectTabAndShiftTabGoRoundThePage(win, w.Sheet());

        ASSERT_TRUE(TabTo(win, w.SpeedButton_ADCalBeiras));
        const std::size_t from = this->sim().RequestCount();
        PressKey(win, Qt::Key_Space);
        EXPECT_TRUE(w.SpeedButton_ADCalBeiras->Down());
        const TInstrumentAnswer reported = qm4870sim::DefaultAnswer();
        const auto store = AwaitRequest(
            from, [](const TInstrumentRequest& r) { return (r.CommandBits & cbStoreInputCalibration) != 0; });
        ASSERT_TRUE(store.has_value());
        EXPECT_EQ(std::tuple(store->Low1, store->High6, store->Low7, store->High7),
                  std::tuple(reported.ADCAvg1, reported.ADCAvg1, reported.ADCAvg0, reported.ADCAvg0));
    }

    // The four values set with the step buttons, a test button and the
    // track bar, each stored with Next, then the write command.
    void OutputWizardToItsWriteCommand()
    {
        QWidget* win = Window();
        TOutputCalibrationPage& w = *this->form->OutputCalibration;
        const auto next = [&](int step) {
            ASSERT_TRUE(TabTo(win, w.SpeedButton_OutputCalibrationNext));
            PressKey(win, Qt::Key_Space);
            ASSERT_EQ(w.OutputCalibrationStep(), step);
        };
        const auto press = [&](const char* caption, int times) {
            TButton* b = PWMStepButton(w, caption);
            ASSERT_NE(b, nullptr);
            ASSERT_TRUE(TabTo(win, b));
            for (int i = 0; i < times; ++i)
                PressKey(win, Qt::Key_Space);
        };
        ASSERT_TRUE(CtrlTabTo(win, w.Sheet()));
        ExpectTabAndShiftTabGoRoundThePage(win, w.Sheet());
        press("+1000", 4);
        EXPECT_EQ(w.Label_BeallitottPWM->Caption(), "04 000");
        next(2);
        press("-10 000", 1);
        EXPECT_EQ(w.Label_BeallitottPWM->Caption(), "55 535");
        next(3);
        // The current check: its three buttons instead of the step buttons.
        ExpectTabAndShiftTabGoRoundThePage(win, w.Sheet());
        ASSERT_TRUE(TabTo(win, w.SpeedButton_Test4mA));
        PressKey(win, Qt::Key_Space);
        EXPECT_TRUE(w.SpeedButton_Test4mA->Down());
        EXPECT_EQ(w.Label_BeallitottPWM->Caption(), "04 000");
        next(4);
        ASSERT_TRUE(TabTo(win, w.TrackBar_PWM));
        PressKey(win, Qt::Key_PageUp);
        EXPECT_EQ(w.Label_BeallitottPWM->Caption(), "06 554");
        next(5);
        next(6);
        next(7);
        EXPECT_FALSE(w.SpeedButton_OutputCalibrationNext->isVisible());
        ExpectTabAndShiftTabGoRoundThePage(win, w.Sheet());

        ASSERT_TRUE(TabTo(win, w.SpeedButton_WriteOutputCalibrationToQM));
        const std::size_t from = this->sim().RequestCount();
        PressKey(win, Qt::Key_Space);
        EXPECT_TRUE(w.SpeedButton_WriteOutputCalibrationToQM->Down());
        const auto write = AwaitRequest(
            from, [](const TInstrumentRequest& r) { return (r.CommandBits & cbWriteOutputCalibration) != 0; });
        ASSERT_TRUE(write.has_value());
        EXPECT_EQ(std::tuple(write->uOut4mA, write->uOut20mA, write->uOut2V, write->uOut10V),
                  std::tuple(4000, 55535, 6554, 65535));
    }

    // Every page of the window, as it shows when first reached by Ctrl+Tab.
    void TabGoesRoundEveryPage()
    {
        TPageControl* pages = this->form->PageControl1;
        for (int i = 0; i < pages->PageCount(); ++i) {
            TTabSheet* page = pages->Page(i);
            SCOPED_TRACE(page->objectName().toStdString());
            ASSERT_TRUE(CtrlTabTo(Window(), page));
            ExpectTabAndShiftTabGoRoundThePage(Window(), page);
        }
    }
};
