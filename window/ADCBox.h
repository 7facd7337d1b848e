// The ADC readings: the raw and averaged readings of the current-measuring
// (CH0) and the voltage-measuring (CH1) ADC, each on a signed bar and in
// counts. They stand in a box of their own ("ADCs"), or, where the edition's
// layout has none, in the system box.
#pragma once

#include "BarDesign.h"
#include "WindowLayout.h"
#include "WindowPart.h"

class QGroupBox;
class QWidget;
class TLabel;

class TADCBox : public TWindowPart {
public:
    // The box goes on window; without a box the readings go on systemBox.
    TADCBox(QWidget* window, QWidget* systemBox, const TADCLayout& layout, TBarMaker makeBar);

    void ApplyText(TTextId id, const TLanguageTexts& texts) override;
    void ShowAnswer(const TInstrumentAnswer& answer) override;

    QGroupBox* GroupBox_ADCs = nullptr; // none where the readings stand in the system box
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
