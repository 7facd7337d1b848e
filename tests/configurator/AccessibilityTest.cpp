// What an assistive technology reads and does, through Qt's accessibility
// interface (no AT-SPI bus needed): each control as accessible as the Qt
// control nearest to it, and a press or toggle that runs exactly what a
// mouse click runs. Then the whole window, also while it polls the
// simulated instrument. (Qt hands on change announcements only while
// accessibility is active, which the offscreen platform never is: they are
// checked on a real bus, tests/a11y.)
#include "Accessible.h"
#include "ControlNames.h"
#include "LinkFixture.h"
#include "UserInput.h"
#include "WindowFixture.h"

#include "FormatFloat.h"
#include "MB.h"
#include "Panel.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleTextInterface>
#include <QAccessibleValueInterface>
#include <QDialog>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>

#include <cmath>
#include <limits>
#include <vector>

namespace elsewhere {

// A control of another unit, in its own namespace, that registers with the
// same factory and reuses the meter interface.
class TGauge : public TPanel {
    Q_OBJECT
public:
    explicit TGauge(QWidget* owner = nullptr) : TPanel(owner) {}
    double Level = 0.25;
};

} // namespace elsewhere

namespace {

QAccessibleInterface* Iface(QObject* o) { return QAccessible::queryAccessibleInterface(o); }
QString Name(QObject* o) { return Iface(o)->text(QAccessible::Name); }

TEST(Accessibility, TextsOfLabelsPanelsGroupsAndImages)
{
    QWidget form;
    auto* label = new TLabel(&form);
    label->SetCaption("V2017-03-20");
    auto* panel = new TPanel(&form);
    panel->SetCaption("Panel text");
    auto* group = new TGroupBox("Temperature", &form);
    auto* radios = new TRadioGroup(&form);
    radios->SetCaption("Input signal");
    auto* image = new TImage(&form);
    image->setToolTip("Terminals 7 and 8");
    auto* bare = new TImage(&form);
    auto* link = new TMB(&form);

    const struct {
        QObject* object;
        QAccessible::Role role;
        const char* name;
    } cases[] = {
        {label, QAccessible::StaticText, "V2017-03-20"},
        {panel, QAccessible::Pane, "Panel text"},
        {group, QAccessible::Grouping, "Temperature"},
        {radios, QAccessible::Grouping, "Input signal"},
        {image, QAccessible::Graphic, "Terminals 7 and 8"},
        {bare, QAccessible::Graphic, ""},
        {link, QAccessible::Grouping, "ASCII Master v2017.01.23."}, // a group box of its own
        {link->StatusLabel(), QAccessible::StaticText, "Last status: Closed Port"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QAccessibleInterface* i = Iface(c.object);
        ASSERT_NE(i, nullptr);
        EXPECT_EQ(i->role(), c.role);
        EXPECT_EQ(i->text(QAccessible::Name), QString::fromUtf8(c.name));
    }
    label->setAccessibleName("Firmware");
    EXPECT_EQ(Name(label), "Firmware") << "a name given to the control comes first";

    // A new caption reads at once (its announcement: AccessibleEventsTest).
    panel->SetCaption("Other");
    group->SetCaption("Hőmérséklet");
    EXPECT_EQ(Name(panel), "Other");
    EXPECT_EQ(Name(group), QString::fromUtf8("Hőmérséklet"));
}

// Twin sets of speed buttons: one is clicked with the mouse, the other
// pressed or toggled through accessibility; both must end alike.
struct SpeedButtons {
    QWidget form;
    TSpeedButton* a;     // group 5, one always down
    TSpeedButton* b;     // group 5
    TSpeedButton* solo;  // group 7, may go up
    TSpeedButton* plain; // no group
    QStringList clicks;

    SpeedButtons()
    {
        form.resize(300, 60);
        a = Make("A", 5, false, 0);
        b = Make("B", 5, false, 60);
        solo = Make("Solo", 7, true, 120);
        plain = Make("Plain", 0, false, 180);
        a->SetDown(true);
        form.show();
    }
    TSpeedButton* Make(const char* caption, int group, bool allowAllUp, int left)
    {
        auto* s = new TSpeedButton(&form);
        s->SetCaption(caption);
        s->SetBounds(left, 0, 55, 25);
        s->SetGroupIndex(group);
        s->SetAllowAllUp(allowAllUp);
        s->OnClick = [this, s] { clicks << s->Caption(); };
        return s;
    }
    QList<TSpeedButton*> All() const { return {a, b, solo, plain}; }
    QString States() const
    {
        QString s;
        for (TSpeedButton* x : All())
            s += x->Down() ? u'D' : u'u';
        return s;
    }
};

TEST(Accessibility, SpeedButtonPressRunsWhatAMouseClickRuns)
{
    SpeedButtons probe;
    QAccessibleInterface* i = Iface(probe.a);
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->role(), QAccessible::Button);
    EXPECT_EQ(i->text(QAccessible::Name), "A");
    EXPECT_TRUE(i->state().checkable);
    EXPECT_TRUE(i->state().checked);
    EXPECT_FALSE(Iface(probe.b)->state().checked);
    EXPECT_FALSE(Iface(probe.plain)->state().checkable);
    const QString toggle = QAccessibleActionInterface::toggleAction();
    const QString press = QAccessibleActionInterface::pressAction();
    EXPECT_EQ(i->actionInterface()->actionNames().mid(0, 2), (QStringList{toggle, press}));
    EXPECT_EQ(Iface(probe.plain)->actionInterface()->actionNames().first(), press);

    // Each sequence of clicks on the named buttons, from the start state.
    const std::vector<std::vector<int>> sequences = {
        {1},          // B goes down, A up
        {0},          // A is down already: stays down, its handler runs
        {1, 0},       // and back
        {2, 2},       // Solo down, then up again
        {3},          // a plain button
        {2, 1, 2},
    };
    for (const QString& action : {press, toggle}) {
        for (const auto& seq : sequences) {
            SpeedButtons mouse, at;
            for (int k : seq) {
                QTest::mouseClick(mouse.All()[k], Qt::LeftButton);
                Iface(at.All()[k])->actionInterface()->doAction(action);
            }
            const QString what = action + " " + QString::number(seq.front()) + "/" + QString::number(seq.size());
            EXPECT_EQ(at.States(), mouse.States()) << what.toStdString();
            EXPECT_EQ(at.clicks, mouse.clicks) << what.toStdString();
            for (TSpeedButton* x : at.All())
                EXPECT_EQ(Iface(x)->state().checked, x->Down()) << what.toStdString();
        }
    }

    // A disabled button does nothing, like under the mouse.
    SpeedButtons at;
    at.b->SetEnabled(false);
    EXPECT_TRUE(Iface(at.b)->actionInterface()->actionNames().indexOf(press) < 0);
    Iface(at.b)->actionInterface()->doAction(press);
    EXPECT_EQ(at.States(), "Duuu");
    EXPECT_TRUE(at.clicks.isEmpty());

    // Putting a button down from code runs no handler and reads at once.
    at.solo->SetDown(true);
    EXPECT_TRUE(Iface(at.solo)->state().checked);
    EXPECT_TRUE(at.clicks.isEmpty());
}

TEST(Accessibility, RadioItemToggleRunsWhatAMouseClickRuns)
{
    struct Group {
        QWidget form;
        TRadioGroup* g = new TRadioGroup(&form);
        QList<int> clicks;
        Group()
        {
            g->setGeometry(0, 0, 120, 90);
            g->SetItems({"Current", "Voltage"});
            g->SetItemIndex(0);
            g->OnClick = [this] { clicks << g->ItemIndex(); };
            form.resize(140, 100);
            form.show();
        }
    };
    for (const std::vector<int>& seq : std::vector<std::vector<int>>{{1}, {0}, {1, 1}, {1, 0}}) {
        Group mouse, at;
        for (int k : seq) {
            QRadioButton* m = mouse.g->Button(k);
            QTest::mouseClick(m, Qt::LeftButton, {}, QPoint(6, m->height() / 2));
            QAccessibleInterface* item = Iface(at.g->Button(k));
            ASSERT_EQ(item->role(), QAccessible::RadioButton);
            item->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        }
        EXPECT_EQ(at.g->ItemIndex(), mouse.g->ItemIndex());
        EXPECT_EQ(at.clicks, mouse.clicks);
        for (int k = 0; k < 2; ++k)
            EXPECT_EQ(Iface(at.g->Button(k))->state().checked, k == at.g->ItemIndex());
    }
    Group named;
    EXPECT_EQ(Name(named.g->Button(1)), "Voltage");
}

// An assistive technology selects a port in the list: that entry becomes the
// one the component uses, as when the user clicks it.
TEST(Accessibility, ListSelectionIsTheUsersChoice)
{
    TListBox list;
    list.SetItems({"/dev/ttyUSB1", "/dev/ttyUSB0"});
    list.SetItemIndex(0);
    int clicks = 0;
    list.OnClick = [&] { ++clicks; };
    QAccessibleInterface* table = Iface(&list);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->tableInterface(), nullptr);
    QAccessibleInterface* cell = table->tableInterface()->cellAt(1, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), "/dev/ttyUSB0");
    cell->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(list.ItemIndex(), 1);
    EXPECT_EQ(clicks, 1);
    // From code: no handler.
    list.SetItemIndex(0);
    EXPECT_EQ(clicks, 1);
}

// An edit and a memo read as Qt's own: the text as value, by characters and
// lines, the caret, the selection, where each character stands. Text is
// written only where the user could type: not into a read-only memo, nor
// into a disabled or hidden edit.
TEST(Accessibility, EditsAndMemosReadAsQtsOwnAndTakeTextWhereTheUserCouldType)
{
    QWidget form;
    form.resize(300, 200);
    auto* edit = new TEdit(&form);
    edit->setGeometry(10, 10, 120, 22);
    edit->SetText("4.000");
    auto* memo = new TMemo(&form);
    memo->setGeometry(10, 40, 250, 100);
    memo->SetLines({"The firmware", "V2017-03-21"});
    memo->SetReadOnly(true);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    QAccessibleInterface* e = Iface(edit);
    ASSERT_NE(e->textInterface(), nullptr);
    ASSERT_NE(e->editableTextInterface(), nullptr);
    EXPECT_EQ(e->role(), QAccessible::EditableText);
    EXPECT_TRUE(e->state().editable);
    EXPECT_EQ(e->text(QAccessible::Value), "4.000");
    EXPECT_EQ(e->textInterface()->characterCount(), 5);
    EXPECT_EQ(e->textInterface()->text(1, 3), ".0");
    e->textInterface()->setSelection(0, 2, 5);
    EXPECT_EQ(edit->selectedText(), "000");
    int start = -1, end = -1;
    e->textInterface()->selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(2, 5));
    e->textInterface()->setCursorPosition(1);
    EXPECT_EQ(edit->cursorPosition(), 1);
    EXPECT_EQ(e->textInterface()->selectionCount(), 0);
    const QRect second = e->textInterface()->characterRect(1);
    EXPECT_TRUE(QRect(edit->mapToGlobal(QPoint(0, 0)), edit->size()).contains(second));
    EXPECT_LT(e->textInterface()->characterRect(0).left(), second.left());
    EXPECT_EQ(e->textInterface()->offsetAtPoint(QPoint(second.left() + 1, second.center().y())), 1);
    e->editableTextInterface()->replaceText(2, 5, "5");
    e->editableTextInterface()->insertText(0, "-");
    EXPECT_EQ(edit->Text(), "-4.5");
    e->editableTextInterface()->deleteText(0, 1);
    EXPECT_EQ(edit->Text(), "4.5");
    e->setText(QAccessible::Value, "7");
    EXPECT_EQ(edit->Text(), "7");
    for (const auto& [how, unreach, reach] :
         {std::tuple<const char*, std::function<void()>, std::function<void()>>{
              "disabled", [&] { edit->setEnabled(false); }, [&] { edit->setEnabled(true); }},
          {"hidden", [&] { edit->hide(); }, [&] { edit->show(); }}}) {
        SCOPED_TRACE(how);
        unreach();
        e->setText(QAccessible::Value, "8");
        e->editableTextInterface()->insertText(0, "1");
        e->editableTextInterface()->deleteText(0, 1);
        e->textInterface()->setCursorPosition(0);
        EXPECT_EQ(edit->Text(), "7");
        EXPECT_EQ(edit->cursorPosition(), 1);
        reach();
    }

    QAccessibleInterface* m = Iface(memo);
    ASSERT_NE(m->textInterface(), nullptr);
    EXPECT_EQ(m->editableTextInterface(), nullptr) << "a read-only memo takes no text";
    EXPECT_TRUE(m->state().readOnly);
    EXPECT_TRUE(m->state().multiLine);
    EXPECT_EQ(m->text(QAccessible::Value), "The firmware\nV2017-03-21");
    int lineStart = -1, lineEnd = -1;
    EXPECT_EQ(m->textInterface()->textAtOffset(15, QAccessible::LineBoundary, &lineStart, &lineEnd), "V2017-03-21");
    EXPECT_EQ(std::pair(lineStart, lineEnd), std::pair(13, 24));
    m->setText(QAccessible::Value, "other");
    EXPECT_EQ(memo->Lines(), QStringList({"The firmware", "V2017-03-21"}));
    const QRect v = m->textInterface()->characterRect(13);
    EXPECT_EQ(m->textInterface()->offsetAtPoint(QPoint(v.left() + 1, v.center().y())), 13);
    memo->SetReadOnly(false);
    ASSERT_NE(m->editableTextInterface(), nullptr);
    m->editableTextInterface()->insertText(13, "is ");
    EXPECT_EQ(memo->Lines(), QStringList({"The firmware", "is V2017-03-21"}));
}

// A dialog shown modally holds the windows behind it: their controls offer
// and do nothing, its own do. One modal to its window only holds that
// window; another window of the program stays the user's.
TEST(Accessibility, AModalDialogHoldsTheWindowsItStandsBefore)
{
    struct Window {
        QWidget form;
        TSpeedButton* button = new TSpeedButton(&form);
        int clicks = 0;
        Window()
        {
            button->SetCaption("Magyar");
            button->OnClick = [this] { ++clicks; };
            form.resize(200, 100);
            form.show();
        }
    };
    Window main, other;
    QDialog dialog(&main.form);
    auto* ok = new TButton(&dialog);
    ok->SetCaption("OK");
    const QString press = QAccessibleActionInterface::pressAction();
    const auto pressAll = [&] {
        for (Window* w : {&main, &other})
            Iface(w->button)->actionInterface()->doAction(press);
    };
    const struct {
        const char* name;
        Qt::WindowModality modality;
        int mainClicks, otherClicks;
    } cases[] = {{"application modal", Qt::ApplicationModal, 0, 0}, {"window modal", Qt::WindowModal, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        main.clicks = other.clicks = 0;
        dialog.setWindowModality(c.modality);
        dialog.show();
        ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
        EXPECT_EQ(AccessibleActions(Iface(main.button)).isEmpty(), c.mainClicks == 0);
        EXPECT_EQ(AccessibleActions(Iface(other.button)).isEmpty(), c.otherClicks == 0);
        pressAll();
        EXPECT_EQ(main.clicks, c.mainClicks);
        EXPECT_EQ(other.clicks, c.otherClicks);
        EXPECT_TRUE(AccessibleActions(Iface(ok)).contains(press));
        Iface(ok)->actionInterface()->doAction(press);
        dialog.hide();
        pressAll();
        EXPECT_EQ(main.clicks, c.mainClicks + 1) << "the window is the user's again";
    }
}

TEST(Accessibility, BarGraphIsAMeterWithItsPercentText)
{
    TMBarGraph bar;
    QAccessibleInterface* i = Iface(&bar);
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->role(), QAccessible::ProgressBar);
    EXPECT_EQ(i->childCount(), 0) << "its shapes and label are its drawing";
    QAccessibleValueInterface* v = i->valueInterface();
    ASSERT_NE(v, nullptr);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        TMBGMode mode;
        double value;
        double shown, minimum;
        const char* text;
    } cases[] = {
        {modeUnsigned, 0.456, 0.456, 0.0, "46%"},
        {modeUnsigned, 1.7, 1.0, 0.0, "100%"},
        {modeUnsigned, -0.2, 0.0, 0.0, "0%"},
        {modeUnsigned, nan, 0.0, 0.0, "0%"},
        {modeSigned, -0.375, -0.375, -1.0, "-38%"},
        {modeSigned, -3.0, -1.0, -1.0, "-100%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        bar.SetMBGMode(c.mode);
        bar.SetMBGValue(c.value);
        EXPECT_DOUBLE_EQ(v->currentValue().toDouble(), c.shown);
        EXPECT_DOUBLE_EQ(v->minimumValue().toDouble(), c.minimum);
        EXPECT_DOUBLE_EQ(v->maximumValue().toDouble(), 1.0);
        EXPECT_EQ(i->text(QAccessible::Value), QString::fromUtf8(c.text));
    }
    bar.SetMBGText("12.5 mA");
    EXPECT_EQ(i->text(QAccessible::Value), "12.5 mA") << "a text of its own is what it shows";

}

// A class of another unit registers with the same factory and reuses an
// interface type; subclasses without an entry keep their base's.
TEST(Accessibility, OtherUnitsRegisterWithTheSameFactory)
{
    elsewhere::TGauge gauge;
    EXPECT_EQ(Iface(&gauge)->role(), QAccessible::Pane) << "before its registration: a panel";
    RegisterAccessible(elsewhere::TGauge::staticMetaObject, [](QObject* o) -> QAccessibleInterface* {
        auto* g = static_cast<elsewhere::TGauge*>(o);
        return new TAccessibleMeter(g, [g] { return FractionReading(g->Level, 0.0, 1.0); });
    });
    elsewhere::TGauge other;
    QAccessibleInterface* i = Iface(&other);
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->role(), QAccessible::ProgressBar);
    EXPECT_EQ(i->text(QAccessible::Value), "25%");
}

using AccessibleWindow = WindowFixture;

// Collects the interfaces of the tree below `root`.
void Walk(QAccessibleInterface* root, QList<QAccessibleInterface*>& out)
{
    out << root;
    for (int k = 0; k < root->childCount(); ++k)
        if (QAccessibleInterface* c = root->child(k))
            Walk(c, out);
}

bool InsideBarGraph(QObject* o)
{
    for (QObject* p = o->parent(); p; p = p->parent())
        if (qobject_cast<TMBarGraph*>(p))
            return true;
    return false;
}

// Every label, box, panel, button and image of the window is in its tree,
// with its text; none is an unnamed filler.
TEST_F(AccessibleWindow, EveryControlReadsWithItsText)
{
    WriteIni("[Language]\nGsSelectedLanguage=english\n");
    Create({"/kelnor"});
    QList<QAccessibleInterface*> tree;
    Walk(Iface(form.get()), tree);
    QSet<QObject*> reached;
    for (QAccessibleInterface* i : tree)
        reached.insert(i->object());

    int labels = 0;
    for (TLabel* l : form->findChildren<TLabel*>()) {
        if (InsideBarGraph(l))
            continue;
        ++labels;
        SCOPED_TRACE(l->objectName().toStdString());
        EXPECT_TRUE(reached.contains(l));
        EXPECT_EQ(Iface(l)->role(), QAccessible::StaticText);
        EXPECT_EQ(Name(l), l->Caption());
    }
    EXPECT_GT(labels, 100);
    for (QWidget* w : form->findChildren<QWidget*>()) {
        const bool ours = qobject_cast<TLabel*>(w) || qobject_cast<TPanel*>(w) || qobject_cast<TGroupBox*>(w) ||
                          qobject_cast<TSpeedButton*>(w) || qobject_cast<TImage*>(w) || qobject_cast<TRadioItem*>(w);
        if (!ours || InsideBarGraph(w))
            continue;
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_TRUE(reached.contains(w));
        EXPECT_NE(Iface(w)->role(), QAccessible::Client) << "an unnamed filler";
    }
    EXPECT_EQ(Name(form->SystemBox->GroupBox1), "Error code");
    EXPECT_EQ(Name(form->Settings->RadioGroup_BemenetTipusa), "Input signal");
    EXPECT_EQ(Name(form->Settings->RadioGroup_BemenetTipusa->Button(1)), "Voltage");
    EXPECT_EQ(Name(form->Settings->SpeedButton_ReadSettings), "Read settings from istrument");
    EXPECT_EQ(Iface(form->ADCBox->MBarGraph_AD)->role(), QAccessible::ProgressBar);
}

// The scale bar, the PWM bars and the track bars read the texts beside them,
// in the window's language: the inputs' box under the scale bar (the page
// has no caption of its own for it), the "PWM:" captions, the level shown
// above the output check's track bar, the titles of the PWM boxes.
TEST_F(AccessibleWindow, BarsAndTrackBarsAreNamedByTheTextsBesideThem)
{
    WriteIni("[Language]\nGsSelectedLanguage=english\n");
    Start({"/kelnor"});
    const auto rows = {
        TNamedBy{"MBarGraph_SkalaSzazalek", "GroupBox_AnalogInput"},
        TNamedBy{"MBarGraph_PWM", "Label_PWMSzoveg"},
        TNamedBy{"TrackBar_OutCheck", "Label_OutputCheckPercent"},
        TNamedBy{"MBarGraph_PWM2", "Label_PWMSzoveg2"},
        TNamedBy{"TrackBar_PWM", "GroupBox_PWMErtekValtoztatas"},
        TNamedBy{"MBarGraph_OutputCalibration", "GroupBox_PWM"},
    };
    ExpectNamedByTheTextsBesideThem(form.get(), rows);
    EXPECT_EQ(Name(form->Settings->MBarGraph_SkalaSzazalek), "Inputs");
    EXPECT_EQ(Name(form->OutputCheck->MBarGraph_PWM), "PWM:");
    Click(form->SpeedButton_Magyar);
    ExpectNamedByTheTextsBesideThem(form.get(), rows);
    EXPECT_EQ(Name(form->Settings->MBarGraph_SkalaSzazalek), "Bemenetek");
    form->OutputCheck->Button_OutCheckMax->Click();
    EXPECT_EQ(Name(form->OutputCheck->TrackBar_OutCheck), "100 %");
}

// "Magyar" pressed through accessibility switches the language, and leaves
// "English" up; "Write settings" releases "Read settings".
TEST_F(AccessibleWindow, PressesSwitchLanguageAndRespectTheGroups)
{
    WriteIni("[Language]\nGsSelectedLanguage=english\n");
    Start({"/kelnor"});
    const QString press = QAccessibleActionInterface::pressAction();
    Iface(form->SpeedButton_Magyar)->actionInterface()->doAction(press);
    EXPECT_EQ(form->SelectedLanguage(), "magyar");
    EXPECT_TRUE(Iface(form->SpeedButton_Magyar)->state().checked);
    EXPECT_FALSE(Iface(form->SpeedButton_Angol)->state().checked);
    EXPECT_EQ(Name(form->SystemBox->GroupBox1), QString::fromUtf8("Hibakód"));
    EXPECT_EQ(Name(form->Settings->SpeedButton_ReadSettings), QString::fromUtf8("Beállítások kiolvasása a készülékből"));

    Iface(form->SpeedButton_Angol)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(form->SelectedLanguage(), "english");
    EXPECT_FALSE(form->SpeedButton_Magyar->Down());

    ASSERT_TRUE(form->Settings->SpeedButton_ReadSettings->Down());
    Iface(form->Settings->SpeedButton_WriteSettings)->actionInterface()->doAction(press);
    EXPECT_TRUE(form->Settings->SpeedButton_WriteSettings->Down());
    EXPECT_FALSE(form->Settings->SpeedButton_ReadSettings->Down());
    EXPECT_FALSE(Iface(form->Settings->SpeedButton_ReadSettings)->state().checked);
    Iface(form->Settings->SpeedButton_WriteSettings)->actionInterface()->doAction(press);
    EXPECT_FALSE(form->Settings->SpeedButton_WriteSettings->Down()) << "both may be up";

    // A radio item: the unit labels follow the type, as after a click.
    Iface(form->Settings->RadioGroup_BemenetTipusa->Button(1))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(form->Settings->RadioGroup_BemenetTipusa->ItemIndex(), 1);
}

using AccessibleLink = LinkFixture;

// The values the window decodes from the instrument read through
// accessibility, and each new text is announced.
TEST_F(AccessibleLink, DecodedValuesAreReadable)
{
    WriteIni("[Com]\nMBLastUsedPort=" + PortName().toUtf8() + "\n[Language]\nGsSelectedLanguage=english\n");
    SetDecimalSeparator(u'.');
    Start();
    OpenPort();
    ASSERT_TRUE(WaitRequests(3));
    for (TLabel* l : {form->SystemBox->Label_FormverVerzio, form->SystemBox->Label_Uzemorak, form->Settings->Label_BemenoErtek,
                      form->Label_KeszulekAltipus, form->SystemBox->Label_MertHomerseklet}) {
        SCOPED_TRACE(l->objectName().toStdString());
        EXPECT_FALSE(l->Caption().isEmpty());
        EXPECT_EQ(Name(l), l->Caption());
    }
    EXPECT_TRUE(Name(form->SystemBox->Label_FormverVerzio).startsWith(u'V'));
    EXPECT_TRUE(Name(form->Label_KeszulekAltipus).startsWith("Instrument: QM4870"));
    EXPECT_EQ(Name(form->MB1->PortNameLabel()), PortName());
    EXPECT_TRUE(Iface(form->MB1->OpenButton())->state().checked);
    EXPECT_EQ(Name(form->MB1->OpenButton()), "Close");
    QAccessibleInterface* scale = Iface(form->Settings->MBarGraph_SkalaSzazalek);
    EXPECT_EQ(scale->text(QAccessible::Value),
              FormatFloat(QStringLiteral("0"), form->Settings->MBarGraph_SkalaSzazalek->MBGValue() * 100) + u'%');

    // Closing the port through accessibility: what the button's click does.
    Iface(form->MB1->OpenButton())->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(form->MB1->MBPortOpen());
    EXPECT_EQ(Name(form->MB1->OpenButton()), "Open");
}

} // namespace

#include "AccessibilityTest.moc"
