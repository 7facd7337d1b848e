#include "FocusGuard.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace {

class TFocusGuard : public QObject {
public:
    explicit TFocusGuard(QApplication* app) : QObject(app)
    {
        connect(app, &QApplication::focusChanged, this, &TFocusGuard::FocusChanged);
    }

private:
    static bool Seen(const QWidget* w) { return w->isVisible() && w->isEnabled(); }

    void FocusChanged(QWidget*, QWidget* focused)
    {
        const QPointer<QWidget> now = focused;
        // A control in a window that is not shown is focused when the window
        // shows; Qt then picks a seen one itself.
        if (!now || Seen(now) || !now->window()->isVisible()) {
            FLastSeen = now;
            return;
        }
        // Back to the last seen control, not merely the one the focus just
        // left: a control that passes the focus on as it takes it (a group
        // box to its first child) may have handed it from one unseen
        // control to another.
        if (FLastSeen && FLastSeen->window() == now->window() && Seen(FLastSeen))
            FLastSeen->setFocus(Qt::OtherFocusReason);
        if (now && now->hasFocus())
            now->clearFocus();
    }

    QPointer<QWidget> FLastSeen; // the last control the focus rested on, where it was seen
};

} // namespace

void KeepFocusOnSeenControls()
{
    static QPointer<TFocusGuard> guard;
    if (guard || !qApp)
        return;
    guard = new TFocusGuard(qApp);
}
