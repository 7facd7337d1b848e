// A multi-line text box holding lines, without scroll bars. Alignment
// applies to every line.
#pragma once

#include <QTextEdit>

class TMemo : public QTextEdit {
    Q_OBJECT
public:
    explicit TMemo(QWidget* parent = nullptr);

    QStringList Lines() const;
    void Clear() { clear(); FLineCount = 0; }
    void AddLine(const QString& line);
    void SetLines(const QStringList& lines);
    void SetAlignment(Qt::Alignment a);
    void SetReadOnly(bool r) { setReadOnly(r); }

private:
    Qt::Alignment FAlignment = Qt::AlignLeft;
    int FLineCount = 0;
};
