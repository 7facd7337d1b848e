#include "EarlyMBInstrumentLink.h"

#include "EarlyMB.h"

namespace early {

TMBInstrumentLink::TMBInstrumentLink(TMB& mb) : FMB(mb)
{
    FMB.OnMBPortOpenedOrClosed = [this](bool open) {
        if (OnPortOpenedOrClosed)
            OnPortOpenedOrClosed(open);
    };
    // The status text is the component's own display.
    FMB.OnMBMasterEndOfEvent = [this](TMBStatus status, const QString&) {
        if (OnExchangeEnded)
            OnExchangeEnded(status == stOK);
    };
}

TMBInstrumentLink::~TMBInstrumentLink()
{
    FMB.OnMBPortOpenedOrClosed = nullptr;
    FMB.OnMBMasterEndOfEvent = nullptr;
}

bool TMBInstrumentLink::PortOpen() const
{
    return FMB.MBPortOpen();
}

void TMBInstrumentLink::ClosePort()
{
    FMB.MBClosePort();
}

QString TMBInstrumentLink::LastUsedPort() const
{
    return FMB.MBLastUsedPort();
}

void TMBInstrumentLink::SetLastUsedPort(const QString& port)
{
    FMB.SetMBLastUsedPort(port);
}

void TMBInstrumentLink::SendRequest(const TInstrumentRequest& request)
{
    FMB.SetMBMasterCommandToSlave(1);
    PutInstrumentRequest(FMB, request, TRecordEdition::Early);
    FMB.StartTransfer();
}

TInstrumentAnswer TMBInstrumentLink::ReadAnswer()
{
    return GetInstrumentAnswer(FMB, TRecordEdition::Early);
}

} // namespace early
