// What a user does with the wheel and with an assistive technology, the way
// Qt hands it to the controls.
#pragma once

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleTableInterface>
#include <QAccessibleTextInterface>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

// Turns the wheel by `notches` (positive: away from the user) with the
// pointer at `pos` in `widget`. Like a wheel from the window system, the
// event goes to the widget under the pointer, whether it has the focus or
// not, and on to its parents while they leave it unaccepted.
inline void TurnWheel(QWidget* widget, QPoint pos, int notches)
{
    QWidget* window = widget->window();
    const QPoint inWindow = widget->mapTo(window, pos);
    QWidget* target = window->childAt(inWindow);
    if (!target)
        target = window;
    const QPoint local = target->mapFrom(window, inWindow);
    QWheelEvent event(QPointF(local), QPointF(target->mapToGlobal(local)), QPoint(),
                      QPoint(0, notches * QWheelEvent::DefaultDeltasPerStep), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(target, &event);
}
inline void TurnWheel(QWidget* widget, int notches) { TurnWheel(widget, widget->rect().center(), notches); }

// The actions an assistive technology is offered on an accessible object.
inline QStringList AccessibleActions(QAccessibleInterface* iface)
{
    QAccessibleActionInterface* actions = iface ? iface->actionInterface() : nullptr;
    return actions ? actions->actionNames() : QStringList();
}

// An assistive technology runs every action it is offered, and tries the
// press and the focus action even where it is not offered.
inline void RunEveryAccessibleAction(QAccessibleInterface* iface)
{
    QAccessibleActionInterface* actions = iface ? iface->actionInterface() : nullptr;
    if (!actions)
        return;
    QStringList names = actions->actionNames();
    for (const QString& name : {QAccessibleActionInterface::pressAction(), QAccessibleActionInterface::setFocusAction(),
                                QAccessibleActionInterface::toggleAction()})
        if (!names.contains(name))
            names << name;
    for (const QString& name : names)
        actions->doAction(name);
}

// An assistive technology tries everything it could change on an accessible
// object and on its parts (a list's items, a combo box's list): every
// action it is offered, and press, focus and toggle besides (where one
// opens a pop-up list, the user picks the second entry below the current
// one with the keys), a new value, new text written, inserted, replaced and
// deleted, the caret and the selection moved, each row of a table chosen
// and released.
inline void OperateEverything(QAccessibleInterface* iface, int depth = 0)
{
    if (!iface || depth > 3)
        return;
    if (QAccessibleActionInterface* actions = iface->actionInterface()) {
        QStringList names = actions->actionNames();
        for (const QString& name : {QAccessibleActionInterface::pressAction(),
                                    QAccessibleActionInterface::setFocusAction(),
                                    QAccessibleActionInterface::toggleAction()})
            if (!names.contains(name))
                names << name;
        for (const QString& name : names) {
            actions->doAction(name);
            if (QWidget* popup = QApplication::activePopupWidget()) {
                QWidget* keys = popup->focusWidget() ? popup->focusWidget() : popup;
                for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return})
                    QTest::keyClick(keys, key);
            }
        }
    }
    if (QAccessibleValueInterface* value = iface->valueInterface()) {
        value->setCurrentValue(value->maximumValue());
        value->setCurrentValue(value->minimumValue());
    }
    iface->setText(QAccessible::Value, QStringLiteral("7"));
    if (QAccessibleEditableTextInterface* edit = iface->editableTextInterface()) {
        edit->insertText(0, QStringLiteral("1"));
        edit->replaceText(0, 1, QStringLiteral("2"));
        edit->deleteText(0, 1);
    }
    if (QAccessibleTextInterface* text = iface->textInterface()) {
        text->setCursorPosition(0);
        text->setSelection(0, 0, 1);
        text->scrollToSubstring(0, 1);
    }
    if (QAccessibleTableInterface* table = iface->tableInterface())
        for (int row = table->rowCount() - 1; row >= 0; --row) {
            table->unselectRow(row);
            table->selectRow(row);
        }
    for (int i = iface->childCount() - 1; i >= 0; --i)
        OperateEverything(iface->child(i), depth + 1);
}

// The keys that change a value in a slider, a radio group, a combo box or a
// button, each pressed once in `widget` (nothing where it is null).
inline void PressEveryValueKey(QWidget* widget)
{
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Space, Qt::Key_Home,
                              Qt::Key_End})
        if (widget)
            QTest::keyClick(widget, key);
}
