#pragma once
// A plain profile (INI) text file: "[Section]" lines followed by "Key=Value"
// lines. The file is read once, when the object is made; reads and writes
// then work on what was read, and UpdateFile writes the result back in one
// piece. No file object stays open between operations.
//
// Sections and keys are matched without regard to ASCII case; the order of
// the file is kept and new sections are appended at its end. Lines that no
// write changes keep their bytes exactly, whatever their encoding (a Latin-1
// comment, another program's section) and line ending; a changed line keeps
// its key as it was spelled and its line ending. Values are UTF-8; a value
// written as it already reads keeps its line untouched, so bytes that are not
// UTF-8 survive being written back. A UTF-8 byte-order mark at the start is
// read past and kept.
//
// A path that names something other than a regular file (a FIFO, a device,
// a folder) is never opened, and an existing file that cannot be read is
// never replaced: both read as empty and refuse every write. So is a file
// too big to hold: more than MaxFileBytes, more than MaxFileLines line
// breaks, or more than the memory the program can get.
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

#include "AsciiText.h"

class TProfileFile {
public:
    // Far beyond any settings file, and within what memory holds.
    static constexpr qsizetype MaxFileBytes = qsizetype(256) << 20;
    static constexpr qsizetype MaxFileLines = qsizetype(16) << 20;

    explicit TProfileFile(QString fileName);

    // Value of Section/Key with surrounding blanks removed, or Default when
    // the file, the section or the key is missing.
    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    // True when the key exists in the section.
    bool ValueExists(const QString& section, const QString& key) const;
    // Sets Section/Key to Value in the content held. False, and nothing
    // changes, when the file may not be written (see above) or when one of
    // the three holds a line break (CR or LF).
    bool WriteString(const QString& section, const QString& key, const QString& value);
    // Writes the content held to the file if a write changed it. The new
    // content replaces the file only once it is complete (except where the
    // folder admits no new file: then the file is rewritten in place). False
    // when the file may not or could not be written; it then keeps its
    // former content.
    bool UpdateFile();

private:
    // The line of Section/Key, if there is one.
    std::optional<qsizetype> FindKey(const QString& section, const QString& key) const;
    // A new line of the file: the text and the file's line ending.
    QByteArray NewLine(const QString& text) const;

    static constexpr QByteArrayView ByteOrderMark{"\xEF\xBB\xBF"};

    QString FFileName;
    QByteArray FData;          // the bytes read; unchanged lines refer to them
    QList<QByteArray> FLines;  // without their "\n" (a CR before it stays)
    bool FFinalNewline = true; // the last line ends in "\n"
    bool FCrLf = false;        // the file's lines end in CR LF
    bool FByteOrderMark = false; // the file starts with a UTF-8 byte-order mark
    bool FWritable = true;     // missing, or a regular file that was read
    bool FChanged = false;
};
