// A list box of text items. OnClick runs when the user selects an item
// (mouse, keyboard, or the selection of an assistive technology, which also
// makes the item the current one, and which like the mouse reaches only a
// list the user could click); changes made from code run no handler.
#pragma once

#include <QListWidget>
#include <QStringList>
#include <functional>

class TItemHeightDelegate;

class TListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TListBox(QWidget* parent = nullptr);

    int Count() const { return count(); }
    QString Item(int index) const;
    QStringList Items() const;
    void Clear();
    void AddItem(const QString& text);
    void SetItems(const QStringList& items);

    // -1: no item selected. An index outside the items selects none. A
    // selected item is brought into view.
    int ItemIndex() const { return currentRow(); }
    void SetItemIndex(int index);

    // Every line is this many pixels high (13 unless set).
    int ItemHeight() const;
    void SetItemHeight(int h);

    void SetBounds(int left, int top, int w, int h) { setGeometry(left, top, w, h); }
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool e) { setEnabled(e); }
    bool Visible() const { return !isHidden(); }
    void SetVisible(bool v) { setVisible(v); }

    std::function<void()> OnClick;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void SelectionChanged();

    TItemHeightDelegate* FItemHeight = nullptr;
    int FRowAtPress = -1;
    bool FClickReported = true;
    bool FMouseDown = false; // the mouse's choice is reported at its release
};
