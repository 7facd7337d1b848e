// The current edition's main window: the shared window host with the link
// component TMB as MB1, polled through the edition's link with its pacing,
// and the firmware-mismatch dialog for a refused firmware.
#pragma once

#include "MB.h"
#include "MBInstrumentLink.h"
#include "WindowHost.h"

#include <memory>

class TForm_DUTHiba;

class TForm_Main : public TWindowHost {
    Q_OBJECT
public:
    // Creates the window and all its controls, then runs FormCreate.
    explicit TForm_Main(QWidget* parent = nullptr);
    ~TForm_Main() override;

    // The firmware-mismatch dialog; until one is set a refused firmware
    // shows no dialog.
    void SetFirmwareDialog(TForm_DUTHiba* dialog) { Form_DUTHiba = dialog; }

    TMB* MB1 = nullptr;

protected:
    void ShowFirmwareRefusal(uint32_t version) override;

private:
    void CreateMB1();

    std::unique_ptr<TMBInstrumentLink> FLink;
    TForm_DUTHiba* Form_DUTHiba = nullptr;
};
