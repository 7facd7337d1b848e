/*
 * Wraps a push button: the constructor registers its accessibility interface, passes Qt's clicked
 * signal on to OnClick and shows the button. The hint and ShowHint together decide the tool tip.
 */
#include "Button.h"

#include "Accessible.h"

TButton::TButton(QWidget* parent) : QPushButton(parent)
{
    // A button whose press clicks it, only where the user could.
    RegisterAccessibleOnce<TButton>([](QObject* o) -> QAccessibleInterface* {
        return new TAccessibleButton(static_cast<TButton*>(o), QAccessible::Button);
    });
    // Not auto-default, so in a dialog it does not become the default button when it takes the
    // focus.
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
        if (OnClick)
            OnClick();
    });
    show();
}

void TButton::SetHint(const QString& h)
{
    FHint = h;
    UpdateToolTip();
}

void TButton::SetShowHint(bool s)
{
    FShowHint = s;
    UpdateToolTip();
}

void TButton::SetFontBold(bool bold)
{
    QFont f = font();
    f.setBold(bold);
    setFont(f);
}

void TButton::Click()
{
    if (isEnabled())
        click();
}

// While ShowHint is off the tool tip is empty, but the hint is kept for when it is turned on.
void TButton::UpdateToolTip() { setToolTip(FShowHint ? FHint : QString()); }
