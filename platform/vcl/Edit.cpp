#include "Edit.h"

#include "AccessibleTextField.h"

#include <QFontMetrics>
#include <QKeyEvent>

namespace {

// An edit for assistive technologies (see TAccessibleTextField).
class TAccessibleEdit : public TAccessibleTextField {
public:
    explicit TAccessibleEdit(TEdit* edit) : TAccessibleTextField(edit, QAccessible::EditableText) {}

    QRect characterRect(int offset) const override
    {
        const QString t = Edit()->text();
        if (offset < 0 || offset >= t.size())
            return {};
        // The caret's rectangle is centred on the caret; a character stands
        // off the caret by the width of the text between them.
        const QRect caret = Edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const QFontMetrics fm(Edit()->font());
        const int x = caret.center().x() + fm.horizontalAdvance(t.left(offset)) -
                      fm.horizontalAdvance(t.left(Edit()->cursorPosition()));
        return QRect(Edit()->mapToGlobal(QPoint(x, caret.top())), QSize(fm.horizontalAdvance(t.at(offset)), caret.height()));
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return Edit()->cursorPositionAt(Edit()->mapFromGlobal(point));
    }

protected:
    QString PlainText() const override { return Edit()->text(); }
    bool ReadOnly() const override { return Edit()->isReadOnly(); }
    int Caret() const override { return Edit()->cursorPosition(); }
    void PutCaret(int position) override { Edit()->setCursorPosition(position); }
    void Selected(int* start, int* end) const override
    {
        *start = *end = Edit()->cursorPosition();
        if (Edit()->hasSelectedText()) {
            *start = Edit()->selectionStart();
            *end = Edit()->selectionEnd();
        }
    }
    void Select(int start, int end) override
    {
        if (start == end)
            Edit()->setCursorPosition(end);
        else
            Edit()->setSelection(start, end - start);
    }
    void Replace(int start, int end, const QString& text) override
    {
        QString all = Edit()->text();
        all.replace(start, end - start, text);
        Edit()->setText(all);
        Edit()->setCursorPosition(start + int(text.size()));
    }

private:
    TEdit* Edit() const { return static_cast<TEdit*>(widget()); }
};

} // namespace

TEdit::TEdit(QWidget* parent) : QLineEdit(parent)
{
    // Text written through accessibility only where the user could type.
    RegisterAccessibleOnce<TEdit>(
        [](QObject* o) -> QAccessibleInterface* { return new TAccessibleEdit(static_cast<TEdit*>(o)); });
}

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
