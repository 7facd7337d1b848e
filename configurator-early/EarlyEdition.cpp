#include "EarlyEdition.h"

#include "EarlyMBarGraphForm.h"
#include "FormControls.h"
#include "InstrumentCodes.h"
#include "SharedTexts.h"

#include <cstring>

namespace early {
namespace {

// The window's texts, in the order the window applies them: "Scale:" right
// after the Settings page's name, the title last.
constexpr std::array<TLanguageRow, 1> ScaleRow = {{{txScale, u"Scale:", u"Skála:"}}};
constexpr std::array<TLanguageRow, 1> TitleRow = {
    {{txWindowTitle, u"Configuration software for QM4870V", u"QM4870V beállító program"}}};
constexpr auto LanguageRows = JoinRows(texts::UpToSettings, ScaleRow, texts::SettingsPage, TitleRow);

// One subtype: the analog output. The answers do not say which subtype
// answers; the factory scale is current 4 to 20 in and out.
constexpr TInstrumentSubtype Subtypes[] = {
    {.Code = kInstrumentTypeAnalog, .Name = "QM4870V", .AnalogOutput = true, .ModbusOutput = false,
     .FactoryScale = {.InputLow = "4", .InputHigh = "20", .OutputLow = "4", .OutputHigh = "20"}},
};

// What the input calibration wizard tells the user: the instructions, one
// per kind of step, then each step's title and instruction. The titles name
// the calibration values themselves (those of the Test page's range forces).
constexpr const char* kInCalA = "Zárja össze az LV és COM bemeneteket. Várja meg, hogy az AD CH1 érték megnyugodjon. "
                                "Ha kész, nyomjon Next gombot.";
constexpr const char* kInCalB = "Hagyja összezárva az LV és COM bemeneteket. Várja meg, hogy az AD CH1 érték "
                                "megnyugodjon. Ha kész, nyomjon Next gombot.";
constexpr const char* kInCalC = "Kapcsolja a kalibráló feszültséget az LV és COM bemenetek közé. Várja meg, hogy az "
                                "AD CH1 érték megnyugodjon. Ha kész, nyomjon Next gombot.";
constexpr const char* kInCalD = "Figyelem! Csatlakozó csere. Zárja össze a HV és COM bemeneteket. Várja meg, hogy az "
                                "AD CH1 érték megnyugodjon. Ha kész, nyomjon Next gombot.";
constexpr const char* kInCalE = "Hagyja összezárva a HV és COM bemeneteket. Várja meg, hogy az AD CH1 érték "
                                "megnyugodjon. Ha kész, nyomjon Next gombot.";
constexpr const char* kInCalF = "Kapcsolja a kalibráló feszültséget a HV és COM bemenetek közé. Várja meg, hogy az "
                                "AD CH1 érték megnyugodjon. Ha kész, nyomjon Next gombot.";
constexpr const char* kInCalG = "Hagyja nyitva az I és COM bemeneteket. Várja meg, hogy az AD CH0 érték "
                                "megnyugodjon. Ha kész, nyomjon Next gombot.";
constexpr const char* kInCalH = "Folyasson az I és COM bemeneteken keresztül 20 mA-t. Várja meg, hogy az AD CH0 érték "
                                "megnyugodjon. Ha kész, nyomjon Next gombot.";

constexpr TInputCalibrationText InputCalibrationTexts[kInputCalibrationSteps] = {
    {"Ube Low1 kalibrálás", -1, kInCalA},
    {"Ube Low2 kalibrálás", -1, kInCalB},
    {"Ube Low3 kalibrálás", -1, kInCalB},
    {"Ube High1 kalibrálás: 150 mV", -1, kInCalC},
    {"Ube High2 kalibrálás: 450 mV", -1, kInCalC},
    {"Ube High3 kalibrálás: 2,3 V", -1, kInCalC},
    {"Ube Low4 kalibrálás", -1, kInCalD},
    {"Ube Low5 kalibrálás", -1, kInCalE},
    {"Ube Low6 kalibrálás", -1, kInCalE},
    {"Ube High4 kalibrálás: 10 V", -1, kInCalF},
    {"Ube High5 kalibrálás: 40 V", -1, kInCalF},
    {"Ube High6 kalibrálás: 100 V", -1, kInCalF},
    {"Ibe Low kalibrálás", -1, kInCalG},
    {"Ibe High kalibrálás: 20 mA", -1, kInCalH},
};

// The bars that show their value as a percent text, with their decimals;
// every other bar hides its text.
struct TPercentText {
    const char* Bar;
    uint8_t Decimals;
};
constexpr TPercentText PercentTexts[] = {
    {"MBarGraph_SkalaSzazalek", 1},
    {"MBarGraph_PWM2", 1},
    {"MBarGraph_PWM", 0},
    {"MBarGraph_OutputCalibration", 0},
};

// The earlier version of the bar graph, as the form stores it: every
// property, the window's font.
TMBarGraphBase* MakeBar(QWidget* parent, const TBarDesign& design)
{
    TEarlyMBarGraphForm form;
    form.Name = QString::fromLatin1(design.Name);
    form.Bounds = design.Bounds;
    form.MBGValue = design.Value;
    if (design.PlusColorAt1)
        form.MBGPlusColorAt1 = *design.PlusColorAt1;
    form.MBGMode = design.Signed ? modeSigned : modeUnsigned;
    form.MBGShowText = false;
    for (const TPercentText& t : PercentTexts)
        if (std::strcmp(t.Bar, design.Name) == 0) {
            form.MBGShowText = true;
            form.MBGDecimals = t.Decimals;
        }
    form.Font = ArialFont(8);
    return LoadMBarGraph(parent, form);
}

const TEdition Edition = {
    .Records = TRecordEdition::Early,
    .SupportedFirmware = std::nullopt, // every firmware
    .Date = {.Year = 2013, .Month = 10, .Day = 9},
    .Language = LanguageRows,
    .Subtypes = {.Subtypes = Subtypes, .AnswersCarrySubtype = false},
    .Layout = {
        .Client = QSize(1058, 569),
        // The system box, under the link panel, with the ADC readings below
        // the error flags.
        .System = {.Box = QRect(8, 7, 289, 482), .FirmwareTop = 340, .CalibrationTop = 358,
                   .WorkingTimeTop = 416, .TemperatureTop = 376, .Restart = QRect(216, 448, 65, 21)},
        .ADC = {.Box = std::nullopt, .BarWidth = 273,
                .Channels = {{{.Caption = 204, .RawBar = 220, .AverageBar = 235, .Counts = 248},
                              {.Caption = 272, .RawBar = 288, .AverageBar = 303, .Counts = 316}}}},
        .InstrumentLine = QRect(312, 4, 729, 24),
        .Pages = QRect(304, 32, 737, 497),
        .EnglishButton = QRect(8, 498, 57, 25),
        .HungarianButton = QRect(88, 498, 57, 25),
        // The Settings page: "Scale:" beside the scale bar, the displays on
        // the page.
        .Settings = {.ScaleCaption = QPoint(8, 8), .ScaleBar = QRect(48, 8, 673, 17),
                     .Displays = {QRect(8, 32, 337, 177), QRect(384, 32, 337, 177)}, .DisplayBoxes = false,
                     .SettingsBox = QRect(8, 240, 673, 225), .EditorBoxWidth = 217,
                     .InputSettingsName = "GroupBox6", .OutputSettingsName = "GroupBox7"},
        // The Test page: the maker data without a subtype line, the PWM line
        // below them.
        .Test = {.MakerDataHeight = 161, .EraseFRAM = QPoint(320, 136), .PWMCaption = QPoint(312, 440),
                 .PWMBar = QRect(352, 436, 329, 17), .PWMValue = QPoint(688, 440)},
    },
    .MakeBar = MakeBar,
    // The input calibration wizard: the same steps, its own texts, no way
    // back, a lower title.
    .InputCalibration = {.Points = InputCalibrationPoints, .Texts = InputCalibrationTexts, .WithBack = false,
                         .Title = {.Left = 8, .Top = 12, .Width = 465, .Height = 19, .FontPixels = 13}},
    // Back leaves the list's last line selected.
    .CalibrationListAfterDelete = TListAfterDelete::LastLineSelected,
};

} // namespace

const TEdition& EarlyEdition()
{
    return Edition;
}

} // namespace early
