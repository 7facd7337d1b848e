#include "ComboBox.h"

#include "AccessibleItems.h"
#include "ItemHeight.h"

#include <QAbstractItemView>
#include <QKeySequence>
#include <QWheelEvent>

namespace {

// A drop-down list for assistive technologies, read as Qt reads its own
// on this platform: named by the entry it shows, with the list of entries
// as its child. Its actions open and close the list, where the user could
// click the box.
class TAccessibleComboBox : public TAccessibleControl {
public:
    explicit TAccessibleComboBox(TComboBox* box) : TAccessibleControl(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name || t == QAccessible::Value) {
            const QString shown = Box()->currentText();
            if (!shown.isEmpty())
                return shown;
        } else if (t == QAccessible::Accelerator) {
            return QKeySequence(Qt::Key_Down).toString(QKeySequence::NativeText);
        }
        return TAccessibleControl::text(t);
    }

    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(Box()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && child->object() == Box()->view() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QStringList actionNames() const override
    {
        return Reachable() ? QStringList{showMenuAction(), pressAction()} : QStringList{};
    }
    QString localizedActionDescription(const QString& actionName) const override
    {
        if (actionName == showMenuAction() || actionName == pressAction())
            return QComboBox::tr("Open the combo box selection popup");
        return {};
    }
    void doAction(const QString& actionName) override
    {
        if ((actionName != showMenuAction() && actionName != pressAction()) || !Reachable())
            return;
        if (Box()->view()->isVisible())
            Box()->hidePopup();
        else
            Box()->showPopup();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    TComboBox* Box() const { return static_cast<TComboBox*>(widget()); }
};

} // namespace

TComboBox::TComboBox(QWidget* parent) : QComboBox(parent)
{
    // Opened through accessibility only where the user could click it; its
    // list (of a class Qt makes for it) offers its entries the same way.
    RegisterAccessibleOnce<TComboBox>(
        [](QObject* o) -> QAccessibleInterface* { return new TAccessibleComboBox(static_cast<TComboBox*>(o)); });
    static const bool listRegistered = (RegisterAccessible(*view()->metaObject(),
                                                           [](QObject* o) -> QAccessibleInterface* {
                                                               auto* list = qobject_cast<QAbstractItemView*>(o);
                                                               return list ? new TAccessibleItemList(list) : nullptr;
                                                           }),
                                        true);
    Q_UNUSED(listRegistered);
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
