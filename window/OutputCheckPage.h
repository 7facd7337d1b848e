// The Output Check page (maker access): while it is the active page the
// instrument drives its output directly to the chosen percentage, 0 to 100 %
// in steps of 5 %; the page shows the PWM word the instrument reports.
#pragma once

#include "BarDesign.h"
#include "WindowPart.h"

class TButton;
class TLabel;
class TPageControl;
class TTabSheet;
class TTrackBar;

class TOutputCheckPage : public TWindowPart {
public:
    // Adds the page as the last page of pages.
    TOutputCheckPage(TPageControl* pages, TBarMaker makeBar);

    TTabSheet* Sheet() const { return TabSheet_KimenetEllenorzes; }
    // True while the page is its page control's active page.
    bool Active() const;

    void TrackBar_OutCheckChange();
    void Button_OutCheckMinClick();
    void Button_OutCheckMeanClick();
    void Button_OutCheckMaxClick();

    void PutRequestFields(TInstrumentRequest& request) override;
    void ShowAnswer(const TInstrumentAnswer& answer) override;

    TTabSheet* TabSheet_KimenetEllenorzes = nullptr;
    TLabel* Label_PWMSzoveg = nullptr;
    TMBarGraphBase* MBarGraph_PWM = nullptr;
    TLabel* Label_PWMErtek = nullptr;
    TLabel* Label_OutputCheckPercent = nullptr;
    TTrackBar* TrackBar_OutCheck = nullptr;
    TButton* Button_OutCheckMin = nullptr;
    TButton* Button_OutCheckMean = nullptr;
    TButton* Button_OutCheckMax = nullptr;
};
