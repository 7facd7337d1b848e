// The settings file with any content. The first byte chooses one of the keys
// the program reads or writes, the second the length of a value; the value's
// bytes follow, the file's content is the rest. What must hold:
//   - any content reads without a crash, and a key that is not there reads
//     as the default;
//   - a value with a line break is refused and changes nothing; any other
//     value reads back, blanks around it aside, from the content held and
//     from the file written;
//   - of the file's former lines at most the one of the key is not kept
//     byte for byte.
#include "FuzzTargets.h"

#include "ProfileFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <array>
#include <utility>

namespace qmfuzz {

namespace {

bool IsBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f'; }

// What reading gives for a value: the value without the ASCII blanks around it.
QString AsRead(const QString& value)
{
    qsizetype from = 0, to = value.size();
    while (from < to && IsBlank(value[from]))
        ++from;
    while (to > from && IsBlank(value[to - 1]))
        --to;
    return value.mid(from, to - from);
}

// How many lines of `before` (split at "\n") are missing from `after`, each
// line counted as often as it occurs.
int LinesLost(const QByteArray& before, const QByteArray& after)
{
    QHash<QByteArray, int> count;
    for (const QByteArray& line : after.split('\n'))
        ++count[line];
    int lost = 0;
    for (const QByteArray& line : before.split('\n'))
        if (count[line]-- <= 0)
            ++lost;
    return lost;
}

const std::array<std::pair<const char*, const char*>, 4> kKeys = {{
    {"Com", "MBLastUsedPort"},
    {"Language", "GsSelectedLanguage"},
    {"Date", "Date"},
    {"Access", "MakerSwitch"},
}};

// The file lives in memory where the system offers a memory file system: a
// written file is synced to its disk, which would take most of the time.
QString ScratchFolderTemplate()
{
    const QString memory = QStringLiteral("/dev/shm");
    const QString base = QFileInfo(memory).isDir() && QFileInfo(memory).isWritable() ? memory : QDir::tempPath();
    return QDir(base).filePath(QStringLiteral("qm4870-fuzz-XXXXXX"));
}

} // namespace

int profile_file(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    static QTemporaryDir folder(ScratchFolderTemplate());
    static const QString path = QDir(folder.path()).filePath(QStringLiteral("settings.ini"));
    const auto& [sectionName, keyName] = kKeys[data[0] % kKeys.size()];
    const QString section = QString::fromLatin1(sectionName);
    const QString key = QString::fromLatin1(keyName);
    const size_t valueSize = std::min<size_t>(data[1], size - 2);
    const QString value = QString::fromUtf8(reinterpret_cast<const char*>(data + 2), qsizetype(valueSize));
    const QByteArray content(reinterpret_cast<const char*>(data + 2 + valueSize), qsizetype(size - 2 - valueSize));
    {
        QFile f(path);
        FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(content) == content.size(),
                   "the scratch file cannot be written");
    }

    TProfileFile ini(path);
    for (const auto& [s, k] : kKeys) {
        const QString other = QString::fromLatin1(s), otherKey = QString::fromLatin1(k);
        const QString missing = QStringLiteral("<missing>");
        const QString read = ini.ReadString(other, otherKey, missing);
        FUZZ_CHECK(ini.ValueExists(other, otherKey) || read == missing,
                   "a missing key does not read as the default");
    }

    if (value.contains(u'\n') || value.contains(u'\r')) {
        const QString before = ini.ReadString(section, key, QStringLiteral("<missing>"));
        FUZZ_CHECK(!ini.WriteString(section, key, value), "a value with a line break is written");
        FUZZ_CHECK(ini.ReadString(section, key, QStringLiteral("<missing>")) == before,
                   "a refused value changed the content");
        return 0;
    }
    FUZZ_CHECK(ini.WriteString(section, key, value), "a regular file refuses a write");
    FUZZ_CHECK(ini.ReadString(section, key, QString()) == AsRead(value), "a value written does not read back");
    FUZZ_CHECK(ini.UpdateFile(), "the file cannot be written back");

    const TProfileFile again(path);
    FUZZ_CHECK(again.ReadString(section, key, QString()) == AsRead(value), "the value does not read back from the file");
    QFile f(path);
    FUZZ_CHECK(f.open(QIODevice::ReadOnly), "the file written cannot be read");
    FUZZ_CHECK(LinesLost(content, f.readAll()) <= 1, "lines of the file were lost or changed");
    return 0;
}

} // namespace qmfuzz
