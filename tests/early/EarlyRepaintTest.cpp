// The earlier program's window polling the simulated instrument: what the
// screen shows of its bars after the repaints is what a complete repaint
// shows.
#include "BarRepaints.h"
#include "EarlyWindowFixture.h"

namespace {

class EarlyWindowRepaint : public BarRepaintFixture<EarlyLinkFixture> {};

// The ADC bars, shown to every user, at full negative, zero and full
// positive readings and back.
TEST_F(EarlyWindowRepaint, EachADCBarMatchesACompleteRepaintAtFullScaleAndZero)
{
    StartPolling();
    ExpectEachADCBarMatchesACompleteRepaint();
}

TEST_F(EarlyWindowRepaint, EveryBarOfThePagesMatchesACompleteRepaintFromEmptyToFull)
{
    StartPolling({QStringLiteral("/KELNOR")});
    ExpectEveryBarOfThePagesMatchesACompleteRepaint();
}

} // namespace
