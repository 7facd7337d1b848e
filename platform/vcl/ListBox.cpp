#include "ListBox.h"

TListBox::TListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem*) {
        FClickReported = true;
        if (OnClick)
            OnClick();
    });
    show();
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
    auto* it = new QListWidgetItem(text, this);
    it->setSizeHint(QSize(-1, FItemHeight));
}

void TListBox::SetItems(const QStringList& items)
{
    Clear();
    for (const QString& s : items)
        AddItem(s);
}

void TListBox::SetItemIndex(int index)
{
    if (index >= 0 && index < count())
        setCurrentRow(index);
    else
        setCurrentRow(-1);
}

void TListBox::SetItemHeight(int h)
{
    FItemHeight = h;
    for (int i = 0; i < count(); ++i)
        item(i)->setSizeHint(QSize(-1, h));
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
    QListWidget::mousePressEvent(e);
}

void TListBox::mouseReleaseEvent(QMouseEvent* e)
{
    QListWidget::mouseReleaseEvent(e);
    if (!FClickReported && currentRow() != FRowAtPress && OnClick)
        OnClick();
    FClickReported = true;
}
