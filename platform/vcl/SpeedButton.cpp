#include "SpeedButton.h"

#include "Accessible.h"

TSpeedButton::TSpeedButton(QWidget* parent) : QToolButton(parent)
{
    // A button; with a group index a checkable (toggle) button that reports
    // its down state as checked.
    RegisterAccessibleOnce<TSpeedButton>([](QObject* o) -> QAccessibleInterface* {
        return new TAccessibleButton(static_cast<TSpeedButton*>(o), QAccessible::Button);
    });
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(this, &QToolButton::clicked, this, [this] {
        if (OnClick)
            OnClick();
    });
    show();
}

void TSpeedButton::SetGroupIndex(int g)
{
    FGroupIndex = g;
    setCheckable(g != 0);
}

void TSpeedButton::SetDown(bool down)
{
    if (FGroupIndex == 0)
        return;
    // A pressed button of a group that must keep one down stays down.
    if (!down && isChecked() && !FAllowAllUp)
        return;
    setChecked(down);
    if (down)
        ReleaseSiblings();
}

void TSpeedButton::Click()
{
    if (isEnabled())
        click();
}

void TSpeedButton::nextCheckState()
{
    if (FGroupIndex == 0)
        return;
    if (isChecked()) {
        if (FAllowAllUp)
            setChecked(false);
        return;
    }
    setChecked(true);
    ReleaseSiblings();
}

void TSpeedButton::ReleaseSiblings()
{
    if (!parentWidget())
        return;
    const auto siblings = parentWidget()->findChildren<TSpeedButton*>(Qt::FindDirectChildrenOnly);
    for (TSpeedButton* b : siblings)
        if (b != this && b->FGroupIndex == FGroupIndex && b->isChecked())
            b->setChecked(false);
}
