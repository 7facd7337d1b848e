// TMB panel: counters, speed text, try label, data counts, request history,
// lamps, the speed graph and the "C" button.
#include <QFontInfo>
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>

#include "Button.h"
#include "ComboBox.h"
#include "Fonts.h"
#include "FormatFloat.h"
#include "Image.h"
#include "Label.h"
#include "ListBox.h"
#include "Panel.h"
#include "SpeedButton.h"
#include "mb_test_wire.h"

using namespace mbtest;

namespace {

struct DotSeparator {
    DotSeparator() : saved(DecimalSeparator()) { SetDecimalSeparator(QLatin1Char('.')); }
    ~DotSeparator() { SetDecimalSeparator(saved); }
    QChar saved;
};

} // namespace

TEST(MBPanel, SpeedTexts)
{
    DotSeparator dot;
    struct Case {
        uint32_t speed, min, max;
        const char* text;
    } cases[] = {
        {0, 0, 0, "0 frames / sec [0]"},
        {999, 0, 999, "999 frames / sec [0-999]"},
        {1000, 0, 1000, "1.0k frames / sec [0-1.0k]"},
        {12, 0, 15, "12 frames / sec [0-15]"},
        {1500, 0, 2300, "1.5k frames / sec [0-2.3k]"},
        {7, 7, 7, "7 frames / sec [7]"},
        // Halves round as the thousands are written: 1.15 and 1.25 both go up.
        {1150, 1150, 1250, "1.2k frames / sec [1.2k-1.3k]"},
        {1049, 0, 1050, "1.0k frames / sec [0-1.1k]"},
    };
    TMB mb;
    mb.SetMBMode(modeMaster);
    for (const Case& c : cases) {
        TMBTestAccess::ShowSpeedWith(mb, c.speed, c.min, c.max);
        EXPECT_EQ(mb.SpeedLabel()->Caption(), QString::fromLatin1(c.text));
    }
    mb.SetMBMode(modeByte);
    TMBTestAccess::ShowSpeedWith(mb, 5, 5, 5);
    EXPECT_EQ(mb.SpeedLabel()->Caption(), QStringLiteral("5 Bytes / sec [5]"));
}

TEST(MBPanel, MinimumAndMaximumMoveOnlyWhileOpen)
{
    Link link(modeMaster);
    TMBTestAccess::SecondTick(link.mb); // first tick: start-up
    TMBTestAccess::SetSpeedCounter(link.mb, 40);
    TMBTestAccess::SecondTick(link.mb);
    EXPECT_EQ(link.mb.MBSpeed(), 40u);
    EXPECT_EQ(link.mb.MBSpeedMax(), 40u);
    EXPECT_EQ(TMBTestAccess::SpeedMin(link.mb), 0u);
    EXPECT_EQ(link.mb.SpeedLabel()->Caption(), QStringLiteral("40 frames / sec [0-40]"));
    TMBTestAccess::Close(link.mb);
    TMBTestAccess::SetSpeedCounter(link.mb, 90);
    TMBTestAccess::SecondTick(link.mb);
    EXPECT_EQ(link.mb.MBSpeed(), 0u);
    EXPECT_EQ(link.mb.MBSpeedMax(), 40u);
    EXPECT_EQ(link.mb.SpeedLabel()->Caption(), QStringLiteral("0 frames / sec [0-40]"));
}

TEST(MBPanel, TryLabelShowsTryAndLargestTry)
{
    Link link(modeMaster);
    EXPECT_TRUE(link.mb.TryLabel()->Visible());
    link.mb.MBSendRequest(0);
    TMBTestAccess::AnswerTick(link.mb);
    TMBTestAccess::AnswerTick(link.mb);
    TMBTestAccess::Feed(link.mb, BinaryAnswer(1, 0, 0));
    EXPECT_EQ(link.mb.TryLabel()->Caption(), QStringLiteral("3/3"));
    link.mb.MBSendRequest(0);
    TMBTestAccess::AnswerTick(link.mb);
    EXPECT_EQ(link.mb.TryLabel()->Caption(), QStringLiteral("2/3"));

    link.mb.ClearButton()->Click();
    EXPECT_EQ(link.mb.TryLabel()->Caption(), QStringLiteral("0/0"));

    TMBTestAccess::Close(link.mb);
    EXPECT_FALSE(link.mb.TryLabel()->Visible());
}

TEST(MBPanel, TryLabelHiddenInTheOtherModes)
{
    Link link(modeDiagnostic);
    EXPECT_FALSE(link.mb.TryLabel()->Visible());
}

TEST(MBPanel, FrameCountersAndDataCounts)
{
    Link link(modeMaster);
    link.mb.SetMBMasterAddressToSlave(0);
    for (int i = 0; i < 1234; ++i)
        link.mb.MBSendRequest(0);
    EXPECT_EQ(link.mb.TxFramesLabel()->Caption(), FormatFloat(QStringLiteral("# ### ### ##0"), 1234) + "  F");
    EXPECT_TRUE(link.mb.TxFramesLabel()->Caption().endsWith(QStringLiteral("1 234  F")));

    struct Case {
        uint16_t n;
        const char* text;
    } cases[] = {{0, "0"}, {999, "999"}, {1000, ">1k"}, {8187, ">1k"}};
    for (const Case& c : cases) {
        link.mb.SetMBDataNumberToSend(c.n);
        TMBTestAccess::ShowTXCount(link.mb);
        EXPECT_EQ(link.mb.TxCountLabel()->Caption(), QString::fromLatin1(c.text));
        TMBTestAccess::ShowRXCount(link.mb, c.n);
        EXPECT_EQ(link.mb.RxCountLabel()->Caption(), QString::fromLatin1(c.text));
    }
    // A sent frame and an accepted answer write the counts.
    link.mb.SetMBMasterAddressToSlave(1);
    link.mb.ClearTXBuffer();
    link.mb.MBWriteInteger(5);
    link.mb.MBSendRequest(0);
    EXPECT_EQ(link.mb.TxCountLabel()->Caption(), QStringLiteral("4"));
    EXPECT_EQ(link.mb.TxIDLabel()->Caption(), QStringLiteral("000"));
    TMBTestAccess::Feed(link.mb, BinaryAnswer(1, 0, 0, QByteArray(2, '\x01')));
    EXPECT_EQ(link.mb.RxCountLabel()->Caption(), QStringLiteral("2"));
}

TEST(MBPanel, RequestHistoryCountsRepeatsAndKeepsFortyCharacters)
{
    Link link(modeASCIIMaster);
    link.mb.SetMBMasterAddressToSlave(1);
    link.mb.SetMBMasterCommandToSlave(5);
    TMBTestAccess::SecondTick(link.mb); // start-up: history cleared, last request 1.5

    // Each request starts a new transaction; no answer is needed for the label.
    QStringList seen;
    for (int i = 0; i < 1200; ++i) {
        link.mb.MBSendRequest(0);
        seen << link.mb.RequestLabel()->Caption();
    }
    EXPECT_EQ(seen[0], QStringLiteral("1.5"));
    EXPECT_EQ(seen[1], QStringLiteral("2x1.5"));
    EXPECT_EQ(seen[2], QStringLiteral("3x1.5"));
    EXPECT_EQ(seen[998], QStringLiteral("999x1.5"));
    EXPECT_EQ(seen[999], QStringLiteral(">999x1.5"));
    EXPECT_EQ(seen[1199], QStringLiteral(">999x1.5"));
    EXPECT_EQ(link.mb.HistoryLabel()->Caption(), QString());

    link.mb.SetMBMasterCommandToSlave(6);
    link.mb.MBSendRequest(0);
    EXPECT_EQ(link.mb.RequestLabel()->Caption(), QStringLiteral("1.6"));
    EXPECT_EQ(link.mb.HistoryLabel()->Caption(), QStringLiteral(" >999x1.5"));

    for (int cmd = 10; cmd < 30; ++cmd) {
        link.mb.SetMBMasterCommandToSlave(uint8_t(cmd));
        link.mb.MBSendRequest(0);
        link.mb.MBSendRequest(0);
    }
    const QString history = link.mb.HistoryLabel()->Caption();
    EXPECT_EQ(history.size(), 40);
    EXPECT_TRUE(history.endsWith(QStringLiteral(" 2x1.27 2x1.28"))) << history.toStdString();
    EXPECT_EQ(link.mb.RequestLabel()->Caption(), QStringLiteral("2x1.29"));
}

TEST(MBPanel, RepeatsOfOneRequestAreNotCountedAsNewRequests)
{
    Link link(modeASCIIMaster);
    link.mb.SetMBMasterCommandToSlave(5);
    link.mb.MBSendRequest(0);
    TMBTestAccess::AnswerTick(link.mb);
    TMBTestAccess::AnswerTick(link.mb);
    EXPECT_EQ(link.mb.RequestLabel()->Caption(), QStringLiteral("1.5"));
}

TEST(MBPanel, LampsFollowTheirTimers)
{
    Link link(modeMaster);
    link.mb.MBSendRequest(0);
    EXPECT_EQ(link.mb.TxLamp()->Color(), 0x7CF9u);
    EXPECT_TRUE(TMBTestAccess::TxLampTimer(link.mb)->Enabled());
    EXPECT_EQ(TMBTestAccess::TxLampTimer(link.mb)->Interval(), 50u);
    EXPECT_EQ(link.mb.RxLamp()->Color(), clBtnFace);
    TMBTestAccess::TxLampTick(link.mb);
    EXPECT_EQ(link.mb.TxLamp()->Color(), clBtnFace);
    EXPECT_FALSE(TMBTestAccess::TxLampTimer(link.mb)->Enabled());

    TMBTestAccess::Feed(link.mb, BinaryAnswer(1, 0, 0));
    EXPECT_EQ(link.mb.RxLamp()->Color(), 0x7CF9u);
    TMBTestAccess::RxLampTick(link.mb);
    EXPECT_EQ(link.mb.RxLamp()->Color(), clBtnFace);
}

// The lamps go out by themselves once the activity stops (real timers; the
// bound is generous so that a slow machine passes). The start-up tick, which
// puts every lamp out, has run before: only the lamps' own timers can.
TEST(MBPanel, LampsGoOutAfterActivity)
{
    Link link(modeMaster);
    TMBTestAccess::SecondTick(link.mb);
    ASSERT_FALSE(TMBTestAccess::FirstTick(link.mb));
    QElapsedTimer clock;
    clock.start();
    link.mb.MBSendRequest(0);
    TMBTestAccess::Feed(link.mb, BinaryAnswer(1, 0, 0));
    EXPECT_EQ(link.mb.TxLamp()->Color(), 0x7CF9u);
    EXPECT_EQ(link.mb.RxLamp()->Color(), 0x7CF9u);
    // QTRY_... only returns on failure outside a Qt test function: the wait's
    // result is checked here.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return link.mb.TxLamp()->Color() == clBtnFace && link.mb.RxLamp()->Color() == clBtnFace; }, 10000));
    EXPECT_GE(clock.elapsed(), 45);
}

TEST(MBPanel, ClearButtonWhileOpen)
{
    Link link(modeASCIIMaster);
    TMBTestAccess::SecondTick(link.mb);
    link.mb.MBSendRequest(0);
    TMBTestAccess::AnswerTick(link.mb);
    TMBTestAccess::Feed(link.mb, AsciiAnswer(1, 0, 0, 0));
    TMBTestAccess::SetSpeedCounter(link.mb, 3);
    TMBTestAccess::SecondTick(link.mb);
    ASSERT_EQ(link.mb.MBSpeed(), 3u);
    link.mb.SetMBMasterCommandToSlave(9);
    link.mb.MBSendRequest(0);

    TMBTestAccess::SetSpeedCounter(link.mb, 2);
    link.mb.ClearButton()->Click();
    EXPECT_EQ(link.mb.MBNumberOfTxFrames(), 0u);
    EXPECT_EQ(link.mb.MBNumberOfRxFrames(), 0u);
    EXPECT_EQ(link.mb.TryLabel()->Caption(), QStringLiteral("0/0"));
    EXPECT_EQ(link.mb.MBSpeedMax(), 3u);
    EXPECT_EQ(TMBTestAccess::SpeedMin(link.mb), 3u);
    EXPECT_EQ(TMBTestAccess::SpeedCounter(link.mb), 0);
    EXPECT_EQ(link.mb.HistoryLabel()->Caption(), QString());
    EXPECT_EQ(link.mb.RequestLabel()->Caption(), QString());
    EXPECT_TRUE(TMBTestAccess::SecondTimer(link.mb)->Enabled());
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(TMBTestAccess::SpeedHistory(link.mb)[i], -1);
    // The status text stays; only its colour is reset.
    EXPECT_EQ(link.mb.MBStatus(), stOK);
    EXPECT_EQ(link.mb.StatusLabel()->Color(), clBtnFace);
}

TEST(MBPanel, ControlsSwapWhenOpening)
{
    Link link(modeMaster, /*open=*/false);
    link.mb.SetMBBaudEditVisible(true);
    TMBTestAccess::SecondTick(link.mb);
    EXPECT_FALSE(link.mb.PortList()->isHidden());
    EXPECT_TRUE(link.mb.OpenPanel()->isHidden());
    EXPECT_FALSE(link.mb.BaudCombo()->isHidden());
    EXPECT_TRUE(link.mb.BaudLabel()->isHidden());
    EXPECT_TRUE(link.mb.RefreshButton()->FontBold()); // no probe at start-up
    EXPECT_FALSE(link.mb.OpenButton()->isEnabled());
    EXPECT_EQ(link.mb.PortList()->Count(), 0);

    TMBTestAccess::OpenOnLine(link.mb, link.wire);
    EXPECT_TRUE(link.mb.PortList()->isHidden());
    EXPECT_FALSE(link.mb.OpenPanel()->isHidden());
    EXPECT_TRUE(link.mb.BaudCombo()->isHidden());
    EXPECT_FALSE(link.mb.BaudLabel()->isHidden());
    EXPECT_EQ(link.mb.OpenButton()->Caption(), QStringLiteral("Close"));
}

TEST(MBPanel, BaudComboSetsTheRate)
{
    TMB mb;
    mb.SetMBRefreshListOnStartup(false);
    TMBTestAccess::SecondTick(mb);
    mb.BaudCombo()->Pick(int(baud014400));
    EXPECT_EQ(mb.MBBaud(), baud014400);
    EXPECT_EQ(mb.BaudLabel()->Caption(), QStringLiteral(" 14 400 bits / second"));
}

// ---- Speed graph ---------------------------------------------------------------

namespace {

// Column of the graph: the rows 1..17 that are not button face.
struct Column {
    QList<int> black, red, green;
};

Column ReadColumn(TImage* image, int x)
{
    Column c;
    for (int y = 1; y <= image->Height() - 2; ++y) {
        const TColor p = image->Pixel(x, y);
        if (p == clBlack)
            c.black << y;
        else if (p == clRed)
            c.red << y;
        else if (p == clGreen)
            c.green << y;
    }
    return c;
}

} // namespace

TEST(MBPanel, SpeedGraphForAScriptedSequence)
{
    Link link(modeMaster);
    TMBTestAccess::SecondTick(link.mb); // start-up: "C" clears history and graph
    // Speeds per second; the maximum only grows, so f = speed / max at draw time.
    const QList<uint16_t> speeds = {0, 10, 10, 5, 0, 20};
    for (uint16_t s : speeds) {
        TMBTestAccess::SetSpeedCounter(link.mb, s);
        TMBTestAccess::SecondTick(link.mb);
    }
    TImage* graph = link.mb.GraphImage();
    ASSERT_EQ(graph->Width(), 86);
    ASSERT_EQ(graph->Height(), 19);
    const int W = 86, H = 19;

    // Frame: grey border, button face inside where nothing was drawn.
    EXPECT_EQ(graph->Pixel(0, 0), 0x808080u);
    EXPECT_EQ(graph->Pixel(W - 1, H - 1), 0x808080u);
    EXPECT_EQ(graph->Pixel(0, 9), 0x808080u);
    EXPECT_EQ(graph->Pixel(40, 9), FromQColor(ToQColor(clBtnFace)));

    // Six samples at x = 79..84 (the newest at W - 2), max 20:
    // y = 17 - Round(16 * f): 0 -> 17, 10 -> 9, 10 -> 9, 5 -> 13, 0 -> 17, 20 -> 1.
    const int x0 = W - 2 - 5;
    const int expectY[] = {17, 9, 9, 13, 17, 1};
    for (int k = 0; k < 6; ++k) {
        const int x = x0 + k;
        const TColor p = graph->Pixel(x, expectY[k]);
        if (expectY[k] == 17)
            EXPECT_EQ(p, clRed) << x;
        else if (expectY[k] == 1)
            EXPECT_EQ(p, clGreen) << x;
        else
            EXPECT_EQ(p, clBlack) << x;
    }
    // Columns before the samples are empty.
    for (int x = 1; x < x0; ++x) {
        const Column c = ReadColumn(graph, x);
        EXPECT_TRUE(c.black.isEmpty() && c.red.isEmpty() && c.green.isEmpty()) << x;
    }
    // A rise is joined by a black line that starts one pixel above the bottom
    // line: from (x0, 16) up towards (x0 + 1, 9).
    const Column rise = ReadColumn(graph, x0);
    EXPECT_TRUE(rise.black.contains(16));
    EXPECT_TRUE(rise.red.contains(17));
    // Equal neighbours are not joined: nothing above their row.
    const Column flat = ReadColumn(graph, x0 + 2);
    EXPECT_EQ(flat.black.first(), 9);
    EXPECT_TRUE(flat.red.isEmpty() && flat.green.isEmpty());
    // The last rise to the top line is joined as well: the column holds the
    // lower part of the line from (x0 + 4, 16).
    const Column top = ReadColumn(graph, x0 + 5);
    EXPECT_EQ(top.green, QList<int>{1});
    EXPECT_FALSE(top.black.isEmpty());

    // The visible image is a copy of the buffer.
    EXPECT_EQ(graph->Picture(), link.mb.GraphBuffer()->Picture());
}

TEST(MBPanel, SpeedGraphWithoutTrafficDrawsRedPointsOnTheBottomLine)
{
    Link link(modeMaster);
    TMBTestAccess::SecondTick(link.mb);
    for (int i = 0; i < 150; ++i) // more seconds than the graph is wide
        TMBTestAccess::SecondTick(link.mb);
    TImage* graph = link.mb.GraphImage();
    for (int x = 1; x <= 84; ++x) {
        const Column c = ReadColumn(graph, x);
        EXPECT_EQ(c.red, QList<int>{17}) << x;
        EXPECT_TRUE(c.black.isEmpty()) << x;
    }
    // The history holds -1 only past the graph's samples.
    EXPECT_EQ(TMBTestAccess::SpeedHistory(link.mb)[83], 0);
    EXPECT_EQ(TMBTestAccess::SpeedHistory(link.mb)[99], -1);
}

TEST(MBPanel, GraphKeepsItsPictureAcrossACloseAndTheFirstPointStandsAtTheRight)
{
    Link link(modeMaster);
    TMBTestAccess::SecondTick(link.mb);
    TMBTestAccess::SetSpeedCounter(link.mb, 4);
    TMBTestAccess::SecondTick(link.mb);
    const Column c = ReadColumn(link.mb.GraphImage(), 84);
    EXPECT_EQ(c.green, QList<int>{1});
    const QImage before = link.mb.GraphImage()->Picture();
    TMBTestAccess::Close(link.mb);
    TMBTestAccess::SecondTick(link.mb);
    EXPECT_EQ(link.mb.GraphImage()->Picture(), before);
}

// ---- Layout of the panel ----------------------------------------------------------

TEST(MBPanel, ChildControlsAtTheirPlaces)
{
    TMB mb;
    enum Where { Box, OpenPanel };
    struct Case {
        const char* name;
        Where where;
        QRect bounds;
        const char* caption; // nullptr: not a captioned control
        bool shown;
        const char* family;  // nullptr: the component's own font
        int alignment;       // -1: not a label
        bool transparent;
    } cases[] = {
        {"FTxIDLabel", Box, {12, 13, 28, 13}, "---", true, "Courier New", taLeftJustify, true},
        {"FRxIDLabel", Box, {12, 26, 28, 13}, "---", true, "Courier New", taLeftJustify, true},
        {"FTxLamp", Box, {4, 13, 8, 13}, "T", true, "Courier New", taLeftJustify, false},
        {"FRxLamp", Box, {4, 26, 8, 13}, "R", true, "Courier New", taLeftJustify, false},
        {"FPortList", Box, {5, 56, 88, 44}, nullptr, true, "Arial", -1, false},
        {"FPortShape", Box, {97, 56, 55, 21}, nullptr, true, nullptr, -1, false},
        {"FRefreshButton", Box, {97, 81, 28, 19}, "Ref", true, nullptr, -1, false},
        {"FOpenButton", Box, {99, 58, 51, 17}, "Open", true, nullptr, -1, false},
        {"FBaudCombo", Box, {5, 119, 144, 25}, nullptr, false, nullptr, -1, false},
        {"FBaudLabel", Box, {5, 115, 143, 15}, "", false, nullptr, taCenter, true},
        {"FTryLabel", Box, {131, 40, 24, 13}, "", false, "Courier New", taLeftJustify, true},
        {"FTxFramesLabel", Box, {68, 13, 85, 13}, "0 F", true, "Arial", taRightJustify, false},
        {"FRxFramesLabel", Box, {68, 26, 85, 13}, "0 F", true, "Arial", taRightJustify, false},
        {"FStatusLabel", Box, {2, 103, 149, 13}, "Last status: Closed Port", true, "Arial", taCenter, false},
        {"FHistoryLabel", Box, {6, 129, 145, 13}, "", true, "Arial", taRightJustify, true},
        {"FOpenPanel", Box, {5, 56, 88, 44}, nullptr, false, "Arial", -1, false},
        {"FPortNameLabel", OpenPanel, {2, 0, 84, 13}, "", true, "Arial", taCenter, true},
        {"FRequestLabel", OpenPanel, {2, 11, 84, 13}, "", true, "Arial", taCenter, true},
        {"FTxCountLabel", Box, {43, 13, 21, 13}, "0", true, "Courier New", taRightJustify, false},
        {"FRxCountLabel", Box, {43, 26, 21, 13}, "0", true, "Courier New", taRightJustify, false},
        {"FClearButton", Box, {128, 81, 23, 19}, "C", true, nullptr, -1, false},
        {"FGraphImage", OpenPanel, {1, 24, 86, 19}, nullptr, true, nullptr, -1, false},
        {"FGraphBuffer", OpenPanel, {1, 24, 86, 19}, nullptr, false, nullptr, -1, false},
    };
    for (const Case& c : cases) {
        QWidget* w = mb.findChild<QWidget*>(QString::fromLatin1(c.name));
        ASSERT_NE(w, nullptr) << c.name;
        EXPECT_EQ(w->parentWidget(), c.where == Box ? static_cast<QWidget*>(&mb) : mb.OpenPanel()) << c.name;
        EXPECT_EQ(w->geometry(), c.bounds) << c.name;
        EXPECT_EQ(!w->isHidden(), c.shown) << c.name;
        if (c.family) {
            // Asked for by the design's name, its metric-compatible face first, and found.
            const QString family = QString::fromLatin1(c.family);
            EXPECT_EQ(w->font().families(), DesignFontFamilies(family)) << c.name;
            EXPECT_EQ(QFontInfo(w->font()).family(), DesignFontFamilies(family).first()) << c.name;
            EXPECT_EQ(w->font().pointSize(), 8) << c.name;
        }
        if (auto* l = qobject_cast<TLabel*>(w)) {
            EXPECT_EQ(l->Caption(), QString::fromLatin1(c.caption)) << c.name;
            EXPECT_EQ(int(l->Alignment()), c.alignment) << c.name;
            EXPECT_EQ(l->Transparent(), c.transparent) << c.name;
            EXPECT_FALSE(l->AutoSize()) << c.name;
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            EXPECT_EQ(b->text(), QString::fromLatin1(c.caption)) << c.name;
        }
    }
    // The speed label sizes itself from its place.
    EXPECT_EQ(mb.SpeedLabel()->pos(), QPoint(5, 40));
    EXPECT_TRUE(mb.SpeedLabel()->AutoSize());
    EXPECT_TRUE(mb.SpeedLabel()->Transparent());
    EXPECT_EQ(mb.SpeedLabel()->Caption(), QStringLiteral("0"));
    EXPECT_EQ(mb.RefreshButton()->toolTip(), QStringLiteral("Refresh list"));
    EXPECT_EQ(mb.ClearButton()->toolTip(), QStringLiteral("Clear all counters"));
    EXPECT_EQ(mb.OpenPanel()->BevelInner(), bvLowered);
    EXPECT_EQ(mb.OpenPanel()->BevelOuter(), bvNone);
    EXPECT_FALSE(mb.OpenButton()->isEnabled());
    EXPECT_TRUE(mb.RefreshButton()->isEnabled());
}

// Buttons, lists and panels lie above the labels, shapes and images that they
// overlap, whatever the order of creation: with the baud combo box offered,
// the request history (which reaches into the box's place) stays behind it.
TEST(MBPanel, WindowedControlsLieAboveTheLabels)
{
    Link link(modeASCIIMaster);
    link.mb.SetMBBaudEditVisible(true);
    TMBTestAccess::SecondTick(link.mb);
    for (uint8_t cmd : {5, 6, 7}) {
        link.mb.SetMBMasterCommandToSlave(cmd);
        link.mb.MBSendRequest(0);
    }
    TMBTestAccess::Close(link.mb);
    ASSERT_FALSE(link.mb.HistoryLabel()->Caption().isEmpty());
    ASSERT_FALSE(link.mb.BaudCombo()->isHidden());

    QWidget* atHistory = link.mb.childAt(140, 135);
    ASSERT_NE(atHistory, nullptr);
    EXPECT_TRUE(atHistory == link.mb.BaudCombo() || link.mb.BaudCombo()->isAncestorOf(atHistory))
        << atHistory->objectName().toStdString();
    // The speed button stays above the shape that frames it.
    EXPECT_EQ(link.mb.childAt(120, 66), link.mb.OpenButton());
}

// The panel hides what lies under it, in the button face colour, and its
// frame runs above the two rows at the top (which start at y = 13).
TEST(MBPanel, PanelIsOpaqueAndItsFrameClearsTheTopRows)
{
    QWidget form;
    form.resize(200, 180);
    QPalette red = form.palette();
    red.setColor(QPalette::Window, Qt::red);
    form.setPalette(red);
    form.setAutoFillBackground(true);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSize(8);
    form.setFont(arial);
    TMB* mb = new TMB(&form);
    mb->move(8, 8);
    form.show();
    const QImage shot = mb->grab().toImage();
    const QRgb face = ToQColor(clBtnFace).rgb();
    // Between the data counts and the frame counters, and left of the speed
    // text: nothing but the button face.
    for (int y = 13; y < 39; ++y)
        EXPECT_EQ(shot.pixel(66, y), face) << "y " << y;
    for (int y = 40; y < 56; ++y)
        EXPECT_EQ(shot.pixel(3, y), face) << "y " << y;
    // The caption stands on the frame, from x = 8.
    bool captionInk = false;
    for (int y = 0; y < 12; ++y)
        for (int x = 8; x < 20; ++x)
            captionInk = captionInk || shot.pixel(x, y) != face;
    EXPECT_TRUE(captionInk);
}
