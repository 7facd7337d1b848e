/*
 * Keeps a group box's radio buttons in step with a list of item texts and one selected index.
 * RebuildButtons deletes or creates TRadioItem buttons to match the items and sets their texts;
 * ShowIndex then checks only the button at FItemIndex, and ArrangeButtons stacks them. Each
 * button's click reaches ButtonClicked with the index captured when the button was made.
 * ButtonClicked ignores calls while FUpdating is set during ShowIndex. Resize and font changes lay
 * the buttons out again.
 */
#include "RadioGroup.h"

#include "Accessible.h"

#include <QEvent>
#include <QFontMetrics>
#include <QRadioButton>

TRadioItem::TRadioItem(QWidget* parent) : QRadioButton(parent)
{
    // A radio button whose press and toggle actions click it.
    RegisterAccessibleOnce<TRadioItem>([](QObject* o) -> QAccessibleInterface* {
        return new TAccessibleButton(static_cast<TRadioItem*>(o), QAccessible::RadioButton);
    });
}

TRadioGroup::TRadioGroup(QWidget* parent) : TGroupBox(parent) {}

void TRadioGroup::SetItems(const QStringList& items)
{
    FItems = items;
    // An index past the shortened list becomes the last item, or -1 when the list is empty.
    if (FItemIndex >= Count())
        FItemIndex = Count() - 1;
    RebuildButtons();
}

void TRadioGroup::AddItem(const QString& item)
{
    FItems.append(item);
    // The selected index is kept, because appending never invalidates it.
    RebuildButtons();
}

QRadioButton* TRadioGroup::Button(int index) const
{
    return index >= 0 && index < FButtons.size() ? FButtons[index] : nullptr;
}

void TRadioGroup::SetItemIndex(int index)
{
    if (index < -1)
        index = -1;
    // With three items, SetItemIndex(7) selects item 2 and SetItemIndex(-5) clears the selection.
    if (index >= Count())
        index = Count() - 1;
    if (index == FItemIndex)
        return;
    FItemIndex = index;
    ShowIndex();
    if (FItemIndex >= 0 && OnClick)
        OnClick();
}

void TRadioGroup::ButtonClicked(int index)
{
    // A click on the item that is already selected changes nothing and runs
    // no handler.
    if (FUpdating || index == FItemIndex)
        return;
    FItemIndex = index;
    ShowIndex();
    if (OnClick)
        OnClick();
}

void TRadioGroup::ShowIndex()
{
    FUpdating = true;
    for (int i = 0; i < FButtons.size(); ++i) {
        // Auto-exclusive buttons cannot all go up; switch it off for a moment.
        FButtons[i]->setAutoExclusive(false);
        FButtons[i]->setChecked(i == FItemIndex);
        FButtons[i]->setAutoExclusive(true);
    }
    FUpdating = false;
}

void TRadioGroup::RebuildButtons()
{
    // Buttons are removed only from the end, so each remaining button's captured index still
    // matches its position.
    while (FButtons.size() > FItems.size())
        delete FButtons.takeLast();
    while (FButtons.size() < FItems.size()) {
        auto* b = new TRadioItem(this);
        const int index = int(FButtons.size());
        connect(b, &QRadioButton::clicked, this, [this, index] { ButtonClicked(index); });
        b->show();
        FButtons.append(b);
    }
    for (int i = 0; i < FButtons.size(); ++i)
        FButtons[i]->setText(FItems[i]);
    ShowIndex();
    ArrangeButtons();
}

void TRadioGroup::ArrangeButtons()
{
    if (FButtons.isEmpty())
        return;
    const int count = int(FButtons.size());
    const int textHeight = QFontMetrics(font()).height();
    const int free = height() - textHeight - 5;
    // Rows share the height below the caption. For example, with a height of 101 and a text height
    // of 16, free is 80: each of three rows is 26 high, and the 2 spare pixels put half of
    // themselves, 1 pixel, above the first row, which starts at 18. When nothing is free, the rows
    // get a height of 0.
    const int buttonHeight = free > 0 ? free / count : 0;
    const int topMargin = textHeight + 1 + (free > 0 ? (free % count) / 2 : 0);
    // Each row starts 8 pixels in from the left and ends 2 pixels short of the right edge.
    const int buttonWidth = width() - 10;
    for (int i = 0; i < count; ++i)
        FButtons[i]->setGeometry(8, topMargin + i * buttonHeight, buttonWidth, buttonHeight);
}

void TRadioGroup::resizeEvent(QResizeEvent* e)
{
    TGroupBox::resizeEvent(e);
    ArrangeButtons();
}

void TRadioGroup::changeEvent(QEvent* e)
{
    TGroupBox::changeEvent(e);
    if (e->type() == QEvent::FontChange)
        ArrangeButtons();
}
