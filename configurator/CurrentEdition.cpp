#include "CurrentEdition.h"

#include "InstrumentCodes.h"
#include "MBarGraphForm.h"
#include "SharedTexts.h"

namespace {

// The window's texts, in the order the window applies them: the texts both
// editions have, then the title, the firmware dialog's caption and the
// Settings page's boxes of this edition.
constexpr std::array<TLanguageRow, 12> OwnRows = {{
    {txWindowTitle, u"Configuration software for QM4870 V", u"QM4870 V beállító program"},
    {txFirmwareRefused, u"This software is not compatible with the instrument.",
     u"Ez a szoftver és a készülék nem kompatibilis egymással."},
    {txInputs, u"Inputs", u"Bemenetek"},
    {txOutputs, u"Outputs", u"Kimenetek"},
    {txProtocol, u"Protocol", u"Protokoll"},
    {txParityBit, u"Parity bit", u"Paritás bit"},
    {txBaudRate, u"Baud rate:", u"Adatátviteli sebesség:"},
    {txAddress, u"Address:", u"Készülékcím:"},
    {txParityNone, u"None", u"Nincs (None)"},
    {txParityEven, u"Even", u"Páros (Even)"},
    {txParityOdd, u"Odd", u"Páratlan (Odd)"},
    {txModbusOutput, u"MODBUS output", u"MODBUS kimenet"},
}};
constexpr auto LanguageRows = JoinRows(texts::UpToSettings, texts::SettingsPage, OwnRows);

// Analog output ("QM4870 V", also before an instrument has answered) or
// MODBUS output ("QM4870 M").
constexpr TInstrumentSubtype Subtypes[] = {
    {.Code = kInstrumentTypeAnalog, .Name = "QM4870 V", .AnalogOutput = true, .ModbusOutput = false,
     .FactoryScale = {.InputLow = "0", .InputHigh = "22", .OutputLow = "0", .OutputHigh = "22"}},
    {.Code = kInstrumentTypeModbus, .Name = "QM4870 M", .AnalogOutput = false, .ModbusOutput = true,
     .FactoryScale = {.InputLow = "-25", .InputHigh = "25", .OutputLow = "0", .OutputHigh = "22"}},
};

// What the input calibration wizard tells the user: the instructions, one
// per kind of step, then each step's title and instruction. The second
// voltage input is "Uin2" in the titles and "Ube2" in the instructions.
constexpr const char* kInCalA = "Zárja össze az Uin1 és COM bemeneteket. Várja meg, hogy a feszültséget mérő ADC "
                                "érték megnyugodjon. Ha kész, nyomjon Next gombot.";
constexpr const char* kInCalB = "Hagyja összezárva az Uin1 és COM bemeneteket. Várja meg, hogy a feszültséget mérő "
                                "ADC érték megnyugodjon. Ha kész, nyomjon Next gombot.";
constexpr const char* kInCalC = "Kapcsolja a kalibráló feszültséget az Uin1 és COM bemenetek közé. Várja meg, hogy a "
                                "feszültséget mérő ADC érték megnyugodjon. Ha kész, nyomjon Next gombot.";
constexpr const char* kInCalD = "Figyelem! Csatlakozó csere. Zárja össze az Ube2 és COM bemeneteket. Várja meg, hogy "
                                "a feszültséget mérő ADC érték megnyugodjon. Ha kész, nyomjon Next gombot.";
constexpr const char* kInCalE = "Hagyja összezárva az Ube2 és COM bemeneteket. Várja meg, hogy a feszültséget mérő "
                                "ADC érték megnyugodjon. Ha kész, nyomjon Next gombot.";
constexpr const char* kInCalF = "Kapcsolja a kalibráló feszültséget az Ube2 és COM bemenetek közé. Várja meg, hogy a "
                                "feszültséget mérő ADC érték megnyugodjon. Ha kész, nyomjon Next gombot.";
constexpr const char* kInCalG = "Hagyja nyitva az Iin és COM bemeneteket. Várja meg, hogy az áramot mérő ADC érték "
                                "megnyugodjon. Ha kész, nyomjon Next gombot.";
constexpr const char* kInCalH = "Folyassa az Iin és COM bemeneteken keresztül a megadott erősségű áramot. Várja meg, "
                                "hogy az áramot mérő ADC érték megnyugodjon. Ha kész, nyomjon Next gombot.";

// The end-value steps name the calibration value of their measuring range.
constexpr TInputCalibrationText InputCalibrationTexts[kInputCalibrationSteps] = {
    {"Uin1 1/3 offszet kalibrálás", -1, kInCalA},
    {"Uin1 2/3 offszet kalibrálás", -1, kInCalB},
    {"Uin1 3/3 offszet kalibrálás", -1, kInCalB},
    {"Uin1 1/3 végérték kalibrálás: ", 0, kInCalC},
    {"Uin1 2/3 végérték kalibrálás: ", 1, kInCalC},
    {"Uin1 3/3 végérték kalibrálás: ", 2, kInCalC},
    {"Uin2 1/3 offszet kalibrálás", -1, kInCalD},
    {"Uin2 2/3 offszet kalibrálás", -1, kInCalE},
    {"Uin2 3/3 offszet kalibrálás", -1, kInCalE},
    {"Uin2 1/3 végérték kalibrálás: ", 3, kInCalF},
    {"Uin2 2/3 végérték kalibrálás: ", 4, kInCalF},
    {"Uin2 3/3 végérték kalibrálás: ", 5, kInCalF},
    {"Iin offszet kalibrálás", -1, kInCalG},
    {"Iin végérték kalibrálás: ", 6, kInCalH},
};

// The current version of the bar graph, as the form stores it: the mode only
// where it is not the control's default.
TMBarGraphBase* MakeBar(QWidget* parent, const TBarDesign& design)
{
    TMBarGraphForm form;
    form.Name = QString::fromLatin1(design.Name);
    form.Bounds = design.Bounds;
    form.MBGValue = design.Value;
    if (design.Signed)
        form.MBGMode = modeSigned;
    form.MBGPlusColorAt1 = design.PlusColorAt1;
    return LoadMBarGraph(parent, form);
}

const TEdition Edition = {
    .Records = TRecordEdition::Current,
    .SupportedFirmware = TFirmwareRange{.First = 20131128, .Last = 20170320},
    .Date = {.Year = 2017, .Month = 3, .Day = 20},
    .Language = LanguageRows,
    .Subtypes = {.Subtypes = Subtypes, .AnswersCarrySubtype = true},
    .Layout = {
        .Client = QSize(1056, 569),
        // The system box, under the link panel.
        .System = {.Box = QRect(8, 7, 289, 274), .FirmwareTop = 156, .CalibrationTop = 174,
                   .WorkingTimeTop = 192, .TemperatureTop = 210, .Restart = QRect(184, 247, 97, 21)},
        // The ADC box, which only maker access shows.
        .ADC = {.Box = QRect(8, 287, 289, 170), .BarWidth = 249,
                .Channels = {{{.Caption = 16, .RawBar = 32, .AverageBar = 49, .Counts = 62},
                              {.Caption = 88, .RawBar = 104, .AverageBar = 121, .Counts = 134}}}},
        .InstrumentLine = QRect(312, 4, 729, 24),
        .Pages = QRect(304, 32, 737, 497),
        .EnglishButton = QRect(8, 498, 57, 25),
        .HungarianButton = QRect(88, 498, 57, 25),
        // The Settings page: the displays in the boxes "Inputs" and "Outputs".
        .Settings = {.ScaleCaption = std::nullopt, .ScaleBar = QRect(8, 8, 713, 17),
                     .Displays = {QRect(8, 32, 353, 201), QRect(368, 32, 353, 201)}, .DisplayBoxes = true,
                     .SettingsBox = QRect(8, 240, 713, 225), .EditorBoxWidth = 233,
                     .InputSettingsName = "GroupBox_AnalogInputSettings",
                     .OutputSettingsName = "GroupBox_AnalogOutputSettings"},
        // The Test page: the maker data with the subtype line.
        .Test = {.MakerDataHeight = 193, .EraseFRAM = QPoint(320, 168), .PWMCaption = QPoint(8, 368),
                 .PWMBar = QRect(48, 364, 145, 17), .PWMValue = QPoint(200, 368)},
    },
    .MakeBar = MakeBar,
    .InputCalibration = {.Points = InputCalibrationPoints, .Texts = InputCalibrationTexts, .WithBack = true,
                         .Title = {.Left = 8, .Top = 3, .Width = 465, .Height = 31, .FontPixels = 19}},
    // Back brings the list's last line into view, then selects no line.
    .CalibrationListAfterDelete = TListAfterDelete::NoLineSelected,
};

} // namespace

const TEdition& CurrentEdition()
{
    return Edition;
}
