// The firmware-mismatch dialog: names the instrument's firmware and the
// supported range. It is created hidden at start and shown modally when the
// instrument's firmware is not supported.
#pragma once

#include "Edition.h"

#include <QDialog>
#include <cstdint>

class TMemo;
class TButton;

class TForm_DUTHiba : public QDialog {
    Q_OBJECT
public:
    explicit TForm_DUTHiba(QWidget* owner = nullptr);

    // Shows the dialog modally, centred on its owner; returns when closed.
    void ShowModal();
    // Names the instrument's firmware and the supported range in the
    // language of languageKey (no lines for another key) under caption, then
    // shows the dialog modally.
    void ShowRefusal(const QString& caption, const QString& languageKey, uint32_t firmware,
                     const TFirmwareRange& supported);

    void FormActivate();
    void Button_OKClick();

    TMemo* Memo_Megnevezes = nullptr;
    TButton* Button_OK = nullptr;

protected:
    bool event(QEvent* e) override;
};

// "V2013-11-28" for 20131128: a YYYYMMDD number as the dialog names firmware.
QString VersionToStr(uint32_t number);
