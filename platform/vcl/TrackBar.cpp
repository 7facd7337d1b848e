#include "TrackBar.h"

#include <QWheelEvent>

TTrackBar::TTrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent)
{
    // The class library's defaults: 0..10, a tick at every position, page
    // size 2.
    setTickPosition(QSlider::TicksBelow);
    setTickInterval(1);
    setRange(0, 10);
    setPageStep(2);
    // Click or Tab focus it; the wheel does not, whatever the style says.
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QSlider::valueChanged, this, [this] {
        if (OnChange)
            OnChange();
    });
}

void TTrackBar::wheelEvent(QWheelEvent* e)
{
    // The wheel belongs to the focused control: an unfocused bar leaves it
    // to the controls around it.
    if (!hasFocus()) {
        e->ignore();
        return;
    }
    QSlider::wheelEvent(e);
}
