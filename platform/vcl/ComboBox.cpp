#include "ComboBox.h"

#include "ItemHeight.h"

#include <QAbstractItemView>

TComboBox::TComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    FItemHeight = new TItemHeightDelegate(view(), 13, this);
    connect(this, &QComboBox::activated, this, [this](int) {
        if (OnClick)
            OnClick();
    });
    show();
}

void TComboBox::SetItemIndex(int index)
{
    setCurrentIndex(index >= 0 && index < count() ? index : -1);
}

void TComboBox::Pick(int index)
{
    SetItemIndex(index);
    if (OnClick)
        OnClick();
}

int TComboBox::ItemHeight() const
{
    return FItemHeight->ItemHeight();
}

void TComboBox::SetItemHeight(int h)
{
    FItemHeight->SetItemHeight(h);
}
