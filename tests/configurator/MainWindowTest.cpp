// The main window without a link: layout, start-up from the settings file,
// languages, title, access level, activation, close and the page handler.
#include "LinkFixture.h"
#include "WindowFixture.h"

#include "CalibrationPasses.h"
#include "InstrumentCodes.h"

#include "FormatFloat.h"
#include "CurrentEdition.h"

#include <QAccessible>
#include <QDate>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLocale>
#include <QRegularExpression>
#include <QTabBar>
#include <QRadioButton>
#include "Timer.h"

#include <csignal>
#include <functional>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using MainWindow = WindowFixture;

// Reads only the widget's own hidden flag. A child that was never hidden counts as shown even
// while its window is not shown, which isVisible would not report.
bool Shown(const QWidget* w) { return !w->isHidden(); }

// The wording of an id in the current edition's table.
QString TableText(TTextId id, TLanguageColumn column)
{
    // Looks the id up in the current edition's table. An id with no row gives "<no row>", which no
    // control shows, so a missing row fails the comparison instead of passing on two empty
    // strings.
    const TLanguageRow* row = FindLanguageRow(CurrentEdition().Language, id);
    return row ? row->Text(column) : QStringLiteral("<no row>");
}

// Checks the window's size and the places of a selection of controls, found by object name. It
// then checks that every control written by the answer decoding or by the language table exists,
// and the start-up captions and font of a few labels.
TEST_F(MainWindow, ControlsStandAtTheirPlacesWithTheirNames)
{
    Create();
    EXPECT_EQ(form->size(), QSize(1056, 569));
    EXPECT_EQ(form->MB1->geometry(), QRect(8, 8, 153, 145));
    struct Place {
        const char* name;
        QRect rect;
    } places[] = {
        {"Label_KeszulekAltipus", {312, 4, 729, 24}},
        {"GroupBox_System", {8, 7, 289, 274}},
        {"GroupBox_ADCs", {8, 287, 289, 170}},
        {"PageControl1", {304, 32, 737, 497}},
        {"SpeedButton_Angol", {8, 498, 57, 25}},
        {"SpeedButton_Magyar", {88, 498, 57, 25}},
        {"RadioGroup_GainForce", {16, 24, 81, 161}},
        {"RadioGroup_GainForceCH", {104, 24, 89, 161}},
        {"RadioGroup_DividerForce", {16, 192, 129, 89}},
        {"RadioGroup_MereshatarForce", {280, 24, 81, 241}},
        {"GroupBox4", {376, 24, 281, 113}},
        {"GroupBox5", {376, 152, 281, 113}},
        {"GroupBox8", {256, 272, 465, 193}},
        {"Label_BemenoErtek2", {96, 308, 157, 24}},
        {"Label_OutputValue2", {96, 333, 157, 24}},
        {"MBarGraph_PWM2", {48, 364, 145, 17}},
        {"Button_MinMaxTorles0", {224, 16, 41, 17}},
        {"MBarGraph_Delta1", {8, 96, 265, 9}},
        {"SpeedButton_HomersekletMinMaxTorlese", {232, 12, 225, 21}},
        {"SpeedButton_FRAMTorlesReset", {320, 168, 137, 17}},
        {"Image_InputCalibrationOK", {352, 4, 41, 41}},
        {"SpeedButton_InputCalibrationBack", {8, 4, 57, 41}},
        {"SpeedButton_InputCalibrationNext", {648, 412, 73, 55}},
        {"ListBox_InputCalibrated", {504, 0, 217, 401}},
        {"PageControl_InputCalibration", {8, 60, 489, 405}},
        {"Label_InputCalibration1", {8, 3, 465, 31}},
        {"Memo_InputCalibration2", {8, 40, 465, 49}},
        {"Image_InputCalibration", {75, 96, 320, 240}},
        {"SpeedButton_ADCalBeiras", {80, 352, 313, 33}},
    };
    for (const Place& p : places) {
        // findChild searches all descendants by objectName, so a renamed control fails the ASSERT
        // instead of crashing on the geometry read.
        auto* w = form->findChild<QWidget*>(QString::fromLatin1(p.name));
        ASSERT_NE(w, nullptr) << p.name;
        EXPECT_EQ(w->geometry(), p.rect) << p.name;
    }
    // Every control the decoding and the language table write carries its name.
    for (const char* name :
         {"Label_FormverVerzio", "Label_Uzemorak", "Label_KalibralasDatuma", "Label_MertHomerseklet",
          "Label_MertHomersekletMin", "Label_MertHomersekletMax", "Label_ErrorNumber", "Label_EEPROMHiba",
          "Label_ADError", "Label_ADNincsKalibralva", "Label_KimenetNincsKalibralva", "Label_ADOverflow",
          "Label_OutputRangeError", "Label_ADErtek", "Label_ADErtekAtlagolt", "Label_ADErtek2",
          "Label_ADErtekAtlagolt2", "MBarGraph_AD", "MBarGraph_ADSzurt", "MBarGraph_AD2", "MBarGraph_AD2Szurt",
          "MBarGraph_SkalaSzazalek", "Label_Input", "Label_InputSignalPlus", "Image_79", "Image_78", "Image_710",
          "Label_Output", "Label_OutputSignalPlus", "Label_OutputSignalMinus", "Image_34", "Image_56",
          "Label_BemenoErtek", "Label_OutputValue", "Image_OutputCalibrationOK", "MBarGraph_PWM", "Label_PWMErtek",
          "Label_PWMErtek2", "Label_CalibrationStep", "Label_NYAKCime", "Label_iTypeOfInstrument",
          "Label_RAM1AdatForras", "Label_RAM2AdatForras", "SpeedButton_Reset", "SpeedButton_ReadSettings",
          "SpeedButton_WriteSettings", "Button_GyariAlapSkala", "GroupBox_MODBUSOutputSettings",
          "ComboBox_MODBUSBaudRate", "ComboBox_MODBUSAddress", "TrackBar_OutCheck", "TabSheet_Uzemmod",
          "TabSheet_InputCalibration", "TabSheet_OutputCalibration", "TabSheet_KimenetEllenorzes", "TabSheet_Test",
          "PageControl4", "TabSheet_OutCalStep7", "SpeedButton_WriteOutputCalibrationToQM", "Label30", "Label40"})
        EXPECT_NE(form->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(form->SystemBox->Label_FormverVerzio->Caption(), "????");
    EXPECT_EQ(form->Test->Label_NYAKCime->Caption(), "0");
    EXPECT_EQ(form->Label_KeszulekAltipus->Font().pointSize(), 12);
    EXPECT_TRUE(form->Label_KeszulekAltipus->Font().bold());
}

// With no settings file the window starts in Hungarian with no last-used port. Closing it writes a
// file with a [Date], a [Com] and a [Language] section, in that order.
TEST_F(MainWindow, FirstStartWithoutIniIsHungarianAndCloseWritesTheIni)
{
    Start();
    EXPECT_EQ(form->SelectedLanguage(), "magyar");
    EXPECT_TRUE(form->SpeedButton_Magyar->Down());
    EXPECT_FALSE(form->SpeedButton_Angol->Down());
    EXPECT_TRUE(form->MB1->MBLastUsedPort().isEmpty());
    // The title is the table's title text followed by a fixed 28-character suffix. Later tests cut
    // that suffix off with chopped(28).
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8("QM4870 V beállító program   V2017-03-20   Tarvel Kft."));
    EXPECT_EQ(form->SystemBox->GroupBox1->title(), QString::fromUtf8("Hibakód"));
    EXPECT_EQ(form->Settings->TabSheet_Uzemmod->Caption(), QString::fromUtf8("Beállítások"));
    // Normal access before any answer: the link panel, the language buttons, the title.
    for (QWidget* w : std::initializer_list<QWidget*>{form->PageControl1, form->SystemBox->GroupBox_System,
                                                      form->Label_KeszulekAltipus, form->ADCBox->GroupBox_ADCs})
        EXPECT_FALSE(Shown(w)) << w->objectName().toStdString();
    // Start shows the window, so the link panel and the language buttons are really visible here,
    // not just free of the hidden flag.
    EXPECT_TRUE(form->MB1->isVisible());
    EXPECT_TRUE(form->SpeedButton_Angol->isVisible());
    EXPECT_EQ(form->Label_KeszulekAltipus->Caption(), QString::fromUtf8("Készülék: QM4870 V"));
    // The date is read on both sides of close, so a run that crosses midnight still matches one of
    // the two.
    const QDate dayBefore = QDate::currentDate();
    form->close();
    const QDate dayAfter = QDate::currentDate();
    const QString ini = QString::fromUtf8(ReadIni());
    // The date in the system's short form, three blanks, then the time.
    const QString dateLine = ini.section(u'\n', 1, 1);
    const auto shortDate = [](QDate d) {
        return QStringLiteral("Date=") + QLocale::system().toString(d, QLocale::ShortFormat) + QStringLiteral("   ");
    };
    EXPECT_TRUE(dateLine.startsWith(shortDate(dayBefore)) || dateLine.startsWith(shortDate(dayAfter)))
        << dateLine.toStdString();
    // The pattern fixes the whole file: the section order, an empty port value, the lowercased
    // language key, and a time in hh:mm:ss form after three blanks. The \S at both ends keeps the
    // date from starting or ending with a blank.
    static const QRegularExpression layout(QStringLiteral(
        "^\\[Date\\]\\nDate=\\S.*\\S   \\d\\d:\\d\\d:\\d\\d\\n\\[Com\\]\\nMBLastUsedPort=\\n"
        "\\[Language\\]\\nGsSelectedLanguage=magyar\\n$"));
    EXPECT_TRUE(layout.match(ini).hasMatch()) << ini.toStdString();
}

TEST_F(MainWindow, IniValuesAreReadWithoutRegardToCaseAndWrittenBackLowerCase)
{
    // Section and key names are all in unusual case, and the file brings its own maker switch,
    // "/Open".
    WriteIni("[ACCESS]\nmakerswitch=/Open\n[language]\ngsselectedlanguage=ENGLISH\n[com]\nmblastusedport=/dev/ttyNONE\n");
    Start({"/kelnor"});
    // The language value ENGLISH is read ignoring case and held in lower case.
    EXPECT_EQ(form->SelectedLanguage(), "english");
    EXPECT_TRUE(form->SpeedButton_Angol->Down());
    EXPECT_EQ(form->MB1->MBLastUsedPort(), "/dev/ttyNONE");
    // "/kelnor" is no longer the switch because the file names another one, so access stays
    // normal.
    EXPECT_FALSE(form->MakerAccess()); // the switch comes from the file
    form->close();
    const QByteArray ini = ReadIni();
    // On close the existing sections keep their own spelling and order, the language value is
    // written back in lower case, and [Date] is added after them.
    EXPECT_TRUE(ini.startsWith("[ACCESS]\nmakerswitch=/Open\n[language]\ngsselectedlanguage=english\n[com]\n"))
        << ini.constData();
    EXPECT_TRUE(ini.contains("\n[Date]\nDate=")) << ini.constData();
    // The switch key appears exactly once, in the file's own spelling, with no second copy in
    // another case.
    EXPECT_EQ(ini.count("makerswitch"), 1);
    EXPECT_FALSE(ini.contains("MakerSwitch"));

    // "/OPEN" matches the file's "/Open" ignoring case, and "x" before it does not get in the way.
    Start({"x", "/OPEN"});
    EXPECT_TRUE(form->MakerAccess());
}

// A language key with no column in the table loads no text at all. Every translated caption is
// empty, only the untranslated parts remain, and the key is still kept.
TEST_F(MainWindow, UnknownLanguageKeyLoadsNoTextsAndIsKept)
{
    WriteIni("[Language]\nGsSelectedLanguage=Deutsch\n");
    Start();
    EXPECT_EQ(form->SelectedLanguage(), "deutsch");
    EXPECT_TRUE(form->SpeedButton_Angol->Down()); // the design state
    // With an empty title text, only the fixed suffix remains in the title.
    EXPECT_EQ(form->windowTitle(), "   V2017-03-20   Tarvel Kft.");
    EXPECT_EQ(form->SystemBox->GroupBox1->title(), "");
    // The subtype label lacks its prefix because txInstrument loaded as empty.
    EXPECT_EQ(form->Label_KeszulekAltipus->Caption(), "QM4870 V");
    // The input type group still has its two items, only with empty texts, and keeps its selection
    // at 0.
    ASSERT_EQ(form->Settings->RadioGroup_BemenetTipusa->Count(), 2);
    EXPECT_EQ(form->Settings->RadioGroup_BemenetTipusa->Items()[1], "");
    EXPECT_EQ(form->Settings->RadioGroup_BemenetTipusa->ItemIndex(), 0);
    form->close();
    // The unknown key is written back in lower case, in its own section before the new [Date].
    EXPECT_TRUE(ReadIni().startsWith("[Language]\nGsSelectedLanguage=deutsch\n[Date]\n"));
}

// A language switch replaces every table text but keeps the user's selections and the unit derived
// from them. Clicking the button that is already down applies the language again.
TEST_F(MainWindow, LanguageButtonsSwitchAllTextsAndKeepSelections)
{
    Start();
    // Voltage is selected before the switch, so the unit label already shows "V" and must still
    // show it after the rebuild.
    form->Settings->RadioGroup_BemenetTipusa->Button(1)->click(); // "Voltage" by the user
    EXPECT_EQ(form->Settings->Label_InputLowMertekegyseg->Caption(), "V");
    form->SpeedButton_Angol->Click();
    EXPECT_EQ(form->SelectedLanguage(), "english");
    EXPECT_FALSE(form->SpeedButton_Magyar->Down());
    EXPECT_EQ(form->windowTitle(), "Configuration software for QM4870 V   V2017-03-20   Tarvel Kft.");
    EXPECT_EQ(form->Label_KeszulekAltipus->Caption(), "Instrument: QM4870 V");
    EXPECT_EQ(form->Settings->RadioGroup_BemenetTipusa->ItemIndex(), 1);
    EXPECT_EQ(form->Settings->RadioGroup_BemenetTipusa->Items(), QStringList({"Current", "Voltage"}));
    EXPECT_EQ(form->Settings->RadioGroup_MODBUSParity->Items(), QStringList({"None", "Even", "Odd"}));
    // The parity selection stays at item 1 after the group's items are rebuilt in the new
    // language.
    EXPECT_EQ(form->Settings->RadioGroup_MODBUSParity->ItemIndex(), 1);
    EXPECT_EQ(form->Settings->Label_InputLowMertekegyseg->Caption(), "V");
    // Compared character for character with the table, spelling included.
    EXPECT_EQ(form->Settings->SpeedButton_ReadSettings->Caption(), "Read settings from istrument");
    // Every table row reached its control.
    const struct {
        TTextId row;
        QString text;
    } rows[] = {
        {txErrorCode, form->SystemBox->GroupBox1->title()},
        {txFRAMError, form->SystemBox->Label_EEPROMHiba->Caption()},
        {txOutputRangeError, form->SystemBox->Label_OutputRangeError->Caption()},
        {txRaw, form->ADCBox->Label10->Caption()},
        {txAverage, form->ADCBox->Label40->Caption()},
        {txTemperature, form->SystemBox->GroupBox9->title()},
        {txRestart, form->SystemBox->SpeedButton_Reset->Caption()},
        {txSettings, form->Settings->GroupBox_Settings->title()},
        {txInputConnectors, form->Settings->GroupBox11->title()},
        {txOutputValue, form->Settings->GroupBox3->title()},
        {txOutput, form->Settings->GroupBox_AnalogOutputSettings->title()},
        {txOutputSignal, form->Settings->RadioGroup_KimenetTipusa->Caption()},
        {txEndValue, form->Settings->Label32->Caption()},
        {txFactoryDefaults, form->Settings->Button_GyariAlapSkala->Caption()},
        {txWriteSettings, form->Settings->SpeedButton_WriteSettings->Caption()},
        {txOutputs, form->Settings->GroupBox_AnalogOutput->title()},
        {txProtocol, form->Settings->RadioGroup_MODBUSProtocol->Caption()},
        {txBaudRate, form->Settings->Label35->Caption()},
        {txAddress, form->Settings->Label36->Caption()},
        {txModbusOutput, form->Settings->GroupBox_MODBUSOutputSettings->title()},
    };
    // Every listed control shows its row's English text. The int cast prints the id as a number
    // when a row fails.
    for (const auto& r : rows)
        EXPECT_EQ(r.text, TableText(r.row, TLanguageColumn::English)) << int(r.row);
    // Maker page texts stay.
    EXPECT_EQ(form->Test->TabSheet_Test->Caption(), "Test Page");

    form->SpeedButton_Magyar->Click();
    EXPECT_EQ(form->Settings->RadioGroup_BemenetTipusa->Items()[1], QString::fromUtf8("Feszültség"));
    EXPECT_EQ(form->Settings->RadioGroup_BemenetTipusa->ItemIndex(), 1);
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8("QM4870 V beállító program   V2017-03-20   Tarvel Kft."));
    // Clicking the button that is down applies the same language again.
    form->SpeedButton_Magyar->Click();
    EXPECT_TRUE(form->SpeedButton_Magyar->Down());
    EXPECT_EQ(form->SelectedLanguage(), "magyar");
}

// Maker access needs a parameter equal to "/kelnor" ignoring ASCII case, at any position. Missing
// the slash, an extra letter, or a Kelvin sign in place of K (whose Unicode lower case is k) does
// not count. Access decides whether the panels and the maker tabs show.
TEST_F(MainWindow, MakerAccessShowsEverythingBeforeAnyPortIsOpened)
{
    struct Case {
        QStringList params;
        bool maker;
    } cases[] = {{{"/kelnor"}, true}, {{"a", "/KeLnOr", "b"}, true}, {{"kelnor"}, false}, {{"/kelnorr"}, false},
                 {{QString::fromUtf16(u"/\u212Aelnor")}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params.join(' ').toStdString());
        Start(c.params);
        EXPECT_EQ(form->MakerAccess(), c.maker);
        for (QWidget* w : std::initializer_list<QWidget*>{form->PageControl1, form->SystemBox->GroupBox_System,
                                                          form->Label_KeszulekAltipus, form->ADCBox->GroupBox_ADCs})
            EXPECT_EQ(Shown(w), c.maker) << w->objectName().toStdString();
        // Tabs 1 to 4 follow the access level, and tab 0, the Settings page, is visible in both.
        for (int i = 1; i < 5; ++i)
            EXPECT_EQ(form->PageControl1->isTabVisible(i), c.maker) << i;
        EXPECT_TRUE(form->PageControl1->isTabVisible(0));
    }
    // The last case in maker access again, and a language change keeps it.
    Start({"/KELNOR"});
    // A language switch under maker access rebuilds the subtype label with its access suffix and
    // leaves the maker tabs and the ADC box shown.
    form->SpeedButton_Angol->Click();
    EXPECT_EQ(form->Label_KeszulekAltipus->Caption(),
              QString::fromUtf8("Instrument: QM4870 V - Tarvel szintű hozzáférés"));
    EXPECT_TRUE(form->PageControl1->isTabVisible(4));
    EXPECT_TRUE(Shown(form->ADCBox->GroupBox_ADCs));
}

// Start leaves the activation count at 1. Coming back from another window of this program raises
// it to 2 and applies the title again, which overwrites the "changed" title set meanwhile.
TEST_F(MainWindow, EveryReturnFromAnotherWindowOfTheProgramActivatesAgain)
{
    Start();
    EXPECT_EQ(form->ActivationCount(), 1);
    QWidget other;
    other.setWindowTitle("other");
    other.show();
    other.activateWindow();
    // Activation comes from the window system asynchronously, so each step waits for it with a
    // time limit.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other, 5000));
    form->setWindowTitle("changed");
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), 5000));
    // The count may change only after the window is already active, so it is polled rather than
    // read once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->ActivationCount() == 2; }, 5000));
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8("QM4870 V beállító program   V2017-03-20   Tarvel Kft."));
}

// A directory at the settings path makes the write at close fail. Close still completes, and the
// directory is left where it was.
TEST_F(MainWindow, AFailingIniWriteIsIgnored)
{
    QDir(dir.path()).mkdir(QStringLiteral("QM4870V_D.ini")); // a folder where the file should be
    Start();
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(QFileInfo(IniPath()).isDir());
}

TEST_F(MainWindow, CreationSetsTheDefaultsAndResetsTheOutputWizardBeforeAnyActivation)
{
    // The window is created but never shown, so no activation has happened yet.
    Create({"/kelnor"});
    // The texts were applied while the subtype was still empty, and the
    // access level waits for the first activation.
    EXPECT_EQ(form->Label_KeszulekAltipus->Caption(), QString::fromUtf8("Készülék: "));
    // Maker access, the input calibration tab and the ADC box all wait for the first activation,
    // even though "/kelnor" was given.
    EXPECT_EQ(form->ActivationCount(), 0);
    EXPECT_FALSE(form->MakerAccess());
    EXPECT_FALSE(form->InputCalibration->TabSheet_InputCalibration->TabVisible());
    EXPECT_TRUE(form->ADCBox->GroupBox_ADCs->isHidden());
    TOutputCalibrationPage& output = *form->OutputCalibration;
    // Reads the fields the output calibration page would put into a request.
    const auto outputRequest = [&] {
        TInstrumentRequest r;
        output.PutRequestFields(r);
        return r;
    };
    const auto expectDefaults = [&] {
        const TInstrumentRequest r = outputRequest();
        EXPECT_EQ(r.PWMForce, 0);
        // The four output calibration points default to 0 and 65535.
        EXPECT_EQ(std::tuple(r.uOut4mA, r.uOut20mA, r.uOut2V, r.uOut10V), std::tuple(0, 65535, 0, 65535));
        output.DriveOutput(); // the value under adjustment is 0: force 1
        EXPECT_EQ(outputRequest().PWMForce, 1);
        output.ReleaseOutput();
        form->Test->ShowAnswer(TInstrumentAnswer{}); // the board address shows with an answer
        EXPECT_EQ(form->Test->Label_NYAKCime->Caption(), "255");
        EXPECT_EQ(form->Subtype(), "QM4870 V");
        // Before any answer the instrument type is -1, which matches neither subtype, so the first
        // subtype's name is shown.
        EXPECT_EQ(form->Settings->InstrumentType(), -1);
        EXPECT_EQ(form->OutputCalibration->PageControl4->ActivePage(), form->OutputCalibration->TabSheet_OutCalStep[0]);
        EXPECT_EQ(form->OutputCalibration->ListBox_OutputCalibrated->Count(), 0);
        EXPECT_TRUE(form->OutputCalibration->SpeedButton_OutputCalibrationBack->isHidden());
        EXPECT_FALSE(form->OutputCalibration->SpeedButton_OutputCalibrationNext->isHidden());
    };
    expectDefaults();
    // The handler sets them whatever they held before it.
    // (Nothing changes the board address after the start.)
    StoreOutputCalibration(output, 1234, 1234, 1234, 1234);
    output.SpeedButton_OutputCalibrationBack->Click();
    SetOutputCalibrationValue(output, 7);
    TInstrumentAnswer modbus;
    modbus.uTypeOfInstrument = kInstrumentTypeModbus;
    form->Settings->ShowAnswer(modbus);
    ASSERT_EQ(form->Subtype(), "QM4870 M");
    ASSERT_EQ(outputRequest().PWMForce, 7);
    form->OutputCalibration->PageControl4->SetActivePage(form->OutputCalibration->TabSheet_OutCalStep[4]);
    form->OutputCalibration->ListBox_OutputCalibrated->AddItem("4 mA");
    form->OutputCalibration->SpeedButton_OutputCalibrationBack->SetVisible(true);
    form->OutputCalibration->SpeedButton_OutputCalibrationNext->SetVisible(false);
    // Running the creation handler again has to bring every one of them back.
    form->FormCreate();
    expectDefaults();
}

// Only focus coming from another window of this program counts as an activation. Focus coming from
// no window (another application) or from a pop-up does not.
TEST_F(MainWindow, OnlyAReturnFromAnotherWindowOfTheProgramCountsAsActivation)
{
    Start();
    ASSERT_EQ(form->ActivationCount(), 1);
    QWidget other;
    // winId creates the native windows, so windowHandle() returns a window for each.
    other.winId();
    QWidget popup(nullptr, Qt::Popup);
    popup.winId();
    QWindow* const mine = form->windowHandle();
    const struct {
        const char* what;
        QWindow* before; // where the focus was in between
        int activations;
    } cases[] = {
        {"another application", nullptr, 0},
        {"a pop-up list", popup.windowHandle(), 0},
        {"another window of the program", other.windowHandle(), 1},
        {"another application, then back", nullptr, 0},
    };
    for (const auto& c : cases) {
        const int count = form->ActivationCount();
        form->setWindowTitle("changed");
        // The two signals stand in for the window system. Focus moves first to the case's window,
        // or to none, and then back to the main window.
        emit qGuiApp->focusWindowChanged(c.before);
        emit qGuiApp->focusWindowChanged(mine);
        EXPECT_EQ(form->ActivationCount() - count, c.activations) << c.what;
        // Only a counted activation applies the title again, replacing "changed".
        if (c.activations) {
            EXPECT_EQ(form->windowTitle(), QString::fromUtf8("QM4870 V beállító program   V2017-03-20   Tarvel Kft."));
        }
    }
}

// A MakerSwitch key in [Access] replaces the built-in switch, and its value is matched with blanks
// trimmed and case ignored. An empty value matches no parameter, not even an empty one. Without
// the key the built-in switch still works.
TEST_F(MainWindow, MakerSwitchTextComesFromTheIniWhenTheKeyIsThere)
{
    const struct {
        QByteArray ini;
        QStringList params;
        bool maker;
    } cases[] = {
        {"", {"/kelnor"}, true},
        {"[Access]\nOther=1\n", {"/kelnor"}, true},
        {"[access]\nMAKERSWITCH= /Gyar \n", {"/GYAR"}, true},
        {"[access]\nMAKERSWITCH= /Gyar \n", {"/kelnor"}, false},
        // An empty switch is the switch: nothing opens maker access.
        {"[Access]\nMakerSwitch=\n", {"/kelnor"}, false},
        {"[Access]\nMakerSwitch=\n", {""}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ini.constData());
        // Every case starts without a file, so the file written when the previous case closed
        // cannot affect it.
        QFile::remove(IniPath());
        if (!c.ini.isEmpty())
            WriteIni(c.ini);
        Start(c.params);
        EXPECT_EQ(form->MakerAccess(), c.maker);
    }
}

// The file is written once at close, whole or not at all: a write that
// fails (here: the file may not grow that big) leaves it as it was.
TEST_F(MainWindow, AFailingIniWriteLeavesTheFileAsItWas)
{
    const QByteArray before = "[Com]\nMBLastUsedPort=/dev/ttyNONE\n";
    // The file starts at 35 bytes.
    WriteIni(before);
    Create();
    // A port name of 205 characters makes the new file larger than the 120-byte limit set below.
    form->MB1->SetMBLastUsedPort("/dev/" + QString(200, u'p'));
    {
        // The process's file-size limit is lowered to 120 bytes for the close only. Exceeding it
        // raises SIGXFSZ, which would end the process, so the signal is ignored and the write
        // fails instead. Both are restored so that later tests write normally.
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        const auto handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        small.rlim_cur = 120;
        setrlimit(RLIMIT_FSIZE, &small);
        form->FormClose();
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, handler);
    }
    // The file is byte for byte as before the close.
    EXPECT_EQ(ReadIni(), before);
}

// A port name with a line break (a port given by the environment) cannot
// add lines to the file: its write fails, and, as with any failing write,
// the keys after it are not written while the date before it is.
TEST_F(MainWindow, APortNameWithALineBreakAddsNothingToTheFile)
{
    // Every key has an old value, so the output shows which keys were rewritten.
    WriteIni("[Date]\nDate=old\n[Com]\nMBLastUsedPort=/dev/ttyNONE\n[Language]\nGsSelectedLanguage=english\n");
    Create();
    form->SpeedButton_Magyar->Click();
    // The port name holds line breaks and an [Access] section header with a switch.
    form->MB1->SetMBLastUsedPort("/tmp/pty\n[Access]\nMakerSwitch=/X");
    form->FormClose();
    const QByteArray ini = ReadIni();
    // The date was rewritten (no longer "old"), but Hungarian, chosen by the click, never reached
    // the file. The keys after the failing port key kept their old values.
    EXPECT_TRUE(ini.startsWith("[Date]\nDate=")) << ini.constData();
    EXPECT_FALSE(ini.startsWith("[Date]\nDate=old\n")) << ini.constData();
    EXPECT_TRUE(ini.endsWith("\n[Com]\nMBLastUsedPort=/dev/ttyNONE\n[Language]\nGsSelectedLanguage=english\n"))
        << ini.constData();
    // Exactly the six original lines remain, so none of the port name's lines got in.
    EXPECT_EQ(ini.count('\n'), 6);
}

// A FIFO in the settings file's place would block a reader until some
// writer came; a damaged file of 64 GiB (sparse here) would not fit into
// memory. The window starts with the defaults and leaves either alone.
TEST_F(MainWindow, ASettingsPathThatIsNoRegularFileGivesDefaultsAndIsLeftAlone)
{
    // makeFifo puts a FIFO at the settings path. makeHuge extends a new file to 64 GiB with
    // ftruncate, which leaves a sparse file.
    const auto makeFifo = [&] { return mkfifo(QFile::encodeName(IniPath()).constData(), 0600) == 0; };
    const auto makeHuge = [&] {
        QFile f(IniPath());
        return f.open(QIODevice::WriteOnly) && ftruncate(f.handle(), off_t(64) << 30) == 0;
    };
    const struct {
        const char* what;
        std::function<bool()> make;
        bool fifo;
    } cases[] = {{"FIFO", makeFifo, true}, {"64 GiB", makeHuge, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(IniPath());
        ASSERT_TRUE(c.make());
        struct stat before {};
        ASSERT_EQ(stat(QFile::encodeName(IniPath()).constData(), &before), 0);
        Start();
        // Neither path yields settings, so the first-start defaults apply: Hungarian and no
        // last-used port.
        EXPECT_EQ(form->SelectedLanguage(), "magyar");
        EXPECT_TRUE(form->MB1->MBLastUsedPort().isEmpty());
        form->close();
        struct stat st {};
        ASSERT_EQ(stat(QFile::encodeName(IniPath()).constData(), &st), 0);
        EXPECT_EQ(S_ISFIFO(st.st_mode), c.fifo);
        // Same inode and same size after close: the path was neither replaced nor written to.
        EXPECT_EQ(std::tuple(st.st_ino, st.st_size), std::tuple(before.st_ino, before.st_size));
    }
}

// Every table row reaches every control it belongs to, in English, in Hungarian and in English
// again, and each control sits inside the group it is listed under.
TEST_F(MainWindow, EveryRowReachesItsControlsInBothLanguages)
{
    Start();
    using Get = std::function<QString()>;
    // The getters are lambdas, so each text is read again after each language click rather than
    // once when the list is built.
    const auto caption = [](auto* c) -> Get { return [c] { return c->Caption(); }; };
    const auto title = [](QGroupBox* g) -> Get { return [g] { return g->title(); }; };
    const auto item = [](TRadioGroup* g, int i) -> Get {
        return [g, i] { return i < g->Count() ? g->Items()[i] : QStringLiteral("<none>"); };
    };
    // Texts shown by no control at start are read from the form's loaded texts instead.
    const auto held = [&](TTextId id) -> Get { return [this, id] { return form->Text(id); }; };
    QWidget* const sys = form->SystemBox->GroupBox_System;
    QWidget* const adc = form->ADCBox->GroupBox_ADCs;
    QWidget* const page = form->Settings->TabSheet_Uzemmod;
    QWidget* const set = form->Settings->GroupBox_Settings;
    QWidget* const mod = form->Settings->GroupBox_MODBUSOutputSettings;
    // Entries with a null group are texts joined with other text. txInstrument is the subtype
    // label less its last 8 characters, and txWindowTitle is the title less its 28-character
    // suffix. Both suffixes are checked after the list.
    const struct {
        TTextId row;
        QWidget* within; // where the control stands (nullptr: not a control)
        QWidget* control;
        Get text;
    } places[] = {
        {txErrorCode, sys, form->SystemBox->GroupBox1, title(form->SystemBox->GroupBox1)},
        {txFRAMError, sys, form->SystemBox->Label_EEPROMHiba, caption(form->SystemBox->Label_EEPROMHiba)},
        {txADCError, sys, form->SystemBox->Label_ADError, caption(form->SystemBox->Label_ADError)},
        {txUncalibratedInput, sys, form->SystemBox->Label_ADNincsKalibralva,
         caption(form->SystemBox->Label_ADNincsKalibralva)},
        {txUncalibratedOutput, sys, form->SystemBox->Label_KimenetNincsKalibralva,
         caption(form->SystemBox->Label_KimenetNincsKalibralva)},
        {txInputRangeError, sys, form->SystemBox->Label_ADOverflow, caption(form->SystemBox->Label_ADOverflow)},
        {txOutputRangeError, sys, form->SystemBox->Label_OutputRangeError,
         caption(form->SystemBox->Label_OutputRangeError)},
        {txCurrentADC, adc, form->ADCBox->Label30, caption(form->ADCBox->Label30)},
        {txRaw, adc, form->ADCBox->Label1, caption(form->ADCBox->Label1)},
        {txRaw, adc, form->ADCBox->Label10, caption(form->ADCBox->Label10)},
        {txAverage, adc, form->ADCBox->Label24, caption(form->ADCBox->Label24)},
        {txAverage, adc, form->ADCBox->Label40, caption(form->ADCBox->Label40)},
        {txVoltageADC, adc, form->ADCBox->Label33, caption(form->ADCBox->Label33)},
        {txFirmware, sys, form->SystemBox->Label7, caption(form->SystemBox->Label7)},
        {txLastCalibration, sys, form->SystemBox->Label9, caption(form->SystemBox->Label9)},
        {txTemperature, sys, form->SystemBox->GroupBox9, title(form->SystemBox->GroupBox9)},
        {txWorkingTime, sys, form->SystemBox->Label5, caption(form->SystemBox->Label5)},
        {txRestart, sys, form->SystemBox->SpeedButton_Reset, caption(form->SystemBox->SpeedButton_Reset)},
        {txInstrument, nullptr, nullptr, [&] { return form->Label_KeszulekAltipus->Caption().chopped(8); }},
        {txSettings, page, form->Settings->TabSheet_Uzemmod, caption(form->Settings->TabSheet_Uzemmod)},
        {txSettings, page, form->Settings->GroupBox_Settings, title(form->Settings->GroupBox_Settings)},
        {txInputConnectors, page, form->Settings->GroupBox11, title(form->Settings->GroupBox11)},
        {txOutputConnectors, page, form->Settings->GroupBox10, title(form->Settings->GroupBox10)},
        {txInputRange, page, form->Settings->GroupBox_Input, title(form->Settings->GroupBox_Input)},
        {txOutputRange, page, form->Settings->GroupBox_Output, title(form->Settings->GroupBox_Output)},
        {txInputValue, page, form->Settings->GroupBox2, title(form->Settings->GroupBox2)},
        {txOutputValue, page, form->Settings->GroupBox3, title(form->Settings->GroupBox3)},
        {txInput, set, form->Settings->GroupBox_AnalogInputSettings,
         title(form->Settings->GroupBox_AnalogInputSettings)},
        {txOutput, set, form->Settings->GroupBox_AnalogOutputSettings,
         title(form->Settings->GroupBox_AnalogOutputSettings)},
        {txInputSignal, set, form->Settings->RadioGroup_BemenetTipusa,
         caption(form->Settings->RadioGroup_BemenetTipusa)},
        {txOutputSignal, set, form->Settings->RadioGroup_KimenetTipusa,
         caption(form->Settings->RadioGroup_KimenetTipusa)},
        {txInitialValue, set, form->Settings->Label4, caption(form->Settings->Label4)},
        {txInitialValue, set, form->Settings->Label15, caption(form->Settings->Label15)},
        {txEndValue, set, form->Settings->Label11, caption(form->Settings->Label11)},
        {txEndValue, set, form->Settings->Label32, caption(form->Settings->Label32)},
        {txReadSettings, set, form->Settings->SpeedButton_ReadSettings,
         caption(form->Settings->SpeedButton_ReadSettings)},
        {txFactoryDefaults, set, form->Settings->Button_GyariAlapSkala, caption(form->Settings->Button_GyariAlapSkala)},
        {txWriteSettings, set, form->Settings->SpeedButton_WriteSettings,
         caption(form->Settings->SpeedButton_WriteSettings)},
        {txHours, nullptr, nullptr, held(txHours)},
        {txMinutes, nullptr, nullptr, held(txMinutes)},
        {txCurrent, set, form->Settings->RadioGroup_BemenetTipusa, item(form->Settings->RadioGroup_BemenetTipusa, 0)},
        {txCurrent, set, form->Settings->RadioGroup_KimenetTipusa, item(form->Settings->RadioGroup_KimenetTipusa, 0)},
        {txVoltage, set, form->Settings->RadioGroup_BemenetTipusa, item(form->Settings->RadioGroup_BemenetTipusa, 1)},
        {txVoltage, set, form->Settings->RadioGroup_KimenetTipusa, item(form->Settings->RadioGroup_KimenetTipusa, 1)},
        {txWindowTitle, nullptr, nullptr, [&] { return form->windowTitle().chopped(28); }},
        {txFirmwareRefused, nullptr, nullptr, held(txFirmwareRefused)},
        {txInputs, page, form->Settings->GroupBox_AnalogInput, title(form->Settings->GroupBox_AnalogInput)},
        {txOutputs, page, form->Settings->GroupBox_AnalogOutput, title(form->Settings->GroupBox_AnalogOutput)},
        {txProtocol, mod, form->Settings->RadioGroup_MODBUSProtocol,
         caption(form->Settings->RadioGroup_MODBUSProtocol)},
        {txParityBit, mod, form->Settings->RadioGroup_MODBUSParity, caption(form->Settings->RadioGroup_MODBUSParity)},
        {txBaudRate, mod, form->Settings->Label35, caption(form->Settings->Label35)},
        {txAddress, mod, form->Settings->Label36, caption(form->Settings->Label36)},
        {txParityNone, mod, form->Settings->RadioGroup_MODBUSParity, item(form->Settings->RadioGroup_MODBUSParity, 0)},
        {txParityEven, mod, form->Settings->RadioGroup_MODBUSParity, item(form->Settings->RadioGroup_MODBUSParity, 1)},
        {txParityOdd, mod, form->Settings->RadioGroup_MODBUSParity, item(form->Settings->RadioGroup_MODBUSParity, 2)},
        {txModbusOutput, set, form->Settings->GroupBox_MODBUSOutputSettings,
         title(form->Settings->GroupBox_MODBUSOutputSettings)},
    };
    std::set<TTextId> rows;
    for (const auto& p : places)
        rows.insert(p.row);
    // The set drops repeated ids. An equal count means the list covers every row of the table.
    EXPECT_EQ(rows.size(), CurrentEdition().Language.size());
    EXPECT_EQ(form->windowTitle().right(28), "   V2017-03-20   Tarvel Kft.");
    EXPECT_EQ(form->Label_KeszulekAltipus->Caption().right(8), "QM4870 V");
    const struct {
        TSpeedButton* button;
        TLanguageColumn column;
    } languages[] = {{form->SpeedButton_Angol, TLanguageColumn::English},
                     {form->SpeedButton_Magyar, TLanguageColumn::Hungarian},
                     {form->SpeedButton_Angol, TLanguageColumn::English}};
    for (const auto& l : languages) {
        l.button->Click();
        for (const auto& p : places) {
            SCOPED_TRACE(int(p.row));
            EXPECT_EQ(p.text(), TableText(p.row, l.column));
            if (p.within) {
                // A control may be its own group, as the Settings tab sheet is.
                EXPECT_TRUE(p.within == p.control || p.within->isAncestorOf(p.control));
            }
        }
    }
    // Untranslated texts stay as they are.
    EXPECT_EQ(form->Settings->RadioGroup_MODBUSProtocol->Items(), QStringList({"RTU", "ASCII"}));
    EXPECT_EQ(form->ADCBox->GroupBox_ADCs->title(), "ADCs");
}

// A switch from Hungarian to English applies its steps in a fixed order. A snapshot of six texts,
// each from a different step, is taken when each of the two radio groups is rebuilt.
TEST_F(MainWindow, LanguageStepsRunInTheirOrder)
{
    Start(); // Hungarian
    // Snapshots taken when the type groups and the parity group are rebuilt.
    QStringList atTypes, atParity;
    const auto snapshot = [&] {
        return QStringList{form->Settings->SpeedButton_WriteSettings->Caption(),
                           form->Label_KeszulekAltipus->Caption(),
                           form->windowTitle().chopped(28),
                           form->Settings->GroupBox_AnalogInput->title(),
                           form->Settings->Label36->Caption(),
                           form->Settings->GroupBox_MODBUSOutputSettings->title()};
    };
    // Wraps the existing OnClick handlers and still calls them, so the rebuilds during the switch
    // record which texts had already changed by then.
    const auto typeClick = form->Settings->RadioGroup_KimenetTipusa->OnClick;
    form->Settings->RadioGroup_KimenetTipusa->OnClick = [&, typeClick] {
        atTypes = snapshot();
        if (typeClick)
            typeClick();
    };
    const auto parityClick = form->Settings->RadioGroup_MODBUSParity->OnClick;
    form->Settings->RadioGroup_MODBUSParity->OnClick = [&, parityClick] {
        atParity = snapshot();
        if (parityClick)
            parityClick();
    };
    // Rebuilding each group fires its OnClick, which fills atTypes and atParity.
    form->SpeedButton_Angol->Click();
    // Rows 33 and 17 come before the type groups, the title and rows 40 to 45
    // between them and the parity group, row 49 last.
    EXPECT_EQ(atTypes, QStringList({"Write settings to instrument", "Instrument: QM4870 V",
                                    QString::fromUtf8("QM4870 V beállító program"), "Bemenetek",
                                    QString::fromUtf8("Készülékcím:"), "MODBUS kimenet"}));
    EXPECT_EQ(atParity, QStringList({"Write settings to instrument", "Instrument: QM4870 V",
                                     "Configuration software for QM4870 V", "Inputs", "Address:",
                                     "MODBUS kimenet"}));
}

// A tab clicked by the user runs the page-change handler, which sets the forces for the new page.
// A page set from code runs nothing.
TEST_F(MainWindow, UserPageSwitchesSetTheForces)
{
    Start({"/kelnor"});
    QTabBar* bar = form->PageControl1->tabBar();
    // Clicks at the middle of the tab, so the tab bar receives a real mouse click.
    const auto clickTab = [&](int index) { QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center()); };
    // A page set from code runs no handler.
    form->PageControl1->SetActivePage(form->Test->TabSheet_Test);
    EXPECT_FALSE(form->SystemBox->SpeedButton_Reset->Down());
    form->Test->RadioGroup_GainForce->SetItemIndex(3);
    form->Test->RadioGroup_GainForceCH->SetItemIndex(1);
    form->Test->RadioGroup_MereshatarForce->SetItemIndex(4); // "10 V" selects medium division
    EXPECT_EQ(form->Test->RadioGroup_DividerForce->ItemIndex(), 2);
    form->Test->RadioGroup_MereshatarForce->SetItemIndex(0);
    // Moving back to item 0 leaves the divider at 2, so only some ranges change it.
    EXPECT_EQ(form->Test->RadioGroup_DividerForce->ItemIndex(), 2);

    // Entering Output Calibration sets all four force groups back to 0 and sends PWMForce 1 for
    // the value 0.
    clickTab(2); // Output Calibration
    EXPECT_EQ(form->PageControl1->ActivePage(), form->OutputCalibration->TabSheet_OutputCalibration);
    const auto pwmForce = [&] {
        TInstrumentRequest r;
        form->OutputCalibration->PutRequestFields(r);
        return r.PWMForce;
    };
    EXPECT_EQ(pwmForce(), 1);
    for (TRadioGroup* g : {form->Test->RadioGroup_GainForce, form->Test->RadioGroup_GainForceCH,
                           form->Test->RadioGroup_DividerForce, form->Test->RadioGroup_MereshatarForce})
        EXPECT_EQ(g->ItemIndex(), 0) << g->objectName().toStdString();
    SetOutputCalibrationValue(*form->OutputCalibration, 40000);
    clickTab(1); // Input Calibration
    // On the Input Calibration page the value under adjustment, 40000, becomes the force, and the
    // page's timer runs.
    EXPECT_EQ(pwmForce(), 40000);
    EXPECT_TRUE(form->InputCalibration->Timer_InCal->Enabled());
    clickTab(3); // Output Check
    // The Output Check page sends no force.
    EXPECT_EQ(pwmForce(), 0);
    clickTab(0); // Settings
    // Coming back to Settings leaves the Reset button down.
    EXPECT_TRUE(form->SystemBox->SpeedButton_Reset->Down());
}

using ShellWithLink = LinkFixture;

// Close shuts the port before writing the settings file. When the port reports closed, the file
// still has no [Date], and the poll cycle sends nothing more.
TEST_F(ShellWithLink, CloseShutsThePortFirstThenWritesTheIni)
{
    // The file names the simulator's port, so MB1 selects it and OpenPort can open it.
    WriteIni("[Com]\nMBLastUsedPort=" + PortName().toUtf8() + "\n");
    Start();
    OpenPort();
    // Two requests show that the poll cycle is running before the close.
    ASSERT_TRUE(WaitRequests(2));
    bool closed = false;
    QByteArray iniAtPortClose;
    const auto opened = form->MB1->OnMBPortOpenedOrClosed;
    // Wraps the port callback, keeping the original and calling it afterwards, to catch the file's
    // contents at the moment the port closes.
    form->MB1->OnMBPortOpenedOrClosed = [&, opened](bool open) {
        if (!open) {
            closed = true;
            iniAtPortClose = ReadIni();
        }
        opened(open);
    };
    form->close();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(form->MB1->MBPortOpen());
    EXPECT_FALSE(iniAtPortClose.contains("Date")) << iniAtPortClose.constData();
    const QByteArray ini = ReadIni();
    // [Com] keeps its place from the old file, and [Date] and [Language] follow it.
    EXPECT_TRUE(ini.startsWith("[Com]\nMBLastUsedPort=" + PortName().toUtf8() + "\n[Date]\nDate="))
        << ini.constData();
    EXPECT_TRUE(ini.endsWith("\n[Language]\nGsSelectedLanguage=magyar\n")) << ini.constData();
    // The poll cycle has stopped.
    const std::size_t sent = sim().RequestCount();
    // No further request arrives within 500 ms after the close.
    EXPECT_FALSE(WaitRequests(sent + 1, 500));
}

} // namespace
