// A sunken frame drawn around a rectangle; it holds nothing.
#pragma once

#include <QFrame>

class TBevel : public QFrame {
    Q_OBJECT
public:
    explicit TBevel(QWidget* parent = nullptr) : QFrame(parent)
    {
        setFrameStyle(QFrame::Box | QFrame::Sunken);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
};
