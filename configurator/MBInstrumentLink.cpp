/*
 * Hands each request to PutRequest before MBSendRequest, which gets the delay fixed at
 * construction.
 */
#include "MBInstrumentLink.h"

TMBInstrumentLink::TMBInstrumentLink(TMB& mb, TRecordEdition records, uint16_t requestDelayMs)
    : TComponentLink(mb, records, stOK), FRequestDelayMs(requestDelayMs)
{
}

void TMBInstrumentLink::SendRequest(const TInstrumentRequest& request)
{
    PutRequest(request);
    FMB.MBSendRequest(FRequestDelayMs);
}
