// The earlier program's window as it is created and shown, without an
// instrument: its controls at their places (the ADC readings in the system
// box, "Scale:" and the displays on the Settings page, the shorter maker
// data box), its bars' percent texts, its title and instrument line, its
// texts in both languages, its access levels, its factory defaults and its
// own settings file.
#include "EarlyWindowFixture.h"

#include "ControlNames.h"
#include "LayoutRows.h"

#include <QAbstractButton>

namespace {

using namespace layout_rows;

class EarlyWindow : public EarlyWindowFixture {
protected:
    QWidget* Control(const char* name) const { return form->findChild<QWidget*>(QString::fromUtf8(name)); }
};

const Row placedControls[] = {
    {"MB1", "Form_Main", Bounds, {8, 8, 157, 185}, "MB Master V2013-06-18"},
    {"Label_KeszulekAltipus", "Form_Main", Bounds, {312, 4, 729, 24}, "Instrument: QM4870V", Hidden},
    {"GroupBox_System", "Form_Main", Bounds, {8, 7, 289, 482}, nullptr, Hidden},
    {"PageControl1", "Form_Main", Bounds, {304, 32, 737, 497}, nullptr, Hidden},
    {"SpeedButton_Angol", "Form_Main", Bounds, {8, 498, 57, 25}, "English"},
    {"SpeedButton_Magyar", "Form_Main", Bounds, {88, 498, 57, 25}, "Magyar"},
    // The ADC section of the system box, below the error flags.
    {"Label30", "GroupBox_System", Anywhere, {}, "Current measuring ADC:"},
    {"MBarGraph_AD", "GroupBox_System", Bounds, {8, 220, 273, 17}, nullptr},
    {"MBarGraph_ADSzurt", "GroupBox_System", Bounds, {8, 235, 273, 9}, nullptr},
    {"Label1", "GroupBox_System", Anywhere, {}, "Raw:"},
    {"Label_ADErtek", "GroupBox_System", Anywhere, {}, "0 000 000"},
    {"Label24", "GroupBox_System", Anywhere, {}, "Average:"},
    {"Label_ADErtekAtlagolt", "GroupBox_System", Anywhere, {}, "0 000 000"},
    {"Label33", "GroupBox_System", Anywhere, {}, "Voltage measuring ADC:"},
    {"MBarGraph_AD2", "GroupBox_System", Bounds, {8, 288, 273, 17}, nullptr},
    {"MBarGraph_AD2Szurt", "GroupBox_System", Bounds, {8, 303, 273, 9}, nullptr},
    {"Label10", "GroupBox_System", Anywhere, {}, "Raw:"},
    {"Label_ADErtek2", "GroupBox_System", Anywhere, {}, "0 000 000"},
    {"Label40", "GroupBox_System", Anywhere, {}, "Average:"},
    {"Label_ADErtekAtlagolt2", "GroupBox_System", Anywhere, {}, "0 000 000"},
    {"Label7", "GroupBox_System", Anywhere, {}, "Firmware:"},
    {"GroupBox9", "GroupBox_System", Anywhere, {}, "Temperature"},
    {"Label5", "GroupBox_System", Anywhere, {}, "Working time:"},
    {"SpeedButton_Reset", "GroupBox_System", TopLeft, {216, 448, 0, 0}, "Restart"},
    // Settings page: "Scale:" beside the bar, the displays on the page, the
    // editor's boxes GroupBox6 and GroupBox7.
    {"Label6", "TabSheet_Uzemmod", TopLeft, {8, 8, 0, 0}, "Scale:"},
    {"MBarGraph_SkalaSzazalek", "TabSheet_Uzemmod", Bounds, {48, 8, 673, 17}, nullptr},
    {"GroupBox_Input", "TabSheet_Uzemmod", Anywhere, {}, "Input range"},
    {"GroupBox2", "TabSheet_Uzemmod", Anywhere, {}, "Input value"},
    {"GroupBox11", "TabSheet_Uzemmod", Anywhere, {}, "Input connectors:"},
    {"GroupBox_Output", "TabSheet_Uzemmod", Anywhere, {}, "Output range"},
    {"GroupBox3", "TabSheet_Uzemmod", Anywhere, {}, "Output value"},
    {"GroupBox10", "TabSheet_Uzemmod", Anywhere, {}, "Output connectors:"},
    {"GroupBox_Settings", "TabSheet_Uzemmod", Bounds, {8, 240, 673, 225}, "Settings"},
    {"GroupBox6", "GroupBox_Settings", Anywhere, {}, "Input"},
    {"RadioGroup_BemenetTipusa", "GroupBox6", Anywhere, {}, "Input signal"},
    {"Edit_InputLow", "GroupBox6", Anywhere, {}, "4"},
    {"GroupBox7", "GroupBox_Settings", Anywhere, {}, "Output"},
    {"RadioGroup_KimenetTipusa", "GroupBox7", Anywhere, {}, "Output signal"},
    {"Edit_OutputHigh", "GroupBox7", Anywhere, {}, "20"},
    {"SpeedButton_ReadSettings", "GroupBox_Settings", Anywhere, {}, "Read settings from istrument"},
    {"Button_GyariAlapSkala", "GroupBox_Settings", Anywhere, {}, "View the factory defaults"},
    {"SpeedButton_WriteSettings", "GroupBox_Settings", Anywhere, {}, "Write settings to instrument"},
    // Test page: the maker data box without the subtype line, the PWM line
    // below it.
    {"GroupBox8", "TabSheet_Test", Bounds, {256, 272, 465, 161}, "Csak a Tarvelra tartozó adatok"},
    {"Label13", "GroupBox8", Anywhere, {}, "RAM2 (folyamatos mentések): "},
    {"SpeedButton_FRAMTorlesReset", "GroupBox8", Bounds, {320, 136, 137, 17}, "FRAM törlése -> Reset"},
    {"Label_PWMSzoveg2", "TabSheet_Test", TopLeft, {312, 440, 0, 0}, "PWM:"},
    {"MBarGraph_PWM2", "TabSheet_Test", Bounds, {352, 436, 329, 17}, nullptr},
    {"Label_PWMErtek2", "TabSheet_Test", TopLeft, {688, 440, 0, 0}, "00 000"},
};

// What only the current window has.
const char* const absentControls[] = {
    "GroupBox_ADCs",
    "GroupBox_AnalogInput",
    "GroupBox_AnalogOutput",
    "GroupBox_AnalogInputSettings",
    "GroupBox_AnalogOutputSettings",
    "GroupBox_MODBUSOutputSettings",
    "RadioGroup_MODBUSProtocol",
    "RadioGroup_MODBUSParity",
    "ComboBox_MODBUSBaudRate",
    "ComboBox_MODBUSAddress",
    "Label35",
    "Label36",
    "Label14",
    "Label_iTypeOfInstrument",
};

TEST_F(EarlyWindow, ControlsStandOnTheirParentsAtTheirPlaces)
{
    WriteIni("[Language]\nGsSelectedLanguage=english\n");
    Start();
    EXPECT_EQ(form->size(), QSize(1058, 569));
    for (const Row& r : placedControls)
        CheckRow(form.get(), r);
    for (const char* name : absentControls)
        EXPECT_EQ(Control(name), nullptr) << name;
    EXPECT_EQ(form->ADCBox->GroupBox_ADCs, nullptr);
    EXPECT_EQ(form->MB1->MBBaud(), baud115200);
}

// The scale bar and the Test page's PWM bar show their percent with one
// decimal, the output check's and the output calibration's PWM bars with
// none; the ADC bars and the change bars show no text.
TEST_F(EarlyWindow, BarsShowTheirValueAsAPercentTextOrNone)
{
    Create();
    const struct {
        const char* name;
        bool text;
        int decimals;
    } bars[] = {
        {"MBarGraph_SkalaSzazalek", true, 1}, {"MBarGraph_PWM2", true, 1},      {"MBarGraph_PWM", true, 0},
        {"MBarGraph_OutputCalibration", true, 0}, {"MBarGraph_AD", false, 0},   {"MBarGraph_ADSzurt", false, 0},
        {"MBarGraph_AD2", false, 0},           {"MBarGraph_AD2Szurt", false, 0}, {"MBarGraph_Delta0", false, 0},
        {"MBarGraph_Delta1", false, 0},
    };
    for (const auto& b : bars) {
        SCOPED_TRACE(b.name);
        auto* bar = form->findChild<early::TEarlyMBarGraph*>(QString::fromLatin1(b.name));
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->MBGShowText(), b.text);
        if (b.text) {
            EXPECT_EQ(bar->MBGDecimals(), b.decimals);
        }
    }
    EXPECT_EQ(form->Test->MBarGraph_PWM2->Reading().Text, "50.0%");
    form->Settings->MBarGraph_SkalaSzazalek->SetMBGValue(0.25);
    EXPECT_EQ(form->Settings->MBarGraph_SkalaSzazalek->Reading().Text, "25.0%");
    form->OutputCheck->MBarGraph_PWM->SetMBGValue(0.5);
    EXPECT_EQ(form->OutputCheck->MBarGraph_PWM->Reading().Text, "50%");
}

// Screen readers name the bars and track bars by the texts beside them: the
// scale bar by its caption "Scale:" in the window's language.
TEST_F(EarlyWindow, BarsAndTrackBarsAreNamedByTheTextsBesideThem)
{
    WriteIni("[Language]\nGsSelectedLanguage=english\n");
    Start({"/kelnor"});
    const auto rows = {
        TNamedBy{"MBarGraph_SkalaSzazalek", "Label6"},
        TNamedBy{"MBarGraph_PWM", "Label_PWMSzoveg"},
        TNamedBy{"TrackBar_OutCheck", "Label_OutputCheckPercent"},
        TNamedBy{"MBarGraph_PWM2", "Label_PWMSzoveg2"},
        TNamedBy{"TrackBar_PWM", "GroupBox_PWMErtekValtoztatas"},
        TNamedBy{"MBarGraph_OutputCalibration", "GroupBox_PWM"},
    };
    ExpectNamedByTheTextsBesideThem(form.get(), rows);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Control("MBarGraph_SkalaSzazalek"))->text(QAccessible::Name),
              "Scale:");
    Click(form->SpeedButton_Magyar);
    ExpectNamedByTheTextsBesideThem(form.get(), rows);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Control("MBarGraph_SkalaSzazalek"))->text(QAccessible::Name),
              QString::fromUtf8("Skála:"));
}

TEST_F(EarlyWindow, TitleAndInstrumentLineInBothLanguagesAndAccessLevels)
{
    const struct {
        const char* language;
        const char* maker;
        const char* title;
        const char* line;
    } cases[] = {
        {"english", "", "Configuration software for QM4870V   V2013-10-09   Tarvel Kft.", "Instrument: QM4870V"},
        {"english", "/KELNOR", "Configuration software for QM4870V   V2013-10-09   Tarvel Kft.",
         "Instrument: QM4870V - Tarvel szintű hozzáférés"},
        {"magyar", "", "QM4870V beállító program   V2013-10-09   Tarvel Kft.", "Készülék: QM4870V"},
        {"magyar", "/kelnor", "QM4870V beállító program   V2013-10-09   Tarvel Kft.",
         "Készülék: QM4870V - Tarvel szintű hozzáférés"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.maker);
        WriteIni(QByteArray("[Language]\nGsSelectedLanguage=") + c.language + "\n");
        Start(*c.maker ? QStringList{QString::fromLatin1(c.maker)} : QStringList{});
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(form->Label_KeszulekAltipus->Caption(), QString::fromUtf8(c.line));
        EXPECT_EQ(form->Subtype(), "QM4870V");
    }
}

TEST_F(EarlyWindow, TextsOfBothLanguagesReachTheirControls)
{
    Create();
    const struct {
        const char* name;
        const char* english;
        const char* hungarian;
    } rows[] = {
        {"Label6", "Scale:", "Skála:"},
        {"TabSheet_Uzemmod", "Settings", "Beállítások"},
        {"GroupBox_Settings", "Settings", "Beállítások"},
        {"GroupBox6", "Input", "Bemenet"},
        {"GroupBox7", "Output", "Kimenet"},
        {"Label30", "Current measuring ADC:", "Áramot mérő ADC:"},
        {"Label10", "Raw:", "Nyers:"},
        {"Label40", "Average:", "Átlagolt:"},
        {"SpeedButton_Reset", "Restart", "Újraindítás"},
        {"Label11", "End value:", "Végérték:"},
    };
    for (const char* language : {"english", "magyar"}) {
        form->SetLanguage(QString::fromLatin1(language));
        const bool english = language == std::string("english");
        for (const auto& r : rows) {
            SCOPED_TRACE(std::string(language) + " " + r.name);
            QWidget* w = Control(r.name);
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(TextOf(w).value_or(QString()), QString::fromUtf8(english ? r.english : r.hungarian));
        }
        EXPECT_EQ(form->Settings->RadioGroup_KimenetTipusa->Items(),
                  english ? QStringList({"Current", "Voltage"}) : QStringList({"Áram", "Feszültség"}));
    }
}

// With maker access every control of the window, on every page, in both
// languages, lies inside its parent, shows its text whole and covers no
// sibling. The link panel lies over the system box's top-left corner; each
// averaged ADC bar lies over the last two pixel rows of its raw bar, and the
// Test page's "Min:" and "Max:" lines of 12-point text stand 16 pixels
// apart, at the places the form gives them.
TEST_F(EarlyWindow, NothingIsClippedOrOverlapsInBothLanguages)
{
    Start({"/kelnor"});
    for (TLabel* flag : {form->SystemBox->Label_EEPROMHiba, form->SystemBox->Label_ADError,
                         form->SystemBox->Label_ADNincsKalibralva, form->SystemBox->Label_KimenetNincsKalibralva,
                         form->SystemBox->Label_ADOverflow, form->SystemBox->Label_OutputRangeError})
        flag->SetVisible(true);
    const QList<QPair<QString, QString>> overlapping = {
        {"MB1", "GroupBox_System"},
        {"MBarGraph_AD", "MBarGraph_ADSzurt"},
        {"MBarGraph_AD2", "MBarGraph_AD2Szurt"},
        {"Label12", "Label17"},
        {"Label_Min0", "Label_Max0"},
        {"Label18", "Label19"},
        {"Label_Min1", "Label_Max1"},
    };
    for (const char* language : {"english", "magyar"}) {
        form->SetLanguage(QString::fromLatin1(language));
        for (int page = 0; page < form->PageControl1->PageCount(); ++page) {
            SCOPED_TRACE(std::string(language) + " page " + std::to_string(page));
            form->PageControl1->SetActivePage(form->PageControl1->Page(page));
            ExpectLaidOutCleanly(form.get(), {"MB1"}, overlapping);
        }
    }
    // The flags stand right of the link panel.
    const QRect mb = form->MB1->geometry();
    for (TLabel* flag : {form->SystemBox->Label_EEPROMHiba, form->SystemBox->Label_OutputRangeError})
        EXPECT_FALSE(QRect(flag->mapTo(form.get(), QPoint(0, 0)), flag->size()).intersects(mb));
    EXPECT_GT(form->ADCBox->Label30->mapTo(form.get(), QPoint(0, 0)).y(), mb.bottom());
}

TEST_F(EarlyWindow, MakerAccessShowsThePagesTheSystemBoxWithItsADCReadingsAndTheLineAtStart)
{
    Start({"/KELNOR"});
    for (QWidget* w : {static_cast<QWidget*>(form->PageControl1), static_cast<QWidget*>(form->SystemBox->GroupBox_System),
                       static_cast<QWidget*>(form->Label_KeszulekAltipus),
                       static_cast<QWidget*>(form->ADCBox->MBarGraph_AD),
                       static_cast<QWidget*>(form->ADCBox->Label_ADErtekAtlagolt2)})
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
    for (TTabSheet* t : {form->InputCalibration->Sheet(), form->OutputCalibration->Sheet(), form->OutputCheck->Sheet(),
                         form->Test->Sheet()})
        EXPECT_TRUE(t->TabVisible()) << t->objectName().toStdString();
}

TEST_F(EarlyWindow, NormalAccessShowsOnlyTheLinkPanelAndTheLanguageButtonsBeforeAnAnswer)
{
    Start();
    EXPECT_FALSE(form->SystemBox->GroupBox_System->isVisible());
    EXPECT_FALSE(form->ADCBox->MBarGraph_AD->isVisible());
    EXPECT_FALSE(form->PageControl1->isVisible());
    EXPECT_FALSE(form->Label_KeszulekAltipus->isVisible());
    EXPECT_TRUE(form->MB1->isVisible());
    EXPECT_TRUE(form->SpeedButton_Magyar->isVisible());
}

// Before any answer, and whatever the editor held: current 4 to 20 in and
// out, each edit reformatted by its exit handler.
TEST_F(EarlyWindow, FactoryDefaultsAreCurrentFourToTwentyInAndOut)
{
    SetDecimalSeparator(u'.');
    Create();
    TSettingsPage& s = *form->Settings;
    s.RadioGroup_BemenetTipusa->SetItemIndex(1);
    s.RadioGroup_KimenetTipusa->SetItemIndex(1);
    for (TEdit* e : {s.Edit_InputLow, s.Edit_InputHigh, s.Edit_OutputLow, s.Edit_OutputHigh})
        e->SetText("abc");
    s.Button_GyariAlapSkala->Click();
    EXPECT_EQ(s.RadioGroup_BemenetTipusa->ItemIndex(), 0);
    EXPECT_EQ(s.RadioGroup_KimenetTipusa->ItemIndex(), 0);
    EXPECT_EQ(s.Edit_InputLow->Text(), "4.000");
    EXPECT_EQ(s.Edit_InputHigh->Text(), "20.000");
    EXPECT_EQ(s.Edit_OutputLow->Text(), "4.000");
    EXPECT_EQ(s.Edit_OutputHigh->Text(), "20.000");
    EXPECT_EQ(s.Label_InputLowMertekegyseg->Caption(), "mA");
    EXPECT_EQ(s.Label_OutputHighMertekegyseg->Caption(), "mA");
}

// The settings file is named after the earlier program and lies beside it.
TEST_F(EarlyWindow, KeepsItsOwnSettingsFileBesideItsExecutable)
{
    WriteIni("[Com]\nMBLastUsedPort=/dev/ttyQM9\n[Language]\nGsSelectedLanguage=English\n");
    Start();
    EXPECT_EQ(form->SelectedLanguage(), "english");
    EXPECT_EQ(form->MB1->MBLastUsedPort(), "/dev/ttyQM9");
    form->close();
    const QByteArray ini = ReadIni();
    EXPECT_TRUE(ini.contains("[Date]"));
    EXPECT_TRUE(ini.contains("MBLastUsedPort=/dev/ttyQM9"));
    EXPECT_TRUE(ini.contains("GsSelectedLanguage=english"));
    EXPECT_TRUE(IniPath().endsWith("/QM4870V_D_early.ini"));
    EXPECT_FALSE(QFile::exists(dir.filePath("QM4870V_D.ini")));
}

} // namespace
