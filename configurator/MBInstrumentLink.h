// The current edition's link: TMB in master mode behind the window's seam.
// Each request goes out as command 1 a fixed delay after the previous
// exchange ended (the edition's pacing).
#pragma once

#include "ComponentLink.h"
#include "MB.h"

#include <cstdint>

class TMBInstrumentLink : public TComponentLink<TMB, TMBStatus> {
public:
    TMBInstrumentLink(TMB& mb, TRecordEdition records, uint16_t requestDelayMs);

    void SendRequest(const TInstrumentRequest& request) override;

private:
    uint16_t FRequestDelayMs;
};
