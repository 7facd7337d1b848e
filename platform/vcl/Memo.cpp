/*
 * Backs TMemo, a plain-text QTextEdit treated as a list of lines, and gives it an accessible
 * interface that reads and edits the same document. AddLine appends one text block per line and
 * counts the lines in FLineCount, and Lines splits the plain text at newlines. SetLines clears and
 * then re-adds every line. SetAlignment stores the alignment and applies it to every block, and
 * AddLine applies it again after each insertion. TAccessibleMemo reaches the widget through Memo()
 * and maps caret, selection and replacement onto QTextCursor positions in that document.
 */
#include "Memo.h"

#include "AccessibleTextField.h"

#include <QFontMetrics>
#include <QTextBlock>
#include <QTextCursor>

namespace {

// A memo for assistive technologies (see TAccessibleTextField): lines of
// text, with no parts of its own to offer.
class TAccessibleMemo : public TAccessibleTextField {
public:
    explicit TAccessibleMemo(TMemo* memo) : TAccessibleTextField(memo, QAccessible::EditableText) {}

    QAccessible::State state() const override
    {
        QAccessible::State s = TAccessibleTextField::state();
        // Assistive technologies are told that the text may hold several lines.
        s.multiLine = true;
        return s;
    }
    // The text is reached through the text interface only, so no child objects are reported.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    // The box starts where the caret would stand before the character, in global coordinates. It
    // is as wide as that one character's advance in the memo's font and as high as the caret. An
    // offset at or past the end of the text gets an empty rect.
    QRect characterRect(int offset) const override
    {
        const QString t = PlainText();
        if (offset < 0 || offset >= t.size())
            return {};
        // A separate cursor is used, so the user's caret and selection stay where they are.
        QTextCursor c(Memo()->document());
        c.setPosition(offset);
        const QRect caret = Memo()->cursorRect(c);
        const QFontMetrics fm(Memo()->font());
        return QRect(Memo()->viewport()->mapToGlobal(caret.topLeft()),
                     QSize(fm.horizontalAdvance(t.at(offset)), caret.height()));
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        // The global point is first made relative to the viewport, the coordinate space
        // cursorForPosition expects.
        return Memo()->cursorForPosition(Memo()->viewport()->mapFromGlobal(point)).position();
    }

protected:
    QString PlainText() const override { return Memo()->toPlainText(); }
    bool ReadOnly() const override { return Memo()->isReadOnly(); }
    int Caret() const override { return Memo()->textCursor().position(); }
    // The selection collapses to an empty one at position.
    void PutCaret(int position) override { Select(position, position); }
    void Selected(int* start, int* end) const override
    {
        const QTextCursor c = Memo()->textCursor();
        *start = c.selectionStart();
        *end = c.selectionEnd();
    }
    // The anchor goes to start and the position to end. If end is before start, Selected still
    // reports the smaller offset as start.
    void Select(int start, int end) override
    {
        QTextCursor c = Memo()->textCursor();
        c.setPosition(start);
        c.setPosition(end, QTextCursor::KeepAnchor);
        Memo()->setTextCursor(c);
    }
    // The text cursor is set to the editing cursor afterwards, so the caret lands just after the
    // inserted text.
    void Replace(int start, int end, const QString& text) override
    {
        QTextCursor c(Memo()->document());
        c.setPosition(start);
        c.setPosition(end, QTextCursor::KeepAnchor);
        c.insertText(text);
        Memo()->setTextCursor(c);
    }

private:
    TMemo* Memo() const { return static_cast<TMemo*>(widget()); }
};

} // namespace

TMemo::TMemo(QWidget* parent) : QTextEdit(parent)
{
    // Text written through accessibility only where the user could type.
    RegisterAccessibleOnce<TMemo>(
        [](QObject* o) -> QAccessibleInterface* { return new TAccessibleMemo(static_cast<TMemo*>(o)); });
    // Pasted or dropped rich text arrives as plain text, which keeps Lines and the accessible text
    // in step with what is shown.
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::WidgetWidth);
    // No scroll bars, and the text close to the border: lines that do not
    // fit are cut off at the bottom.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    document()->setDocumentMargin(1);
    // Tab moves on to the next control, as from any other control; it
    // types no tab character.
    setTabChangesFocus(true);
}

QStringList TMemo::Lines() const
{
    // FLineCount tells one added empty line apart from an untouched memo: AddLine("") leaves the
    // document empty but sets the count to 1, so Lines gives {""} rather than {}.
    if (FLineCount == 0 && document()->isEmpty())
        return {};
    return toPlainText().split(u'\n');
}

void TMemo::AddLine(const QString& line)
{
    QTextCursor c(document());
    c.movePosition(QTextCursor::End);
    // A new block is opened only after an earlier line. Without the count check, a second line
    // added after an empty first one would join it instead of starting its own block.
    if (FLineCount > 0 || !document()->isEmpty())
        c.insertBlock();
    c.insertText(line);
    ++FLineCount;
    // Applied again so the new line follows FAlignment, whatever format its block started with.
    SetAlignment(FAlignment);
}

void TMemo::SetLines(const QStringList& lines)
{
    // Clear also resets FLineCount, so the first AddLine opens no leading empty block.
    Clear();
    for (const QString& l : lines)
        AddLine(l);
}

void TMemo::SetAlignment(Qt::Alignment a)
{
    FAlignment = a;
    QTextCursor c(document());
    c.select(QTextCursor::Document);
    QTextBlockFormat f;
    f.setAlignment(a);
    // Merging changes only the alignment and leaves the blocks' other format properties as they
    // were.
    c.mergeBlockFormat(f);
}
