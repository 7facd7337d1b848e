// The window's seam (TInstrumentLink) over a link component in master mode,
// for either version of the component: its port events and its end events
// become the window's, the records go in and out through its put and get
// operations as command 1. What differs is how a request leaves (the
// edition's pacing): each edition's link says it in SendRequest, after
// PutRequest.
#pragma once

#include "InstrumentLink.h"
#include "InstrumentRecords.h"

#include <QString>

template <class MB, class Status>
class TComponentLink : public TInstrumentLink {
public:
    // Binds the component's two events; the component must outlive the link.
    // ok is the component's result for an exchange with a valid answer.
    TComponentLink(MB& mb, TRecordEdition records, Status ok) : FMB(mb), FRecords(records)
    {
        FMB.OnMBPortOpenedOrClosed = [this](bool open) {
            if (OnPortOpenedOrClosed)
                OnPortOpenedOrClosed(open);
        };
        // The status text is the component's own display.
        FMB.OnMBMasterEndOfEvent = [this, ok](Status status, const QString&) {
            if (OnExchangeEnded)
                OnExchangeEnded(status == ok);
        };
    }
    ~TComponentLink() override
    {
        FMB.OnMBPortOpenedOrClosed = nullptr;
        FMB.OnMBMasterEndOfEvent = nullptr;
    }

    bool PortOpen() const override { return FMB.MBPortOpen(); }
    void ClosePort() override { FMB.MBClosePort(); }
    QString LastUsedPort() const override { return FMB.MBLastUsedPort(); }
    void SetLastUsedPort(const QString& port) override { FMB.SetMBLastUsedPort(port); }
    TInstrumentAnswer ReadAnswer() override { return GetInstrumentAnswer(FMB, FRecords); }

protected:
    // Command 1 and the request in the component's transmit block.
    void PutRequest(const TInstrumentRequest& request)
    {
        FMB.SetMBMasterCommandToSlave(1);
        PutInstrumentRequest(FMB, request, FRecords);
    }

    MB& FMB;

private:
    TRecordEdition FRecords;
};
