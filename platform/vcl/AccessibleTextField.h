// A control holding text the user types (an edit, a memo) for assistive
// technologies, read as Qt reads its own: the text as the value, the caret,
// the selection, the text by characters, words and lines, where each
// character stands. What an assistive technology writes (the text as a
// whole, inserted, deleted or replaced text) and where it puts the caret or
// the selection reach the control only while the user could type into it:
// not read-only, and reachable (UserCanReach).
#pragma once

#include "Accessible.h"

#include <QAccessibleEditableTextInterface>
#include <QAccessibleTextInterface>

class TAccessibleTextField : public TAccessibleControl,
                             public QAccessibleTextInterface,
                             public QAccessibleEditableTextInterface {
public:
    using TAccessibleControl::TAccessibleControl;

    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    // Text.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override { return Caret(); }
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override { return int(PlainText().size()); }
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // Editable text.
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

protected:
    // What the control holds and does, for the kind of control.
    virtual QString PlainText() const = 0;
    virtual bool ReadOnly() const = 0;
    virtual int Caret() const = 0;
    virtual void PutCaret(int position) = 0;
    // The selected characters [start, end); start == end: none.
    virtual void Selected(int* start, int* end) const = 0;
    // Selects [start, end) with the caret at end; start == end: none.
    virtual void Select(int start, int end) = 0;
    // Replaces [start, end) by text and puts the caret after it.
    virtual void Replace(int start, int end, const QString& text) = 0;

    // The user could type into the control now.
    bool Writable() const { return Reachable() && !ReadOnly(); }

private:
    // An offset within the text.
    int Bounded(int offset) const;
};
