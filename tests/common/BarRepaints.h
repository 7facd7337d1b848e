// A main window of either program polling the simulated instrument, its bars
// driven from empty to full and back: each bar on the screen is what a
// complete repaint of the window shows. `LinkBase` is the program's link
// fixture.
#pragma once

#include "InstrumentCodes.h"
#include "MBarGraphBase.h"
#include "PageControl.h"
#include "ScreenCompare.h"
#include "SimInstrument.h"

#include <QList>
#include <QWidget>
#include <gtest/gtest.h>
#include <string>

template <class LinkBase>
class BarRepaintFixture : public LinkBase {
protected:
    // The settings file names the simulator's port; the window opens it and
    // polls a few times.
    void StartPolling(const QStringList& parameters = {})
    {
        this->WriteIni("[Com]\nMBLastUsedPort=" + this->PortName().toUtf8() +
                       "\n[Language]\nGsSelectedLanguage=english\n");
        this->Start(parameters);
        this->OpenPort();
        ASSERT_TRUE(this->WaitRequests(3));
    }

    // The ADC bars at full negative, zero and full positive readings and
    // back: each bar on the screen is what a complete repaint shows, the
    // bar's own empty text label over its filled half included.
    void ExpectEachADCBarMatchesACompleteRepaint()
    {
        QWidget* window = this->form.get();
        QList<QWidget*> bars;
        for (const char* name : {"MBarGraph_AD", "MBarGraph_ADSzurt", "MBarGraph_AD2", "MBarGraph_AD2Szurt"}) {
            bars << window->findChild<QWidget*>(QString::fromLatin1(name));
            ASSERT_TRUE(bars.last() && bars.last()->isVisible()) << name;
        }
        TInstrumentAnswer a = qm4870sim::DefaultAnswer();
        for (const int32_t reading : {-kADCFullScale, 0, kADCFullScale, -kADCFullScale, kADCFullScale, 0}) {
            a.ADCRaw0 = a.ADCRaw1 = a.ADCAvg0 = a.ADCAvg1 = reading;
            this->Answer(a);
            ExpectScreenMatchesRepaint(window, bars, "at " + std::to_string(reading));
        }
    }

    // The bars of the settings, output check and test pages (scale position,
    // PWM, change ratios) going from empty to full and back, each page in
    // front: the screen shows them as a complete repaint does, their text
    // labels over the bars included.
    void ExpectEveryBarOfThePagesMatchesACompleteRepaint()
    {
        QWidget* window = this->form.get();
        TInstrumentAnswer a = qm4870sim::DefaultAnswer();
        for (const char* page : {"TabSheet_Uzemmod", "TabSheet_KimenetEllenorzes", "TabSheet_Test"}) {
            SCOPED_TRACE(page);
            auto* sheet = window->findChild<TTabSheet*>(QString::fromLatin1(page));
            ASSERT_TRUE(sheet);
            this->ClickTab(sheet);
            QList<QWidget*> bars;
            for (TMBarGraphBase* bar : sheet->findChildren<TMBarGraphBase*>())
                bars << bar;
            ASSERT_FALSE(bars.isEmpty());
            for (const double fraction : {0.0, 1.0, 0.5, 1.0, 0.0, 0.02}) {
                a.ScaleFraction = float(fraction);
                a.OutputFraction = float(fraction);
                a.PWMValue = uint16_t(fraction * 65535);
                a.ADCAvg0 = a.ADCAvg1 = a.ADCRaw0 = a.ADCRaw1 = int32_t((fraction - 0.5) * 2 * kADCFullScale);
                this->Answer(a);
                ExpectScreenMatchesRepaint(window, bars, "at " + std::to_string(fraction));
            }
        }
    }
};
