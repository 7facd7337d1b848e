#pragma once
// A plain profile (INI) text file: "[Section]" lines followed by "Key=Value"
// lines. Every read and write opens, reads and (for writes) rewrites the file,
// so no file object stays open between operations. Sections and keys are
// matched without regard to ASCII case; the order of the file is kept and new
// sections are appended at its end.
#include <QString>
#include <QStringList>
#include <optional>

#include "AsciiText.h"

class TProfileFile {
public:
    explicit TProfileFile(QString fileName);

    // Value of Section/Key with surrounding blanks removed, or Default when
    // the file, the section or the key is missing.
    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    // True when the key exists in the section.
    bool ValueExists(const QString& section, const QString& key) const;
    // Sets Section/Key to Value and rewrites the file. Returns false when the
    // file could not be read or written; it then keeps its former content
    // (unless its folder admits no new file, where it is rewritten in place).
    bool WriteString(const QString& section, const QString& key, const QString& value);

private:
    bool Load(QStringList& lines) const;
    // Value of Section/Key with surrounding blanks removed; nothing when the
    // file, the section or the key is missing.
    std::optional<QString> Find(const QString& section, const QString& key) const;
    QString FFileName;
};

