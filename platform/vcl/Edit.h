// A one-line edit. OnKeyPress sees each typed character first and may replace
// it (a replacement by QChar() drops the key); OnExit runs when the focus
// moves from the edit to another control of its window.
#pragma once

#include <QLineEdit>
#include <functional>

class TEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TEdit(QWidget* parent = nullptr);

    QString Text() const { return text(); }
    void SetText(const QString& t) { setText(t); }
    bool Focused() const { return hasFocus(); }

    std::function<void(QChar& key)> OnKeyPress;
    std::function<void()> OnExit;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
};
