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
    // A position outside the new range moves to its nearer end (a plain
    // QProgressBar would drop its value instead).
    void SetRange(int min, int max)
    {
        const int position = value();
        setRange(min, max);
        setValue(qBound(minimum(), position, maximum()));
    }
};
