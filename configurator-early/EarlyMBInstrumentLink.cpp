/*
 * Hands each instrument request to TEarlyMB with PutRequest, then starts the master exchange at
 * once with StartTransfer.
 */
#include "EarlyMBInstrumentLink.h"

namespace early {

using enum TEarlyMBStatus;

TEarlyMBInstrumentLink::TEarlyMBInstrumentLink(TEarlyMB& mb) : TComponentLink(mb, TRecordEdition::Early, stOK) {}

void TEarlyMBInstrumentLink::SendRequest(const TInstrumentRequest& request)
{
    PutRequest(request);
    FMB.StartTransfer();
}

} // namespace early
