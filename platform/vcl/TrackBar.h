// A horizontal track bar. OnChange runs whenever the position really changes,
// whether the user moved it or code set it. The wheel moves it only while it
// has the keyboard focus; over an unfocused bar the wheel changes nothing.
#pragma once

#include <QSlider>
#include <functional>

class TTrackBar : public QSlider {
    Q_OBJECT
public:
    explicit TTrackBar(QWidget* parent = nullptr);

    int Min() const { return minimum(); }
    int Max() const { return maximum(); }
    void SetRange(int min, int max) { setRange(min, max); }
    int Position() const { return value(); }
    void SetPosition(int p) { setValue(p); }
    int PageSize() const { return pageStep(); }
    void SetPageSize(int p) { setPageStep(p); }
    bool Focused() const { return hasFocus(); }

    std::function<void()> OnChange;

protected:
    void wheelEvent(QWheelEvent* e) override;
};
