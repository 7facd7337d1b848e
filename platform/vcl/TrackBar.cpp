#include "TrackBar.h"

#include "Accessible.h"

#include <QAccessibleValueInterface>
#include <QWheelEvent>

namespace {

// A track bar for assistive technologies: a slider whose value is the
// position. Like the mouse and the keys, a new value and the focus reach
// only a bar that is enabled and seen.
class TAccessibleTrackBar : public TAccessibleControl, public QAccessibleValueInterface {
public:
    explicit TAccessibleTrackBar(TTrackBar* bar) : TAccessibleControl(bar, QAccessible::Slider) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return QString::number(Bar()->Position());
        return TAccessibleControl::text(t);
    }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return TAccessibleControl::interface_cast(t);
    }

    QVariant currentValue() const override { return Bar()->Position(); }
    void setCurrentValue(const QVariant& value) override
    {
        if (Reachable())
            Bar()->SetPosition(value.toInt());
    }
    QVariant maximumValue() const override { return Bar()->Max(); }
    QVariant minimumValue() const override { return Bar()->Min(); }
    QVariant minimumStepSize() const override { return 1; }

private:
    TTrackBar* Bar() const { return static_cast<TTrackBar*>(widget()); }
};

} // namespace

TTrackBar::TTrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent)
{
    RegisterAccessibleOnce<TTrackBar>(
        [](QObject* o) -> QAccessibleInterface* { return new TAccessibleTrackBar(static_cast<TTrackBar*>(o)); });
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
