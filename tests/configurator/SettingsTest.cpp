// The settings editor: number texts, reformatting, the values every request
// carries, factory defaults, unit labels and the read-back rules.
#include "WindowFixture.h"

#include "FormatFloat.h"
#include "SettingsText.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QDir>
#include <QProcess>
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
    } cases[] = {
        {"4", 4.0},          {"-25", -25.0},      {"+2.5", 2.5},       {".5", 0.5},
        {"5.", 5.0},         {" 12 ", 12.0},      {"1e3", 1000.0},     {"1.5E-2", 0.015},
        {"", std::nullopt},  {"abc", std::nullopt}, {"inf", std::nullopt}, {"-INF", std::nullopt},
        {"nan", std::nullopt}, {"0x10", std::nullopt}, {"1,5", std::nullopt}, {"12abc", std::nullopt},
        {"1.2.3", std::nullopt}, {"e5", std::nullopt}, {"1e", std::nullopt}, {"-", std::nullopt},
        {".", std::nullopt}, {"1e39", std::nullopt}, {"-3.5e38", std::nullopt}, {"3.4e38", 3.4e38},
        // The largest single in 15 digits reads back; from half a step above it
        // a value no longer fits.
        {"3.40282346638529e+38", 3.40282346638529e38}, {"-3.4028235e38", -3.4028235e38},
        {"3.4028236e38", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto v = TextToNumber(QString::fromLatin1(c.text));
        EXPECT_EQ(v.has_value(), c.value.has_value()) << c.text;
        if (v && c.value)
            EXPECT_DOUBLE_EQ(*v, *c.value) << c.text;
    }
    SetDecimalSeparator(u',');
    EXPECT_EQ(TextToNumber("1,5"), 1.5);
    EXPECT_EQ(TextToNumber("1.5"), std::nullopt);
    EXPECT_EQ(GeneralNumberText(0.2f), "0,200000002980232");
    SetDecimalSeparator(u'.');
    EXPECT_EQ(GeneralNumberText(0.2f), "0.200000002980232");
    EXPECT_EQ(GeneralNumberText(20.0), "20");
}

class Settings : public WindowFixture {
protected:
    void SetUp() override { SetDecimalSeparator(u'.'); }
    void TearDown() override
    {
        WindowFixture::TearDown();
        SetDecimalSeparator(u'.');
    }
};

TEST_F(Settings, LeavingAnEditReformatsItsText)
{
    Create();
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
        form->Edit_InputHigh->SetText(QString::fromLatin1(c.typed));
        form->Edit_InputLowExit(form->Edit_InputHigh);
        EXPECT_EQ(form->Edit_InputHigh->Text(), c.input) << c.typed;
        form->Edit_OutputLow->SetText(QString::fromLatin1(c.typed));
        form->Edit_OutputLowExit(form->Edit_OutputLow);
        EXPECT_EQ(form->Edit_OutputLow->Text(), c.output) << c.typed;
    }
    SetDecimalSeparator(u',');
    form->Edit_InputLow->SetText("0,2");
    form->Edit_InputLowExit(form->Edit_InputLow);
    EXPECT_EQ(form->Edit_InputLow->Text(), "0,20000");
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
    EXPECT_EQ(TextToNumber("1e39"), std::nullopt);
    EXPECT_EQ(TextToNumber("3.5"), std::nullopt);
    Create();
    struct Case {
        const char* typed;
        const char* input;
        const char* output;
    } cases[] = {{"0,2", "0,20000", "0,200"}, {"-30", "-30,000", "-30,000"}, {"50,5", "50,50", "50,500"}};
    for (const Case& c : cases) {
        form->Edit_InputLow->SetText(QString::fromLatin1(c.typed));
        form->Edit_InputLowExit(form->Edit_InputLow);
        EXPECT_EQ(form->Edit_InputLow->Text(), c.input) << c.typed;
        form->Edit_OutputHigh->SetText(QString::fromLatin1(c.typed));
        form->Edit_OutputLowExit(form->Edit_OutputHigh);
        EXPECT_EQ(form->Edit_OutputHigh->Text(), c.output) << c.typed;
    }
    form->Edit_InputLow->SetText("3,5");
    form->Edit_InputHigh->SetText("12,25");
    form->CollectSettings();
    EXPECT_EQ(form->FInputLow, 3.5);
    EXPECT_EQ(form->FInputHigh, 12.25);
}

TEST_F(Settings, TypingAndLeavingAnEdit)
{
    Start();
    form->Edit_InputLow->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Edit_InputLow->hasFocus(); }, 5000));
    form->Edit_InputLow->clear();
    QTest::keyClicks(form->Edit_InputLow, "3,5");
    EXPECT_EQ(form->Edit_InputLow->Text(), "3.5");
    QTest::keyClicks(form->Edit_InputLow, "x");
    EXPECT_EQ(form->Edit_InputLow->Text(), "3.5x"); // letters are not filtered
    // A speed button takes no focus: the text is sent as typed.
    form->SpeedButton_WriteSettings->Click();
    EXPECT_TRUE(form->Edit_InputLow->hasFocus());
    form->CollectSettings();
    EXPECT_EQ(form->FInputLow, 4.0);
    // Moving to another control reformats.
    form->Edit_InputLow->SetText("3.5");
    form->Edit_InputHigh->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Edit_InputHigh->hasFocus(); }, 5000));
    EXPECT_EQ(form->Edit_InputLow->Text(), "3.500");
}

// A typed "." or "," becomes the decimal separator in each of the four scale
// edits; everything else is typed as it is.
TEST_F(Settings, EveryScaleEditTypesTheDecimalSeparator)
{
    Start({"/kelnor"});
    for (const QChar separator : {QChar(u'.'), QChar(u',')}) {
        SetDecimalSeparator(separator);
        for (TEdit* e : {form->Edit_InputLow, form->Edit_InputHigh, form->Edit_OutputLow, form->Edit_OutputHigh}) {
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
    Start({"/kelnor"}); // the page shows before any answer
    TEdit* edit = form->Edit_InputLow;
    TSpeedButton* read = form->SpeedButton_ReadSettings;
    TSpeedButton* write = form->SpeedButton_WriteSettings;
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
    form->CollectSettings();
    EXPECT_EQ(form->FInputLow, 4.0);
}

TEST_F(Settings, CollectSettingsClampsTheInputOnly)
{
    Create();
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
    };
    for (const Case& c : cases) {
        form->RadioGroup_BemenetTipusa->SetItemIndex(c.inputType);
        form->Edit_InputLow->SetText(QString::fromLatin1(c.low));
        form->Edit_InputHigh->SetText(QString::fromLatin1(c.high));
        form->Edit_OutputLow->SetText(QString::fromLatin1(c.outLow));
        form->Edit_OutputHigh->SetText(QString::fromLatin1(c.outHigh));
        form->FOutputError = 7;
        form->CollectSettings();
        EXPECT_EQ(form->FInputLow, c.wantLow) << c.low;
        EXPECT_EQ(form->FInputHigh, c.wantHigh) << c.high;
        EXPECT_EQ(form->FOutputLow, c.wantOutLow) << c.outLow;
        EXPECT_EQ(form->FOutputHigh, c.wantOutHigh) << c.outHigh;
        EXPECT_EQ(form->FOutputError, 0.0);
        EXPECT_EQ(form->Edit_InputHigh->Text(), QString::fromLatin1(c.high)); // the edit keeps the text
    }
    // A typed voltage beyond the limit, reformatted on leaving the edit: the
    // request carries the limit, the edit keeps showing what was typed.
    form->RadioGroup_BemenetTipusa->SetItemIndex(1);
    form->Edit_InputHigh->SetText("200");
    form->Edit_InputLowExit(form->Edit_InputHigh);
    ASSERT_EQ(form->Edit_InputHigh->Text(), "200.00");
    form->CollectSettings();
    EXPECT_EQ(form->FInputHigh, 125.0);
    EXPECT_EQ(form->Edit_InputHigh->Text(), "200.00");
}

TEST_F(Settings, FactoryDefaultsBySubtype)
{
    Create();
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
        form->uTypeOfInstrument = c.type;
        form->RadioGroup_BemenetTipusa->SetItemIndex(1);
        form->RadioGroup_KimenetTipusa->SetItemIndex(1);
        form->RadioGroup_MODBUSProtocol->SetItemIndex(1);
        form->RadioGroup_MODBUSParity->SetItemIndex(2);
        form->ComboBox_MODBUSBaudRate->SetItemIndex(5);
        form->ComboBox_MODBUSAddress->SetItemIndex(100);
        form->Edit_InputLow->SetText("7");
        form->Edit_InputHigh->SetText("abc");
        form->Edit_OutputLow->SetText("1");
        form->Edit_OutputHigh->SetText("22");
        form->Button_GyariAlapSkala->Click();
        EXPECT_EQ(QStringList({form->Edit_InputLow->Text(), form->Edit_InputHigh->Text(),
                               form->Edit_OutputLow->Text(), form->Edit_OutputHigh->Text()}),
                  c.texts);
        EXPECT_EQ(form->RadioGroup_BemenetTipusa->ItemIndex(), 0);
        EXPECT_EQ(form->RadioGroup_KimenetTipusa->ItemIndex(), 0);
        EXPECT_EQ(form->Label_InputHighMertekegyseg->Caption(), "mA");
        EXPECT_EQ(form->Label_OutputLowMertekegyseg->Caption(), "mA");
        EXPECT_EQ(form->RadioGroup_MODBUSProtocol->ItemIndex(), 0);
        EXPECT_EQ(form->RadioGroup_MODBUSParity->ItemIndex(), 1);
        EXPECT_EQ(form->ComboBox_MODBUSBaudRate->Text(), "9600 bit/sec.");
        EXPECT_EQ(form->ComboBox_MODBUSAddress->ItemIndex(), 0);
    }
}

TEST_F(Settings, UnitLabelsFollowTheTypeGroupsAlsoFromCode)
{
    Create();
    TRadioGroup* g = form->RadioGroup_KimenetTipusa;
    g->SetItemIndex(1);
    EXPECT_EQ(form->Label_OutputLowMertekegyseg->Caption(), "V");
    EXPECT_EQ(form->Label_OutputHighMertekegyseg->Caption(), "V");
    g->SetItemIndex(-7); // no item: the labels keep their text
    EXPECT_EQ(g->ItemIndex(), -1);
    EXPECT_EQ(form->Label_OutputLowMertekegyseg->Caption(), "V");
    g->SetItemIndex(0);
    EXPECT_EQ(form->Label_OutputLowMertekegyseg->Caption(), "mA");
    g->SetItemIndex(9); // past the end: the last item
    EXPECT_EQ(g->ItemIndex(), 1);
    EXPECT_EQ(form->Label_OutputHighMertekegyseg->Caption(), "V");
    g->Button(0)->click(); // the user's choice
    EXPECT_EQ(form->Label_OutputHighMertekegyseg->Caption(), "mA");
    EXPECT_EQ(form->Label_InputLowMertekegyseg->Caption(), "mA"); // the other group is untouched
}

TEST_F(Settings, ReadBackKeepsEveryControlWithinItsItems)
{
    Create();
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
        form->FInputType = c.inputType;
        form->FOutputType = c.outputType;
        form->FModbusProtocol = c.protocol;
        form->FModbusParity = c.parity;
        form->FModbusBaud = c.baud;
        form->FModbusAddress = c.address;
        form->FInputLowRead = 0.2f;
        form->FInputHighRead = std::nan("");
        form->FOutputLowRead = 4;
        form->FOutputHighRead = HUGE_VAL;
        form->SpeedButton_ReadSettings->SetDown(true);
        form->ReadBackSettings();
        EXPECT_EQ(form->RadioGroup_BemenetTipusa->ItemIndex(), c.wantIn);
        EXPECT_EQ(form->RadioGroup_KimenetTipusa->ItemIndex(), c.wantOut);
        EXPECT_EQ(form->Label_InputLowMertekegyseg->Caption(), c.wantInUnit);
        EXPECT_EQ(form->Label_InputHighMertekegyseg->Caption(), c.wantInUnit);
        EXPECT_EQ(form->Label_OutputHighMertekegyseg->Caption(), "V");
        EXPECT_EQ(form->RadioGroup_MODBUSProtocol->ItemIndex(), c.wantProtocol);
        EXPECT_EQ(form->RadioGroup_MODBUSParity->ItemIndex(), c.wantParity);
        EXPECT_EQ(form->ComboBox_MODBUSBaudRate->ItemIndex(), c.wantBaud);
        EXPECT_EQ(form->ComboBox_MODBUSAddress->ItemIndex(), c.wantAddress);
        EXPECT_EQ(form->Edit_InputLow->Text(), "0.20000");
        EXPECT_EQ(form->Edit_InputHigh->Text(), "0.00000"); // not a number
        EXPECT_EQ(form->Edit_OutputLow->Text(), "4.000");
        EXPECT_EQ(form->Edit_OutputHigh->Text(), "0.000"); // infinite: not a number
        EXPECT_FALSE(form->SpeedButton_ReadSettings->Down());
    }
}

// The editor in both languages and both subtypes: every control inside its
// box, no two controls of a box on top of each other (the MODBUS box stands
// exactly on the analog output settings box), and every text fits its control.
TEST_F(Settings, EditorLayoutFitsInBothLanguages)
{
    Start({"/kelnor"}); // the pages show before any answer
    // The texts are measured with the face the window gets: Arial's metrics.
    ASSERT_EQ(QFontInfo(form->GroupBox_Settings->font()).family(), "Liberation Sans");
    const auto textFits = [](QWidget* w) {
        if (auto* l = qobject_cast<TLabel*>(w))
            return l->TextWidth(l->Caption()) <= l->width();
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            return b->sizeHint().width() <= b->width() && b->sizeHint().height() <= b->height();
        if (auto* c = qobject_cast<QComboBox*>(w))
            return c->sizeHint().width() <= c->width();
        if (auto* g = qobject_cast<QGroupBox*>(w))
            return g->fontMetrics().horizontalAdvance(g->title()) + 16 <= g->width();
        return true;
    };
    EXPECT_EQ(form->GroupBox_MODBUSOutputSettings->geometry(), form->GroupBox_AnalogOutputSettings->geometry());
    EXPECT_EQ(form->GroupBox_MODBUSOutputSettings->parentWidget(), form->GroupBox_AnalogOutputSettings->parentWidget());
    for (const char* language : {"english", "magyar"}) {
        form->SetLanguage(QString::fromLatin1(language));
        for (int type : {0, 1}) {
            SCOPED_TRACE(std::string(language) + " " + std::to_string(type));
            form->uTypeOfInstrument = type;
            form->FAppliedInstrumentType = -1;
            form->ApplyInstrumentType();
            EXPECT_TRUE(form->TabSheet_Uzemmod->rect().contains(form->GroupBox_Settings->geometry()));
            QList<QWidget*> boxes{form->GroupBox_Settings};
            for (int i = 0; i < boxes.size(); ++i) {
                QWidget* box = boxes[i];
                QList<QWidget*> controls;
                for (QWidget* w : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                    if (!w->isWindow() && !w->isHidden())
                        controls.append(w);
                for (QWidget* w : controls) {
                    const std::string name = w->objectName().toStdString() + " in " + box->objectName().toStdString();
                    EXPECT_TRUE(box->rect().contains(w->geometry())) << name;
                    EXPECT_TRUE(textFits(w)) << name;
                    if (qobject_cast<QGroupBox*>(w))
                        boxes.append(w);
                }
                for (int a = 0; a < controls.size(); ++a)
                    for (int b = a + 1; b < controls.size(); ++b)
                        EXPECT_FALSE(controls[a]->geometry().intersects(controls[b]->geometry()))
                            << controls[a]->objectName().toStdString() << " / "
                            << controls[b]->objectName().toStdString();
            }
        }
    }
}

} // namespace
