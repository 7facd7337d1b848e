// What the tests of accessible reach share: the tree a screen reader meets,
// and what the user could see of the controls that take input.
#pragma once

#include "UserInput.h"

#include "ComboBox.h"
#include "Edit.h"
#include "ListBox.h"
#include "Memo.h"
#include "PageControl.h"
#include "TrackBar.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QItemSelectionModel>
#include <QStringList>
#include <string>

inline QAccessibleInterface* Iface(QObject* o) { return QAccessible::queryAccessibleInterface(o); }

// What the user could see of the controls under `root` that take input,
// one line each: texts of edits and memos, choices of combo boxes, lists,
// radio items and speed buttons, track bar positions, button captions, the
// active pages.
inline std::string ControlStates(QWidget* root)
{
    QStringList states;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (w->window() != root->window())
            continue;
        QString s;
        if (auto* e = qobject_cast<TEdit*>(w))
            s = e->Text();
        else if (auto* m = qobject_cast<TMemo*>(w))
            s = m->toPlainText();
        else if (auto* c = qobject_cast<TComboBox*>(w))
            s = QString::number(c->ItemIndex());
        else if (auto* l = qobject_cast<TListBox*>(w)) {
            s = QString::number(l->ItemIndex());
            for (const QModelIndex& i : l->selectionModel()->selectedIndexes())
                s += u' ' + QString::number(i.row());
        } else if (auto* t = qobject_cast<TTrackBar*>(w))
            s = QString::number(t->Position());
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            s = b->text() + (b->isChecked() ? u'+' : u'-');
        else if (auto* p = qobject_cast<TPageControl*>(w))
            s = QString::number(p->ActivePageIndex());
        else
            continue;
        states << w->objectName() + u'=' + s;
    }
    return states.join(u'\n').toStdString();
}

// What a screen reader meets from `root` down.
inline QList<QAccessibleInterface*> AccessibleTree(QAccessibleInterface* root)
{
    QList<QAccessibleInterface*> out;
    if (!root)
        return out;
    out << root;
    for (int k = 0; k < root->childCount(); ++k)
        out << AccessibleTree(root->child(k));
    return out;
}
