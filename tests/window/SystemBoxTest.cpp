// The system box on its own: the fields of an answer it shows, its texts and
// its restart command.
#include "PartFixture.h"

#include "GroupBox.h"
#include "InstrumentCodes.h"
#include "Label.h"
#include "SimInstrument.h"
#include "SpeedButton.h"
#include "SystemBox.h"

namespace {

using qm4870sim::DefaultAnswer;

// Each test gets a new TSystemBox on the fixture's parent, placed by kSystemBoxPlaces, so every
// test starts from the design state the first test checks.
class SystemBox : public PartFixture {
protected:
    TSystemBox box{&parent, kSystemBoxPlaces};
};

// These are the box's own placeholder captions before any answer or text table is applied. The
// group starts hidden and the restart button starts up.
TEST_F(SystemBox, StartsHiddenWithItsDesignTexts)
{
    EXPECT_EQ(box.GroupBox_System->geometry(), QRect(8, 7, 289, 274));
    EXPECT_TRUE(box.GroupBox_System->isHidden());
    EXPECT_EQ(box.Label_FormverVerzio->Caption(), "????");
    EXPECT_EQ(box.Label_KalibralasDatuma->Caption(), "?");
    EXPECT_EQ(box.Label_MertHomerseklet->Caption(), "--.-");
    EXPECT_EQ(box.Label_ErrorNumber->Caption(), "0");
    EXPECT_FALSE(box.SpeedButton_Reset->Down());
}

// The hour and minute texts must be applied before ShowAnswer, because the working-time caption is
// built from them. For example, 1505 minutes gives 25 hours and 05 minutes: the minutes are padded
// to two digits and the texts are placed as loaded, spaces included.
TEST_F(SystemBox, ShowsTheAnswersFields)
{
    TLanguageTexts texts;
    const TLanguageRow rows[] = {{txHours, u" hours  ", u" óra  "}, {txMinutes, u" minutes.", u" perc."}};
    texts.Load(rows, TLanguageColumn::English);
    box.ApplyText(txHours, texts);
    box.ApplyText(txMinutes, texts);
    // ShowFirmware fills only the firmware label, from the answer's firmware date with a leading
    // V.
    box.ShowFirmware(DefaultAnswer());
    EXPECT_EQ(box.Label_FormverVerzio->Caption(), "V2017-03-20");
    // The rest of the answer waits for ShowAnswer.
    EXPECT_EQ(box.Label_Uzemorak->Caption(), "0");
    box.ShowAnswer(DefaultAnswer());
    EXPECT_EQ(box.Label_Uzemorak->Caption(), "25 hours  05 minutes.");
    EXPECT_EQ(box.Label_KalibralasDatuma->Caption(), "2016-05-09");
    EXPECT_EQ(box.Label_MertHomerseklet->Caption(), "25.0");
    EXPECT_EQ(box.Label_MertHomersekletMin->Caption(), "18.5");
    EXPECT_EQ(box.Label_MertHomersekletMax->Caption(), "31.0");

    // These are edge values. A calibration year of zero and a current temperature of -200 fall
    // back to the placeholders. The same -200 as the minimum is shown as a number, and -199.9 as
    // the current temperature is shown too.
    TInstrumentAnswer a = DefaultAnswer();
    a.CalibrationYear = 0;
    a.Temperature = -200.0f;
    a.TemperatureMin = -200.0f;
    a.WorkingMinutes = 0;
    a.ErrorNumber = 17;
    box.ShowAnswer(a);
    EXPECT_EQ(box.Label_KalibralasDatuma->Caption(), "?");
    EXPECT_EQ(box.Label_MertHomerseklet->Caption(), "--.-");
    EXPECT_EQ(box.Label_MertHomersekletMin->Caption(), "-200.0");
    EXPECT_EQ(box.Label_Uzemorak->Caption(), "0 hours  00 minutes.");
    EXPECT_EQ(box.Label_ErrorNumber->Caption(), "17");
    a.Temperature = -199.9f;
    // Reloading the same rows from the Hungarian column and reapplying both texts changes only
    // later working-time captions. The answer keeps its earlier fields.
    texts.Load(rows, TLanguageColumn::Hungarian);
    box.ApplyText(txHours, texts);
    box.ApplyText(txMinutes, texts);
    a.WorkingMinutes = 1505;
    box.ShowAnswer(a);
    EXPECT_EQ(box.Label_MertHomerseklet->Caption(), "-199.9");
    EXPECT_EQ(box.Label_Uzemorak->Caption(), QString::fromUtf8("25 óra  05 perc."));
}

// A label is shown exactly when its bit is set in StatusFlags. This is checked for two
// complementary masks and zero, then for each flag alone, so that no flag also lights another
// flag's label.
TEST_F(SystemBox, EachStatusFlagShowsItsLabel)
{
    const struct {
        uint8_t flag;
        TLabel* label;
    } flags[] = {
        {sfFRAMError, box.Label_EEPROMHiba},          {sfUncalibratedInput, box.Label_ADNincsKalibralva},
        {sfUncalibratedOutput, box.Label_KimenetNincsKalibralva}, {sfADCError, box.Label_ADError},
        {sfInputRangeError, box.Label_ADOverflow},    {sfOutputRangeError, box.Label_OutputRangeError},
    };
    TInstrumentAnswer a = DefaultAnswer();
    for (const uint8_t status : {uint8_t(0xFC), uint8_t(0x03), uint8_t(0x00)}) {
        a.StatusFlags = status;
        box.ShowAnswer(a);
        for (const auto& f : flags)
            EXPECT_EQ(Shown(f.label), (status & f.flag) != 0) << f.label->objectName().toStdString();
    }
    // With one flag at a time, every label but that flag's own must be hidden.
    for (const auto& one : flags) {
        a.StatusFlags = one.flag;
        box.ShowAnswer(a);
        for (const auto& f : flags)
            EXPECT_EQ(Shown(f.label), f.label == one.label) << f.label->objectName().toStdString();
    }
}

// The restart bit stays in CommandBits while the button is down. Acknowledge releases it only when
// the mask holds cbRestart, so acknowledging every other bit leaves it pending. A repeat
// acknowledge with the button up changes nothing.
TEST_F(SystemBox, RestartGoesOutUntilAcknowledged)
{
    EXPECT_EQ(box.CommandBits(), 0);
    box.SpeedButton_Reset->Click();
    EXPECT_EQ(box.CommandBits(), cbRestart);
    box.Acknowledge(uint8_t(~cbRestart));
    EXPECT_TRUE(box.SpeedButton_Reset->Down());
    box.Acknowledge(cbRestart);
    EXPECT_FALSE(box.SpeedButton_Reset->Down());
    EXPECT_EQ(box.CommandBits(), 0);
    box.Acknowledge(cbRestart); // up already: nothing
    EXPECT_FALSE(box.SpeedButton_Reset->Down());
}

// Distinct short English texts make any misrouted id visible in the single list comparison.
// txSettings is applied as well and must leave all twelve controls unchanged.
TEST_F(SystemBox, TextsGoToTheirControls)
{
    const TLanguageRow rows[] = {
        {txErrorCode, u"e", u""},  {txFRAMError, u"f", u""},          {txADCError, u"a", u""},
        {txUncalibratedInput, u"ui", u""}, {txUncalibratedOutput, u"uo", u""}, {txInputRangeError, u"ir", u""},
        {txOutputRangeError, u"or", u""},  {txFirmware, u"fw", u""},    {txLastCalibration, u"lc", u""},
        {txTemperature, u"t", u""},       {txWorkingTime, u"wt", u""},  {txRestart, u"r", u""},
    };
    TLanguageTexts texts;
    texts.Load(rows, TLanguageColumn::English);
    for (const TLanguageRow& r : rows)
        box.ApplyText(r.Id, texts);
    // Texts of other parts go nowhere here.
    box.ApplyText(txSettings, texts);
    // Controls are listed in the order of the rows, so position i of both lists pairs a control
    // with its text id.
    EXPECT_EQ(QStringList({box.GroupBox1->title(), box.Label_EEPROMHiba->Caption(), box.Label_ADError->Caption(),
                           box.Label_ADNincsKalibralva->Caption(), box.Label_KimenetNincsKalibralva->Caption(),
                           box.Label_ADOverflow->Caption(), box.Label_OutputRangeError->Caption(),
                           box.Label7->Caption(), box.Label9->Caption(), box.GroupBox9->title(),
                           box.Label5->Caption(), box.SpeedButton_Reset->Caption()}),
              QStringList({"e", "f", "a", "ui", "uo", "ir", "or", "fw", "lc", "t", "wt", "r"}));
}

} // namespace
