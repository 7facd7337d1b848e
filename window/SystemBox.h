// The system box: the instrument's error code and status flags, firmware,
// last calibration, temperature with minimum and maximum, working time, and
// the restart command. It lies under the link panel, which covers its
// top-left corner. Where an edition has no ADC box, the ADC readings stand
// in it too (TADCBox).
#pragma once

#include "WindowLayout.h"
#include "WindowPart.h"

#include <QString>
#include <array>

class QGroupBox;
class QWidget;
class TLabel;
class TSpeedButton;

class TSystemBox : public TWindowPart {
public:
    TSystemBox(QWidget* parent, const TSystemBoxLayout& layout);

    // The firmware date of an answer; shown before everything else the
    // answer carries.
    void ShowFirmware(const TInstrumentAnswer& answer);

    void ApplyText(TTextId id, const TLanguageTexts& texts) override;
    void ShowAnswer(const TInstrumentAnswer& answer) override;

    QGroupBox* GroupBox_System = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    TLabel* Label_ErrorNumber = nullptr;
    TLabel* Label_EEPROMHiba = nullptr;
    TLabel* Label_ADError = nullptr;
    TLabel* Label_ADNincsKalibralva = nullptr;
    TLabel* Label_KimenetNincsKalibralva = nullptr;
    TLabel* Label_ADOverflow = nullptr;
    TLabel* Label_OutputRangeError = nullptr;
    TLabel* Label7 = nullptr;
    TLabel* Label_FormverVerzio = nullptr;
    TLabel* Label9 = nullptr;
    TLabel* Label_KalibralasDatuma = nullptr;
    QGroupBox* GroupBox9 = nullptr;
    TLabel* Label_MertHomerseklet = nullptr;
    TLabel* Label_HomersekletMinFelirat = nullptr;
    TLabel* Label_MertHomersekletMin = nullptr;
    TLabel* Label_HomersekletMaxFelirat = nullptr;
    TLabel* Label_MertHomersekletMax = nullptr;
    TLabel* Label5 = nullptr;
    TLabel* Label_Uzemorak = nullptr;
    TSpeedButton* SpeedButton_Reset = nullptr;

protected:
    std::span<const TCommandButton> CommandButtons() const override { return FCommands; }

private:
    std::array<TCommandButton, 1> FCommands{};
    // The working time's words after the hours and after the minutes.
    QString FHoursText, FMinutesText;
};
