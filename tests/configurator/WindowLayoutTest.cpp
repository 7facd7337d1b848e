// The main window's controls as it is created (English texts, normal access,
// before the first activation): each control by its name, on its parent, at
// its place, with its first text, visibility, font and start state.
#include "WindowFixture.h"

#include "LayoutRows.h"

#include "Colors.h"
#include "Timer.h"

#include "FormatFloat.h"
#include "Fonts.h"

#include <QAbstractTextDocumentLayout>
#include <QFontInfo>
#include <QGroupBox>
#include <QTabBar>
#include <QTextDocument>
#include <optional>

namespace {

using namespace layout_rows;

// Fixture for the layout tests: each test gets a window freshly built with English selected, so
// the captions in the tables below are compared in English.
class WindowLayout : public WindowFixture {
protected:
    // Runs before every test, so no test sees changes another one made to the window.
    void SetUp() override
    {
        // The language setting has to be on disk before Create, because the window is built from
        // what the scratch folder holds at that moment.
        WriteIni("[Language]\nGsSelectedLanguage=english\n");
        // Create builds the main window and, through the fixture's Created hook, the firmware
        // dialog that the last test shows.
        Create();
    }

    // Finds a control anywhere below the window by its object name. It returns null when no object
    // has that name, so callers check the result before they use it.
    QWidget* Control(const char* name) const
    {
        // findChild searches recursively and returns the first match, so a name used twice in the
        // tree resolves to only one of the controls.
        return form->findChild<QWidget*>(QString::fromUtf8(name));
    }
};

// Every control whose place is fixed, with its parent, first text and
// visibility.
const Row placedControls[] = {
    {"MB1", "Form_Main", Bounds, {8, 8, 153, 145}, nullptr},
    {"Label_KeszulekAltipus", "Form_Main", Bounds, {312, 4, 729, 24}, "Instrument: ", Hidden},
    {"GroupBox_System", "Form_Main", Bounds, {8, 7, 289, 274}, nullptr, Hidden},
    {"GroupBox_ADCs", "Form_Main", Bounds, {8, 287, 289, 170}, "ADCs", Hidden},
    {"PageControl1", "Form_Main", Bounds, {304, 32, 737, 497}, nullptr, Hidden},
    {"SpeedButton_Angol", "Form_Main", Bounds, {8, 498, 57, 25}, "English"},
    {"SpeedButton_Magyar", "Form_Main", Bounds, {88, 498, 57, 25}, "Magyar"},
    // The ADC bars
    {"MBarGraph_AD", "GroupBox_ADCs", Bounds, {8, 32, 249, 17}, nullptr},
    {"MBarGraph_ADSzurt", "GroupBox_ADCs", Bounds, {8, 49, 249, 9}, nullptr},
    {"MBarGraph_AD2", "GroupBox_ADCs", Bounds, {8, 104, 249, 17}, nullptr},
    {"MBarGraph_AD2Szurt", "GroupBox_ADCs", Bounds, {8, 121, 249, 9}, nullptr},
    // Input calibration page
    {"Label31", "TabSheet_InputCalibration", TopLeft, {192, 12, 0, 0}, "Input Calibration"},
    {"Image_InputCalibrationOK", "TabSheet_InputCalibration", Bounds, {352, 4, 41, 41}, nullptr, Hidden},
    {"SpeedButton_InputCalibrationBack", "TabSheet_InputCalibration", Bounds, {8, 4, 57, 41}, ""},
    {"SpeedButton_InputCalibrationNext", "TabSheet_InputCalibration", Bounds, {648, 412, 73, 55}, ""},
    {"ListBox_InputCalibrated", "TabSheet_InputCalibration", Bounds, {504, 0, 217, 401}, nullptr},
    {"PageControl_InputCalibration", "TabSheet_InputCalibration", Bounds, {8, 60, 489, 405}, nullptr},
    {"Label_InputCalibration1", "TabSheet1", Bounds, {8, 3, 465, 31}, "---"},
    {"Memo_InputCalibration2", "TabSheet1", Bounds, {8, 40, 465, 49}, ""},
    {"Image_InputCalibration", "TabSheet1", Bounds, {75, 96, 320, 240}, nullptr},
    {"SpeedButton_ADCalBeiras", "TabSheet1", Bounds, {80, 352, 313, 33},
     "Kalibrálási értékek tárolása a készülékben", Hidden},
    // Test page
    {"RadioGroup_GainForce", "TabSheet_Test", Bounds, {16, 24, 81, 161}, "Gain Force"},
    {"RadioGroup_GainForceCH", "TabSheet_Test", Bounds, {104, 24, 89, 161}, "Channel Force"},
    {"RadioGroup_DividerForce", "TabSheet_Test", Bounds, {16, 192, 129, 89}, "CH1 Divider Force"},
    {"RadioGroup_MereshatarForce", "TabSheet_Test", Bounds, {280, 24, 81, 241}, "Range Force"},
    {"GroupBox4", "TabSheet_Test", Bounds, {376, 24, 281, 113}, "CH0 Min-Max"},
    {"GroupBox5", "TabSheet_Test", Bounds, {376, 152, 281, 113}, "CH1 Min-Max"},
    {"GroupBox8", "TabSheet_Test", Bounds, {256, 272, 465, 193}, "Csak a Tarvelra tartozó adatok"},
    {"Label25", "TabSheet_Test", TopLeft, {8, 312, 0, 0}, "Input value:"},
    {"Label_BemenoErtek2", "TabSheet_Test", Bounds, {96, 308, 157, 24}, "0"},
    {"Label28", "TabSheet_Test", TopLeft, {8, 336, 0, 0}, "Output value:"},
    {"Label_OutputValue2", "TabSheet_Test", Bounds, {96, 333, 157, 24}, "0"},
    {"Label_PWMSzoveg2", "TabSheet_Test", TopLeft, {8, 368, 0, 0}, "PWM:"},
    {"MBarGraph_PWM2", "TabSheet_Test", Bounds, {48, 364, 145, 17}, nullptr},
    {"Label_PWMErtek2", "TabSheet_Test", TopLeft, {200, 368, 0, 0}, "00 000"},
    {"Label12", "GroupBox4", TopLeft, {13, 19, 0, 0}, "Min:"},
    {"Label_Min0", "GroupBox4", TopRight, {169, 19, 0, 0}, "0 000 000"},
    {"Label17", "GroupBox4", TopLeft, {13, 35, 0, 0}, "Max:"},
    {"Label_Max0", "GroupBox4", TopRight, {169, 35, 0, 0}, "0 000 000"},
    {"Label21", "GroupBox4", TopLeft, {13, 59, 0, 0}, "Delta max.:"},
    {"Label_Delta0", "GroupBox4", TopRight, {169, 59, 0, 0}, "0 000 000"},
    {"Button_MinMaxTorles0", "GroupBox4", Bounds, {224, 16, 41, 17}, "Törlés"},
    {"MBarGraph_Delta0", "GroupBox4", Bounds, {8, 96, 265, 9}, nullptr},
    {"Label18", "GroupBox5", TopLeft, {13, 19, 0, 0}, "Min:"},
    {"Label_Min1", "GroupBox5", TopRight, {169, 19, 0, 0}, "0 000 000"},
    {"Label19", "GroupBox5", TopLeft, {13, 35, 0, 0}, "Max:"},
    {"Label_Max1", "GroupBox5", TopRight, {169, 35, 0, 0}, "0 000 000"},
    {"Label23", "GroupBox5", TopLeft, {13, 59, 0, 0}, "Delta max.:"},
    {"Label_Delta1", "GroupBox5", TopRight, {169, 59, 0, 0}, "0 000 000"},
    {"Button_MinMaxTorles1", "GroupBox5", Bounds, {224, 16, 41, 17}, "Törlés"},
    {"MBarGraph_Delta1", "GroupBox5", Bounds, {8, 96, 265, 9}, nullptr},
    {"SpeedButton_HomersekletMinMaxTorlese", "GroupBox8", Bounds, {232, 12, 225, 21},
     "Hőmérséklet min.- és max értékek törlése"},
    {"SpeedButton_FRAMTorlesReset", "GroupBox8", Bounds, {320, 168, 137, 17}, "FRAM törlése -> Reset"},
};

// Controls whose place is left open: their parent, first text and visibility.
const Row otherControls[] = {
    // System box
    {"GroupBox1", "GroupBox_System", Anywhere, {}, "Error code"},
    {"Label_ErrorNumber", "GroupBox1", Anywhere, {}, "0"},
    {"Label_EEPROMHiba", "GroupBox_System", Anywhere, {}, "FRAM error", Hidden},
    {"Label_ADError", "GroupBox_System", Anywhere, {}, "ADC error", Hidden},
    {"Label_ADNincsKalibralva", "GroupBox_System", Anywhere, {}, "Uncalibrated input", Hidden},
    {"Label_KimenetNincsKalibralva", "GroupBox_System", Anywhere, {}, "Uncalibrated output", Hidden},
    {"Label_ADOverflow", "GroupBox_System", Anywhere, {}, "Input range error", Hidden},
    {"Label_OutputRangeError", "GroupBox_System", Anywhere, {}, "Output range error", Hidden},
    {"Label7", "GroupBox_System", Anywhere, {}, "Firmware:"},
    {"Label_FormverVerzio", "GroupBox_System", Anywhere, {}, "????"},
    {"Label9", "GroupBox_System", Anywhere, {}, "Last calibration:"},
    {"Label_KalibralasDatuma", "GroupBox_System", Anywhere, {}, nullptr},
    {"GroupBox9", "GroupBox_System", Anywhere, {}, "Temperature"},
    {"Label_MertHomerseklet", "GroupBox9", Anywhere, {}, nullptr},
    {"Label_MertHomersekletMin", "GroupBox9", Anywhere, {}, nullptr},
    {"Label_MertHomersekletMax", "GroupBox9", Anywhere, {}, nullptr},
    {"Label5", "GroupBox_System", Anywhere, {}, "Working time:"},
    {"Label_Uzemorak", "GroupBox_System", Anywhere, {}, nullptr},
    {"SpeedButton_Reset", "GroupBox_System", Anywhere, {}, "Restart"},
    // ADC box
    {"Label30", "GroupBox_ADCs", Anywhere, {}, "Current measuring ADC:"},
    {"Label1", "GroupBox_ADCs", Anywhere, {}, "Raw:"},
    {"Label24", "GroupBox_ADCs", Anywhere, {}, "Average:"},
    {"Label33", "GroupBox_ADCs", Anywhere, {}, "Voltage measuring ADC:"},
    {"Label10", "GroupBox_ADCs", Anywhere, {}, "Raw:"},
    {"Label40", "GroupBox_ADCs", Anywhere, {}, "Average:"},
    {"Label_ADErtek", "GroupBox_ADCs", Anywhere, {}, "0 000 000"},
    {"Label_ADErtekAtlagolt", "GroupBox_ADCs", Anywhere, {}, "0 000 000"},
    {"Label_ADErtek2", "GroupBox_ADCs", Anywhere, {}, "0 000 000"},
    {"Label_ADErtekAtlagolt2", "GroupBox_ADCs", Anywhere, {}, "0 000 000"},
    // Pages
    {"TabSheet_Uzemmod", "PageControl1", Anywhere, {}, "Settings"},
    {"TabSheet_InputCalibration", "PageControl1", Anywhere, {}, "Input Calibration"},
    {"TabSheet_OutputCalibration", "PageControl1", Anywhere, {}, "Output Calibration"},
    {"TabSheet_KimenetEllenorzes", "PageControl1", Anywhere, {}, "Output Check"},
    {"TabSheet_Test", "PageControl1", Anywhere, {}, "Test Page"},
    {"TabSheet1", "PageControl_InputCalibration", Anywhere, {}, nullptr},
    // Settings page: displays
    {"MBarGraph_SkalaSzazalek", "TabSheet_Uzemmod", Anywhere, {}, nullptr},
    {"GroupBox_AnalogInput", "TabSheet_Uzemmod", Anywhere, {}, "Inputs"},
    {"GroupBox_Input", "GroupBox_AnalogInput", Anywhere, {}, "Input range"},
    {"Label_Input", "GroupBox_Input", Anywhere, {}, nullptr},
    {"GroupBox2", "GroupBox_AnalogInput", Anywhere, {}, "Input value"},
    {"Label_BemenoErtek", "GroupBox2", Anywhere, {}, "0"},
    {"GroupBox11", "GroupBox_AnalogInput", Anywhere, {}, "Input connectors:"},
    {"Label_InputSignalPlus", "GroupBox11", Anywhere, {}, nullptr},
    {"Image_79", "GroupBox11", Anywhere, {}, nullptr},
    {"Image_710", "GroupBox11", Anywhere, {}, nullptr, Hidden},
    {"Image_78", "GroupBox11", Anywhere, {}, nullptr, Hidden},
    {"GroupBox_AnalogOutput", "TabSheet_Uzemmod", Anywhere, {}, "Outputs"},
    {"GroupBox_Output", "GroupBox_AnalogOutput", Anywhere, {}, "Output range"},
    {"Label_Output", "GroupBox_Output", Anywhere, {}, nullptr},
    {"GroupBox3", "GroupBox_AnalogOutput", Anywhere, {}, "Output value"},
    {"Label_OutputValue", "GroupBox3", Anywhere, {}, "0"},
    {"GroupBox10", "GroupBox_AnalogOutput", Anywhere, {}, "Output connectors:"},
    {"Label_OutputSignalPlus", "GroupBox10", Anywhere, {}, nullptr},
    {"Label_OutputSignalMinus", "GroupBox10", Anywhere, {}, nullptr},
    {"Image_34", "GroupBox10", Anywhere, {}, nullptr, Hidden},
    {"Image_56", "GroupBox10", Anywhere, {}, nullptr},
    // Settings page: editor
    {"GroupBox_Settings", "TabSheet_Uzemmod", Anywhere, {}, "Settings"},
    {"GroupBox_AnalogInputSettings", "GroupBox_Settings", Anywhere, {}, "Input"},
    {"RadioGroup_BemenetTipusa", "GroupBox_AnalogInputSettings", Anywhere, {}, "Input signal"},
    {"Label4", "GroupBox_AnalogInputSettings", Anywhere, {}, "Initial value:"},
    {"Edit_InputLow", "GroupBox_AnalogInputSettings", Anywhere, {}, "4"},
    {"Label_InputLowMertekegyseg", "GroupBox_AnalogInputSettings", Anywhere, {}, "mA"},
    {"Label11", "GroupBox_AnalogInputSettings", Anywhere, {}, "End value:"},
    {"Edit_InputHigh", "GroupBox_AnalogInputSettings", Anywhere, {}, "20"},
    {"Label_InputHighMertekegyseg", "GroupBox_AnalogInputSettings", Anywhere, {}, "mA"},
    {"GroupBox_AnalogOutputSettings", "GroupBox_Settings", Anywhere, {}, "Output"},
    {"RadioGroup_KimenetTipusa", "GroupBox_AnalogOutputSettings", Anywhere, {}, "Output signal"},
    {"Label15", "GroupBox_AnalogOutputSettings", Anywhere, {}, "Initial value:"},
    {"Edit_OutputLow", "GroupBox_AnalogOutputSettings", Anywhere, {}, "4"},
    {"Label_OutputLowMertekegyseg", "GroupBox_AnalogOutputSettings", Anywhere, {}, "mA"},
    {"Label32", "GroupBox_AnalogOutputSettings", Anywhere, {}, "End value:"},
    {"Edit_OutputHigh", "GroupBox_AnalogOutputSettings", Anywhere, {}, "20"},
    {"Label_OutputHighMertekegyseg", "GroupBox_AnalogOutputSettings", Anywhere, {}, "mA"},
    {"GroupBox_MODBUSOutputSettings", "GroupBox_Settings", Anywhere, {}, "MODBUS output"},
    {"RadioGroup_MODBUSProtocol", "GroupBox_MODBUSOutputSettings", Anywhere, {}, "Protocol"},
    {"RadioGroup_MODBUSParity", "GroupBox_MODBUSOutputSettings", Anywhere, {}, "Parity bit"},
    {"Label35", "GroupBox_MODBUSOutputSettings", Anywhere, {}, "Baud rate:"},
    {"ComboBox_MODBUSBaudRate", "GroupBox_MODBUSOutputSettings", Anywhere, {}, nullptr},
    {"Label36", "GroupBox_MODBUSOutputSettings", Anywhere, {}, "Address:"},
    {"ComboBox_MODBUSAddress", "GroupBox_MODBUSOutputSettings", Anywhere, {}, nullptr},
    {"SpeedButton_ReadSettings", "GroupBox_Settings", Anywhere, {}, "Read settings from istrument"},
    {"Button_GyariAlapSkala", "GroupBox_Settings", Anywhere, {}, "View the factory defaults"},
    {"SpeedButton_WriteSettings", "GroupBox_Settings", Anywhere, {}, "Write settings to instrument"},
    // Output calibration page
    {"Label67", "TabSheet_OutputCalibration", Anywhere, {}, "Output Calibration"},
    {"SpeedButton_OutputCalibrationBack", "TabSheet_OutputCalibration", Anywhere, {}, "", Hidden},
    {"SpeedButton_OutputCalibrationNext", "TabSheet_OutputCalibration", Anywhere, {}, ""},
    {"Image_OutputCalibrationOK", "TabSheet_OutputCalibration", Anywhere, {}, nullptr, Hidden},
    {"ListBox_OutputCalibrated", "TabSheet_OutputCalibration", Anywhere, {}, nullptr},
    {"PageControl4", "TabSheet_OutputCalibration", Anywhere, {}, nullptr},
    {"TabSheet_OutCalStep1", "PageControl4", Anywhere, {}, nullptr},
    {"TabSheet_OutCalStep7", "PageControl4", Anywhere, {}, nullptr},
    {"Label63", "TabSheet_OutCalStep1", Anywhere, {}, "Step 1/7: Change the PWM value until Iout = 4 mA"},
    {"Label70", "TabSheet_OutCalStep2", Anywhere, {}, "Step 2/7: Change the PWM value until Iout = 20 mA"},
    {"Label71", "TabSheet_OutCalStep3", Anywhere, {}, "Step 3/7: Check the accuracy of current"},
    {"Label73", "TabSheet_OutCalStep4", Anywhere, {}, "Step 4/7: Change the PWM value until Uout = 2 V"},
    {"Label74", "TabSheet_OutCalStep5", Anywhere, {}, "Step 5/7: Change the PWM value until Uout = 10 V"},
    {"Label72", "TabSheet_OutCalStep6", Anywhere, {}, "Step 6/7: Check the accuracy of voltage"},
    {"Label29", "TabSheet_OutCalStep7", Anywhere, {}, "Step 7/7: Write Calibration to Device"},
    {"Image24", "TabSheet_OutCalStep1", Anywhere, {}, nullptr},
    {"Image25", "TabSheet_OutCalStep2", Anywhere, {}, nullptr},
    {"Image26", "TabSheet_OutCalStep4", Anywhere, {}, nullptr},
    {"Image27", "TabSheet_OutCalStep5", Anywhere, {}, nullptr},
    {"SpeedButton_Test4mA", "TabSheet_OutCalStep3", Anywhere, {}, "4 mA"},
    {"SpeedButton_Test12mA", "TabSheet_OutCalStep3", Anywhere, {}, "12 mA"},
    {"SpeedButton_Test20mA", "TabSheet_OutCalStep3", Anywhere, {}, "20 mA"},
    {"SpeedButton_Test2V", "TabSheet_OutCalStep6", Anywhere, {}, "2 V"},
    {"SpeedButton_Test6V", "TabSheet_OutCalStep6", Anywhere, {}, "6 V"},
    {"SpeedButton_Test10V", "TabSheet_OutCalStep6", Anywhere, {}, "10 V"},
    {"SpeedButton_WriteOutputCalibrationToQM", "TabSheet_OutCalStep7", Anywhere, {}, "Write Calibration to Device"},
    {"GroupBox_PWM", "TabSheet_OutputCalibration", Anywhere, {}, "PWM Value"},
    {"Label_BeallitottPWM", "GroupBox_PWM", Anywhere, {}, "00 000"},
    {"GroupBox_PWMErtekValtoztatas", "GroupBox_PWM", Anywhere, {}, "PWM Force"},
    {"TrackBar_PWM", "GroupBox_PWMErtekValtoztatas", Anywhere, {}, nullptr},
    {"Button_Out0", "GroupBox_PWMErtekValtoztatas", Anywhere, {}, "0"},
    {"Button_OutVegertek", "GroupBox_PWMErtekValtoztatas", Anywhere, {}, "F"},
    {"Button_Out50Percents", "GroupBox_PWMErtekValtoztatas", Anywhere, {}, "50 %"},
    {"Button1", "GroupBox_PWMErtekValtoztatas", Anywhere, {}, "-10 000"},
    {"Button2", "GroupBox_PWMErtekValtoztatas", Anywhere, {}, "-1000"},
    {"Button3", "GroupBox_PWMErtekValtoztatas", Anywhere, {}, "-100"},
    {"Button4", "GroupBox_PWMErtekValtoztatas", Anywhere, {}, "-10"},
    {"Button5", "GroupBox_PWMErtekValtoztatas", Anywhere, {}, "-1"},
    {"Button6", "GroupBox_PWMErtekValtoztatas", Anywhere, {}, "+1"},
    {"Button7", "GroupBox_PWMErtekValtoztatas", Anywhere, {}, "+10"},
    {"Button8", "GroupBox_PWMErtekValtoztatas", Anywhere, {}, "+100"},
    {"Button9", "GroupBox_PWMErtekValtoztatas", Anywhere, {}, "+1000"},
    {"Button10", "GroupBox_PWMErtekValtoztatas", Anywhere, {}, "+10 000"},
    {"MBarGraph_OutputCalibration", "GroupBox_PWM", Anywhere, {}, nullptr, Hidden},
    // Output check page
    {"Label_PWMSzoveg", "TabSheet_KimenetEllenorzes", Anywhere, {}, "PWM:"},
    {"MBarGraph_PWM", "TabSheet_KimenetEllenorzes", Anywhere, {}, nullptr},
    {"Label_PWMErtek", "TabSheet_KimenetEllenorzes", Anywhere, {}, "00 000"},
    {"Label_OutputCheckPercent", "TabSheet_KimenetEllenorzes", Anywhere, {}, "0 %"},
    {"TrackBar_OutCheck", "TabSheet_KimenetEllenorzes", Anywhere, {}, nullptr},
    {"Button_OutCheckMin", "TabSheet_KimenetEllenorzes", Anywhere, {}, "0 %"},
    {"Button_OutCheckMean", "TabSheet_KimenetEllenorzes", Anywhere, {}, "50 %"},
    {"Button_OutCheckMax", "TabSheet_KimenetEllenorzes", Anywhere, {}, "100 %"},
    // Test page: the captions and value labels of the maker data box
    {"Label34", "GroupBox8", Anywhere, {}, "Direct Control:"},
    {"Label_CalibrationStep", "GroupBox8", Anywhere, {}, "0"},
    {"Label16", "GroupBox8", Anywhere, {}, "Áram bem. erősítés:"},
    {"Label_ErositesCH0", "GroupBox8", Anywhere, {}, "0"},
    {"Label39", "GroupBox8", Anywhere, {}, "Fesz. bem. erősítés:"},
    {"Label_ErositesCH1", "GroupBox8", Anywhere, {}, "0"},
    {"Label8", "GroupBox8", Anywhere, {}, "CH1 Osztás mértéke (0-2):"},
    {"Label_uDivider", "GroupBox8", Anywhere, {}, "0"},
    {"Label27", "GroupBox8", Anywhere, {}, "NYÁK cím (NYÁK azonosító):"},
    {"Label_NYAKCime", "GroupBox8", Anywhere, {}, "0"},
    {"Label2", "GroupBox8", Anywhere, {}, "AD SpS:"},
    {"Label_uADSamples", "GroupBox8", Anywhere, {}, "0"},
    {"Label3", "GroupBox8", Anywhere, {}, "RAM1 (kalibrálás és beállítások): "},
    {"Label_RAM1AdatForras", "GroupBox8", Anywhere, {}, "????"},
    {"Label13", "GroupBox8", Anywhere, {}, "RAM2 (folyamatos mentések): "},
    {"Label_RAM2AdatForras", "GroupBox8", Anywhere, {}, "????"},
    {"Label14", "GroupBox8", Anywhere, {}, "uTypeOfInstrument:"},
    {"Label_iTypeOfInstrument", "GroupBox8", Anywhere, {}, "0"},
};

// Compares the window's size and, row by row, each control whose place the tables pin down. Bounds
// rows give x, y, width and height; TopLeft and TopRight rows give one corner and leave the size
// to the text.
TEST_F(WindowLayout, PlacedControlsStandOnTheirParentsAtTheirPlaces)
{
    // The exact size is checked first because every Bounds row below is measured inside this
    // window.
    EXPECT_EQ(form->size(), QSize(1056, 569));
    // Each row is checked against the window itself as the root of the search.
    for (const Row& r : placedControls)
        CheckRow(form.get(), r);
}

// Uses the same row check, with Anywhere rows, so parent, first text and visibility are compared
// while the geometry is left to the later overlap and containment test.
TEST_F(WindowLayout, EveryOtherNamedControlHasItsParentTextAndVisibility)
{
    // With the window as root, a row whose control is missing or has the wrong parent fails here
    // and not in a later test.
    for (const Row& r : otherControls)
        CheckRow(form.get(), r);
}

// Checks the requested font of chosen controls, and which face the font system really gives them.
// It then checks the label alignments that depend on those fonts and the list's row height.
TEST_F(WindowLayout, Fonts)
{
    // One expected font per row. A size is given either in points or in pixels, and the unused
    // field holds -1.
    struct FontRow {
        const char* name;
        // QFont::pointSize returns -1 when the size was set in pixels, so Label31 with {-1, 16}
        // passes only if it was set as 16 pixels.
        int points;  // -1: given in pixels
        // QFont::pixelSize likewise returns -1 when the size was set in points, so Form_Main with
        // {8, -1} passes only if it was set as 8 points.
        int pixels;  // -1: given in points
        // Both flags are compared in every row, so a row with false, false also catches a font
        // that is bold or italic by mistake.
        bool bold, italic;
    } rows[] = {
        {"Form_Main", 8, -1, false, false},
        {"Label_KeszulekAltipus", 12, -1, true, false},
        {"Label31", -1, 16, true, false},
        {"Label_InputCalibration1", -1, 19, true, false},
        {"Memo_InputCalibration2", -1, 12, true, false},
        {"ListBox_InputCalibrated", -1, 13, true, false},
        {"Label_BemenoErtek2", 12, -1, true, false},
        {"Label_OutputValue2", 12, -1, true, false},
        {"GroupBox4", 12, -1, false, false},
        {"Label_Min0", 12, -1, false, false},
        {"Label21", 12, -1, false, false},
        {"Label_Delta1", 12, -1, false, false},
        {"GroupBox8", 8, -1, false, false},
        {"Label_iTypeOfInstrument", 8, -1, false, false},
        {"SpeedButton_HomersekletMinMaxTorlese", 8, -1, false, false},
        {"SpeedButton_FRAMTorlesReset", 8, -1, false, true},
    };
    // Every row runs even after an EXPECT failure, but a missing control ends the test at the
    // ASSERT below.
    for (const FontRow& r : rows) {
        // Adds the control's name to every failure message raised inside this iteration.
        SCOPED_TRACE(r.name);
        // The window itself is not found by findChild, which searches only descendants, so
        // Form_Main is taken from the form pointer directly.
        QWidget* w = r.name == std::string("Form_Main") ? form.get() : Control(r.name);
        ASSERT_NE(w, nullptr);
        // A copy of the font as requested, not as matched; the matched face is read through
        // QFontInfo below.
        const QFont f = w->font();
        // Asked for as Arial (its metric-compatible face first), and found.
        EXPECT_EQ(f.families(), DesignFontFamilies("Arial"));
        EXPECT_EQ(QFontInfo(f).family(), "Liberation Sans");
        // Point and pixel sizes are both compared, so a font set in the wrong unit fails even when
        // it looks the same size.
        EXPECT_EQ(f.pointSize(), r.points);
        EXPECT_EQ(f.pixelSize(), r.pixels);
        EXPECT_EQ(f.bold(), r.bold);
        EXPECT_EQ(f.italic(), r.italic);
    }
    // The centred labels keep their text in the middle of their designed width when the caption
    // changes length.
    EXPECT_EQ(form->Label_KeszulekAltipus->Alignment(), taCenter);
    EXPECT_EQ(form->InputCalibration->Label_InputCalibration1->Alignment(), taCenter);
    // With AutoSize off, the label keeps the Bounds width from the placed-controls table, {8, 3,
    // 465, 31}, whatever its text.
    EXPECT_FALSE(form->InputCalibration->Label_InputCalibration1->AutoSize());
    EXPECT_EQ(form->Test->Label_BemenoErtek2->Alignment(), taCenter);
    EXPECT_EQ(form->Test->Label_OutputValue2->Alignment(), taCenter);
    EXPECT_EQ(form->OutputCheck->Label_OutputCheckPercent->Alignment(), taCenter);
    EXPECT_EQ(form->OutputCalibration->Label_BeallitottPWM->Alignment(), taCenter);
    // The min, max and delta values of both channels are right-justified, which matches their
    // TopRight rows: the right edge stays at x 169 while the digits change.
    for (TLabel* l : {form->Test->Label_Min[0], form->Test->Label_Max[0], form->Test->Label_Delta[0],
                      form->Test->Label_Min[1], form->Test->Label_Max[1], form->Test->Label_Delta[1]})
        EXPECT_EQ(l->Alignment(), taRightJustify) << l->objectName().toStdString();
    // 16 pixels per row for the list that collects the calibrated steps.
    EXPECT_EQ(form->InputCalibration->ListBox_InputCalibrated->ItemHeight(), 16);
}

// Checks the starting items and selection of every radio group, the grouping and down state of the
// speed buttons, the track bar ranges, the two MODBUS combo boxes and which pages and tabs start
// shown.
TEST_F(WindowLayout, SelectorsStartWithTheirItemsAndSelection)
{
    // Items are compared as a whole list, so their order and count both count: the parity group
    // must read None, Even, Odd with index 1, Even, selected.
    struct RadioRow {
        const char* name;
        QStringList items;
        int index;
    } radios[] = {
        {"RadioGroup_BemenetTipusa", {"Current", "Voltage"}, 0},
        {"RadioGroup_KimenetTipusa", {"Current", "Voltage"}, 0},
        {"RadioGroup_MODBUSProtocol", {"RTU", "ASCII"}, 0},
        {"RadioGroup_MODBUSParity", {"None", "Even", "Odd"}, 1},
        {"RadioGroup_GainForce", {"Force Off", "Au = 1", "Au = 2", "Au = 4", "Au = 8", "Au = 16", "Au = 32"}, 0},
        {"RadioGroup_GainForceCH", {"CH0", "CH1"}, 0},
        {"RadioGroup_DividerForce", {"Force Off", "Minimum Division", "Medium Division", "Maximum Division"}, 0},
        {"RadioGroup_MereshatarForce",
         {"Force Off", "150 mV", "450 mV", "2,3 V", "10 V", "40 V", "100 V", "20 mA"},
         0},
    };
    // One trace per group, so a failure names the group it came from.
    for (const RadioRow& r : radios) {
        SCOPED_TRACE(r.name);
        // Searching by TRadioGroup gives null when the name belongs to a control of another type,
        // so the ASSERT also catches a wrong class.
        auto* g = form->findChild<TRadioGroup*>(QString::fromLatin1(r.name));
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->Items(), r.items);
        EXPECT_EQ(g->ItemIndex(), r.index);
    }

    // Each speed button's group number, whether its group may have all buttons up, and whether it
    // starts pressed.
    struct SpeedRow {
        const char* name;
        int group;
        bool allowAllUp, down;
    } speeds[] = {
        {"SpeedButton_Angol", 30, false, true},
        {"SpeedButton_Magyar", 30, false, false},
        {"SpeedButton_Reset", 5, true, false},
        {"SpeedButton_HomersekletMinMaxTorlese", 5, true, false},
        {"SpeedButton_FRAMTorlesReset", 5, true, false},
        {"SpeedButton_ReadSettings", 101, true, true},
        {"SpeedButton_WriteSettings", 101, true, false},
        {"SpeedButton_ADCalBeiras", 100, true, false},
        {"SpeedButton_Test4mA", 8, false, false},
        {"SpeedButton_Test12mA", 8, false, true},
        {"SpeedButton_Test20mA", 8, false, false},
        {"SpeedButton_Test2V", 9, false, false},
        {"SpeedButton_Test6V", 9, false, true},
        {"SpeedButton_Test10V", 9, false, false},
        {"SpeedButton_WriteOutputCalibrationToQM", 9, true, false},
    };
    // In each group listed, at most one button starts down. Group 30 has SpeedButton_Angol down,
    // matching the English setting, and group 8 has the 12 mA button down.
    for (const SpeedRow& r : speeds) {
        SCOPED_TRACE(r.name);
        // As with the radio groups, the typed search also rejects a control of the wrong class.
        auto* b = form->findChild<TSpeedButton*>(QString::fromLatin1(r.name));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->GroupIndex(), r.group);
        EXPECT_EQ(b->AllowAllUp(), r.allowAllUp);
        EXPECT_EQ(b->Down(), r.down);
    }

    // The PWM wizard's bar runs from 0 to 100 in steps of 10 per page and starts at 0.
    EXPECT_EQ(form->OutputCalibration->TrackBar_PWM->Min(), 0);
    EXPECT_EQ(form->OutputCalibration->TrackBar_PWM->Max(), 100);
    EXPECT_EQ(form->OutputCalibration->TrackBar_PWM->PageSize(), 10);
    EXPECT_EQ(form->OutputCalibration->TrackBar_PWM->Position(), 0);
    // The output check bar has 21 positions, 0 to 20, and starts at the bottom.
    EXPECT_EQ(form->OutputCheck->TrackBar_OutCheck->Min(), 0);
    EXPECT_EQ(form->OutputCheck->TrackBar_OutCheck->Max(), 20);
    EXPECT_EQ(form->OutputCheck->TrackBar_OutCheck->Position(), 0);

    // The baud rate list the settings editor writes to the instrument, not the link panel's own
    // baud box.
    TComboBox* baud = form->Settings->ComboBox_MODBUSBaudRate;
    // ASSERT, so the index loop below never reads past the end of a shorter list.
    ASSERT_EQ(baud->Count(), 6);
    const char* rates[] = {"2400", "4800", "9600", "14400", "19200", "38400"};
    // Each item is the rate followed by " bit/sec."; for example, index 2 must read "9600
    // bit/sec.".
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(baud->Item(i), QString::fromLatin1(rates[i]) + " bit/sec.");
    // Index 2 means 9600 bit/sec. is selected at start.
    EXPECT_EQ(baud->ItemIndex(), 2);
    // Not editable, so only the six listed rates can be chosen.
    EXPECT_FALSE(baud->isEditable());
    // Address choices run from 0 to 247, which makes 248 items.
    TComboBox* address = form->Settings->ComboBox_MODBUSAddress;
    // ASSERT, so the loop below stays inside the list.
    ASSERT_EQ(address->Count(), 248);
    // Item i reads as the number i, so the selected index and the address are the same number.
    for (int i = 0; i < 248; ++i)
        EXPECT_EQ(address->Item(i), QString::number(i));
    // Address 0 is selected at start.
    EXPECT_EQ(address->ItemIndex(), 0);
    // As with the baud box, no address outside the list can be typed in.
    EXPECT_FALSE(address->isEditable());

    // Pages: the Settings page active, only its tab shown; the wizard pages
    // switched by code alone.
    EXPECT_EQ(form->PageControl1->ActivePage(), form->Settings->TabSheet_Uzemmod);
    // Five pages, the same five tab sheets that the other-controls table lists under PageControl1.
    EXPECT_EQ(form->PageControl1->PageCount(), 5);
    // The four work pages are in the control but have no tab, so only code can bring them forward.
    for (TTabSheet* t :
         {form->InputCalibration->TabSheet_InputCalibration, form->OutputCalibration->TabSheet_OutputCalibration,
          form->OutputCheck->TabSheet_KimenetEllenorzes, form->Test->TabSheet_Test})
        EXPECT_FALSE(t->TabVisible()) << t->objectName().toStdString();
    // The settings tab is the one tab the user sees at start.
    EXPECT_TRUE(form->Settings->TabSheet_Uzemmod->TabVisible());
    // The input calibration control holds a single page, TabSheet1.
    EXPECT_EQ(form->InputCalibration->PageControl_InputCalibration->PageCount(), 1);
    // Its tab bar is hidden, so the page shows without a tab above it.
    EXPECT_TRUE(form->InputCalibration->PageControl_InputCalibration->tabBar()->isHidden());
    // Seven output calibration steps, one per "Step n/7" label in the table above.
    EXPECT_EQ(form->OutputCalibration->PageControl4->PageCount(), 7);
    // The wizard starts on step 1, the first entry of TabSheet_OutCalStep.
    EXPECT_EQ(form->OutputCalibration->PageControl4->ActivePage(), form->OutputCalibration->TabSheet_OutCalStep[0]);
    // As with the input wizard, its steps have no visible tabs.
    EXPECT_TRUE(form->OutputCalibration->PageControl4->tabBar()->isHidden());
    // The input calibration timer is stopped at creation.
    EXPECT_FALSE(form->InputCalibration->Timer_InCal->Enabled());

    // The MODBUS box is drawn above the analog output box it covers.
    EXPECT_EQ(form->Settings->GroupBox_MODBUSOutputSettings->geometry(),
              form->Settings->GroupBox_AnalogOutputSettings->geometry());
    // In Qt a widget's children list follows the stacking order: later siblings are drawn above
    // earlier ones, and a raised widget moves to the end.
    const QObjectList& settings = form->Settings->GroupBox_Settings->children();
    // A higher index for the MODBUS box means it is drawn on top of the analog output box that has
    // the same geometry.
    EXPECT_GT(settings.indexOf(form->Settings->GroupBox_MODBUSOutputSettings),
              settings.indexOf(form->Settings->GroupBox_AnalogOutputSettings));
}

// Group boxes, pages and the labels of the system box hide what lies under
// them: the window draws no control through another one where the places
// are ours to choose.
TEST_F(WindowLayout, SiblingsOfOpenPlacesDoNotOverlap)
{
    // Sibling groups laid out freely, each listed with the parent they share.
    const std::vector<std::vector<const char*>> groups = {
        {"GroupBox1", "Label_EEPROMHiba", "Label_ADError", "Label_ADNincsKalibralva", "Label_KimenetNincsKalibralva",
         "Label_ADOverflow", "Label_OutputRangeError", "GroupBox9", "SpeedButton_Reset"},
        {"MBarGraph_SkalaSzazalek", "GroupBox_AnalogInput", "GroupBox_AnalogOutput", "GroupBox_Settings"},
        {"GroupBox_AnalogInputSettings", "GroupBox_AnalogOutputSettings", "SpeedButton_ReadSettings",
         "Button_GyariAlapSkala", "SpeedButton_WriteSettings"},
        {"RadioGroup_MODBUSProtocol", "RadioGroup_MODBUSParity", "Label35", "ComboBox_MODBUSBaudRate", "Label36",
         "ComboBox_MODBUSAddress"},
        {"Label67", "SpeedButton_OutputCalibrationBack", "SpeedButton_OutputCalibrationNext",
         "Image_OutputCalibrationOK", "ListBox_OutputCalibrated", "PageControl4", "GroupBox_PWM"},
        {"Button_Out0", "TrackBar_PWM", "Button_OutVegertek", "Button_Out50Percents", "Button1", "Button2", "Button3",
         "Button4", "Button5", "Button6", "Button7", "Button8", "Button9", "Button10"},
        {"Label_PWMSzoveg", "MBarGraph_PWM", "Label_PWMErtek", "Label_OutputCheckPercent", "TrackBar_OutCheck",
         "Button_OutCheckMin", "Button_OutCheckMean", "Button_OutCheckMax"},
    };
    // Each unordered pair is checked once (j starts after i), so a group of n controls gives
    // n(n-1)/2 pairs; the nine system box controls give 36.
    for (const auto& group : groups)
        for (size_t i = 0; i < group.size(); ++i)
            for (size_t j = i + 1; j < group.size(); ++j) {
                // Both names are looked up again for each pair, so a missing name is reported with
                // the partner it was paired with.
                QWidget* a = Control(group[i]);
                QWidget* b = Control(group[j]);
                // ASSERT ends the test at the first missing control rather than dereferencing a
                // null pointer.
                ASSERT_TRUE(a && b) << group[i] << " " << group[j];
                // geometry() is in the parent's coordinates, so rectangles are only comparable
                // between siblings; a pair with different parents fails here before the overlap
                // check.
                ASSERT_EQ(a->parentWidget(), b->parentWidget()) << group[i] << " " << group[j];
                // QRect::intersects is false for rectangles that only touch: one ending at x 9
                // (right() of 0..9) and the next starting at x 10 do not overlap, so controls may
                // stand edge to edge.
                EXPECT_FALSE(a->geometry().intersects(b->geometry())) << group[i] << " and " << group[j];
            }
    // The flags of the system box stand right of MB1, which lies above the
    // box's top-left corner.
    const QRect mb = form->MB1->geometry();
    // The six status labels of the system box, all children of GroupBox_System according to the
    // table above.
    for (TLabel* flag : {form->SystemBox->Label_EEPROMHiba, form->SystemBox->Label_ADError,
                         form->SystemBox->Label_ADNincsKalibralva, form->SystemBox->Label_KimenetNincsKalibralva,
                         form->SystemBox->Label_ADOverflow, form->SystemBox->Label_OutputRangeError}) {
        // MB1 is placed in the window while the flag sits inside the group box, so the flag's
        // origin is mapped into window coordinates before the two rectangles are compared.
        const QRect r(flag->mapTo(form.get(), QPoint(0, 0)), flag->size());
        // Fails if any part of the flag falls under the link panel.
        EXPECT_FALSE(r.intersects(mb)) << flag->objectName().toStdString();
        // rect() is the box in its own coordinates and the flag's geometry is relative to the same
        // box, so this checks that the flag lies wholly inside it.
        EXPECT_TRUE(form->SystemBox->GroupBox_System->rect().contains(flag->geometry()))
            << flag->objectName().toStdString();
    }
    // Every child of a freely laid-out box lies inside it.
    for (QWidget* box :
         {static_cast<QWidget*>(form->SystemBox->GroupBox_System), static_cast<QWidget*>(form->ADCBox->GroupBox_ADCs),
          static_cast<QWidget*>(form->Settings->GroupBox_Settings),
          static_cast<QWidget*>(form->OutputCalibration->GroupBox_PWM),
          static_cast<QWidget*>(form->OutputCalibration->GroupBox_PWMErtekValtoztatas),
          static_cast<QWidget*>(form->Settings->GroupBox_AnalogInput),
          static_cast<QWidget*>(form->Settings->GroupBox_AnalogOutput)})
        for (QWidget* child : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            EXPECT_TRUE(box->rect().contains(child->geometry()))
                << box->objectName().toStdString() << " / " << child->objectName().toStdString();
}

// The calibration marks are drawn with a transparent background: the page
// shows around the mark, the mark itself in green.
TEST_F(WindowLayout, CalibrationMarksAreTransparent)
{
    // The two OK marks, one on the input calibration page and one on the output calibration page,
    // both listed Hidden at start.
    for (TImage* mark :
         {form->InputCalibration->Image_InputCalibrationOK, form->OutputCalibration->Image_OutputCalibrationOK}) {
        // Names the mark in any failure raised for it.
        SCOPED_TRACE(mark->objectName().toStdString());
        // The tab sheet the mark stands on.
        QWidget* page = mark->parentWidget();
        // A magenta page background, which the mark's own picture does not use, makes any pixel
        // where the page shows through easy to recognise.
        QPalette pal = page->palette();
        pal.setColor(QPalette::Window, Qt::magenta);
        page->setPalette(pal);
        // An explicit size for the page, which is hidden at creation. 729 by 469 contains the
        // input page's mark at {352, 4, 41, 41}.
        page->resize(729, 469);
        // The mark starts hidden, so it has to be shown before the page is grabbed, or it would
        // not be drawn.
        mark->SetVisible(true);
        // Renders the page with its visible children into an image in the page's coordinates.
        const QImage shot = page->grab().toImage();
        // The mark's geometry is relative to the page, so its corner can index the grabbed image
        // directly.
        const QPoint corner = mark->geometry().topLeft();
        // The mask drops the alpha byte; 0xFF00FF is the magenta set above, so the page shows
        // through at the mark's corner.
        EXPECT_EQ(shot.pixel(corner) & 0xFFFFFFu, 0xFF00FFu);
        // The centre of the mark must be mostly green, so the check fails on a mark that is wholly
        // transparent or not drawn.
        const QColor centre = shot.pixelColor(mark->geometry().center());
        EXPECT_GT(centre.green(), centre.red());
        EXPECT_GT(centre.green(), centre.blue());
    }
    // An empty picture area shows nothing at all.
    TTabSheet* step1 = form->OutputCalibration->TabSheet_OutCalStep[0];
    // Same magenta background as above, so the empty picture area can be told apart from anything
    // it might draw.
    QPalette pal = step1->palette();
    pal.setColor(QPalette::Window, Qt::magenta);
    step1->setPalette(pal);
    // An explicit size for the hidden step sheet, large enough that Image24's centre falls inside
    // the grab.
    step1->resize(489, 185);
    const QImage empty = step1->grab().toImage();
    // Magenta at the picture's centre means the empty image draws no background of its own.
    EXPECT_EQ(empty.pixel(form->OutputCalibration->Image24->geometry().center()) & 0xFFFFFFu, 0xFF00FFu);
}

// Texts the designs fit to the widths of Arial: measured here with the face
// the window really gets, which must be the metric-compatible one.
TEST_F(WindowLayout, TextsFitWithTheDesignFace)
{
    // Both checks below measure text width, which holds only if the matched face is the one the
    // design widths were made for.
    ASSERT_EQ(QFontInfo(form->font()).family(), "Liberation Sans");
    // The link panel's transmit ID label uses the monospaced metric-compatible face.
    ASSERT_EQ(QFontInfo(form->MB1->TxIDLabel()->font()).family(), "Liberation Mono");

    // "Delta max.:" stands clear of its value (a spread, never negative), also
    // of the widest the pattern writes in full.
    for (int ch = 0; ch < 2; ++ch) {
        // Label21 is the caption in GroupBox4 (channel 0) and Label23 the caption in GroupBox5
        // (channel 1); both stand left of their value labels.
        TLabel* caption = qobject_cast<TLabel*>(Control(ch == 0 ? "Label21" : "Label23"));
        ASSERT_NE(caption, nullptr);
        // The caption's own font must also resolve to the expected face, or the widths compared
        // below mean nothing.
        ASSERT_EQ(QFontInfo(caption->Font()).family(), "Liberation Sans");
        // 0 gives the shortest text, and 9999999, the largest value with the pattern's seven digit
        // places, gives "9 999 999", the widest the pattern writes without adding digits.
        for (double value : {0.0, 9999999.0}) {
            // Geometry is read after each caption is set, so a wider value that changes the
            // label's extent is caught.
            form->Test->Label_Delta[ch]->SetCaption(FormatFloat(QStringLiteral("0 000 000"), value));
            // right() is the last pixel column, so the caption must end strictly before the value
            // begins: a caption ending at x 60 and a value starting at x 61 pass.
            EXPECT_LT(caption->geometry().right(), form->Test->Label_Delta[ch]->geometry().left()) << ch << " " << value;
        }
    }

    // The firmware dialog: each line of the message on one line, all of it
    // inside the memo.
    const QStringList english = {"The firmware of instrument is V2017-03-21", "", "This configuration software",
                                 "can handle firmware versions", "V2013-11-28 ... V2017-03-20 only.", "",
                                 "Use the appropriate software version", "istead of this software."};
    // The Hungarian text has eight entries like the English one, and its first line is the longest
    // to fit.
    const QStringList hungarian = {QString::fromUtf8("A készülékben lévő förmver verziószáma: V2017-03-21"), "",
                                   "Ez a beállító program a", "V2013-11-28 ... V2017-03-20",
                                   QString::fromUtf8("förmverű készülékek beállítására alkalmas."), "",
                                   "E program helyett használja a",
                                   QString::fromUtf8("megfelelő verziószámú programot!")};
    // The dialog is shown and exposed so that the memo has its real size before its viewport
    // height is read.
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get(), 5000));
    // The memo that holds the firmware message.
    TMemo* memo = dialog->Memo_Megnevezes;
    // Checked again for the memo, since the widths depend on the face it really gets.
    ASSERT_EQ(QFontInfo(memo->font()).family(), "Liberation Sans");
    // The same checks run for both languages against one memo, each list replacing the previous
    // text.
    for (const QStringList* lines : {&english, &hungarian}) {
        // Names the language by the first line of its message.
        SCOPED_TRACE(lines->first().toStdString());
        // Replaces the whole text with the eight entries.
        memo->SetLines(*lines);
        QTextDocument* doc = memo->document();
        // Each list has eight entries, so a wrapped line makes the count higher than 8.
        EXPECT_EQ(doc->lineCount(), lines->size()) << "a line wraps";
        // The document's laid-out height in pixels, cut to an int.
        const int used = int(doc->documentLayout()->documentSize().height());
        // Strictly less than the viewport height, so the last line may not touch the memo's lower
        // border.
        EXPECT_LT(used, memo->viewport()->height()) << "the text reaches the memo's border";
    }
    // Hidden again so the dialog is not left on screen when the fixture destroys it.
    dialog->hide();
}

} // namespace
