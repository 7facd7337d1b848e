#include "ListBox.h"

#include "AccessibleItems.h"
#include "ItemHeight.h"

TListBox::TListBox(QWidget* parent) : QListWidget(parent)
{
    // Items chosen through accessibility only where the user could click.
    RegisterAccessibleOnce<TListBox>(
        [](QObject* o) -> QAccessibleInterface* { return new TAccessibleItemList(static_cast<TListBox*>(o)); });
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    FItemHeight = new TItemHeightDelegate(this, 13, this);
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem*) {
        FClickReported = true;
        if (OnClick)
            OnClick();
    });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { SelectionChanged(); });
    show();
}

// The mouse and the keyboard make an item current before they select it;
// code sets both together. A selection of another item than the current one
// comes from elsewhere (an assistive technology selecting an item): it is
// the user's choice, so the item becomes current and the handler runs.
void TListBox::SelectionChanged()
{
    if (FMouseDown)
        return;
    const QList<QListWidgetItem*> picked = selectedItems();
    if (picked.size() != 1)
        return;
    const int r = row(picked.first());
    if (r == currentRow())
        return;
    setCurrentRow(r);
    if (OnClick)
        OnClick();
}

QString TListBox::Item(int index) const
{
    const QListWidgetItem* it = item(index);
    return it ? it->text() : QString();
}

QStringList TListBox::Items() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out << item(i)->text();
    return out;
}

void TListBox::Clear()
{
    clear();
}

void TListBox::AddItem(const QString& text)
{
    new QListWidgetItem(text, this);
}

void TListBox::SetItems(const QStringList& items)
{
    Clear();
    for (const QString& s : items)
        AddItem(s);
}

void TListBox::SetItemIndex(int index)
{
    if (index >= 0 && index < count()) {
        setCurrentRow(index);
        scrollToItem(item(index)); // also while the list is not on screen
    } else {
        setCurrentRow(-1);
    }
}

int TListBox::ItemHeight() const
{
    return FItemHeight->ItemHeight();
}

void TListBox::SetItemHeight(int h)
{
    FItemHeight->SetItemHeight(h);
}

void TListBox::keyPressEvent(QKeyEvent* e)
{
    const int before = currentRow();
    QListWidget::keyPressEvent(e);
    if (currentRow() != before && OnClick)
        OnClick();
}

// A press on one item and a release on another moves the selection without
// a click signal; the user still chose an item, so the handler runs.
void TListBox::mousePressEvent(QMouseEvent* e)
{
    FRowAtPress = currentRow();
    FClickReported = false;
    FMouseDown = true;
    QListWidget::mousePressEvent(e);
}

void TListBox::mouseReleaseEvent(QMouseEvent* e)
{
    QListWidget::mouseReleaseEvent(e);
    FMouseDown = false;
    if (!FClickReported && currentRow() != FRowAtPress && OnClick)
        OnClick();
    FClickReported = true;
}
