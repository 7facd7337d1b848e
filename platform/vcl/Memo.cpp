#include "Memo.h"

#include <QTextBlock>
#include <QTextCursor>

TMemo::TMemo(QWidget* parent) : QTextEdit(parent)
{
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
    if (FLineCount == 0 && document()->isEmpty())
        return {};
    return toPlainText().split(u'\n');
}

void TMemo::AddLine(const QString& line)
{
    QTextCursor c(document());
    c.movePosition(QTextCursor::End);
    if (FLineCount > 0 || !document()->isEmpty())
        c.insertBlock();
    c.insertText(line);
    ++FLineCount;
    SetAlignment(FAlignment);
}

void TMemo::SetLines(const QStringList& lines)
{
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
    c.mergeBlockFormat(f);
}
