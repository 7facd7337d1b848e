// A group box holding one radio button per item, stacked in one column; each
// item's row spans the group's width.
//
// ItemIndex rules: an index below -1 becomes -1 (no item), one past the last
// item becomes the last item; setting a different item from code runs OnClick
// just as a user's click on that item does (setting -1 runs nothing); a
// click on the item already selected runs nothing either.
// Changing the items keeps the index if it still names an item, otherwise it
// becomes the last item (-1 for an empty list).
#pragma once

#include "GroupBox.h"
#include <QRadioButton>
#include <QStringList>
#include <QVector>
#include <functional>

// One item of a radio group: a radio button whose clicks the group handles.
// Its whole row within the group takes a click, not only its circle and text.
class TRadioItem : public QRadioButton {
    Q_OBJECT
public:
    explicit TRadioItem(QWidget* parent = nullptr);

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

class TRadioGroup : public TGroupBox {
    Q_OBJECT
public:
    explicit TRadioGroup(QWidget* parent = nullptr);

    QString Caption() const { return title(); }
    void SetCaption(const QString& c) { setTitle(c); }

    const QStringList& Items() const { return FItems; }
    void SetItems(const QStringList& items);
    void ClearItems() { SetItems({}); }
    void AddItem(const QString& item);
    int Count() const { return int(FItems.size()); }

    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int index);

    QRadioButton* Button(int index) const;

    std::function<void()> OnClick;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void RebuildButtons();
    void ArrangeButtons();
    void ShowIndex();
    void ButtonClicked(int index);

    QStringList FItems;
    QVector<QRadioButton*> FButtons;
    int FItemIndex = -1;
    bool FUpdating = false;
};
