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
    {kInstrumentTypeAnalog, "QM4870V", true, false, {"4", "20", "4", "20"}},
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
    TRecordEdition::Early,
    std::nullopt, // every firmware
    {2013, 10, 9},
    LanguageRows,
    {Subtypes, false},
    {
        QSize(1058, 569),
        // The system box, under the link panel, with the ADC readings below
        // the error flags.
        {QRect(8, 7, 289, 482), 340, 358, 416, 376, QRect(216, 448, 65, 21)},
        {std::nullopt, 273, {{{204, 220, 235, 248}, {272, 288, 303, 316}}}},
        QRect(312, 4, 729, 24),  // instrument line
        QRect(304, 32, 737, 497),
        QRect(8, 498, 57, 25),   // "English"
        QRect(88, 498, 57, 25),  // "Magyar"
        // The Settings page: "Scale:" beside the scale bar, the displays on
        // the page.
        {QPoint(8, 8), QRect(48, 8, 673, 17), {QRect(8, 32, 337, 177), QRect(384, 32, 337, 177)}, false,
         QRect(8, 240, 673, 225), 217, "GroupBox6", "GroupBox7"},
        // The Test page: the maker data without a subtype line, the PWM line
        // below them.
        {161, QPoint(320, 136), QPoint(312, 440), QRect(352, 436, 329, 17), QPoint(688, 440)},
    },
    MakeBar,
    // The input calibration wizard: the same steps, its own texts, no way
    // back, a lower title.
    {InputCalibrationPoints, InputCalibrationTexts, false, {8, 12, 465, 19, 13}},
    // Back leaves the list's last line selected.
    TListAfterDelete::LastLineSelected,
};

} // namespace

const TEdition& EarlyEdition()
{
    return Edition;
}

} // namespace early
