// The ADC box: the raw and averaged readings of the current-measuring (CH0)
// and the voltage-measuring (CH1) ADC, each on a signed bar and in counts.
#pragma once

#include "BarDesign.h"
#include "WindowPart.h"

#include <QRect>

class QGroupBox;
class QWidget;
class TLabel;

class TADCBox : public TWindowPart {
public:
    TADCBox(QWidget* parent, const QRect& bounds, TBarMaker makeBar);

    void ApplyText(TTextId id, const TLanguageTexts& texts) override;
    void ShowAnswer(const TInstrumentAnswer& answer) override;

    QGroupBox* GroupBox_ADCs = nullptr;
    TLabel* Label30 = nullptr;
    TMBarGraphBase* MBarGraph_AD = nullptr;
    TMBarGraphBase* MBarGraph_ADSzurt = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label_ADErtek = nullptr;
    TLabel* Label24 = nullptr;
    TLabel* Label_ADErtekAtlagolt = nullptr;
    TLabel* Label33 = nullptr;
    TMBarGraphBase* MBarGraph_AD2 = nullptr;
    TMBarGraphBase* MBarGraph_AD2Szurt = nullptr;
    TLabel* Label10 = nullptr;
    TLabel* Label_ADErtek2 = nullptr;
    TLabel* Label40 = nullptr;
    TLabel* Label_ADErtekAtlagolt2 = nullptr;
};
