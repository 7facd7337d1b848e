#include "ComboBox.h"

#include "ItemHeight.h"

#include <QAbstractItemView>
#include <QWheelEvent>

TComboBox::TComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    FItemHeight = new TItemHeightDelegate(view(), 13, this);
    // Click or Tab focus it; the wheel does not (Qt's default would).
    setFocusPolicy(Qt::StrongFocus);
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

void TComboBox::wheelEvent(QWheelEvent* e)
{
    // The wheel belongs to the focused control: an unfocused box leaves it
    // to the controls around it.
    if (!hasFocus()) {
        e->ignore();
        return;
    }
    QComboBox::wheelEvent(e);
}
