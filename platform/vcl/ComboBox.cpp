#include "ComboBox.h"

#include <QWheelEvent>

TComboBox::TComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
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
