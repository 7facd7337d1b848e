// The page control's tab strip: drawn as Qt's own page control draws it, and
// for screen readers named by its active page, its focused tab saying so,
// every tab in the strip with its place and size also while the page
// control is hidden.
#include "LinkFixture.h"

#include <QAccessible>
#include <QImage>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {

QAccessibleInterface* Iface(QObject* o) { return QAccessible::queryAccessibleInterface(o); }

// The rows of the tab strip, the line under the tabs included, are those of
// Qt's own page control with the same pages.
TEST(TabStrip, IsDrawnAsQtsOwnPageControlDrawsIt)
{
    const QStringList captions{"Settings", "Input Calibration", "Output Calibration", "Test Page"};
    QWidget window;
    window.resize(620, 360);
    auto* ours = new TPageControl(&window);
    ours->setGeometry(0, 0, 600, 160);
    for (const QString& c : captions)
        new TTabSheet(ours, c);
    auto* qts = new QTabWidget(&window);
    qts->setGeometry(0, 180, 600, 160);
    for (const QString& c : captions)
        qts->addTab(new QWidget, c);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_EQ(ours->tabBar()->geometry(), qts->tabBar()->geometry());
    const QImage a = ours->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage b = qts->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int rows = ours->tabBar()->height();
    // Below the tabs that are not selected: the line under them.
    const QRect under = ours->tabBar()->tabRect(1).united(ours->tabBar()->tabRect(3));
    ASSERT_LT(under.right(), a.width());
    for (int y = rows - 2; y < rows; ++y)
        for (int x = under.left(); x <= under.right(); x += under.width() / 7)
            EXPECT_EQ(QColor(a.pixel(x, y)).name().toStdString(), QColor(b.pixel(x, y)).name().toStdString())
                << x << ", " << y;
    int differ = 0;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < a.width(); ++x)
            differ += a.pixel(x, y) != b.pixel(x, y);
    EXPECT_EQ(differ, 0) << "pixels of the strip differ";
}

using TabStripWindow = LinkFixture;

// The tab list reads as its active page, in the window's language; the tab
// that has the keyboard focus says so, and no tab does once the focus is
// elsewhere.
TEST_F(TabStripWindow, IsNamedByItsActivePageAndItsFocusedTabSaysSo)
{
    WriteIni("[Language]\nGsSelectedLanguage=english\n");
    Start({"/kelnor"});
    QAccessibleInterface* strip = Iface(form->PageControl1->tabBar());
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->role(), QAccessible::PageTabList);
    EXPECT_EQ(strip->text(QAccessible::Name), "Settings");
    ClickTab(form->OutputCheck->Sheet());
    EXPECT_EQ(strip->text(QAccessible::Name), "Output Check");
    ClickTab(form->Settings->Sheet());
    Click(form->SpeedButton_Magyar);
    EXPECT_EQ(strip->text(QAccessible::Name), QString::fromUtf8("Beállítások"));

    const auto focusedTabs = [&] {
        QStringList names;
        for (int i = 0; i < strip->childCount(); ++i)
            if (strip->child(i)->state().focused)
                names << strip->child(i)->text(QAccessible::Name);
        return names;
    };
    EXPECT_TRUE(focusedTabs().isEmpty());
    // A screen reader's user puts the focus on the strip.
    strip->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    ASSERT_TRUE(form->PageControl1->tabBar()->hasFocus());
    EXPECT_EQ(focusedTabs(), QStringList{QString::fromUtf8("Beállítások")});
    ASSERT_NE(strip->focusChild(), nullptr);
    EXPECT_EQ(strip->focusChild()->text(QAccessible::Name), QString::fromUtf8("Beállítások"));
    QTest::keyClick(form->PageControl1->tabBar(), Qt::Key_Right); // to the next shown tab
    EXPECT_EQ(focusedTabs(), QStringList{"Input Calibration"});
    EXPECT_EQ(strip->text(QAccessible::Name), "Input Calibration");

    Click(form->SpeedButton_Angol);
    ClickTab(form->Settings->Sheet());
    Click(form->Settings->Edit_InputLow);
    ASSERT_TRUE(form->Settings->Edit_InputLow->hasFocus());
    EXPECT_TRUE(focusedTabs().isEmpty());
    EXPECT_EQ(strip->focusChild(), nullptr);
}

// Normal access before the first answer: the page control is hidden, yet the
// Settings tab, which stands in the strip, has its place and size (a client
// that meets it now asks once whether it has any); the hidden maker tabs
// have none. Once the pages show, the tab is where it is drawn.
TEST_F(TabStripWindow, ShownTabsHaveTheirPlaceAlsoWhileThePagesAreHidden)
{
    WriteIni("[Com]\nMBLastUsedPort=" + PortName().toUtf8() + "\n[Language]\nGsSelectedLanguage=english\n");
    Start();
    ASSERT_FALSE(form->PageControl1->isVisible());
    QTabBar* bar = form->PageControl1->tabBar();
    QAccessibleInterface* strip = Iface(bar);
    ASSERT_NE(strip, nullptr);
    QAccessibleInterface* settings = strip->child(form->Settings->Sheet()->PageIndex());
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->text(QAccessible::Name), "Settings");
    EXPECT_TRUE(settings->state().invisible);
    EXPECT_FALSE(settings->rect().isEmpty());
    for (TTabSheet* maker : {form->InputCalibration->Sheet(), form->OutputCalibration->Sheet(),
                             form->OutputCheck->Sheet(), form->Test->Sheet()})
        EXPECT_TRUE(strip->child(maker->PageIndex())->rect().isEmpty()) << maker->objectName().toStdString();

    OpenPort();
    AwaitFreshDecode();
    ASSERT_TRUE(form->PageControl1->isVisible());
    EXPECT_FALSE(settings->state().invisible);
    const QRect drawn = bar->tabRect(form->Settings->Sheet()->PageIndex());
    EXPECT_EQ(settings->rect(), QRect(bar->mapToGlobal(drawn.topLeft()), drawn.size()));
}

} // namespace
