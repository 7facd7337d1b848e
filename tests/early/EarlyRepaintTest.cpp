// The earlier program's window polling the simulated instrument: what the
// screen shows after the repaints is what a complete repaint shows.
#include "EarlyWindowFixture.h"
#include "InstrumentCodes.h"
#include "ScreenCompare.h"

#include <utility>

namespace {

class EarlyWindowRepaint : public EarlyLinkFixture {
protected:
    void StartPolling()
    {
        WriteIni("[Com]\nMBLastUsedPort=" + PortName().toUtf8() + "\n[Language]\nGsSelectedLanguage=english\n");
        Start();
        OpenPort();
        ASSERT_TRUE(WaitRequests(3));
    }
};

// The ADC bars (shown to every user) at full negative, zero and full positive
// readings and back: each bar on the screen is what a complete repaint shows,
// the bar's own empty text label over its filled half included.
TEST_F(EarlyWindowRepaint, EachADCBarMatchesACompleteRepaintAtFullScaleAndZero)
{
    StartPolling();
    std::vector<std::pair<QString, const QWidget*>> bars;
    for (const char* name : {"MBarGraph_AD", "MBarGraph_ADSzurt", "MBarGraph_AD2", "MBarGraph_AD2Szurt"})
        bars.emplace_back(QString::fromLatin1(name), form->findChild<QWidget*>(QString::fromLatin1(name)));
    for (const auto& [name, bar] : bars)
        ASSERT_TRUE(bar) << name.toStdString();
    TInstrumentAnswer a = qm4870sim::DefaultAnswer();
    for (const int32_t reading : {-kADCFullScale, 0, kADCFullScale, -kADCFullScale, kADCFullScale, 0}) {
        a.ADCRaw0 = a.ADCRaw1 = a.ADCAvg0 = a.ADCAvg1 = reading;
        Answer(a);
        for (const auto& [name, bar] : bars)
            ASSERT_TRUE(bar->isVisible()) << name.toStdString();
        const QImage shown = OnScreen(form.get());
        const QImage full = Repainted(form.get());
        for (const auto& [name, bar] : bars) {
            const QImage shownBar = Part(shown, form.get(), bar);
            const QImage fullBar = Part(full, form.get(), bar);
            EXPECT_TRUE(shownBar == fullBar) << name.toStdString() << " at " << reading << ": "
                                             << FirstDifference(shownBar, fullBar).toStdString();
        }
        EXPECT_TRUE(shown == full) << reading << ": " << FirstDifference(shown, full).toStdString();
    }
}

} // namespace
