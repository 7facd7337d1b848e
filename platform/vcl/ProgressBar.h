// A smooth horizontal progress bar from Min to Max: it shows every position
// it is set to.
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
        // QProgressBar itself repaints only for a step of at least one chunk
        // of the style (about 13 % of a bar 68 pixels wide): after a smaller
        // step the bar would go on showing an older position.
        connect(this, &QProgressBar::valueChanged, this, qOverload<>(&QWidget::update));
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
