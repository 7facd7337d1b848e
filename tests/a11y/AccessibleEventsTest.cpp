// The announcements an assistive technology hears: caption, state and value
// changes. Qt hands them on only while accessibility is active, so these
// tests run on a real AT-SPI bus (with_atspi.sh), and fail if it is not
// there.
#include "Accessible.h"
#include "LinkFixture.h"

#include "MB.h"
#include "MBarGraph.h"

#include <QAccessible>
#include <QTest>

#include <vector>

namespace {

// Records the accessibility events while it lives (they then go to it
// instead of the bus).
class EventLog {
public:
    struct Entry {
        QObject* object;
        QAccessible::Event type;
        QVariant value;
    };
    EventLog()
    {
        Entries().clear();
        QAccessible::installUpdateHandler(&Record);
    }
    ~EventLog() { QAccessible::installUpdateHandler(nullptr); }
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    int Count(QObject* o, QAccessible::Event type) const
    {
        int n = 0;
        for (const Entry& e : Entries())
            n += e.object == o && e.type == type;
        return n;
    }
    QVariant LastValue(QObject* o) const
    {
        QVariant v;
        for (const Entry& e : Entries())
            if (e.object == o && e.type == QAccessible::ValueChanged)
                v = e.value;
        return v;
    }
    void Clear() { Entries().clear(); }

private:
    static std::vector<Entry>& Entries()
    {
        static std::vector<Entry> entries;
        return entries;
    }
    static void Record(QAccessibleEvent* e)
    {
        QVariant value;
        if (e->type() == QAccessible::ValueChanged)
            value = static_cast<QAccessibleValueChangeEvent*>(e)->value();
        Entries().push_back({e->object(), e->type(), value});
    }
};

// Accessibility comes on once the bridge has found the bus.
void AwaitActive()
{
    ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000))
        << "no AT-SPI bus: run through with_atspi.sh";
}

TEST(AccessibleEvents, CaptionChangesAreAnnounced)
{
    AwaitActive();
    QWidget form;
    auto* label = new TLabel(&form);
    auto* panel = new TPanel(&form);
    auto* group = new TGroupBox("Temperature", &form);
    auto* radios = new TRadioGroup(&form);
    auto* button = new TSpeedButton(&form);
    EventLog log;
    label->SetCaption("V2017-03-20");
    label->SetCaption("V2017-03-20"); // unchanged: nothing to announce
    panel->SetCaption("Panel text");
    group->SetCaption(QString::fromUtf8("Hőmérséklet"));
    radios->SetCaption("Input signal");
    button->SetCaption("Magyar");
    for (QObject* o : std::initializer_list<QObject*>{label, panel, group, radios, button})
        EXPECT_EQ(log.Count(o, QAccessible::NameChanged), 1) << o->metaObject()->className();
}

TEST(AccessibleEvents, DownStatesAndSelectionsAreAnnounced)
{
    AwaitActive();
    QWidget form;
    auto* a = new TSpeedButton(&form);
    a->SetGroupIndex(3);
    auto* radios = new TRadioGroup(&form);
    radios->SetItems({"Current", "Voltage"});
    radios->SetItemIndex(0);
    EventLog log;
    a->SetDown(true); // from code: no handler, but the state is news
    radios->SetItemIndex(1);
    EXPECT_GE(log.Count(a, QAccessible::StateChanged), 1);
    EXPECT_GE(log.Count(radios->Button(1), QAccessible::StateChanged), 1);
}

TEST(AccessibleEvents, BarGraphValuesAreAnnounced)
{
    AwaitActive();
    TMBarGraph bar;
    bar.SetMBGValue(0.5);
    EventLog log;
    bar.SetMBGValue(0.75);
    bar.SetMBGValue(0.75); // unchanged
    bar.SetMBGValue(3.0);  // drawn as 1
    bar.SetMBGValue(2.0);  // still drawn as 1: nothing new
    EXPECT_EQ(log.Count(&bar, QAccessible::ValueChanged), 2);
    EXPECT_DOUBLE_EQ(log.LastValue(&bar).toDouble(), 1.0);
}

using WindowOnTheBus = LinkFixture;

// The values the window decodes from the instrument are announced as they
// change.
TEST_F(WindowOnTheBus, DecodedValuesAreAnnounced)
{
    AwaitActive();
    WriteIni("[Com]\nMBLastUsedPort=" + PortName().toUtf8() + "\n[Language]\nGsSelectedLanguage=english\n");
    Create();
    EventLog log;
    OpenPort();
    ASSERT_TRUE(WaitRequests(3));
    for (TLabel* l : {form->SystemBox->Label_FormverVerzio, form->SystemBox->Label_Uzemorak, form->Settings->Label_BemenoErtek,
                      form->SystemBox->Label_MertHomerseklet, form->MB1->PortNameLabel(), form->MB1->RxFramesLabel()}) {
        SCOPED_TRACE(l->objectName().toStdString());
        EXPECT_GE(log.Count(l, QAccessible::NameChanged), 1);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(l)->text(QAccessible::Name), l->Caption());
    }
    EXPECT_GE(log.Count(form->MB1->OpenButton(), QAccessible::NameChanged), 1) << "Open became Close";
}

} // namespace
