// Earlier TEarlyMB: what its binary slave does beside the engine's slave
// (MBEngine.h): the identify answer's dates and the uncounted answer.
#include "EarlyMB.h"

namespace early {

// The component's date, then the slave's version date.
void TEarlyMB::WriteIdentifyDates()
{
    WriteComponentDate();
    WriteWordToTX(FMBSlaveVerYear);
    WriteByteToTX(FMBSlaveVerMonth);
    WriteByteToTX(FMBSlaveVerDay);
}

// Slave answers are not counted. A failed send leaves stPortError shown while
// the receiver waits for the next command.
void TEarlyMB::SendSlaveAnswer()
{
    SendFrame();
    SetMBStatusNow(stnReady);
    ResetReceiver();
}

} // namespace early
