// A speed button. With GroupIndex 0 it is a plain button. With a GroupIndex
// it stays down when clicked; buttons of the same GroupIndex among the
// siblings of one parent exclude each other, and with AllowAllUp a click on
// a button that is down releases it. Putting a button down or up from code
// runs no click handler. A click never gives a speed button the keyboard
// focus: it stays where it was. A button made a tab stop takes the focus
// from Tab and Shift+Tab (only), and Space then clicks it.
#pragma once

#include <QToolButton>
#include <functional>

class TSpeedButton : public QToolButton {
    Q_OBJECT
public:
    explicit TSpeedButton(QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString& c) { setText(c); }
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int g);
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool a) { FAllowAllUp = a; }
    bool Down() const { return isChecked(); }
    void SetDown(bool down);

    void SetBounds(int left, int top, int w, int h) { setGeometry(left, top, w, h); }
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool e) { setEnabled(e); }
    bool Visible() const { return !isHidden(); }
    void SetVisible(bool v) { setVisible(v); }
    // Off unless set.
    bool TabStop() const { return focusPolicy() == Qt::TabFocus; }
    void SetTabStop(bool stop) { setFocusPolicy(stop ? Qt::TabFocus : Qt::NoFocus); }

    // The name that screen readers give the button, for a button whose
    // caption is empty (it shows a picture); nothing on screen changes.
    void SetAccessibleName(const QString& name) { setAccessibleName(name); }

    // A user's click (if enabled): the down state changes as by the mouse,
    // then the click handler runs.
    void Click();

    std::function<void()> OnClick;

protected:
    void nextCheckState() override;

private:
    void ReleaseSiblings();

    int FGroupIndex = 0;
    bool FAllowAllUp = false;
};
