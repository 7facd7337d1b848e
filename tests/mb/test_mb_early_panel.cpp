// Panel of the earlier edition's TMB beside the current one: the try bars
// against the try label, the speed text and bar, what the speed counts by
// mode, the lamps and their times, the status lamp that clears the counters,
// the first tick, the controls at their places and their states, and what an
// assistive technology reads.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QFontInfo>
#include <QAccessibleValueInterface>
#include <QTest>

#include "Button.h"
#include "ComboBox.h"
#include "Fonts.h"
#include "FormatFloat.h"
#include "Label.h"
#include "ListBox.h"
#include "ProgressBar.h"
#include "SpeedButton.h"
#include "early_mb_test_access.h"

using namespace mbtest;
using EarlyAccess = early::TEarlyMBTestAccess;

namespace {

struct DotSeparator {
    DotSeparator() : saved(DecimalSeparator()) { SetDecimalSeparator(QLatin1Char('.')); }
    ~DotSeparator() { SetDecimalSeparator(saved); }
    QChar saved;
};

// A transfer that needs `tries` transmissions before its answer comes.
void TransferWithTries(EarlyLink& link, int tries)
{
    link.mb.StartTransfer();
    for (int k = 1; k < tries; ++k)
        EarlyAccess::AnswerTimer(link.mb)->Fire();
    EarlyAccess::Feed(link.mb, BinaryAnswer(1, 0, 0));
}
void TransferWithTries(Link& link, int tries)
{
    link.mb.MBSendRequest(0);
    for (int k = 1; k < tries; ++k)
        TMBTestAccess::AnswerTick(link.mb);
    TMBTestAccess::Feed(link.mb, BinaryAnswer(1, 0, 0));
}

} // namespace

// The try just sent against the tries allowed: the earlier bars show it in
// percent, rounded half to even; the current label shows both numbers.
TEST(MBBothPanel, TryDisplays)
{
    struct Case {
        int maxTries;
        QList<int> tries; // transfers, each needing this many transmissions
        int tryBar, maxBar;
        const char* label;
    } cases[] = {
        {5, {1}, 20, 20, "1/1"},   {5, {2}, 40, 40, "2/2"},  {5, {3}, 60, 60, "3/3"},
        {5, {4}, 80, 80, "4/4"},   {5, {5}, 100, 100, "5/5"}, {3, {1}, 33, 33, "1/1"},
        {3, {2}, 67, 67, "2/2"},   {3, {3}, 100, 100, "3/3"}, {8, {1}, 12, 12, "1/1"}, // 12.5 to even
        {8, {3}, 38, 38, "3/3"},                                                       // 37.5 to even
        {5, {3, 1}, 20, 60, "1/3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maxTries << " tries, " << c.tries.size() << " transfers");
        EarlyLink earlier(early::TEarlyMBMode::modeMaster);
        earlier.mb.SetMBMasterMaxTryNumber(uint8_t(c.maxTries));
        Link current(modeMaster);
        current.mb.SetMBMasterMaxTryNumber(uint8_t(std::min(c.maxTries, 5)));
        for (int tries : c.tries) {
            TransferWithTries(earlier, tries);
            if (c.maxTries <= 5)
                TransferWithTries(current, tries);
        }
        EXPECT_EQ(earlier.mb.TryBar()->Position(), c.tryBar);
        EXPECT_EQ(earlier.mb.TryMaxBar()->Position(), c.maxBar);
        if (c.maxTries <= 5) {
            EXPECT_EQ(current.mb.TryLabel()->Caption(), QString::fromLatin1(c.label));
        }
    }
}

TEST(EarlyMBPanel, TryBarsStayInRangeWhenTheTriesAreLowered)
{
    EarlyLink link(early::TEarlyMBMode::modeMaster);
    link.mb.SetMBMasterMaxTryNumber(8);
    link.mb.StartTransfer();
    for (int k = 1; k < 6; ++k)
        EarlyAccess::AnswerTimer(link.mb)->Fire();
    link.mb.SetMBMasterMaxTryNumber(2); // try 6 of 2: 300 %
    EarlyAccess::ShowTryNumber(link.mb, 6);
    EXPECT_EQ(link.mb.TryBar()->Position(), 100);
    EXPECT_EQ(link.mb.TryMaxBar()->Position(), 100);
    EarlyAccess::ShowTryNumber(link.mb, 0);
    EXPECT_EQ(link.mb.TryBar()->Position(), 0);
}

TEST(MBBothPanel, SpeedTexts)
{
    DotSeparator dot;
    struct Case {
        uint32_t speed, max;
        const char* earlierText;
        int bar;
        const char* currentText;
    } cases[] = {
        {0, 0, "0", 0, "0 frames / sec [0]"},
        {999, 999, "999", 100, "999 frames / sec [999]"},
        {1000, 1000, "1.0k", 100, "1.0k frames / sec [1.0k]"},
        {12345, 12345, "12.3k", 100, "12.3k frames / sec [12.3k]"},
        {50, 100, "50", 50, "50 frames / sec [50-100]"},
        {1, 200, "1", 0, "1 frames / sec [1-200]"}, // 0.5 % to even
        {3, 200, "3", 2, "3 frames / sec [3-200]"}, // 1.5 % to even
    };
    early::TEarlyMB earlier;
    TMB current;
    current.SetMBMode(modeMaster);
    for (const Case& c : cases) {
        EarlyAccess::ShowSpeedWith(earlier, c.speed, c.max);
        EXPECT_EQ(earlier.SpeedLabel()->Caption(), QString::fromLatin1(c.earlierText));
        EXPECT_EQ(earlier.SpeedBar()->Position(), c.bar) << c.speed << " of " << c.max;
        TMBTestAccess::ShowSpeedWith(current, c.speed, c.speed, c.max);
        EXPECT_EQ(current.SpeedLabel()->Caption(), QString::fromLatin1(c.currentText));
    }
    // A speed above the maximum raises it, also while the port is closed.
    EarlyAccess::ShowSpeedWith(earlier, 40, 20);
    EXPECT_EQ(earlier.MBSpeedMax(), 40u);
    EXPECT_EQ(earlier.SpeedBar()->Position(), 100);
}

TEST(EarlyMBPanel, WhatTheSpeedCountsByMode)
{
    struct Case {
        early::TEarlyMBMode mode;
        uint32_t speed;
    } cases[] = {
        {early::TEarlyMBMode::modeMaster, 2},     // two transfers sent; the answer is not counted
        {early::TEarlyMBMode::modeDiagnostic, 3}, // two frames sent, one received
        {early::TEarlyMBMode::modeByte, 0},       // nothing, whatever goes through
        {early::TEarlyMBMode::modeString, 1},     // the completed string
        {early::TEarlyMBMode::modeSlave, 1},      // the request accepted without an error
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        EarlyLink link(c.mode);
        link.mb.SetMBStopByteInStringMode(13);
        EarlyAccess::SecondTimer(link.mb)->Fire(); // the first tick only starts up
        link.mb.StartTransfer();
        link.mb.StartTransfer();
        EarlyAccess::Feed(link.mb, c.mode == early::TEarlyMBMode::modeSlave ? BinaryRequest(1, 0, 0) : BinaryAnswer(1, 0, 0));
        EarlyAccess::Feed(link.mb, Bytes({65, 13}));
        EarlyAccess::SecondTimer(link.mb)->Fire();
        EXPECT_EQ(link.mb.MBSpeed(), c.speed);
        EXPECT_EQ(EarlyAccess::SpeedCounter(link.mb), 0);
    }
    // The speed is taken also while the port is closed.
    EarlyLink closed(early::TEarlyMBMode::modeMaster, /*open=*/false);
    EarlyAccess::SecondTimer(closed.mb)->Fire();
    EarlyAccess::SetSpeedCounter(closed.mb, 7);
    EarlyAccess::SecondTimer(closed.mb)->Fire();
    EXPECT_EQ(closed.mb.MBSpeed(), 7u);
    EXPECT_EQ(closed.mb.SpeedLabel()->Caption(), QStringLiteral("7"));
}

TEST(MBBothPanel, LampsLightForTheirTimes)
{
    Link current(modeMaster);
    EarlyLink earlier(early::TEarlyMBMode::modeMaster);
    current.mb.MBSendRequest(0);
    earlier.mb.StartTransfer();
    EXPECT_EQ(current.mb.TxLamp()->Color(), 0x7CF9u);
    EXPECT_EQ(earlier.mb.TxLamp()->BrushColor(), 0x7CF9u);
    EXPECT_EQ(TMBTestAccess::TxLampTimer(current.mb)->Interval(), 50u);
    EXPECT_EQ(EarlyAccess::TxLampTimer(earlier.mb)->Interval(), 100u);
    EarlyAccess::TxLampTimer(earlier.mb)->Fire();
    EXPECT_EQ(earlier.mb.TxLamp()->BrushColor(), clBtnFace);
    EXPECT_FALSE(EarlyAccess::TxLampTimer(earlier.mb)->Enabled());

    TMBTestAccess::Feed(current.mb, BinaryAnswer(1, 0, 0));
    EarlyAccess::Feed(earlier.mb, BinaryAnswer(1, 0, 0));
    EXPECT_EQ(current.mb.RxLamp()->Color(), 0x7CF9u);
    EXPECT_EQ(earlier.mb.RxLamp()->BrushColor(), 0x7CF9u);
    EXPECT_EQ(TMBTestAccess::RxLampTimer(current.mb)->Interval(), 50u);
    EXPECT_EQ(EarlyAccess::RxLampTimer(earlier.mb)->Interval(), 100u);
    EarlyAccess::RxLampTimer(earlier.mb)->Fire();
    EXPECT_EQ(earlier.mb.RxLamp()->BrushColor(), clBtnFace);
}

TEST(EarlyMBPanel, APressOnTheStatusLampClearsTheCountersAndKeepsThePortOpen)
{
    EarlyLink link(early::TEarlyMBMode::modeMaster);
    TransferWithTries(link, 3);
    EarlyAccess::SecondTimer(link.mb)->Fire(); // first tick
    EarlyAccess::SetSpeedCounter(link.mb, 4);
    EarlyAccess::SecondTimer(link.mb)->Fire();
    ASSERT_EQ(link.mb.MBSpeed(), 4u);
    ASSERT_EQ(link.mb.StatusLamp()->BrushColor(), clLime);
    ASSERT_EQ(link.mb.PortShape()->BrushColor(), clLime);
    EarlyAccess::SetSpeedCounter(link.mb, 2);

    link.mb.StatusLamp()->show();
    QTest::mousePress(link.mb.StatusLamp(), Qt::RightButton); // any button
    EXPECT_TRUE(link.mb.MBPortOpen());
    EXPECT_EQ(link.mb.MBNumberOfTxFrames(), 0u);
    EXPECT_EQ(link.mb.MBNumberOfRxFrames(), 0u);
    EXPECT_EQ(link.mb.TxFramesLabel()->Caption(), QStringLiteral("0"));
    EXPECT_EQ(link.mb.RxFramesLabel()->Caption(), QStringLiteral("0"));
    EXPECT_EQ(link.mb.MBMasterTryNumberMax(), 0);
    EXPECT_EQ(link.mb.TryBar()->Position(), 0);
    EXPECT_EQ(link.mb.TryMaxBar()->Position(), 0);
    EXPECT_EQ(link.mb.MBSpeed(), 0u);
    EXPECT_EQ(link.mb.MBSpeedMax(), 0u);
    EXPECT_EQ(EarlyAccess::SpeedCounter(link.mb), 0);
    EXPECT_EQ(link.mb.SpeedLabel()->Caption(), QStringLiteral("0"));
    EXPECT_EQ(link.mb.SpeedBar()->Position(), 0);
    EXPECT_EQ(link.mb.StatusLamp()->BrushColor(), clBtnFace);
    EXPECT_EQ(link.mb.PortShape()->BrushColor(), clBtnFace);
    EXPECT_EQ(link.mb.MBStatus(), early::TEarlyMBStatus::stOK); // the result itself stays
    EXPECT_EQ(link.mb.StatusLamp()->cursor().shape(), Qt::PointingHandCursor);
}

TEST(EarlyMBPanel, FirstTickWithoutProbing)
{
    early::TEarlyMB mb;
    mb.SetMBRefreshListOnStartup(false);
    // Before the first tick the refresh button, the Open button and the baud
    // combo box are disabled; the list is enabled and empty.
    EXPECT_FALSE(mb.RefreshButton()->isEnabled());
    EXPECT_FALSE(mb.OpenButton()->isEnabled());
    EXPECT_FALSE(mb.BaudCombo()->isEnabled());
    EXPECT_EQ(mb.BaudCombo()->Count(), 0);
    EXPECT_TRUE(mb.PortList()->isEnabled());
    EarlyAccess::SecondTimer(mb)->Fire();
    EXPECT_FALSE(EarlyAccess::FirstTick(mb));
    EXPECT_TRUE(mb.RefreshButton()->FontBold());
    EXPECT_TRUE(mb.RefreshButton()->isEnabled());
    EXPECT_EQ(mb.PortList()->Count(), 0);
    EXPECT_FALSE(mb.OpenButton()->isEnabled());
    EXPECT_TRUE(mb.BaudCombo()->isEnabled());
    EXPECT_EQ(mb.BaudCombo()->Count(), 21);
    EXPECT_EQ(mb.BaudCombo()->Item(20), QStringLiteral("921600 baud"));
    EXPECT_EQ(mb.BaudCombo()->ItemIndex(), int(baud009600));
    // It clears nothing and applies no mode.
    EXPECT_EQ(mb.MBStatusNow(), stnPortError);
    EXPECT_EQ(mb.StatusLamp()->BrushColor(), clBtnFace);
}

TEST(EarlyMBPanel, ControlsThroughOpeningAndClosing)
{
    EarlyLink link(early::TEarlyMBMode::modeMaster, /*open=*/false);
    EarlyAccess::SecondTimer(link.mb)->Fire();
    EarlyAccess::OpenOnLine(link.mb, link.wire);
    EXPECT_EQ(link.portEvents, QList<bool>{true});
    EXPECT_TRUE(link.mb.MBThereWasOpenEvent());
    EXPECT_EQ(link.mb.OpenButton()->Caption(), QStringLiteral("Close"));
    EXPECT_TRUE(link.mb.OpenButton()->Down());
    EXPECT_FALSE(link.mb.RefreshButton()->isEnabled());
    EXPECT_FALSE(link.mb.PortList()->isEnabled());
    EXPECT_FALSE(link.mb.PortList()->isHidden()); // no open panel takes its place
    EXPECT_FALSE(link.mb.BaudCombo()->isEnabled());
    EXPECT_FALSE(link.mb.BaudCombo()->isHidden());
    EXPECT_EQ(link.mb.PortShape()->BrushColor(), clLime);
    EXPECT_EQ(link.mb.StatusLamp()->BrushColor(), clBtnFace); // no result yet
    EXPECT_EQ(link.mb.MBStatusNow(), stnReady);
    EXPECT_FALSE(link.mb.MBBusy());

    link.mb.MBClosePort();
    EXPECT_EQ(link.portEvents, QList<bool>({true, false}));
    EXPECT_EQ(link.mb.OpenButton()->Caption(), QStringLiteral("Open"));
    EXPECT_FALSE(link.mb.OpenButton()->Down());
    EXPECT_TRUE(link.mb.RefreshButton()->isEnabled());
    EXPECT_TRUE(link.mb.PortList()->isEnabled());
    EXPECT_TRUE(link.mb.BaudCombo()->isEnabled());
    EXPECT_EQ(link.mb.PortShape()->BrushColor(), clBtnFace);
    EXPECT_EQ(link.mb.StatusLamp()->BrushColor(), clRed);
    EXPECT_EQ(link.mb.MBStatusString(), QStringLiteral("Port Error"));
    EXPECT_EQ(link.mb.MBStatusNow(), stnPortError);
    EXPECT_TRUE(link.mb.MBBusy());
    link.mb.MBClosePort(); // closed already: nothing
    EXPECT_EQ(link.portEvents.size(), 2);

    // Opened again, the lamp keeps the red of the close until the first result.
    EarlyAccess::OpenOnLine(link.mb, link.wire);
    EXPECT_EQ(link.mb.StatusLamp()->BrushColor(), clRed);
    link.mb.StartTransfer();
    EarlyAccess::Feed(link.mb, BinaryAnswer(1, 0, 0));
    EXPECT_EQ(link.mb.StatusLamp()->BrushColor(), clLime);
}

TEST(EarlyMBPanel, ChildControlsAtTheirPlaces)
{
    early::TEarlyMB mb;
    struct Case {
        const char* name;
        QRect bounds;
        const char* caption; // nullptr: not a captioned control
        int alignment;       // -1: not a label
        bool autoSize;
    } cases[] = {
        {"FTxLamp", {25, 17, 20, 9}, nullptr, -1, false},
        {"FRxLamp", {25, 28, 20, 9}, nullptr, -1, false},
        {"FStatusLamp", {127, 17, 20, 9}, nullptr, -1, false},
        {"FTxLampCaption", {5, 15, 20, 15}, "Tx:", taLeftJustify, false},
        {"FRxLampCaption", {5, 25, 20, 15}, "Rx:", taLeftJustify, false},
        {"FStatusCaption", {122, 25, 30, 15}, "Stat.", taCenter, false},
        {"FPortList", {8, 80, 81, 55}, nullptr, -1, false},
        {"FPortShape", {97, 80, 49, 25}, nullptr, -1, false},
        {"FRefreshButton", {97, 113, 49, 23}, "Refresh", -1, false},
        {"FOpenButton", {99, 82, 45, 21}, "Open", -1, false},
        {"FTryBar", {50, 17, 70, 9}, nullptr, -1, false},
        {"FTryMaxBar", {50, 28, 70, 9}, nullptr, -1, false},
        {"FSpeedBar", {80, 43, 68, 9}, nullptr, -1, false},
        {"FBaudCombo", {8, 141, 141, 25}, nullptr, -1, false},
    };
    for (const Case& c : cases) {
        QWidget* w = mb.findChild<QWidget*>(QString::fromLatin1(c.name));
        ASSERT_NE(w, nullptr) << c.name;
        EXPECT_EQ(w->parentWidget(), &mb) << c.name;
        EXPECT_EQ(w->geometry(), c.bounds) << c.name;
        EXPECT_FALSE(w->isHidden()) << c.name;
        EXPECT_TRUE(w->toolTip().isEmpty()) << c.name; // no hints
        if (auto* l = qobject_cast<TLabel*>(w)) {
            EXPECT_EQ(l->Caption(), QString::fromLatin1(c.caption)) << c.name;
            EXPECT_EQ(int(l->Alignment()), c.alignment) << c.name;
            EXPECT_TRUE(l->Transparent()) << c.name;
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            EXPECT_EQ(b->text(), QString::fromLatin1(c.caption)) << c.name;
        }
    }
    // The labels that size themselves keep their left or right edge.
    struct Sized {
        TLabel* label;
        const char* caption;
        bool rightEdge;
        int edge;
    } sized[] = {
        {mb.SpeedCaption(), "Speed:", false, 5},       {mb.SpeedLabel(), "0", true, 75},
        {mb.TxFramesCaption(), "Tx frames:", false, 5}, {mb.TxFramesLabel(), "0", true, 142},
        {mb.RxFramesCaption(), "Rx frames:", false, 5}, {mb.RxFramesLabel(), "0", true, 142},
    };
    for (const Sized& s : sized) {
        EXPECT_TRUE(s.label->AutoSize()) << s.caption;
        EXPECT_EQ(s.label->Caption(), QString::fromLatin1(s.caption));
        EXPECT_EQ(s.rightEdge ? s.label->x() + s.label->width() : s.label->x(), s.edge) << s.caption;
    }
    for (TProgressBar* bar : {mb.TryBar(), mb.TryMaxBar(), mb.SpeedBar()}) {
        EXPECT_EQ(bar->minimum(), 0);
        EXPECT_EQ(bar->maximum(), 100);
        EXPECT_EQ(bar->Position(), 0);
    }
    // Arial as the forms ask for it: its metric-compatible face first.
    EXPECT_EQ(QFontInfo(mb.PortList()->font()).family(), DesignFontFamilies(QStringLiteral("Arial")).first());
    EXPECT_EQ(mb.PortList()->font().pointSize(), 8);
    EXPECT_EQ(mb.PortList()->ItemHeight(), 13);
    EXPECT_EQ(mb.OpenButton()->GroupIndex(), 1);
    EXPECT_TRUE(mb.OpenButton()->AllowAllUp());
    // The Open button lies inside the port shape, 2 pixels from its frame.
    EXPECT_EQ(mb.childAt(120, 92), mb.OpenButton());
    // Keyboard order: port list, baud combo box, refresh button, then the
    // Open speed button, which Tab alone gives the focus.
    QList<QWidget*> order;
    for (QWidget* w = mb.PortList(); order.size() < 4; w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus && w->parentWidget() == &mb)
            order << w;
    EXPECT_EQ(order, (QList<QWidget*>{mb.PortList(), mb.BaudCombo(), mb.RefreshButton(), mb.OpenButton()}));
    EXPECT_EQ(mb.OpenButton()->focusPolicy(), Qt::TabFocus);
}

// To an assistive technology the earlier panel reads like the current one:
// a grouping named by its caption, labels by their texts, the bars by their
// values, and the status lamp by the result its colour shows, which the
// current panel writes in its status label. A press on the lamp clears the
// counters as the mouse does.
TEST(MBBothPanel, ReadByAnAssistiveTechnology)
{
    const auto iface = [](QObject* o) { return QAccessible::queryAccessibleInterface(o); };
    EarlyLink earlier(early::TEarlyMBMode::modeMaster);
    Link current(modeMaster);
    EXPECT_EQ(iface(&earlier.mb)->role(), QAccessible::Grouping);
    EXPECT_EQ(iface(&earlier.mb)->text(QAccessible::Name), QStringLiteral("MB Master V2013-06-18"));
    EXPECT_EQ(iface(earlier.mb.StatusCaption())->text(QAccessible::Name), QStringLiteral("Stat."));
    EXPECT_EQ(iface(earlier.mb.TxFramesCaption())->role(), QAccessible::StaticText);

    QAccessibleInterface* lamp = iface(earlier.mb.StatusLamp());
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->role(), QAccessible::StatusBar);
    EXPECT_EQ(lamp->text(QAccessible::Name), QString()); // button face: no result shown
    struct Step {
        QByteArray answer; // none: a time-out
        const char *lampText, *labelText;
    } steps[] = {
        {BinaryAnswer(1, 0, 0), "OK", "Last status: OK"},
        {BinaryAnswer(1, 0, 255), "Slave Global Error: #255", "Last status: ID Error"},
        {QByteArray(), "Time Out", "Last status: Time Out"},
    };
    for (const Step& s : steps) {
        earlier.mb.SetMBMasterMaxTryNumber(1);
        current.mb.SetMBMasterMaxTryNumber(1);
        earlier.mb.StartTransfer();
        current.mb.MBSendRequest(0);
        if (s.answer.isEmpty()) {
            EarlyAccess::AnswerTimer(earlier.mb)->Fire();
            TMBTestAccess::AnswerTick(current.mb);
        } else {
            EarlyAccess::Feed(earlier.mb, s.answer);
            TMBTestAccess::Feed(current.mb, s.answer);
        }
        EXPECT_EQ(lamp->text(QAccessible::Name), QString::fromLatin1(s.lampText));
        EXPECT_EQ(iface(current.mb.StatusLabel())->text(QAccessible::Name), QString::fromLatin1(s.labelText));
    }
    EXPECT_EQ(iface(earlier.mb.TryBar())->role(), QAccessible::ProgressBar);
    EXPECT_EQ(iface(earlier.mb.TryBar())->valueInterface()->currentValue().toInt(), 100);

    ASSERT_TRUE(lamp->actionInterface() != nullptr);
    EXPECT_EQ(lamp->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    lamp->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(earlier.mb.MBNumberOfTxFrames(), 0u);
    EXPECT_EQ(earlier.mb.StatusLamp()->BrushColor(), clBtnFace);
    EXPECT_EQ(lamp->text(QAccessible::Name), QString());
    EXPECT_TRUE(earlier.mb.MBPortOpen());
}
