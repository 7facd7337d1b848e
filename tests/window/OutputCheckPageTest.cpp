// The Output Check page on its own: the percentage it drives, the
// direct-control byte while it is the active page, the PWM word it shows.
#include "PartFixture.h"

#include "Button.h"
#include "InstrumentCodes.h"
#include "Label.h"
#include "MBarGraph.h"
#include "OutputCheckPage.h"
#include "PageControl.h"
#include "SimInstrument.h"
#include "TrackBar.h"

namespace {

class OutputCheckPage : public PartFixture {
protected:
    TPageControl pages{&parent};
    // The Settings sheet is made before the page, so it is the active page at the start and the
    // Output Check sheet takes index 1.
    TTabSheet other{&pages, QStringLiteral("Settings")};
    TOutputCheckPage page{&pages, MakeTestBar};

    // Only the fields the page puts in are set; every other field keeps its default, which the
    // later equality check relies on.
    TInstrumentRequest Request() { return RequestFrom(page); }
};

TEST_F(OutputCheckPage, PercentFollowsTheTrackBarAndTheButtons)
{
    EXPECT_EQ(page.Sheet()->Caption(), "Output Check");
    EXPECT_EQ(page.Sheet()->PageIndex(), 1);
    EXPECT_EQ(page.Label_OutputCheckPercent->Caption(), "0 %");
    EXPECT_EQ(Request().OutputCheckPercent, 0);
    // Each track bar step is 5 percent, so position 13 gives 65 % in both the label and the
    // request.
    page.TrackBar_OutCheck->SetPosition(13);
    EXPECT_EQ(page.Label_OutputCheckPercent->Caption(), "65 %");
    EXPECT_EQ(Request().OutputCheckPercent, 65);
    const struct {
        TButton* button;
        int position;
        const char* label;
    } buttons[] = {{page.Button_OutCheckMax, 20, "100 %"}, {page.Button_OutCheckMean, 10, "50 %"},
                   {page.Button_OutCheckMin, 0, "0 %"}};
    for (const auto& b : buttons) {
        b.button->Click();
        EXPECT_EQ(page.TrackBar_OutCheck->Position(), b.position);
        EXPECT_EQ(page.Label_OutputCheckPercent->Caption(), b.label);
        // The buttons set fixed positions, and the request follows: Mean sets 10, so 10 × 5 = 50.
        EXPECT_EQ(Request().OutputCheckPercent, b.position * 5);
    }
}

TEST_F(OutputCheckPage, DirectControlOnlyWhileItIsTheActivePage)
{
    EXPECT_EQ(pages.ActivePage(), &other);
    EXPECT_EQ(Request().DirectControl, kDirectControlOff);
    pages.SetActivePage(page.Sheet());
    EXPECT_EQ(Request().DirectControl, kDirectControlActive);
    pages.SetActivePage(&other);
    EXPECT_EQ(Request().DirectControl, kDirectControlOff);
    // Nothing else of the request is the page's.
    page.TrackBar_OutCheck->SetPosition(7);
    TInstrumentRequest r = Request();
    EXPECT_EQ(r.OutputCheckPercent, 35);
    r.OutputCheckPercent = 0;
    EXPECT_TRUE(r == TInstrumentRequest{});
}

TEST_F(OutputCheckPage, ShowsThePWMWordOfAnAnswer)
{
    TInstrumentAnswer a = qm4870sim::DefaultAnswer();
    page.ShowAnswer(a);
    // Thousands are grouped with a space, and the bar shows the word as a fraction of 65535, here
    // about 0.5.
    EXPECT_EQ(page.Label_PWMErtek->Caption(), "32 768");
    EXPECT_DOUBLE_EQ(page.MBarGraph_PWM->MBGValue(), 32768.0 / 65535.0);
    a.PWMValue = 5;
    page.ShowAnswer(a);
    // A word below a thousand keeps a leading blank, so 5 shows as " 5".
    EXPECT_EQ(page.Label_PWMErtek->Caption(), " 5");
}

} // namespace
