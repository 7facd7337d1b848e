#include "EarlyMBInstrumentLink.h"

namespace early {

TMBInstrumentLink::TMBInstrumentLink(TMB& mb) : TComponentLink(mb, TRecordEdition::Early, stOK) {}

void TMBInstrumentLink::SendRequest(const TInstrumentRequest& request)
{
    PutRequest(request);
    FMB.StartTransfer();
}

} // namespace early
