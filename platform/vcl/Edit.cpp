#include "Edit.h"

#include <QKeyEvent>

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {}

void TEdit::keyPressEvent(QKeyEvent* e)
{
    const QString typed = e->text();
    if (OnKeyPress && typed.size() == 1 && typed[0].isPrint()) {
        QChar key = typed[0];
        OnKeyPress(key);
        if (key.isNull()) {
            e->accept();
            return;
        }
        if (key != typed[0]) {
            // Deliver the replacement as if that character had been typed.
            QKeyEvent replaced(e->type(), 0, e->modifiers() & ~Qt::KeypadModifier, QString(key),
                               e->isAutoRepeat(), ushort(e->count()));
            QLineEdit::keyPressEvent(&replaced);
            e->setAccepted(replaced.isAccepted());
            return;
        }
    }
    QLineEdit::keyPressEvent(e);
}

void TEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    // Leaving for another control of the window; a switch to another window
    // or a pop-up keeps the edit the focused control of its own window.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason)
        return;
    if (OnExit)
        OnExit();
}
