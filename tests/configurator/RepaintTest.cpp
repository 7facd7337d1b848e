// What a change repaints: only the controls whose text or colour changed, and
// the picture on the screen is then the same as a complete repaint of the
// window would give (a repaint into an image of its own, which paints every
// control directly and copies no label's stored picture). First the controls on their own, then the main window
// polling the simulated instrument.
#include "BarRepaints.h"
#include "InstrumentCodes.h"
#include "LinkFixture.h"
#include "ScreenCompare.h"
#include "SimInstrument.h"

#include "GroupBox.h"
#include "Panel.h"
#include "ProgressBar.h"
#include "Shape.h"

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QScreen>
#include <QWindow>
#include <map>
#include <set>
#include <string>

namespace {

// Counts the paint events of every widget, with the areas they covered.
class PaintLog : public QObject {
public:
    PaintLog() { qApp->installEventFilter(this); }
    ~PaintLog() override { qApp->removeEventFilter(this); }

    std::map<const QWidget*, int> count;
    std::map<const QWidget*, QRegion> area;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            const auto* w = static_cast<const QWidget*>(watched);
            ++count[w];
            area[w] += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
    void Clear()
    {
        count.clear();
        area.clear();
    }
    std::set<const QWidget*> Painted() const
    {
        std::set<const QWidget*> s;
        for (const auto& [w, n] : count)
            s.insert(w);
        return s;
    }
    // Names of the painted widgets, for failure messages.
    QStringList Names() const
    {
        QStringList names;
        for (const auto& [w, n] : count)
            names << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
        return names;
    }
};

// ---- The controls -----------------------------------------------------------

// A window with a group box holding a lamp, a label in the box's colour over
// the box's frame, a transparent label, and a transparent label lying over a
// shape; a panel with a label.
class ControlRepaint : public ::testing::Test {
protected:
    QWidget window;
    TGroupBox* box = nullptr;
    TLabel* lamp = nullptr;
    TLabel* counter = nullptr;
    TLabel* text = nullptr;
    TShape* shape = nullptr;
    TLabel* overShape = nullptr;
    TPanel* panel = nullptr;
    TLabel* inPanel = nullptr;
    PaintLog log;

    void SetUp() override
    {
        window.resize(300, 200);
        box = new TGroupBox(QStringLiteral("Group"), &window);
        box->setGeometry(10, 10, 200, 120);
        lamp = new TLabel(box);
        lamp->SetAutoSize(false);
        lamp->SetBounds(4, 13, 8, 13);
        lamp->SetCaption(QStringLiteral("T"));
        counter = new TLabel(box);
        counter->SetAutoSize(false);
        counter->SetAlignment(taRightJustify);
        counter->SetBounds(100, 20, 100, 13); // over the right edge of the frame
        counter->SetCaption(QStringLiteral("0 F"));
        text = new TLabel(box);
        text->SetTransparent(true);
        text->SetBounds(30, 40, 60, 13);
        text->SetCaption(QStringLiteral("Text"));
        shape = new TShape(box);
        shape->SetBounds(30, 70, 60, 20);
        shape->SetBrushColor(clYellow);
        overShape = new TLabel(box);
        overShape->SetTransparent(true);
        overShape->SetBounds(40, 74, 40, 13);
        overShape->SetCaption(QStringLiteral("50%"));
        panel = new TPanel(&window);
        panel->SetBounds(10, 140, 200, 40);
        inPanel = new TLabel(panel);
        inPanel->SetTransparent(true);
        inPanel->SetBounds(10, 10, 100, 13);
        inPanel->SetCaption(QStringLiteral("Panel text"));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        FlushPaints();
        log.Clear();
    }
};

TEST_F(ControlRepaint, AChangedLabelRepaintsAloneAndTheScreenMatchesAFullRepaint)
{
    struct Step {
        const char* what;
        std::function<void()> change;
        std::set<const QWidget*> painted;
    };
    const std::vector<Step> steps = {
        {"lamp lit", [&] { lamp->SetColor(0x7CF9); }, {lamp}},
        {"lamp out", [&] { lamp->SetColor(clBtnFace); }, {lamp}},
        // From here on the lamp's two looks are copied from their pictures.
        {"lamp lit again", [&] { lamp->SetColor(0x7CF9); }, {lamp}},
        {"lamp out again", [&] { lamp->SetColor(clBtnFace); }, {lamp}},
        {"counter over the frame", [&] { counter->SetCaption(QStringLiteral("1 F")); }, {counter}},
        {"transparent label", [&] { text->SetCaption(QStringLiteral("Other")); }, {text}},
        {"label in a panel", [&] { inPanel->SetCaption(QStringLiteral("Panel TEXT")); }, {inPanel}},
        {"shape", [&] { shape->SetBrushColor(clRed); }, {shape, overShape}},
        // A label over a shape shows the shape through: the shape repaints too.
        {"label over a shape", [&] { overShape->SetCaption(QStringLiteral("75%")); }, {shape, overShape}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        log.Clear();
        s.change();
        FlushPaints();
        EXPECT_EQ(log.Painted(), s.painted) << log.Names().join(u' ').toStdString();
        const QImage shown = OnScreen(&window);
        const QImage full = Repainted(&window);
        EXPECT_TRUE(shown == full) << FirstDifference(shown, full).toStdString();
    }
}

TEST_F(ControlRepaint, WhatDidNotChangeRepaintsNothing)
{
    lamp->SetColor(clBtnFace);
    FlushPaints();
    log.Clear();
    lamp->SetColor(clBtnFace);
    counter->SetCaption(QStringLiteral("0 F"));
    counter->SetAlignment(taRightJustify);
    text->SetTransparent(true);
    text->SetFontColor(clWindowText);
    FlushPaints();
    EXPECT_TRUE(log.Painted().empty()) << log.Names().join(u' ').toStdString();
}

// A sibling that comes to lie below a label after the label last changed
// shows through the label all the same (one repaint later at most).
TEST_F(ControlRepaint, ASiblingMovedBelowALabelShowsThroughIt)
{
    shape->SetVisible(false);
    shape->SetBounds(25, 36, 80, 24); // under `text` once shown
    FlushPaints();
    shape->SetVisible(true);
    FlushPaints();
    FlushPaints();
    QImage shown = OnScreen(&window);
    QImage full = Repainted(&window);
    EXPECT_TRUE(shown == full) << FirstDifference(shown, full).toStdString();
    text->SetCaption(QStringLiteral("Again"));
    shown = OnScreen(&window);
    full = Repainted(&window);
    EXPECT_TRUE(shown == full) << FirstDifference(shown, full).toStdString();
}

// Once the sibling below a transparent label has gone, the label again
// repaints alone (after one more repaint over what lay below at most).
TEST_F(ControlRepaint, ALabelRepaintsAloneAgainOnceTheSiblingBelowHasGone)
{
    shape->SetVisible(false);
    FlushPaints();
    for (const char* caption : {"25%", "30%", "35%"}) {
        overShape->SetCaption(QString::fromLatin1(caption));
        FlushPaints();
        const QImage shown = OnScreen(&window);
        const QImage full = Repainted(&window);
        EXPECT_TRUE(shown == full) << caption << ": " << FirstDifference(shown, full).toStdString();
    }
    log.Clear();
    overShape->SetCaption(QStringLiteral("40%"));
    FlushPaints();
    EXPECT_EQ(log.Painted(), std::set<const QWidget*>{overShape}) << log.Names().join(u' ').toStdString();
    const QImage shown = OnScreen(&window);
    const QImage full = Repainted(&window);
    EXPECT_TRUE(shown == full) << FirstDifference(shown, full).toStdString();
}

// What a label paints behind itself comes from its parent and its siblings:
// a change of either shows on the screen as a complete repaint shows it.
TEST_F(ControlRepaint, ChangesAroundALabelShowOnTheScreen)
{
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    QFont bold = box->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 3);
    const std::vector<Step> steps = {
        {"box caption over the lamp", [&] { box->SetCaption(QStringLiteral("A much longer group caption")); }},
        {"label over the box caption", [&] { text->SetBounds(8, 0, 60, 13); }},
        {"box caption under the label", [&] { box->setTitle(QStringLiteral("Changed")); }},
        {"label back", [&] { text->SetBounds(30, 40, 60, 13); }},
        {"box disabled", [&] { box->setEnabled(false); }},
        {"box enabled", [&] { box->setEnabled(true); }},
        {"box font", [&] { box->setFont(bold); }},
        {"box caption after its font", [&] { box->SetCaption(QStringLiteral("Group")); }},
        {"panel colour", [&] { panel->SetColor(clYellow); }},
        {"panel caption under its label", [&] { panel->SetCaption(QStringLiteral("Caption under the label")); }},
        {"lamp font", [&] { lamp->setFont(bold); }},
        {"lamp font colour", [&] { lamp->SetFontColor(clRed); }},
        {"transparent label font", [&] { text->setFont(bold); }},
        {"label hidden", [&] { text->setVisible(false); }},
        {"label shown", [&] { text->setVisible(true); }},
        {"label moved over the shape", [&] { text->SetBounds(35, 72, 60, 13); }},
        {"caption over the shape", [&] { text->SetCaption(QStringLiteral("Over")); }},
        {"label moved off the shape", [&] { text->SetBounds(30, 40, 60, 13); }},
        {"caption off the shape", [&] { text->SetCaption(QStringLiteral("Off")); }},
        {"shape raised over a label", [&] { shape->raise(); }},
        {"shape put under the label", [&] { shape->stackUnder(overShape); }},
        {"label over the shape again", [&] { overShape->SetCaption(QStringLiteral("90%")); }},
        {"label in the box's colour", [&] { text->SetParentColor(true); }},
        {"label in its own colour", [&] { text->SetColor(clAqua); }},
        {"label transparent again", [&] { text->SetTransparent(true); }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        const QImage shown = OnScreen(&window);
        const QImage full = Repainted(&window);
        EXPECT_TRUE(shown == full) << FirstDifference(shown, full).toStdString();
    }
}

// A transparent label over a shape created before it (so lying below it):
// the shape coming under the label, shown, moved or resized, and going
// again, shows on the screen as a complete repaint shows it, though the
// label itself did not change.
TEST_F(ControlRepaint, ASiblingBelowALabelShowsThroughItWhenItComesOrGoes)
{
    auto* below = new TShape(box);
    below->SetBrushColor(clBlue);
    below->SetBounds(120, 60, 40, 20);
    below->SetVisible(false);
    auto* over = new TLabel(box);
    over->SetTransparent(true);
    over->SetBounds(124, 64, 20, 13);
    over->SetCaption(QString());
    FlushPaints();
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const std::vector<Step> steps = {
        {"shown under the label", [&] { below->SetVisible(true); }},
        {"hidden", [&] { below->SetVisible(false); }},
        {"shown beside the label", [&] { below->SetBounds(150, 60, 20, 20), below->SetVisible(true); }},
        {"moved under the label", [&] { below->SetLeft(110); }},
        {"moved away", [&] { below->SetLeft(160); }},
        {"grown under the label", [&] { below->SetBounds(100, 60, 70, 20); }},
        {"shrunk away", [&] { below->SetWidth(10); }},
        {"raised over the label and put back", [&] { below->SetWidth(70), below->raise(), below->stackUnder(over); }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        const QImage shown = OnScreen(&window);
        const QImage full = Repainted(&window);
        EXPECT_TRUE(shown == full) << FirstDifference(shown, full).toStdString();
    }
}

// A smooth progress bar the size of the earlier link panel's speed bar shows
// every position it is set to, small steps too (a speed a few percent below
// the highest), as a complete repaint shows it.
TEST_F(ControlRepaint, AProgressBarShowsEveryPositionItIsSetTo)
{
    auto* bar = new TProgressBar(&window);
    bar->setGeometry(220, 10, 68, 9);
    bar->show();
    FlushPaints();
    for (const int position : {100, 90, 95, 0, 3, 50, 55, 100, 99, 98}) {
        SCOPED_TRACE(position);
        bar->SetPosition(position);
        const QImage shown = OnScreen(&window);
        const QImage full = Repainted(&window);
        EXPECT_TRUE(shown == full) << FirstDifference(shown, full).toStdString();
    }
}

// ---- The main window ----------------------------------------------------------

class WindowRepaint : public BarRepaintFixture<LinkFixture> {};

// While the instrument's answers stay the same, an exchange repaints only
// the link panel's lamps and counters (and once a second its speed text and
// graph): no group box, page or other control of the window, and of the
// panel itself only the line of the speed text.
TEST_F(WindowRepaint, ASteadyAnswerRepaintsOnlyTheLinkPanelsLampsAndCounters)
{
    StartPolling();
    AwaitFreshDecode();
    PaintLog log;
    const std::size_t from = sim().RequestCount();
    ASSERT_TRUE(WaitRequests(from + 10));
    TMB* mb = form->MB1;
    const std::set<const QWidget*> allowed = {mb->TxLamp(),     mb->RxLamp(),     mb->TxFramesLabel(),
                                              mb->RxFramesLabel(), mb->SpeedLabel(), mb->GraphImage(),
                                              mb,               mb->OpenPanel()};
    for (const QWidget* w : log.Painted())
        EXPECT_TRUE(allowed.count(w)) << w->objectName().toStdString() << ' ' << w->metaObject()->className();
    // The panel itself only where its speed text grew or shrank.
    const QRect speedLine(0, mb->SpeedLabel()->y(), mb->width(), mb->SpeedLabel()->height());
    EXPECT_TRUE(speedLine.contains(log.area[mb].boundingRect()) || log.area[mb].isEmpty())
        << log.area[mb].boundingRect().y() << ' ' << log.area[mb].boundingRect().height();
    EXPECT_GE(log.count[mb->TxFramesLabel()], 5);
}

// Answers whose readings change, with the lamps going on and off: what the
// screen shows after the repaints is what a complete repaint shows.
TEST_F(WindowRepaint, TheScreenMatchesACompleteRepaintWhileValuesChange)
{
    StartPolling();
    TInstrumentAnswer a = qm4870sim::DefaultAnswer();
    for (int step = 0; step < 4; ++step) {
        a.ADCRaw0 -= 37;
        a.InputValue += 0.125f;
        a.ScaleFraction = (a.InputValue - a.InputInitial) / (a.InputEnd - a.InputInitial);
        a.OutputFraction = a.ScaleFraction;
        a.PWMValue = uint16_t(a.PWMValue + 3);
        a.Temperature += 0.5f;
        Answer(a);
        const QImage shown = OnScreen(form.get());
        const QImage full = Repainted(form.get());
        EXPECT_TRUE(shown == full) << "step " << step << ": " << FirstDifference(shown, full).toStdString();
    }
}

// The ADC bars (maker access) at full negative, zero and full positive
// readings and back.
TEST_F(WindowRepaint, EachADCBarMatchesACompleteRepaintAtFullScaleAndZero)
{
    StartPolling({QStringLiteral("/KELNOR")});
    ExpectEachADCBarMatchesACompleteRepaint();
}

TEST_F(WindowRepaint, EveryBarOfThePagesMatchesACompleteRepaintFromEmptyToFull)
{
    StartPolling({QStringLiteral("/KELNOR")});
    ExpectEveryBarOfThePagesMatchesACompleteRepaint();
}

} // namespace
