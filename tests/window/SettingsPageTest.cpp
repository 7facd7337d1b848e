// The Settings page on its own: number texts, reformatting of the edits,
// the settings every request carries, factory defaults, unit labels, the
// displays and the read-back of an answer, the write command.
#include "PartFixture.h"

#include "Button.h"
#include "ComboBox.h"
#include "Edit.h"
#include "Image.h"
#include "InstrumentCodes.h"
#include "Label.h"
#include "MBarGraph.h"
#include "PageControl.h"
#include "RadioGroup.h"
#include "SettingsPage.h"
#include "SimInstrument.h"
#include "SpeedButton.h"

#include "FormatFloat.h"
#include "SettingsText.h"

#include <QAbstractButton>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QRadioButton>
#include <cfloat>
#include <clocale>
#include <cmath>

namespace {

// Number formatting and parsing of the C library as for a user whose system
// locale writes a decimal comma (the application object takes the C locale
// from the environment). Uses an installed locale, else compiles one into a
// scratch folder; Active() is false when neither works. (setlocale, not
// newlocale: the latter leaks its search path when LOCPATH is set.)
class CommaNumericLocale {
public:
    CommaNumericLocale() : FPrevious(std::setlocale(LC_NUMERIC, nullptr))
    {
        for (const char* name : {"hu_HU.UTF-8", "hu_HU.utf8", "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
            if (Use(name))
                return;
        if (!FDir.isValid())
            return;
        QProcess p;
        p.start(QStringLiteral("localedef"),
                {"-i", "hu_HU", "-f", "UTF-8", FDir.filePath(QStringLiteral("hu_HU.UTF-8"))});
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished(5000);
            return;
        }
        const QByteArray old = qgetenv("LOCPATH");
        const bool hadOld = qEnvironmentVariableIsSet("LOCPATH");
        qputenv("LOCPATH", QFile::encodeName(FDir.path()));
        Use("hu_HU.UTF-8");
        if (hadOld)
            qputenv("LOCPATH", old);
        else
            qunsetenv("LOCPATH");
    }
    ~CommaNumericLocale()
    {
        if (FActive)
            std::setlocale(LC_NUMERIC, FPrevious.constData());
    }
    bool Active() const { return FActive; }

private:
    bool Use(const char* name)
    {
        if (!std::setlocale(LC_NUMERIC, name))
            return false;
        FActive = std::localeconv()->decimal_point == QByteArray(",");
        if (!FActive)
            std::setlocale(LC_NUMERIC, FPrevious.constData());
        return FActive;
    }

    QByteArray FPrevious;
    QTemporaryDir FDir;
    bool FActive = false;
};

TEST(SettingsText, ConversionIsStrict)
{
    SetDecimalSeparator(u'.');
    struct Case {
        const char* text;
        std::optional<double> value;
        bool single = true; // the value fits a single
    } cases[] = {
        {"4", 4.0},          {"-25", -25.0},      {"+2.5", 2.5},       {".5", 0.5},
        {"5.", 5.0},         {" 12 ", 12.0},      {"1e3", 1000.0},     {"1.5E-2", 0.015},
        {"", std::nullopt},  {"abc", std::nullopt}, {"inf", std::nullopt}, {"-INF", std::nullopt},
        {"nan", std::nullopt}, {"0x10", std::nullopt}, {"1,5", std::nullopt}, {"12abc", std::nullopt},
        {"1.2.3", std::nullopt}, {"e5", std::nullopt}, {"1e", std::nullopt}, {"-", std::nullopt},
        {".", std::nullopt}, {"3.4e38", 3.4e38},
        // The largest single in 15 digits reads back; from half a step above it
        // a value no longer fits a single, but is still a number.
        {"3.40282346638529e+38", 3.40282346638529e38}, {"-3.4028235e38", -3.4028235e38},
        {"3.4028236e38", 3.4028236e38, false}, {"1e39", 1e39, false}, {"-3.5e38", -3.5e38, false},
        {"1e308", 1e308, false},
        // Beyond the double range: not a number.
        {"1e309", std::nullopt}, {"-1e400", std::nullopt},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        const auto v = TextToNumber(text);
        EXPECT_EQ(v.has_value(), c.value.has_value()) << c.text;
        if (v && c.value) {
            EXPECT_DOUBLE_EQ(*v, *c.value) << c.text;
        }
        EXPECT_EQ(TextToSingle(text), c.single ? v : std::nullopt) << c.text;
    }
    SetDecimalSeparator(u',');
    EXPECT_EQ(TextToNumber("1,5"), 1.5);
    EXPECT_EQ(TextToNumber("1.5"), std::nullopt);
    EXPECT_EQ(GeneralNumberText(0.2f), "0,200000002980232");
    SetDecimalSeparator(u'.');
    EXPECT_EQ(GeneralNumberText(0.2f), "0.200000002980232");
    EXPECT_EQ(GeneralNumberText(20.0), "20");
}

// Two subtypes as the current edition knows them.
constexpr TInstrumentSubtype TestSubtypes[] = {
    {0, "QM4870 V", true, false, {"0", "22", "0", "22"}},
    {1, "QM4870 M", false, true, {"-25", "25", "0", "22"}},
};

class Settings : public PartFixture {
protected:
    TPageControl pages{&parent};
    TSettingsPage page{&pages, kSettingsPlaces, TSubtypeRule{TestSubtypes}, MakeTestBar};

    void SetUp() override
    {
        PartFixture::SetUp();
        pages.setGeometry(304, 32, 737, 497);
        page.SetStartValues();
    }
    // Shows the page in the active window, for typing and clicking.
    void Show()
    {
        parent.show();
        parent.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&parent, 5000));
    }
    TInstrumentRequest Request() { return RequestFrom(page); }
};

TEST_F(Settings, LeavingAnEditReformatsItsText)
{
    struct Case {
        const char* typed;
        const char* input;
        const char* output;
    } cases[] = {
        {"0.2", "0.20000", "0.200"},  {"0.25", "0.25000", "0.250"}, {"2.5", "2.5000", "2.500"},
        {"10", "10.000", "10.000"},   {"50", "50.000", "50.000"},   {"50.5", "50.50", "50.500"},
        {"-30", "-30.000", "-30.000"}, {"abc", "0.00000", "0.000"}, {"", "0.00000", "0.000"},
        {"5", "5.000", "5.000"},      {"250", "250.00", "250.000"}, {"-0.6", "-0.6000", "-0.600"},
    };
    for (const Case& c : cases) {
        page.Edit_InputHigh->SetText(QString::fromLatin1(c.typed));
        page.Edit_InputLowExit(page.Edit_InputHigh);
        EXPECT_EQ(page.Edit_InputHigh->Text(), c.input) << c.typed;
        page.Edit_OutputLow->SetText(QString::fromLatin1(c.typed));
        page.Edit_OutputLowExit(page.Edit_OutputLow);
        EXPECT_EQ(page.Edit_OutputLow->Text(), c.output) << c.typed;
    }
    // Beyond the single range an input value is still a number and shown as
    // one (it is limited only when sent); an output value is not.
    page.Edit_InputHigh->SetText("-1e39");
    page.Edit_InputLowExit(page.Edit_InputHigh);
    EXPECT_EQ(TextToNumber(page.Edit_InputHigh->Text()), -1e39) << page.Edit_InputHigh->Text().toStdString();
    EXPECT_TRUE(page.Edit_InputHigh->Text().endsWith(".00"));
    page.Edit_OutputLow->SetText("-1e39");
    page.Edit_OutputLowExit(page.Edit_OutputLow);
    EXPECT_EQ(page.Edit_OutputLow->Text(), "0.000");
    SetDecimalSeparator(u',');
    page.Edit_InputLow->SetText("0,2");
    page.Edit_InputLowExit(page.Edit_InputLow);
    EXPECT_EQ(page.Edit_InputLow->Text(), "0,20000");
}

// A Hungarian user: decimal comma in the window and in the C library.
TEST_F(Settings, DecimalCommaLocale)
{
    CommaNumericLocale comma;
    if (!comma.Active())
        GTEST_SKIP() << "no locale with a decimal comma";
    SetDecimalSeparator(u',');
    EXPECT_EQ(TextToNumber("3,5"), 3.5);
    EXPECT_EQ(TextToNumber("-1,5E-2"), -0.015);
    EXPECT_EQ(TextToNumber("1e39"), 1e39);
    EXPECT_EQ(TextToSingle("1e39"), std::nullopt);
    EXPECT_EQ(TextToNumber("3.5"), std::nullopt);
    struct Case {
        const char* typed;
        const char* input;
        const char* output;
    } cases[] = {{"0,2", "0,20000", "0,200"}, {"-30", "-30,000", "-30,000"}, {"50,5", "50,50", "50,500"}};
    for (const Case& c : cases) {
        page.Edit_InputLow->SetText(QString::fromLatin1(c.typed));
        page.Edit_InputLowExit(page.Edit_InputLow);
        EXPECT_EQ(page.Edit_InputLow->Text(), c.input) << c.typed;
        page.Edit_OutputHigh->SetText(QString::fromLatin1(c.typed));
        page.Edit_OutputLowExit(page.Edit_OutputHigh);
        EXPECT_EQ(page.Edit_OutputHigh->Text(), c.output) << c.typed;
    }
    page.Edit_InputLow->SetText("3,5");
    page.Edit_InputHigh->SetText("12,25");
    const TInstrumentRequest r = RequestFrom(page);
    EXPECT_EQ(r.InputInitial, 3.5f);
    EXPECT_EQ(r.InputEnd, 12.25f);
}

TEST_F(Settings, TypingAndLeavingAnEdit)
{
    Show();
    page.Edit_InputLow->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.Edit_InputLow->hasFocus(); }, 5000));
    page.Edit_InputLow->clear();
    QTest::keyClicks(page.Edit_InputLow, "3,5");
    EXPECT_EQ(page.Edit_InputLow->Text(), "3.5");
    QTest::keyClicks(page.Edit_InputLow, "x");
    EXPECT_EQ(page.Edit_InputLow->Text(), "3.5x"); // letters are not filtered
    // A click on a speed button leaves the focus where it was: the text is
    // sent as typed.
    QTest::mouseClick(page.SpeedButton_WriteSettings, Qt::LeftButton);
    EXPECT_TRUE(page.SpeedButton_WriteSettings->Down());
    EXPECT_TRUE(page.Edit_InputLow->hasFocus());
    EXPECT_EQ(RequestFrom(page).InputInitial, 4.0f);
    // Moving to another control reformats.
    page.Edit_InputLow->SetText("3.5");
    page.Edit_InputHigh->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.Edit_InputHigh->hasFocus(); }, 5000));
    EXPECT_EQ(page.Edit_InputLow->Text(), "3.500");
}

// A typed "." or "," becomes the decimal separator in each of the four scale
// edits; everything else is typed as it is.
TEST_F(Settings, EveryScaleEditTypesTheDecimalSeparator)
{
    Show();
    for (const QChar separator : {QChar(u'.'), QChar(u',')}) {
        SetDecimalSeparator(separator);
        for (TEdit* e : {page.Edit_InputLow, page.Edit_InputHigh, page.Edit_OutputLow, page.Edit_OutputHigh}) {
            e->clear();
            QTest::keyClicks(e, "-1,5.2e3");
            EXPECT_EQ(e->Text(), QStringLiteral("-1") + separator + u'5' + separator + QStringLiteral("2e3"))
                << e->objectName().toStdString() << " with " << separator.toLatin1();
        }
    }
}

// Real mouse clicks on the read and write buttons while the caret stands in
// an edit: the buttons exclude each other, both may be up, and neither takes
// the focus, so the edit is not left (not reformatted).
TEST_F(Settings, ReadAndWriteButtonsUnderTheMouse)
{
    Show();
    TEdit* edit = page.Edit_InputLow;
    TSpeedButton* read = page.SpeedButton_ReadSettings;
    TSpeedButton* write = page.SpeedButton_WriteSettings;
    ASSERT_TRUE(read->isVisible() && write->isVisible() && edit->isVisible());
    edit->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }, 5000));
    edit->clear();
    QTest::keyClicks(edit, "abc");
    int writeClicks = 0;
    write->OnClick = [&] { ++writeClicks; };
    struct Step {
        TSpeedButton* click;
        bool readDown, writeDown;
    } steps[] = {
        {write, false, true}, // releases read (down from the start)
        {read, true, false},  // withdraws the write
        {read, false, false}, // both up
        {write, false, true}, {write, false, false},
    };
    int i = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(i++);
        QTest::mouseClick(s.click, Qt::LeftButton);
        EXPECT_EQ(read->Down(), s.readDown);
        EXPECT_EQ(write->Down(), s.writeDown);
        EXPECT_TRUE(edit->hasFocus());
        EXPECT_EQ(edit->Text(), "abc");
    }
    EXPECT_EQ(writeClicks, 3);
    EXPECT_EQ(RequestFrom(page).InputInitial, 4.0f);
}

TEST_F(Settings, CollectSettingsClampsTheInputOnly)
{
    struct Case {
        int inputType;
        const char *low, *high, *outLow, *outHigh;
        double wantLow, wantHigh, wantOutLow, wantOutHigh;
    } cases[] = {
        {1, "-200", "200", "0", "50", -125.0, 125.0, 0.0, 50.0},
        {1, "-125", "125", "4", "20", -125.0, 125.0, 4.0, 20.0},
        {0, "-25", "30", "-1", "250", -25.0, 25.0, -1.0, 250.0},
        {0, "abc", "", "x", "", 4.0, 20.0, 4.0, 20.0},
        {0, "-25.5", "25", "0", "22", -25.0, 25.0, 0.0, 22.0},
        {-1, "-130", "124", "0", "22", -125.0, 124.0, 0.0, 22.0}, // no type: the wider limit
        // Beyond the single range an input value is still limited; an output
        // value is not a number. Beyond the double range neither is.
        {1, "-1e39", "1e39", "1e39", "-1e39", -125.0, 125.0, 4.0, 20.0},
        {0, "1e308", "-1e308", "3.4e38", "-3.4e38", 25.0, -25.0, 3.4e38, -3.4e38},
        {1, "-1e309", "1e400", "0", "22", 4.0, 20.0, 0.0, 22.0},
    };
    for (const Case& c : cases) {
        page.RadioGroup_BemenetTipusa->SetItemIndex(c.inputType);
        page.Edit_InputLow->SetText(QString::fromLatin1(c.low));
        page.Edit_InputHigh->SetText(QString::fromLatin1(c.high));
        page.Edit_OutputLow->SetText(QString::fromLatin1(c.outLow));
        page.Edit_OutputHigh->SetText(QString::fromLatin1(c.outHigh));
        const TInstrumentRequest r = RequestFrom(page);
        EXPECT_EQ(r.InputInitial, float(c.wantLow)) << c.low;
        EXPECT_EQ(r.InputEnd, float(c.wantHigh)) << c.high;
        EXPECT_EQ(r.OutputInitial, float(c.wantOutLow)) << c.outLow;
        EXPECT_EQ(r.OutputEnd, float(c.wantOutHigh)) << c.outHigh;
        EXPECT_EQ(r.OutputError, 0.0f);
        EXPECT_EQ(page.Edit_InputHigh->Text(), QString::fromLatin1(c.high)); // the edit keeps the text
    }
    // A typed voltage beyond the limit, reformatted on leaving the edit: the
    // request carries the limit, the edit keeps showing what was typed.
    page.RadioGroup_BemenetTipusa->SetItemIndex(1);
    page.Edit_InputHigh->SetText("200");
    page.Edit_InputLowExit(page.Edit_InputHigh);
    ASSERT_EQ(page.Edit_InputHigh->Text(), "200.00");
    EXPECT_EQ(RequestFrom(page).InputEnd, 125.0f);
    EXPECT_EQ(page.Edit_InputHigh->Text(), "200.00");
}

TEST_F(Settings, FactoryDefaultsBySubtype)
{
    struct Case {
        int type;
        QStringList texts; // input low, input high, output low, output high
    } cases[] = {
        {0, {"0.00000", "22.000", "0.000", "22.000"}},
        {1, {"-25.000", "25.000", "0.000", "22.000"}},
        {-1, {"7", "abc", "1", "22.000"}}, // no subtype yet: only the output end is reformatted
        {5, {"7", "abc", "1", "22.000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The window's start; then an answer reports the subtype, if any.
        page.SetStartValues();
        if (c.type >= 0) {
            TInstrumentAnswer a = qm4870sim::DefaultAnswer();
            a.uTypeOfInstrument = uint8_t(c.type);
            page.ShowAnswer(a);
        }
        ASSERT_EQ(page.InstrumentType(), c.type);
        page.RadioGroup_BemenetTipusa->SetItemIndex(1);
        page.RadioGroup_KimenetTipusa->SetItemIndex(1);
        page.RadioGroup_MODBUSProtocol->SetItemIndex(1);
        page.RadioGroup_MODBUSParity->SetItemIndex(2);
        page.ComboBox_MODBUSBaudRate->SetItemIndex(5);
        page.ComboBox_MODBUSAddress->SetItemIndex(100);
        page.Edit_InputLow->SetText("7");
        page.Edit_InputHigh->SetText("abc");
        page.Edit_OutputLow->SetText("1");
        page.Edit_OutputHigh->SetText("22");
        page.Button_GyariAlapSkala->Click();
        EXPECT_EQ(QStringList({page.Edit_InputLow->Text(), page.Edit_InputHigh->Text(),
                               page.Edit_OutputLow->Text(), page.Edit_OutputHigh->Text()}),
                  c.texts);
        EXPECT_EQ(page.RadioGroup_BemenetTipusa->ItemIndex(), 0);
        EXPECT_EQ(page.RadioGroup_KimenetTipusa->ItemIndex(), 0);
        EXPECT_EQ(page.Label_InputHighMertekegyseg->Caption(), "mA");
        EXPECT_EQ(page.Label_OutputLowMertekegyseg->Caption(), "mA");
        EXPECT_EQ(page.RadioGroup_MODBUSProtocol->ItemIndex(), 0);
        EXPECT_EQ(page.RadioGroup_MODBUSParity->ItemIndex(), 1);
        EXPECT_EQ(page.ComboBox_MODBUSBaudRate->Text(), "9600 bit/sec.");
        EXPECT_EQ(page.ComboBox_MODBUSAddress->ItemIndex(), 0);
    }
}

TEST_F(Settings, UnitLabelsFollowTheTypeGroupsAlsoFromCode)
{
    TRadioGroup* g = page.RadioGroup_KimenetTipusa;
    g->SetItemIndex(1);
    EXPECT_EQ(page.Label_OutputLowMertekegyseg->Caption(), "V");
    EXPECT_EQ(page.Label_OutputHighMertekegyseg->Caption(), "V");
    g->SetItemIndex(-7); // no item: the labels keep their text
    EXPECT_EQ(g->ItemIndex(), -1);
    EXPECT_EQ(page.Label_OutputLowMertekegyseg->Caption(), "V");
    g->SetItemIndex(0);
    EXPECT_EQ(page.Label_OutputLowMertekegyseg->Caption(), "mA");
    g->SetItemIndex(9); // past the end: the last item
    EXPECT_EQ(g->ItemIndex(), 1);
    EXPECT_EQ(page.Label_OutputHighMertekegyseg->Caption(), "V");
    g->Button(0)->click(); // the user's choice
    EXPECT_EQ(page.Label_OutputHighMertekegyseg->Caption(), "mA");
    EXPECT_EQ(page.Label_InputLowMertekegyseg->Caption(), "mA"); // the other group is untouched
}

TEST_F(Settings, ReadBackKeepsEveryControlWithinItsItems)
{
    struct Case {
        uint8_t inputType, outputType;
        int protocol, parity, baud, address;
        int wantIn, wantOut, wantProtocol, wantParity, wantBaud, wantAddress;
        const char* wantInUnit; // no item: the labels keep the previous unit
    } cases[] = {
        {100, 101, 1, 2, 5, 247, 0, 1, 1, 2, 5, 247, "mA"},
        {102, 255, 2, 3, 6, 248, 1, 1, 1, 2, -1, -1, "V"},
        {99, 0, 0, 0, 0, 0, -1, -1, 0, 0, 0, 0, "V"},
    };
    for (const Case& c : cases) {
        // The read button down: the answer's stored settings load the editor.
        TInstrumentAnswer a = qm4870sim::DefaultAnswer();
        a.InputType = c.inputType;
        a.OutputType = c.outputType;
        a.ModbusProtocol = uint8_t(c.protocol);
        a.ModbusParity = uint8_t(c.parity);
        a.ModbusBaud = uint8_t(c.baud);
        a.ModbusAddress = uint8_t(c.address);
        a.InputInitial = 0.2f;
        a.InputEnd = std::nanf("");
        a.OutputInitial = 4;
        a.OutputEnd = HUGE_VALF;
        page.SpeedButton_ReadSettings->SetDown(true);
        page.ShowAnswer(a);
        EXPECT_EQ(page.RadioGroup_BemenetTipusa->ItemIndex(), c.wantIn);
        EXPECT_EQ(page.RadioGroup_KimenetTipusa->ItemIndex(), c.wantOut);
        EXPECT_EQ(page.Label_InputLowMertekegyseg->Caption(), c.wantInUnit);
        EXPECT_EQ(page.Label_InputHighMertekegyseg->Caption(), c.wantInUnit);
        EXPECT_EQ(page.Label_OutputHighMertekegyseg->Caption(), "V");
        EXPECT_EQ(page.RadioGroup_MODBUSProtocol->ItemIndex(), c.wantProtocol);
        EXPECT_EQ(page.RadioGroup_MODBUSParity->ItemIndex(), c.wantParity);
        EXPECT_EQ(page.ComboBox_MODBUSBaudRate->ItemIndex(), c.wantBaud);
        EXPECT_EQ(page.ComboBox_MODBUSAddress->ItemIndex(), c.wantAddress);
        EXPECT_EQ(page.Edit_InputLow->Text(), "0.20000");
        EXPECT_EQ(page.Edit_InputHigh->Text(), "0.00000"); // not a number
        EXPECT_EQ(page.Edit_OutputLow->Text(), "4.000");
        EXPECT_EQ(page.Edit_OutputHigh->Text(), "0.000"); // infinite: not a number
        EXPECT_FALSE(page.SpeedButton_ReadSettings->Down());
    }
}

// The editor in both languages and both subtypes: every control inside its
// box, no two controls of a box on top of each other (the MODBUS box stands
// exactly on the analog output settings box), and every text fits its control.
TEST_F(Settings, EveryRequestCarriesTheEditorsSettings)
{
    // The design values.
    TInstrumentRequest r = Request();
    EXPECT_EQ(std::tuple(r.InputType, r.OutputType), std::tuple(100, 100));
    EXPECT_EQ(std::tuple(r.InputInitial, r.InputEnd, r.OutputInitial, r.OutputEnd, r.OutputError),
              std::tuple(4.0f, 20.0f, 4.0f, 20.0f, 0.0f));
    EXPECT_EQ(std::tuple(r.ModbusProtocol, r.ModbusParity, r.ModbusBaud, r.ModbusAddress), std::tuple(0, 1, 2, 0));
    EXPECT_EQ(page.CommandBits(), 0);
    // Nothing else of the request is the page's.
    TInstrumentRequest own;
    own.InputType = r.InputType;
    own.OutputType = r.OutputType;
    own.InputInitial = r.InputInitial;
    own.InputEnd = r.InputEnd;
    own.OutputInitial = r.OutputInitial;
    own.OutputEnd = r.OutputEnd;
    own.ModbusParity = r.ModbusParity;
    own.ModbusBaud = r.ModbusBaud;
    EXPECT_TRUE(r == own);

    page.Edit_InputLow->SetText("-10");
    page.Edit_InputHigh->SetText("200"); // current input: sent as 25
    page.Edit_OutputHigh->SetText("12.5");
    page.RadioGroup_KimenetTipusa->SetItemIndex(1);
    page.RadioGroup_MODBUSProtocol->SetItemIndex(1);
    page.ComboBox_MODBUSAddress->SetItemIndex(17);
    r = Request();
    EXPECT_EQ(std::tuple(r.InputInitial, r.InputEnd, r.OutputEnd, r.OutputType), std::tuple(-10.0f, 25.0f, 12.5f, 101));
    EXPECT_EQ(std::tuple(r.ModbusProtocol, r.ModbusAddress), std::tuple(1, 17));
    page.ComboBox_MODBUSBaudRate->SetItemIndex(6); // no item
    EXPECT_EQ(Request().ModbusBaud, 255);
}

TEST_F(Settings, WriteGoesOutUntilAcknowledgedAndThenReloadsTheEditor)
{
    EXPECT_TRUE(page.SpeedButton_ReadSettings->Down()); // the first answer fills the editor
    page.SpeedButton_WriteSettings->Click();
    EXPECT_FALSE(page.SpeedButton_ReadSettings->Down());
    EXPECT_EQ(page.CommandBits(), cbWriteSettings);
    page.Edit_InputLow->SetText("7");
    page.Acknowledge(uint8_t(~cbWriteSettings));
    EXPECT_EQ(page.CommandBits(), cbWriteSettings);
    // The acknowledge releases the write button and presses the read button;
    // the same answer then loads the stored settings.
    TInstrumentAnswer a = qm4870sim::DefaultAnswer();
    a.InputInitial = -10.0f;
    a.OutputType = kSignalTypeVoltage;
    a.AckBits = cbWriteSettings;
    page.Acknowledge(a.AckBits);
    EXPECT_FALSE(page.SpeedButton_WriteSettings->Down());
    EXPECT_TRUE(page.SpeedButton_ReadSettings->Down());
    page.ShowAnswer(a);
    EXPECT_FALSE(page.SpeedButton_ReadSettings->Down());
    EXPECT_EQ(page.Edit_InputLow->Text(), "-10.000");
    EXPECT_EQ(page.RadioGroup_KimenetTipusa->ItemIndex(), 1);
    EXPECT_EQ(page.Label_OutputLowMertekegyseg->Caption(), "V");
    // A settings acknowledge while the write button is up neither presses the
    // read button nor reloads the editor over what the user typed.
    page.Edit_InputLow->SetText("7");
    page.Acknowledge(cbWriteSettings);
    page.ShowAnswer(a);
    EXPECT_FALSE(page.SpeedButton_ReadSettings->Down());
    EXPECT_EQ(page.Edit_InputLow->Text(), "7");
}

TEST_F(Settings, DisplaysShowTheAnswer)
{
    TInstrumentAnswer a = qm4870sim::DefaultAnswer();
    page.ShowAnswer(a);
    EXPECT_EQ(page.Label_BemenoErtek->Caption(), "12.500 mA");
    EXPECT_EQ(page.Label_Input->Caption(), "-25 mA ... +25 mA");
    EXPECT_EQ(page.Label_InputSignalPlus->Caption(), "IN+: terminal 8 (Iin)");
    EXPECT_EQ(std::tuple(Shown(page.Image_79), Shown(page.Image_710), Shown(page.Image_78)),
              std::tuple(false, false, true));
    EXPECT_EQ(page.Label_OutputValue->Caption(), "12.000 mA");
    EXPECT_EQ(page.Label_Output->Caption(), "0 ... +22 mA");
    EXPECT_EQ(page.Label_OutputSignalPlus->Caption(), "OUT+: terminal 6 (+Iout)");
    EXPECT_EQ(page.Label_OutputSignalMinus->Caption(), "OUT-: terminal 5 (-Iout)");
    EXPECT_EQ(std::tuple(Shown(page.Image_34), Shown(page.Image_56)), std::tuple(false, true));
    EXPECT_DOUBLE_EQ(page.MBarGraph_SkalaSzazalek->MBGValue(), 0.53125);

    // Each range's terminal picture.
    const int pictures[7] = {79, 79, 79, 710, 710, 710, 78};
    for (int range = 0; range < 7; ++range) {
        a.InputRange = uint8_t(range);
        page.ShowAnswer(a);
        EXPECT_EQ(std::tuple(Shown(page.Image_79), Shown(page.Image_710), Shown(page.Image_78)),
                  std::tuple(pictures[range] == 79, pictures[range] == 710, pictures[range] == 78))
            << range;
    }
    a.InputRange = 1;
    a.InputValue = 0.1234f;
    a.OutputType = kSignalTypeVoltage;
    a.OutputInitial = 0.0f;
    a.OutputEnd = 10.0f;
    a.OutputFraction = 0.25f;
    page.ShowAnswer(a);
    EXPECT_EQ(page.Label_BemenoErtek->Caption(), "123.40 mV");
    EXPECT_EQ(page.Label_Output->Caption(), "0 ... +10.5 V");
    EXPECT_EQ(page.Label_OutputValue->Caption(), "2.500 V");
    EXPECT_EQ(page.Label_OutputSignalMinus->Caption(), "OUT-: terminal 3 (-Uout)");
    EXPECT_EQ(std::tuple(Shown(page.Image_34), Shown(page.Image_56)), std::tuple(true, false));
    // Another output type byte: no range text, the terminals stay.
    a.OutputType = 0;
    page.ShowAnswer(a);
    EXPECT_EQ(page.Label_Output->Caption(), "");
    EXPECT_EQ(page.Label_OutputValue->Caption(), "2.500 ");
    EXPECT_EQ(page.Label_OutputSignalPlus->Caption(), "OUT+: terminal 4 (+Uout)");
    // A range byte without a row.
    a.InputRange = 200;
    page.ShowAnswer(a);
    EXPECT_EQ(page.Label_Input->Caption(), "????");
    EXPECT_EQ(page.Label_BemenoErtek->Caption(), "????");
    EXPECT_EQ(std::tuple(Shown(page.Image_79), Shown(page.Image_710), Shown(page.Image_78)),
              std::tuple(false, false, false));
    // Uncalibrated: the values give way, the range still follows.
    a.InputRange = 2;
    a.StatusFlags = sfUncalibratedInput | sfUncalibratedOutput;
    page.ShowAnswer(a);
    EXPECT_EQ(page.Label_BemenoErtek->Caption(), "Uncalibrated!");
    EXPECT_EQ(page.Label_OutputValue->Caption(), "Uncalibrated!");
    EXPECT_EQ(page.Label_Input->Caption(), "-2.5 V ... +2.5 V");
}

TEST_F(Settings, SubtypeOfTheAnswerChoosesTheOutputBoxes)
{
    std::vector<const TInstrumentSubtype*> applied;
    page.OnSubtypeApplied = [&](const TInstrumentSubtype* s) { applied.push_back(s); };
    const auto boxes = [&] {
        return std::tuple{Shown(page.GroupBox_AnalogOutputSettings), Shown(page.GroupBox_AnalogOutput),
                          Shown(page.GroupBox_MODBUSOutputSettings)};
    };
    EXPECT_EQ(boxes(), std::tuple(true, true, true)); // design state until the first answer
    EXPECT_EQ(page.InstrumentType(), -1);
    TInstrumentAnswer a = qm4870sim::DefaultAnswer();
    page.PortOpened();
    page.ShowAnswer(a);
    EXPECT_EQ(boxes(), std::tuple(true, true, false));
    a.uTypeOfInstrument = 1;
    page.ShowAnswer(a);
    EXPECT_EQ(boxes(), std::tuple(false, false, true));
    a.uTypeOfInstrument = 2;
    page.ShowAnswer(a);
    EXPECT_EQ(boxes(), std::tuple(false, false, false));
    ASSERT_EQ(applied.size(), 3u);
    EXPECT_EQ(applied[0], &TestSubtypes[0]);
    EXPECT_EQ(applied[1], &TestSubtypes[1]);
    EXPECT_EQ(applied[2], nullptr);
    // Only a change applies, except after each opening of the port.
    page.GroupBox_MODBUSOutputSettings->setVisible(true);
    page.ShowAnswer(a);
    EXPECT_EQ(applied.size(), 3u);
    EXPECT_TRUE(Shown(page.GroupBox_MODBUSOutputSettings));
    page.PortOpened();
    page.ShowAnswer(a);
    EXPECT_EQ(applied.size(), 4u);
    EXPECT_EQ(boxes(), std::tuple(false, false, false));
}

TEST_F(Settings, TextsGoToTheirControlsAndRebuildTheItems)
{
    const TLanguageRow rows[] = {
        {txSettings, u"S", u""},        {txInputConnectors, u"IC", u""}, {txOutputConnectors, u"OC", u""},
        {txInputRange, u"IR", u""},     {txOutputRange, u"OR", u""},     {txInputValue, u"IV", u""},
        {txOutputValue, u"OV", u""},    {txInput, u"I", u""},            {txOutput, u"O", u""},
        {txInputSignal, u"IS", u""},    {txOutputSignal, u"OS", u""},    {txInitialValue, u"In", u""},
        {txEndValue, u"E", u""},        {txReadSettings, u"R", u""},     {txFactoryDefaults, u"F", u""},
        {txWriteSettings, u"W", u""},   {txCurrent, u"C", u""},          {txVoltage, u"V", u""},
        {txInputs, u"Is", u""},         {txOutputs, u"Os", u""},         {txProtocol, u"P", u""},
        {txParityBit, u"PB", u""},      {txBaudRate, u"B", u""},         {txAddress, u"A", u""},
        {txParityNone, u"N", u""},      {txParityEven, u"Ev", u""},      {txParityOdd, u"Od", u""},
        {txModbusOutput, u"M", u""},
    };
    page.RadioGroup_BemenetTipusa->SetItemIndex(1);
    TLanguageTexts texts;
    texts.Load(rows, TLanguageColumn::English);
    for (const TLanguageRow& r : rows)
        page.ApplyText(r.Id, texts);
    EXPECT_EQ(QStringList({page.TabSheet_Uzemmod->Caption(), page.GroupBox_Settings->title(),
                           page.GroupBox11->title(), page.GroupBox10->title(), page.GroupBox_Input->title(),
                           page.GroupBox_Output->title(), page.GroupBox2->title(), page.GroupBox3->title(),
                           page.GroupBox_AnalogInputSettings->title(), page.GroupBox_AnalogOutputSettings->title(),
                           page.RadioGroup_BemenetTipusa->Caption(), page.RadioGroup_KimenetTipusa->Caption(),
                           page.Label4->Caption(), page.Label15->Caption(), page.Label11->Caption(),
                           page.Label32->Caption(), page.SpeedButton_ReadSettings->Caption(),
                           page.Button_GyariAlapSkala->Caption(), page.SpeedButton_WriteSettings->Caption(),
                           page.GroupBox_AnalogInput->title(), page.GroupBox_AnalogOutput->title(),
                           page.RadioGroup_MODBUSProtocol->Caption(), page.RadioGroup_MODBUSParity->Caption(),
                           page.Label35->Caption(), page.Label36->Caption(),
                           page.GroupBox_MODBUSOutputSettings->title()}),
              QStringList({"S", "S", "IC", "OC", "IR", "OR", "IV", "OV", "I", "O", "IS", "OS", "In", "In", "E", "E",
                           "R", "F", "W", "Is", "Os", "P", "PB", "B", "A", "M"}));
    EXPECT_EQ(page.RadioGroup_BemenetTipusa->Items(), QStringList({"C", "V"}));
    EXPECT_EQ(page.RadioGroup_KimenetTipusa->Items(), QStringList({"C", "V"}));
    EXPECT_EQ(page.RadioGroup_MODBUSParity->Items(), QStringList({"N", "Ev", "Od"}));
    // The selections survive the rebuild.
    EXPECT_EQ(page.RadioGroup_BemenetTipusa->ItemIndex(), 1);
    EXPECT_EQ(page.RadioGroup_MODBUSParity->ItemIndex(), 1);
    EXPECT_EQ(page.RadioGroup_MODBUSProtocol->Items(), QStringList({"RTU", "ASCII"})); // not translated
}

} // namespace
