// A drop-down list without typing. OnClick runs when the user picks an
// entry (also by the wheel, which moves the selection only while the box has
// the keyboard focus; over an unfocused box it changes nothing); setting
// ItemIndex from code runs no handler, and an index past the entries leaves
// the box without a selection. An assistive technology opens the list, and
// chooses in it, only where the user could click the box.
#pragma once

#include <QComboBox>
#include <QStringList>
#include <functional>

class TItemHeightDelegate;

class TComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TComboBox(QWidget* parent = nullptr);

    int Count() const { return count(); }
    QString Item(int index) const { return itemText(index); }
    void Clear() { clear(); }
    void AddItem(const QString& text) { addItem(text); }
    int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int index);
    QString Text() const { return currentText(); }

    // Every line of the drop-down list is this many pixels high (13 unless set).
    int ItemHeight() const;
    void SetItemHeight(int h);

    void SetBounds(int left, int top, int w, int h) { setGeometry(left, top, w, h); }
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool e) { setEnabled(e); }
    bool Visible() const { return !isHidden(); }
    void SetVisible(bool v) { setVisible(v); }

    // Selects the entry as a user's pick would and runs the click handler.
    void Pick(int index);

    std::function<void()> OnClick;

protected:
    void wheelEvent(QWheelEvent* e) override;

private:
    TItemHeightDelegate* FItemHeight = nullptr;
};
