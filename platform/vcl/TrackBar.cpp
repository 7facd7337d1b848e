#include "TrackBar.h"

TTrackBar::TTrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent)
{
    // The class library's defaults: 0..10, a tick at every position, page
    // size 2.
    setTickPosition(QSlider::TicksBelow);
    setTickInterval(1);
    setRange(0, 10);
    setPageStep(2);
    connect(this, &QSlider::valueChanged, this, [this] {
        if (OnChange)
            OnChange();
    });
}
