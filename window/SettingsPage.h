// The Settings page: the instrument's input and output as the answers
// report them (scale position, range, value, terminals), and the settings
// editor: input signal kind and scale, the analog output's kind and scale or
// the MODBUS output's protocol, parity, rate and address, read, factory
// defaults and write. Every request carries the editor's settings; the write
// command asks the instrument to store them, and a read reloads the editor
// from the next answer.
#pragma once

#include "Edition.h"
#include "BarDesign.h"
#include "WindowPart.h"

#include <array>
#include <cstdint>
#include <functional>

class QGroupBox;
class TButton;
class TComboBox;
class TEdit;
class TImage;
class TLabel;
class TPageControl;
class TRadioGroup;
class TSpeedButton;
class TTabSheet;

class TSettingsPage : public TWindowPart {
public:
    // Adds the page as the last page of pages; subtypes name the instrument
    // subtypes, the outputs they have and their factory scales. The MODBUS
    // output's box is there where a subtype has that output.
    TSettingsPage(TPageControl* pages, const TSettingsLayout& layout, const TSubtypeRule& subtypes,
                  TBarMaker makeBar);

    TTabSheet* Sheet() const { return TabSheet_Uzemmod; }

    // The subtype view was applied: the subtype the instrument reported, or
    // nothing for a subtype byte without a row.
    std::function<void(const TInstrumentSubtype* subtype)> OnSubtypeApplied;

    void CollectSettings();
    void ApplyInstrumentType();
    void ReadBackSettings();
    void ShowRangeAndConnectors();
    void Edit_InputLowExit(TEdit* sender);
    void Edit_OutputLowExit(TEdit* sender);
    void RadioGroup_BemenetTipusaClick();
    void RadioGroup_KimenetTipusaClick();
    void Button_GyariAlapSkalaClick();

    void SetStartValues() override;
    void ApplyText(TTextId id, const TLanguageTexts& texts) override;
    void PortOpened() override;
    void PutRequestFields(TInstrumentRequest& request) override;
    void Acknowledge(uint8_t ackBits) override;
    void ShowAnswer(const TInstrumentAnswer& answer) override;

    // The subtype byte of the last answer (-1 before any); where the answers
    // carry none, the edition's one subtype from the start.
    int32_t InstrumentType() const { return uTypeOfInstrument; }

    TTabSheet* TabSheet_Uzemmod = nullptr;
    // Displays; the caption of the scale bar and the boxes "Inputs" and
    // "Outputs" only where the edition's layout has them.
    TLabel* Label6 = nullptr;
    TMBarGraphBase* MBarGraph_SkalaSzazalek = nullptr;
    QGroupBox* GroupBox_AnalogInput = nullptr;
    QGroupBox* GroupBox_Input = nullptr;
    TLabel* Label_Input = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    TLabel* Label_BemenoErtek = nullptr;
    QGroupBox* GroupBox11 = nullptr;
    TLabel* Label_InputSignalPlus = nullptr;
    TImage* Image_79 = nullptr;
    TImage* Image_710 = nullptr;
    TImage* Image_78 = nullptr;
    QGroupBox* GroupBox_AnalogOutput = nullptr;
    QGroupBox* GroupBox_Output = nullptr;
    TLabel* Label_Output = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    TLabel* Label_OutputValue = nullptr;
    QGroupBox* GroupBox10 = nullptr;
    TLabel* Label_OutputSignalPlus = nullptr;
    TLabel* Label_OutputSignalMinus = nullptr;
    TImage* Image_34 = nullptr;
    TImage* Image_56 = nullptr;

    // Editor; the MODBUS controls only where a subtype has that output.
    QGroupBox* GroupBox_Settings = nullptr;
    QGroupBox* GroupBox_AnalogInputSettings = nullptr;
    TRadioGroup* RadioGroup_BemenetTipusa = nullptr;
    TLabel* Label4 = nullptr;
    TEdit* Edit_InputLow = nullptr;
    TLabel* Label_InputLowMertekegyseg = nullptr;
    TLabel* Label11 = nullptr;
    TEdit* Edit_InputHigh = nullptr;
    TLabel* Label_InputHighMertekegyseg = nullptr;
    QGroupBox* GroupBox_AnalogOutputSettings = nullptr;
    TRadioGroup* RadioGroup_KimenetTipusa = nullptr;
    TLabel* Label15 = nullptr;
    TEdit* Edit_OutputLow = nullptr;
    TLabel* Label_OutputLowMertekegyseg = nullptr;
    TLabel* Label32 = nullptr;
    TEdit* Edit_OutputHigh = nullptr;
    TLabel* Label_OutputHighMertekegyseg = nullptr;
    QGroupBox* GroupBox_MODBUSOutputSettings = nullptr;
    TRadioGroup* RadioGroup_MODBUSProtocol = nullptr;
    TRadioGroup* RadioGroup_MODBUSParity = nullptr;
    TLabel* Label35 = nullptr;
    TComboBox* ComboBox_MODBUSBaudRate = nullptr;
    TLabel* Label36 = nullptr;
    TComboBox* ComboBox_MODBUSAddress = nullptr;
    TSpeedButton* SpeedButton_ReadSettings = nullptr;
    TButton* Button_GyariAlapSkala = nullptr;
    TSpeedButton* SpeedButton_WriteSettings = nullptr;

protected:
    std::span<const TCommandButton> CommandButtons() const override { return FCommands; }

private:
    // The subtype whose factory scale the defaults button gives: the one
    // reported, or the edition's only one where answers carry none.
    const TInstrumentSubtype* FactorySubtype() const;

    TSubtypeRule FSubtypes; // a view of the edition's table
    std::array<TCommandButton, 1> FCommands{};

    // Settings to send, collected from the editor before every request.
    double FInputLow = 0, FInputHigh = 0, FOutputLow = 0, FOutputHigh = 0, FOutputError = 0;
    // Subtype byte of the last answer (-1 before any), and the one applied
    // last (-1 after each opening of the port). Where the answers carry no
    // subtype byte, the edition's one subtype from the start.
    int32_t uTypeOfInstrument = 0;
    int32_t FAppliedInstrumentType = 0;
    // Settings stored in the instrument, from the last answer.
    uint8_t FInputRange = 0;
    uint8_t FInputType = 0, FOutputType = 0;
    double FInputLowRead = 0, FInputHighRead = 0, FOutputLowRead = 0, FOutputHighRead = 0;
    int32_t FModbusProtocol = 0, FModbusParity = 0, FModbusBaud = 0, FModbusAddress = 0;
};
