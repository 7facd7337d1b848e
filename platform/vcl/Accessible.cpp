/*
 * Adds accessibility interfaces for widgets: a registry maps class names to maker functions, and
 * one Qt factory, installed on the first registration, looks makers up. A control can be tied to a
 * label widget through a hidden child object; TAccessibleControl then takes its name and label
 * relation from that label. Actions are offered and run only when Reachable() holds, which
 * UserCanReach bases on the control being enabled, visible and not blocked by a modal window.
 * Button, text and meter interfaces add names, states and values on top.
 */
#include "Accessible.h"

#include "FormatFloat.h"

#include <QAbstractButton>
#include <QApplication>
#include <QByteArray>
#include <QHash>
#include <QPointer>
#include <QPushButton>
#include <cmath>

namespace {

QHash<QByteArray, TAccessibleMaker>& Makers()
{
    // Built on first use, so registrations made during static initialisation find the table ready.
    static QHash<QByteArray, TAccessibleMaker> makers;
    return makers;
}

// Qt calls this with the object's class name first, then with each base
// class name until some factory answers.
QAccessibleInterface* Factory(const QString& className, QObject* object)
{
    // Non-widget objects never get an interface from here.
    if (!object || !object->isWidgetType())
        return nullptr;
    // Keys are Latin-1 class names, the same bytes that RegisterAccessible stores from
    // QMetaObject::className().
    const auto it = Makers().constFind(className.toLatin1());
    return it == Makers().constEnd() ? nullptr : (*it)(object);
}

// The label that names a control: a child of the control that points to it.
class TAccessibleLabelLink : public QObject {
public:
    // As a child of the control the link is deleted with it; the QPointer turns null if the label
    // is destroyed first.
    TAccessibleLabelLink(QWidget* control, QWidget* label) : QObject(control), Label(label) {}
    QPointer<QWidget> Label;
};

// Returns the first link found; SetAccessibleLabel removes an old link before adding one.
TAccessibleLabelLink* LabelLink(const QWidget* control)
{
    for (QObject* o : control->children())
        if (auto* link = dynamic_cast<TAccessibleLabelLink*>(o))
            return link;
    return nullptr;
}

QWidget* AccessibleLabel(const QWidget* control)
{
    const TAccessibleLabelLink* link = LabelLink(control);
    return link ? link->Label.data() : nullptr;
}

// Whether a modal window keeps the user from `window`. Qt blocks the input
// to every window but the newest modal one and the windows it owns; a
// window-modal one blocks only the windows it stands on.
bool BlockedByModalWindow(const QWidget* window)
{
    const QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
        return false;
    // Walking up from window: reaching the modal widget means window is the modal one or lies
    // inside it.
    for (const QWidget* w = window; w; w = w->parentWidget())
        if (w == modal)
            return false; // the modal window itself, or one of its own pop-ups
    if (modal->windowModality() != Qt::WindowModal)
        return true;
    // A window-modal dialog blocks only the windows of its parent chain.
    for (const QWidget* w = modal->parentWidget(); w; w = w->parentWidget())
        if (w->window() == window)
            return true;
    return false;
}

} // namespace

bool UserCanReach(const QWidget* control)
{
    return control && control->isEnabled() && control->isVisible() && !BlockedByModalWindow(control->window());
}

void SetAccessibleLabel(QWidget* control, QWidget* label)
{
    delete LabelLink(control);
    if (label)
        new TAccessibleLabelLink(control, label);
}

void RegisterAccessible(const QMetaObject& metaObject, TAccessibleMaker make)
{
    // The static initialiser runs once, so the factory is installed only on the first
    // registration.
    static const bool installed = [] {
        QAccessible::installFactory(&Factory);
        return true;
    }();
    Q_UNUSED(installed);
    // Registering the same class again replaces its maker.
    Makers().insert(QByteArray(metaObject.className()), make);
}

QString WithoutMnemonic(const QString& caption)
{
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // An ampersand is dropped and the next character kept: "&Save" gives "Save", "A&&B" gives
        // "A&B", and a trailing "&" is dropped.
        if (caption[i] == u'&' && ++i == caption.size())
            break;
        out += caption[i];
    }
    return out;
}

void NotifyAccessibleNameChanged(QObject* object)
{
    if (!QAccessible::isActive())
        return; // nobody listens
    QAccessibleEvent event(object, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

// ---- TAccessibleControl ---------------------------------------------------------

QString TAccessibleControl::text(QAccessible::Text t) const
{
    // An explicit accessible name wins; the linked label is asked only when it is empty.
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
        if (QWidget* label = AccessibleLabel(widget()))
            if (QAccessibleInterface* named = QAccessible::queryAccessibleInterface(label))
                return named->text(QAccessible::Name);
    return QAccessibleWidget::text(t);
}

QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
TAccessibleControl::relations(QAccessible::Relation match) const
{
    auto rels = QAccessibleWidget::relations(match);
    // The label relation is added to the base relations.
    if (match & QAccessible::Label)
        if (QWidget* label = AccessibleLabel(widget()))
            if (QAccessibleInterface* named = QAccessible::queryAccessibleInterface(label))
                rels.append({named, QAccessible::Label});
    return rels;
}

QStringList TAccessibleControl::actionNames() const
{
    // An unreachable control offers no actions at all.
    return Reachable() ? QAccessibleWidget::actionNames() : QStringList();
}

void TAccessibleControl::doAction(const QString& actionName)
{
    if (Reachable())
        QAccessibleWidget::doAction(actionName);
}

// ---- TAccessibleText ------------------------------------------------------------

TAccessibleText::TAccessibleText(QWidget* w, QAccessible::Role role, std::function<QString()> text)
    : TAccessibleControl(w, role), FText(std::move(text))
{
}

QString TAccessibleText::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name) {
        const QString name = widget()->accessibleName();
        // The callback runs on every name query, so the name follows the current text.
        return name.isEmpty() ? FText() : name;
    }
    return TAccessibleControl::text(t);
}

// ---- TAccessibleButton ----------------------------------------------------------

TAccessibleButton::TAccessibleButton(QAbstractButton* b, QAccessible::Role role) : TAccessibleControl(b, role) {}

QAbstractButton* TAccessibleButton::Button() const { return static_cast<QAbstractButton*>(widget()); }

QString TAccessibleButton::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name) {
        QString name = widget()->accessibleName();
        // Order of choice: the accessible name, then the caption without mnemonic, then the
        // tooltip, which names an icon-only button.
        if (name.isEmpty())
            name = WithoutMnemonic(Button()->text());
        if (name.isEmpty())
            name = Button()->toolTip();
        return name;
    }
    return TAccessibleControl::text(t);
}

QAccessible::State TAccessibleButton::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    const QAbstractButton* b = Button();
    s.checkable = b->isCheckable();
    s.checked = b->isChecked();
    s.pressed = b->isDown();
    // Only a push button can be a default button; other buttons leave the flag as the base state
    // set it.
    if (const auto* push = qobject_cast<const QPushButton*>(b))
        s.defaultButton = push->isDefault();
    return s;
}

QStringList TAccessibleButton::actionNames() const
{
    // Only a button the user could click.
    if (!Reachable())
        return {};
    QStringList names;
    // Toggle comes before press for checkable buttons, then the base class's actions.
    if (Button()->isCheckable())
        names << toggleAction();
    names << pressAction();
    return names + TAccessibleControl::actionNames();
}

void TAccessibleButton::doAction(const QString& actionName)
{
    if (actionName == pressAction() || actionName == toggleAction()) {
        // What the mouse runs: the down state changes by the button's own
        // rules, then the click handler; a button the user cannot click
        // (disabled or not seen) does nothing.
        if (Reachable())
            Button()->click();
        return;
    }
    TAccessibleControl::doAction(actionName);
}

// ---- TAccessibleMeter -----------------------------------------------------------

TMeterReading FractionReading(double value, double minimum, double maximum, const QString& shownText)
{
    TMeterReading r;
    r.Minimum = minimum;
    r.Maximum = maximum;
    // NaN becomes 0; other values are clamped into minimum..maximum.
    r.Value = std::isnan(value) ? 0.0 : qBound(minimum, value, maximum);
    // With no shown text the value is multiplied by 100: a value of 0.425 gives FormatFloat of
    // 42.5 with the pattern "0", followed by a percent sign.
    r.Text = shownText.isEmpty() ? FormatFloat(QStringLiteral("0"), r.Value * 100) + u'%' : shownText;
    return r;
}

TAccessibleMeter::TAccessibleMeter(QWidget* w, std::function<TMeterReading()> read)
    : TAccessibleControl(w, QAccessible::ProgressBar), FRead(std::move(read))
{
}

QString TAccessibleMeter::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return FRead().Text;
    return TAccessibleControl::text(t);
}

void* TAccessibleMeter::interface_cast(QAccessible::InterfaceType t)
{
    // Hands out the value interface, so readers of the value reach currentValue and its siblings.
    if (t == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface*>(this);
    return TAccessibleControl::interface_cast(t);
}

// Each call takes a fresh reading, so value, minimum and maximum come from separate reads.
QVariant TAccessibleMeter::currentValue() const { return FRead().Value; }

QVariant TAccessibleMeter::maximumValue() const { return FRead().Maximum; }

QVariant TAccessibleMeter::minimumValue() const { return FRead().Minimum; }
