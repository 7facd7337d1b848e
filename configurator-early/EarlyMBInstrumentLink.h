// The earlier edition's link: its TEarlyMB in master mode behind the window's
// seam. Each request is handed over as command 1 at once, from inside the
// end event of the exchange before: the link carries requests back to back.
// Where that end event comes from inside the component's own start (a send
// that failed with the port still open, a broadcast), the component runs the
// new start once its start has returned, after the frame's sending time
// (plus its answer time-out on a port that failed): the cycle neither nests
// nor spins.
#pragma once

#include "ComponentLink.h"
#include "EarlyMB.h"

namespace early {

class TEarlyMBInstrumentLink : public TComponentLink<TEarlyMB, TEarlyMBStatus> {
public:
    explicit TEarlyMBInstrumentLink(TEarlyMB& mb);

    void SendRequest(const TInstrumentRequest& request) override;
};

} // namespace early
