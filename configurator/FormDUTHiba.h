// The firmware-mismatch dialog: names the instrument's firmware and the
// supported range. It is created hidden at start and shown modally when the
// instrument's firmware is not supported.
#pragma once

#include <QDialog>

class TMemo;
class TButton;

class TForm_DUTHiba : public QDialog {
    Q_OBJECT
public:
    explicit TForm_DUTHiba(QWidget* owner = nullptr);

    // Shows the dialog modally, centred on its owner; returns when closed.
    void ShowModal();

    void FormActivate();
    void Button_OKClick();

    TMemo* Memo_Megnevezes = nullptr;
    TButton* Button_OK = nullptr;

protected:
    bool event(QEvent* e) override;
};
