#include "FocusGuard.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QVector>
#include <QWidget>

namespace {

class TFocusGuard : public QObject {
public:
    explicit TFocusGuard(QApplication* app) : QObject(app)
    {
        connect(app, &QApplication::focusChanged, this, &TFocusGuard::FocusChanged);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // The focused control, or a control around it, was hidden. Qt has
        // moved the focus on by now where it found a seen control that Tab
        // stops at.
        if (e->type() == QEvent::HideToParent)
            LeaveUnseenFocus();
        return QObject::eventFilter(watched, e);
    }

private:
    static bool Seen(const QWidget* w) { return w->isVisible() && w->isEnabled(); }

    // Seen, judged by the controls' own flags up to the window: right also
    // while Qt is still passing a hide or a disable on to the children.
    static bool Reachable(const QWidget* w)
    {
        for (; w; w = w->parentWidget()) {
            if (w->isHidden() || !w->isEnabled())
                return false;
            if (w->isWindow())
                return true;
        }
        return false;
    }

    // A control that only the user's own Tab gives the focus (a speed
    // button: Space would press it, a command or the Open button).
    static bool TabOnly(const QWidget* w) { return w->focusPolicy() == Qt::TabFocus; }

    // Where the focus goes when `from` stops being seen: the next control
    // after it in its window's Tab order that Tab stops at, that a click
    // focuses too and that is seen, or none.
    static QWidget* NextTabStop(QWidget* from)
    {
        const QWidget* window = from->window();
        for (QWidget* w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain())
            if (w->window() == window && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !TabOnly(w) &&
                !w->focusProxy() && Reachable(w))
                return w;
        return nullptr;
    }

    // Gives the focus that `from` lost as it stopped being seen to the next
    // control (NextTabStop); with none, the window keeps no focused control.
    void MoveOnFrom(QWidget* from, QWidget* focused)
    {
        if (QWidget* next = NextTabStop(from))
            next->setFocus(Qt::OtherFocusReason);
        else if (focused)
            ClearFocus(focused);
    }

    void FocusChanged(QWidget* old, QWidget* focused)
    {
        const QPointer<QWidget> now = focused;
        // A control that is disabled, or whose box is, gives up the focus;
        // where that is so, Qt looks for no other control. The focus goes on
        // to the next seen one, as Tab would take it.
        if (!now && !FClearing && old && !Reachable(old) && old->window()->isActiveWindow()) {
            if (QWidget* next = NextTabStop(old)) {
                next->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
        // A hidden control's focus, which Qt passed on to a control that Tab
        // alone reaches: the user did not choose it, and a key meant for
        // the hidden control would press it.
        if (now && old && !Reachable(old) && TabOnly(now) && now->window() == old->window()) {
            MoveOnFrom(old, now);
            return;
        }
        // A control in a window that is not shown is focused when the window
        // shows; Qt then picks a seen one itself.
        if (!now || Seen(now) || !now->window()->isVisible()) {
            FLastSeen = now;
            Watch(now);
            return;
        }
        // Back to the last seen control, not merely the one the focus just
        // left: a control that passes the focus on as it takes it (a group
        // box to its first child) may have handed it from one unseen
        // control to another.
        if (FLastSeen && FLastSeen->window() == now->window() && Seen(FLastSeen))
            FLastSeen->setFocus(Qt::OtherFocusReason);
        if (now && now->hasFocus())
            ClearFocus(now);
    }

    // Watches the focused control and its parents up to its window for being
    // hidden, which changes no focus by itself.
    void Watch(QWidget* focused)
    {
        for (const QPointer<QWidget>& w : std::as_const(FWatched))
            if (w)
                w->removeEventFilter(this);
        FWatched.clear();
        for (QWidget* w = focused; w && !w->isWindow(); w = w->parentWidget()) {
            w->installEventFilter(this);
            FWatched.append(w);
        }
    }

    // Hiding the focused control, or a control around it (the pages while the
    // link fails, a wizard's step), moves the focus on to the next seen
    // control that Tab stops at; where the window has none, Qt leaves it on
    // the hidden control, and the keys would go on working it unseen. The
    // guard then moves it on (MoveOnFrom).
    void LeaveUnseenFocus()
    {
        QWidget* focused = QApplication::focusWidget();
        if (!focused || Seen(focused) || !focused->window()->isVisible())
            return;
        MoveOnFrom(focused, focused);
    }

    // Takes the focus from a control, to no other.
    void ClearFocus(QWidget* w)
    {
        FClearing = true;
        w->clearFocus();
        FClearing = false;
    }

    QPointer<QWidget> FLastSeen; // the last control the focus rested on, where it was seen
    QVector<QPointer<QWidget>> FWatched; // the focused control and its parents
    bool FClearing = false; // the guard itself takes the focus to no control
};

} // namespace

void KeepFocusOnSeenControls()
{
    static QPointer<TFocusGuard> guard;
    if (guard || !qApp)
        return;
    guard = new TFocusGuard(qApp);
}
