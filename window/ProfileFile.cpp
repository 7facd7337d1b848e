#include "ProfileFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <cerrno>
#include <new>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

QByteArrayView Trimmed(QByteArrayView v)
{
    while (!v.isEmpty() && IsBlank(v.front()))
        v = v.sliced(1);
    while (!v.isEmpty() && IsBlank(v.back()))
        v.chop(1);
    return v;
}

// The name of a "[name]" line (blanks around removed); false for any other
// line.
bool SectionLine(QByteArrayView line, QByteArrayView& name)
{
    const QByteArrayView t = Trimmed(line);
    if (t.size() < 2 || t.front() != '[' || t.back() != ']')
        return false;
    name = Trimmed(t.sliced(1, t.size() - 2));
    return true;
}

// The position of the '=' of a "key=value" line; -1 for lines without '='
// and for comment lines.
qsizetype KeyEnd(QByteArrayView line)
{
    const QByteArrayView t = Trimmed(line);
    if (t.startsWith(';'))
        return -1;
    for (qsizetype i = 0; i < line.size(); ++i)
        if (line[i] == '=')
            return i;
    return -1;
}

QByteArrayView KeyOf(QByteArrayView line, qsizetype eq) { return Trimmed(line.first(eq)); }

// UTF-8 text as it stands: a byte-order mark at its start is a character of
// the text (QString::fromUtf8 would drop it, and a value that begins with one
// would not read back as written).
QString FromUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder(bytes);
}

QString ValueOf(QByteArrayView line, qsizetype eq) { return FromUtf8(Trimmed(line.sliced(eq + 1))); }

// Bytes of the file that name `wanted` without regard to ASCII case. ASCII
// folding keeps the length of UTF-8 text, so only names of the same length
// are decoded and compared: a long file is scanned without decoding it.
bool SameName(QByteArrayView bytes, const QString& wanted, qsizetype wantedUtf8Size)
{
    return bytes.size() == wantedUtf8Size && AsciiSameText(FromUtf8(bytes), wanted);
}

// Locates section/key. sectionLine is the header line index or -1;
// keyLine the key's line index or -1; lastLine the last non-blank line of
// the section (the header when the section is empty).
void Locate(const QList<QByteArray>& lines, const QString& section, const QString& key, qsizetype& sectionLine,
            qsizetype& keyLine, qsizetype& lastLine)
{
    sectionLine = keyLine = lastLine = -1;
    const qsizetype sectionSize = section.toUtf8().size();
    const qsizetype keySize = key.toUtf8().size();
    bool inside = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArrayView line(lines[i]);
        QByteArrayView name;
        if (SectionLine(line, name)) {
            if (inside)
                return; // the first matching section is the one used
            if (SameName(name, section, sectionSize)) {
                inside = true;
                sectionLine = lastLine = i;
            }
            continue;
        }
        if (!inside)
            continue;
        if (!Trimmed(line).isEmpty())
            lastLine = i;
        if (keyLine < 0) {
            const qsizetype eq = KeyEnd(line);
            if (eq >= 0 && SameName(KeyOf(line, eq), key, keySize))
                keyLine = i;
        }
    }
}

enum class TReadResult { Read, Missing, Refused };

// Reads a regular file whole. Anything else at the path (a FIFO, a device,
// a folder) is not opened at all, and nothing here can block. A file of more
// than TProfileFile::MaxFileBytes, or one that memory cannot hold, is
// refused.
TReadResult ReadRegularFile(const QString& fileName, QByteArray& data)
{
    const QByteArray path = QFile::encodeName(fileName);
    struct stat st {};
    if (stat(path.constData(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? TReadResult::Missing : TReadResult::Refused;
    if (!S_ISREG(st.st_mode))
        return TReadResult::Refused;
    // Non-blocking, and checked again once open: the path may have changed
    // between the look and the open.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return TReadResult::Refused;
    TReadResult result = TReadResult::Read;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > TProfileFile::MaxFileBytes) {
        result = TReadResult::Refused;
    } else {
        try {
            data.reserve(qsizetype(st.st_size));
            char buffer[65536];
            for (;;) {
                const ssize_t n = ::read(fd, buffer, sizeof buffer);
                if (n > 0) {
                    if (data.size() + n > TProfileFile::MaxFileBytes) { // grew while being read
                        result = TReadResult::Refused;
                        break;
                    }
                    data.append(buffer, qsizetype(n));
                } else if (n == 0) {
                    break;
                } else if (errno != EINTR) {
                    result = TReadResult::Refused;
                    break;
                }
            }
        } catch (const std::bad_alloc&) {
            result = TReadResult::Refused;
        }
    }
    ::close(fd);
    return result;
}

} // namespace

TProfileFile::TProfileFile(QString fileName) : FFileName(std::move(fileName))
{
    const auto refuse = [this] {
        FLines.clear();
        FData.clear();
        FWritable = false;
    };
    switch (ReadRegularFile(FFileName, FData)) {
    case TReadResult::Missing:
        return;
    case TReadResult::Refused:
        refuse();
        return;
    case TReadResult::Read:
        break;
    }
    // Each line refers to the bytes read; only lines that change get bytes
    // of their own. The index of the lines needs more memory than the bytes
    // of a file of blank lines: it has a bound of its own.
    const qsizetype breaks = FData.count('\n');
    if (breaks > MaxFileLines) {
        refuse();
        return;
    }
    // Editors on other systems begin a UTF-8 file with a byte-order mark: the
    // first line starts after it, and the file is written back with it.
    FByteOrderMark = FData.startsWith(ByteOrderMark);
    const qsizetype bodyStart = FByteOrderMark ? ByteOrderMark.size() : 0;
    try {
        FLines.reserve(breaks + 1);
        qsizetype start = bodyStart;
        while (start < FData.size()) {
            qsizetype end = FData.indexOf('\n', start);
            if (end < 0)
                end = FData.size();
            FLines.append(QByteArray::fromRawData(FData.constData() + start, end - start));
            start = end + 1;
        }
    } catch (const std::bad_alloc&) {
        refuse();
        return;
    }
    FFinalNewline = FData.size() == bodyStart || FData.endsWith('\n');
    FCrLf = !FLines.isEmpty() && FLines.first().endsWith('\r') && (FLines.size() > 1 || FFinalNewline);
}

std::optional<qsizetype> TProfileFile::FindKey(const QString& section, const QString& key) const
{
    qsizetype s, k, last;
    Locate(FLines, section, key, s, k, last);
    if (k < 0)
        return std::nullopt;
    return k;
}

QString TProfileFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const std::optional<qsizetype> k = FindKey(section, key);
    if (!k)
        return defaultValue;
    const QByteArrayView line(FLines[*k]);
    return ValueOf(line, KeyEnd(line));
}

bool TProfileFile::ValueExists(const QString& section, const QString& key) const
{
    return FindKey(section, key).has_value();
}

QByteArray TProfileFile::NewLine(const QString& text) const
{
    QByteArray line = text.toUtf8();
    if (FCrLf)
        line += '\r';
    return line;
}

bool TProfileFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    if (!FWritable)
        return false;
    // A line break would end the line: the rest would become lines, sections
    // and keys of their own.
    for (const QString* text : {&section, &key, &value})
        if (text->contains(u'\n') || text->contains(u'\r'))
            return false;
    qsizetype s, k, last;
    Locate(FLines, section, key, s, k, last);
    if (k >= 0) {
        // A value written back as it reads keeps its bytes, also where they
        // are not UTF-8 (a port name, a date written by another program):
        // rewriting it would replace them by U+FFFD.
        const QByteArray& old = FLines[k];
        if (ValueOf(old, KeyEnd(old)) == value)
            return true;
        // The key keeps its spelling and the line its ending.
        QByteArray line = old.left(KeyEnd(old) + 1) + value.toUtf8();
        if (old.endsWith('\r'))
            line += '\r';
        FLines[k] = line;
    } else if (s >= 0) {
        FLines.insert(last + 1, NewLine(key + u'=' + value));
        if (last + 2 == FLines.size())
            FFinalNewline = true;
    } else {
        FLines.append(NewLine(u'[' + section + u']'));
        FLines.append(NewLine(key + u'=' + value));
        FFinalNewline = true;
    }
    FChanged = true;
    return true;
}

bool TProfileFile::UpdateFile()
{
    if (!FWritable)
        return false;
    if (!FChanged)
        return true;
    // Something other than a regular file may have taken the file's place.
    struct stat st {};
    if (stat(QFile::encodeName(FFileName).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return false;
    QByteArray data;
    data.reserve(FData.size() + 1024);
    if (FByteOrderMark)
        data.append(ByteOrderMark);
    for (const QByteArray& line : FLines) {
        data += line;
        data += '\n';
    }
    if (!FFinalNewline && !FLines.isEmpty())
        data.chop(1);
    QSaveFile f(FFileName);
    f.setDirectWriteFallback(true); // a folder we may not create files in
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // commit() does not see a failure of the last buffered write: flush first.
    if (f.write(data) != data.size() || !f.flush()) {
        f.cancelWriting();
        return false;
    }
    if (!f.commit())
        return false;
    FChanged = false;
    return true;
}
