/*
 * Implements Qt's text and editable-text interfaces over seven virtuals supplied by each kind of
 * control: PlainText, ReadOnly, Caret, PutCaret, Selected, Select and Replace. Every offset from
 * an assistive technology is first clamped by Bounded into 0..characterCount. Writes must pass
 * Writable, while moves of the caret or selection must pass Reachable. There is at most one
 * selection, index 0.
 */
#include "AccessibleTextField.h"

#include <algorithm>

// Clamps an offset into the text. For the text "abc", -2 becomes 0 and 9 becomes 3.
int TAccessibleTextField::Bounded(int offset) const { return std::clamp(offset, 0, characterCount()); }

QString TAccessibleTextField::text(QAccessible::Text t) const
{
    // An empty text falls back to the base class's value.
    if (t == QAccessible::Value) {
        const QString shown = PlainText();
        if (!shown.isEmpty())
            return shown;
    }
    return TAccessibleControl::text(t);
}

void TAccessibleTextField::setText(QAccessible::Text t, const QString& text)
{
    if (t != QAccessible::Value) {
        TAccessibleControl::setText(t, text);
        return;
    }
    // Replaces the whole text. The call does nothing while the control is read-only or out of
    // reach.
    if (Writable())
        Replace(0, characterCount(), text);
}

QAccessible::State TAccessibleTextField::state() const
{
    QAccessible::State s = TAccessibleControl::state();
    s.readOnly = ReadOnly();
    s.editable = !ReadOnly();
    s.selectableText = true;
    return s;
}

void* TAccessibleTextField::interface_cast(QAccessible::InterfaceType t)
{
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    // The editable interface is offered only while the control is not read-only. Reachability is
    // checked again on each edit.
    if (t == QAccessible::EditableTextInterface)
        return ReadOnly() ? nullptr : static_cast<QAccessibleEditableTextInterface*>(this);
    return TAccessibleControl::interface_cast(t);
}

void TAccessibleTextField::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = 0;
    // Both offsets stay 0 unless index 0 is asked for and something is selected.
    if (selectionIndex == 0 && selectionCount() == 1)
        Selected(startOffset, endOffset);
}

int TAccessibleTextField::selectionCount() const
{
    int start = 0, end = 0;
    Selected(&start, &end);
    return start == end ? 0 : 1;
}

// There is only one selection, so adding a selection replaces it.
void TAccessibleTextField::addSelection(int startOffset, int endOffset) { setSelection(0, startOffset, endOffset); }

void TAccessibleTextField::removeSelection(int selectionIndex)
{
    // Removes the selection by collapsing it onto the caret, which keeps the caret where it is.
    if (selectionIndex == 0 && Reachable())
        Select(Caret(), Caret());
}

void TAccessibleTextField::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex == 0 && Reachable())
        Select(Bounded(startOffset), Bounded(endOffset));
}

void TAccessibleTextField::setCursorPosition(int position)
{
    if (Reachable())
        PutCaret(Bounded(position));
}

QString TAccessibleTextField::text(int startOffset, int endOffset) const
{
    const int start = Bounded(startOffset);
    // For the text "hello", (1, 99) gives "ello", while (3, 1) gives a length of max(1-3, 0) = 0
    // and so an empty string.
    return PlainText().mid(start, std::max(Bounded(endOffset) - start, 0));
}

// Brings the text into view the way the caret does: the caret goes to the
// end of the text, then to its start.
void TAccessibleTextField::scrollToSubstring(int startIndex, int endIndex)
{
    if (!Reachable())
        return;
    PutCaret(Bounded(endIndex));
    PutCaret(Bounded(startIndex));
}

// Plain text: no attributes.
QString TAccessibleTextField::attributes(int offset, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = offset;
    return {};
}

void TAccessibleTextField::deleteText(int startOffset, int endOffset) { replaceText(startOffset, endOffset, {}); }

void TAccessibleTextField::insertText(int offset, const QString& text) { replaceText(offset, offset, text); }

void TAccessibleTextField::replaceText(int startOffset, int endOffset, const QString& text)
{
    if (!Writable())
        return;
    // Orders the offsets and then clamps them. For "abcdef", (5, 2) becomes Replace(2, 5, text).
    const int start = Bounded(std::min(startOffset, endOffset));
    const int end = Bounded(std::max(startOffset, endOffset));
    Replace(start, end, text);
}
