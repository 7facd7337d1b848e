#include "ProfileFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// "[name]" with optional blanks around; returns false for any other line.
bool SectionName(const QString& line, QString& name)
{
    const QString t = line.trimmed();
    if (t.size() < 2 || !t.startsWith(u'[') || !t.endsWith(u']'))
        return false;
    name = t.mid(1, t.size() - 2).trimmed();
    return true;
}

// "key=value"; returns false for lines without '=' and for comment lines.
bool KeyLine(const QString& line, QString& key, QString& value)
{
    const QString t = line.trimmed();
    if (t.startsWith(u';'))
        return false;
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return false;
    key = line.left(eq).trimmed();
    value = line.mid(eq + 1).trimmed();
    return true;
}

// Locates section/key. sectionLine is the header line index or -1;
// keyLine the key's line index or -1; lastLine the last non-blank line of
// the section (the header when the section is empty).
void Locate(const QStringList& lines, const QString& section, const QString& key,
            qsizetype& sectionLine, qsizetype& keyLine, qsizetype& lastLine)
{
    sectionLine = keyLine = lastLine = -1;
    bool inside = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString name;
        if (SectionName(lines[i], name)) {
            if (inside)
                return; // the first matching section is the one used
            if (AsciiSameText(name, section)) {
                inside = true;
                sectionLine = lastLine = i;
            }
            continue;
        }
        if (!inside)
            continue;
        if (!lines[i].trimmed().isEmpty())
            lastLine = i;
        QString k, v;
        if (keyLine < 0 && KeyLine(lines[i], k, v) && AsciiSameText(k, key))
            keyLine = i;
    }
}

} // namespace

TProfileFile::TProfileFile(QString fileName) : FFileName(std::move(fileName)) {}

bool TProfileFile::Load(QStringList& lines) const
{
    lines.clear();
    QFile f(FFileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QString text = QString::fromUtf8(f.readAll());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the newline that ends the last line
    return true;
}

std::optional<QString> TProfileFile::Find(const QString& section, const QString& key) const
{
    QStringList lines;
    if (!Load(lines))
        return std::nullopt;
    qsizetype s, k, last;
    Locate(lines, section, key, s, k, last);
    if (k < 0)
        return std::nullopt;
    QString kk, value;
    KeyLine(lines[k], kk, value);
    return value;
}

QString TProfileFile::ReadString(const QString& section, const QString& key,
                                 const QString& defaultValue) const
{
    return Find(section, key).value_or(defaultValue);
}

bool TProfileFile::ValueExists(const QString& section, const QString& key) const
{
    return Find(section, key).has_value();
}

bool TProfileFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    QStringList lines;
    // A missing file starts empty; one that exists but cannot be read is
    // not replaced by a file that holds only this key.
    if (!Load(lines) && QFileInfo::exists(FFileName))
        return false;
    qsizetype s, k, last;
    Locate(lines, section, key, s, k, last);
    const QString entry = key + u'=' + value;
    if (k >= 0) {
        QString oldKey, oldValue;
        KeyLine(lines[k], oldKey, oldValue);
        lines[k] = oldKey + u'=' + value; // keep the key as it was spelled
    } else if (s >= 0) {
        lines.insert(last + 1, entry);
    } else {
        lines.append(u'[' + section + u']');
        lines.append(entry);
    }
    // The new content goes to a scratch file that replaces the old one only
    // when it is complete, so a failing write leaves the file as it was.
    QSaveFile f(FFileName);
    f.setDirectWriteFallback(true); // a folder we may not create files in
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray data = (lines.join(u'\n') + u'\n').toUtf8();
    // commit() does not see a failure of the last buffered write: flush first.
    if (f.write(data) != data.size() || !f.flush()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}
