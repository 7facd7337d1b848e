// A horizontal progress bar from Min to Max.
#pragma once

#include <QProgressBar>

class TProgressBar : public QProgressBar {
    Q_OBJECT
public:
    explicit TProgressBar(QWidget* parent = nullptr) : QProgressBar(parent)
    {
        setRange(0, 100);
        setValue(0);
        setTextVisible(false);
    }

    int Position() const { return value(); }
    void SetPosition(int p) { setValue(qBound(minimum(), p, maximum())); }
    void SetRange(int min, int max) { setRange(min, max); }
};
