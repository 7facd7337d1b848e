// The earlier edition's main window: the shared window host with the earlier
// link component TEarlyMB as MB1, polled back to back through the edition's link.
// It has no firmware check and no firmware dialog.
#pragma once

#include "EarlyMB.h"
#include "EarlyMBInstrumentLink.h"
#include "WindowHost.h"

#include <memory>

namespace early {

class TEarlyForm_Main : public TWindowHost {
    Q_OBJECT
public:
    // Creates the window and all its controls, then runs FormCreate.
    explicit TEarlyForm_Main(QWidget* parent = nullptr);
    ~TEarlyForm_Main() override;

    TEarlyMB* MB1 = nullptr;

private:
    void CreateMB1();

    std::unique_ptr<TEarlyMBInstrumentLink> FLink;
};

} // namespace early
