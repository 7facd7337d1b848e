// Accessibility of the controls. Qt asks its installed factories for an
// interface for every object it exposes, to a screen reader over AT-SPI or
// to a test through QAccessible; it asks class by class, from the object's
// own class up through its base classes. The one factory here answers for
// the classes registered with it, so a class without an entry of its own
// gets its nearest registered base's interface (TMB is a group box).
//
// The registry knows no control: each control registers its own class when
// its first object is made, with one of the interface types below or one of
// its own (the tab row, the track bar), so that it is as accessible as the
// Qt control nearest to it (a caption painted on a plain QWidget would
// otherwise be an unnamed filler). Caption changes raise NameChanged. The
// press and toggle actions of the buttons run what a user's click runs
// (QAbstractButton::click): the group rules and the click handler, and
// nothing where a click changes nothing or could not be made.
#pragma once

#include <QAccessibleWidget>
#include <QString>
#include <functional>

class QAbstractButton;

// Makes the interface of one object of a registered class.
using TAccessibleMaker = QAccessibleInterface* (*)(QObject* object);

// Registers `make` for the objects whose class is `metaObject`'s (and for
// subclasses without an entry of their own). The factory is installed with
// the first registration. A later registration of the same class replaces
// the earlier one.
void RegisterAccessible(const QMetaObject& metaObject, TAccessibleMaker make);

// Registers `make` for class T at the first call only: a control's
// constructor calls it, so the class has its entry before Qt asks for the
// interface of its first object.
template <class T>
void RegisterAccessibleOnce(TAccessibleMaker make)
{
    static const bool registered = (RegisterAccessible(T::staticMetaObject, make), true);
    (void)registered;
}

// A caption as read aloud: a single "&" marks a mnemonic and is dropped,
// "&&" stands for "&".
QString WithoutMnemonic(const QString& caption);

// Tells an assistive technology that the object's name (its caption) changed.
void NotifyAccessibleNameChanged(QObject* object);

// Whether the user could reach the control now, as with the mouse and the
// keys: it is enabled, seen (not on a page that is not shown, nor under a
// hidden control), and its window is not kept from the user by a modal
// window (a dialog shown modally blocks the windows behind it, not itself
// nor the pop-ups of its own controls).
bool UserCanReach(const QWidget* control);

// Makes `label` name `control` for assistive technologies, as the text
// beside a control names it for a sighted user: unless the control has an
// accessible name of its own, its name is what the label reads at the
// moment (so it follows the language), and the label is its label. Nothing
// on screen changes.
void SetAccessibleLabel(QWidget* control, QWidget* label);

// A control as an assistive technology meets it. Like the mouse and the
// keys, its actions, and the values and texts it takes, reach it only while
// the user could reach it (UserCanReach). Qt's base offers the focus action
// on any enabled control that takes the focus, seen or not; here it is
// offered and runs only while the control is reachable. Every interface the
// platform's controls register builds on this one (those below, the tab
// row's, the track bar's, the lists', the combo box's and the edits').
class TAccessibleControl : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;
    // The name: the control's accessible name, else the text of the label
    // that names it (SetAccessibleLabel), else Qt's (a group box's title
    // for a control in it).
    QString text(QAccessible::Text t) const override;
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match = QAccessible::AllRelations) const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

protected:
    bool Reachable() const { return UserCanReach(widget()); }
};

// A control that shows one text: the role it is given and, as its name, its
// accessible name where one is set, else the text.
class TAccessibleText : public TAccessibleControl {
public:
    TAccessibleText(QWidget* w, QAccessible::Role role, std::function<QString()> text);
    QString text(QAccessible::Text t) const override;

private:
    std::function<QString()> FText;
};

// A button whose press and toggle actions click it, as the mouse does. A
// checkable one offers toggle first, then press, and reports its checked
// state; an uncheckable one offers press; a push button reports whether it
// is its dialog's default button (Enter presses it). Like the mouse, they
// reach only a button the user could click: one on a page that is not
// shown, or behind a modal dialog, offers and does nothing.
class TAccessibleButton : public TAccessibleControl {
public:
    TAccessibleButton(QAbstractButton* b, QAccessible::Role role);
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    QAbstractButton* Button() const;
};

// What a meter shows: a value between a minimum and a maximum, and the text
// that goes with it.
struct TMeterReading {
    double Value = 0;
    double Minimum = 0;
    double Maximum = 1;
    QString Text;
};

// A value shown as a fraction of full scale between minimum and maximum (a
// bar graph's -1..+1 or 0..1): the value limited to that range (a NaN as 0)
// and, unless the control shows a text of its own, that value in percent
// ("-37%").
TMeterReading FractionReading(double value, double minimum, double maximum, const QString& shownText = QString());

// A control that shows a value and paints it with children of its own (a
// bar graph): a progress bar whose value text and value come from `read`.
// Its children are its drawing and are not offered separately.
class TAccessibleMeter : public TAccessibleControl, public QAccessibleValueInterface {
public:
    TAccessibleMeter(QWidget* w, std::function<TMeterReading()> read);

    QString text(QAccessible::Text t) const override;
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void* interface_cast(QAccessible::InterfaceType t) override;

    // The value is shown, not edited: setting it changes nothing.
    QVariant currentValue() const override;
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override { return 0.0; }

private:
    std::function<TMeterReading()> FRead;
};
