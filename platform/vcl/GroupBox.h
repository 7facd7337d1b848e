// A group box as the class library draws it: filled with the button face
// (it hides what lies under it), an etched frame whose top edge runs through
// the middle of the caption line, and the caption at x = 8 on its own
// background. Children stand at their own coordinates; the caption takes no
// room of its own.
#pragma once

#include <QGroupBox>

class TGroupBox : public QGroupBox {
    Q_OBJECT
public:
    explicit TGroupBox(QWidget* parent = nullptr);
    TGroupBox(const QString& caption, QWidget* parent);

    QString Caption() const { return title(); }
    void SetCaption(const QString& c) { setTitle(c); }

protected:
    void paintEvent(QPaintEvent* e) override;
};
