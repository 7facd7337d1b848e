// The current edition's link: TMB in master mode behind the window's seam.
// Each request goes out as command 1 a fixed delay after the previous
// exchange ended (the edition's pacing).
#pragma once

#include "InstrumentLink.h"

#include <cstdint>

class TMB;

class TMBInstrumentLink : public TInstrumentLink {
public:
    // Binds the component's two events; the component must outlive the link.
    TMBInstrumentLink(TMB& mb, TRecordEdition records, uint16_t requestDelayMs);
    ~TMBInstrumentLink() override;

    bool PortOpen() const override;
    void ClosePort() override;
    QString LastUsedPort() const override;
    void SetLastUsedPort(const QString& port) override;
    void SendRequest(const TInstrumentRequest& request) override;
    TInstrumentAnswer ReadAnswer() override;

private:
    TMB& FMB;
    TRecordEdition FRecords;
    uint16_t FRequestDelayMs;
};
