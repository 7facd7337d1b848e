// The earlier program's window polling the simulated instrument: what the
// screen shows after the repaints is what a complete repaint shows.
#include "EarlyWindowFixture.h"
#include "InstrumentCodes.h"
#include "ScreenCompare.h"

#include <string>

namespace {

class EarlyWindowRepaint : public EarlyLinkFixture {
protected:
    void StartPolling(const QStringList& parameters = {})
    {
        WriteIni("[Com]\nMBLastUsedPort=" + PortName().toUtf8() + "\n[Language]\nGsSelectedLanguage=english\n");
        Start(parameters);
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
    QList<QWidget*> bars;
    for (const char* name : {"MBarGraph_AD", "MBarGraph_ADSzurt", "MBarGraph_AD2", "MBarGraph_AD2Szurt"}) {
        bars << form->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_TRUE(bars.last() && bars.last()->isVisible()) << name;
    }
    TInstrumentAnswer a = qm4870sim::DefaultAnswer();
    for (const int32_t reading : {-kADCFullScale, 0, kADCFullScale, -kADCFullScale, kADCFullScale, 0}) {
        a.ADCRaw0 = a.ADCRaw1 = a.ADCAvg0 = a.ADCAvg1 = reading;
        Answer(a);
        ExpectScreenMatchesRepaint(form.get(), bars, "at " + std::to_string(reading));
    }
}

// The bars of the settings, output check and test pages (scale position,
// PWM, change ratios) going from empty to full and back, each page in front:
// the screen shows them as a complete repaint does, their text labels over
// the bars included.
TEST_F(EarlyWindowRepaint, EveryBarOfThePagesMatchesACompleteRepaintFromEmptyToFull)
{
    StartPolling({QStringLiteral("/KELNOR")});
    TInstrumentAnswer a = qm4870sim::DefaultAnswer();
    for (const char* page : {"TabSheet_Uzemmod", "TabSheet_KimenetEllenorzes", "TabSheet_Test"}) {
        SCOPED_TRACE(page);
        auto* sheet = form->findChild<TTabSheet*>(QString::fromLatin1(page));
        ASSERT_TRUE(sheet);
        ClickTab(sheet);
        QList<QWidget*> bars;
        for (TMBarGraphBase* bar : sheet->findChildren<TMBarGraphBase*>())
            bars << bar;
        ASSERT_FALSE(bars.isEmpty());
        for (const double fraction : {0.0, 1.0, 0.5, 1.0, 0.0, 0.02}) {
            a.ScaleFraction = float(fraction);
            a.OutputFraction = float(fraction);
            a.PWMValue = uint16_t(fraction * 65535);
            a.ADCAvg0 = a.ADCAvg1 = a.ADCRaw0 = a.ADCRaw1 = int32_t((fraction - 0.5) * 2 * kADCFullScale);
            Answer(a);
            ExpectScreenMatchesRepaint(form.get(), bars, "at " + std::to_string(fraction));
        }
    }
}

} // namespace
