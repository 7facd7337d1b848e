// The settings file class and the small environment helpers around it.
#include "ProfileFile.h"
#include "ProgramEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray ReadAll(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& name, const QByteArray& data)
{
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

class ProfileFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Name() const { return dir.filePath("prog.ini"); }
};

TEST_F(ProfileFileTest, MissingFileSectionOrKeyGivesDefault)
{
    EXPECT_EQ(TProfileFile(Name()).ReadString("Com", "MBLastUsedPort", "dflt"), "dflt");
    WriteAll(Name(), "[Com]\nOther=1\n[Language]\n");
    TProfileFile ini(Name());
    EXPECT_EQ(ini.ReadString("Com", "MBLastUsedPort", ""), "");
    EXPECT_EQ(ini.ReadString("Language", "GsSelectedLanguage", "magyar"), "magyar");
    EXPECT_FALSE(ini.ValueExists("Access", "MakerSwitch"));
}

TEST_F(ProfileFileTest, SectionsAndKeysMatchWithoutCaseAndValuesAreTrimmed)
{
    WriteAll(Name(), "; comment\r\n[ com ]\r\n  mblastusedport =  /dev/ttyUSB0  \r\n"
                     "[LANGUAGE]\r\nGSSELECTEDLANGUAGE=English\r\n");
    TProfileFile ini(Name());
    EXPECT_EQ(ini.ReadString("Com", "MBLastUsedPort", ""), "/dev/ttyUSB0");
    EXPECT_EQ(ini.ReadString("Language", "GsSelectedLanguage", ""), "English");
    // Only ASCII letters fold: the Kelvin sign is not a K.
    WriteAll(Name(), "[Access]\nMa\u212AerSwitch=x\n");
    EXPECT_EQ(TProfileFile(Name()).ReadString("Access", "MakerSwitch", "none"), "none");
}

// The file is read when the object is made; later changes to it are not seen.
TEST_F(ProfileFileTest, TheFileIsReadOnce)
{
    WriteAll(Name(), "[Com]\nMBLastUsedPort=a\n");
    TProfileFile ini(Name());
    WriteAll(Name(), "[Com]\nMBLastUsedPort=b\n");
    EXPECT_EQ(ini.ReadString("Com", "MBLastUsedPort", ""), "a");
}

TEST_F(ProfileFileTest, NewFileIsWrittenInCallOrderAsPlainLines)
{
    TProfileFile ini(Name());
    ASSERT_TRUE(ini.WriteString("Date", "Date", "2026.12.14.   18:00:01"));
    ASSERT_TRUE(ini.WriteString("Com", "MBLastUsedPort", "/dev/pts/3,x"));
    ASSERT_TRUE(ini.WriteString("Language", "GsSelectedLanguage", "magyar"));
    EXPECT_FALSE(QFile::exists(Name())) << "nothing is written before UpdateFile";
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_EQ(ReadAll(Name()), QByteArray("[Date]\nDate=2026.12.14.   18:00:01\n"
                                          "[Com]\nMBLastUsedPort=/dev/pts/3,x\n"
                                          "[Language]\nGsSelectedLanguage=magyar\n"));
}

TEST_F(ProfileFileTest, RewriteKeepsOtherContentAndOrder)
{
    WriteAll(Name(), "[Language]\ngsselectedlanguage=english\n\n[Access]\nMakerSwitch=/X\n"
                     "[Com]\nMBLastUsedPort=a\n");
    TProfileFile ini(Name());
    ASSERT_TRUE(ini.WriteString("Date", "Date", "d"));
    ASSERT_TRUE(ini.WriteString("COM", "mblastusedport", "b"));
    ASSERT_TRUE(ini.WriteString("Language", "GsSelectedLanguage", "magyar"));
    ASSERT_TRUE(ini.WriteString("Access", "Extra", "1"));
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_EQ(ReadAll(Name()), QByteArray("[Language]\ngsselectedlanguage=magyar\n\n[Access]\n"
                                          "MakerSwitch=/X\nExtra=1\n[Com]\nMBLastUsedPort=b\n"
                                          "[Date]\nDate=d\n"));
}

// Bytes that are not UTF-8, CR LF endings and a last line without its
// newline stay exactly as they were in every line that no write changes.
TEST_F(ProfileFileTest, LinesNotChangedKeepTheirBytes)
{
    const QByteArray latin1Comment = "; Beállítások: caf\xE9 \xFF\xFE\r\n";
    const QByteArray other = "[Other program]\r\nName=M\xFCller\r\nKey\xE9=\xA0\r\n";
    WriteAll(Name(), latin1Comment + "[Com]\r\n  MBLastUsedPort = old\r\n" + other + "[Language]\r\nX=\xE9");
    TProfileFile ini(Name());
    EXPECT_EQ(ini.ReadString("Com", "MBLastUsedPort", ""), "old");
    ASSERT_TRUE(ini.WriteString("Com", "MBLastUsedPort", QString::fromUtf8("/dev/ttyÜ")));
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_EQ(ReadAll(Name()), latin1Comment + "[Com]\r\n  MBLastUsedPort =" + QString::fromUtf8("/dev/ttyÜ").toUtf8() +
                                   "\r\n" + other + "[Language]\r\nX=\xE9");

    // A key added to the last section: the last line gets its newline, the
    // new one the file's CR LF.
    ASSERT_TRUE(ini.WriteString("Language", "GsSelectedLanguage", "magyar"));
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_TRUE(ReadAll(Name()).endsWith(other + "[Language]\r\nX=\xE9\nGsSelectedLanguage=magyar\r\n"));
}

// A file saved with a UTF-8 byte-order mark: its first section is found,
// and the mark stays at the start when the file is written back.
TEST_F(ProfileFileTest, AByteOrderMarkIsReadPastAndKept)
{
    const QByteArray bom = "\xEF\xBB\xBF";
    const struct {
        const char* what;
        QByteArray before, after;
    } cases[] = {
        {"LF", bom + "[Language]\nGsSelectedLanguage=english\n[Com]\nMBLastUsedPort=a\n",
         bom + "[Language]\nGsSelectedLanguage=english\n[Com]\nMBLastUsedPort=b\n"},
        {"CR LF", bom + "[Language]\r\nGsSelectedLanguage=english\r\n[Com]\r\nMBLastUsedPort=a\r\n",
         bom + "[Language]\r\nGsSelectedLanguage=english\r\n[Com]\r\nMBLastUsedPort=b\r\n"},
        {"key first", bom + "GsSelectedLanguage=x\n[Language]\nGsSelectedLanguage=english\n",
         bom + "GsSelectedLanguage=x\n[Language]\nGsSelectedLanguage=english\n[Com]\nMBLastUsedPort=b\n"},
        {"mark alone", bom, bom + "[Language]\nGsSelectedLanguage=english\n[Com]\nMBLastUsedPort=b\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteAll(Name(), c.before);
        TProfileFile ini(Name());
        if (c.before != bom) {
            EXPECT_EQ(ini.ReadString("Language", "GsSelectedLanguage", "magyar"), "english");
        }
        ASSERT_TRUE(ini.WriteString("Language", "GsSelectedLanguage", "english"));
        ASSERT_TRUE(ini.WriteString("Com", "MBLastUsedPort", "b"));
        ASSERT_TRUE(ini.UpdateFile());
        EXPECT_EQ(ReadAll(Name()), c.after);
    }
}

// A mark that begins a value (after the blanks around '=') is a character of
// the value, as anywhere else in it: it reads back as written, from memory
// and from the file.
TEST_F(ProfileFileTest, AMarkAtTheStartOfAValueIsPartOfIt)
{
    const QString value = QChar(0xFEFF) + QStringLiteral("  /dev/ttyUSB0");
    WriteAll(Name(), "[Com]\nMBLastUsedPort=a\n");
    {
        TProfileFile ini(Name());
        ASSERT_TRUE(ini.WriteString("Com", "MBLastUsedPort", value));
        EXPECT_EQ(ini.ReadString("Com", "MBLastUsedPort", ""), value);
        ASSERT_TRUE(ini.UpdateFile());
    }
    EXPECT_EQ(ReadAll(Name()), "[Com]\nMBLastUsedPort=\xEF\xBB\xBF  /dev/ttyUSB0\n");
    EXPECT_EQ(TProfileFile(Name()).ReadString("Com", "MBLastUsedPort", ""), value);
}

// The program writes every value back at close. One that reads as it is
// written keeps its bytes, also bytes that are not UTF-8 (they read as
// U+FFFD); one that changes is written as UTF-8.
TEST_F(ProfileFileTest, AValueWrittenBackUnchangedKeepsItsBytes)
{
    const QByteArray date = "[Date]\nDate=14.12.2026 \xE9t\xE9\n";
    const QByteArray port = "[Com]\nMBLastUsedPort = /dev/tty\xFF\xFE  \n";
    const QByteArray language = "[Language]\nGsSelectedLanguage=m\xE1gyar\n";
    WriteAll(Name(), date + port + language);
    {
        TProfileFile ini(Name());
        const QString portRead = ini.ReadString("Com", "MBLastUsedPort", "");
        EXPECT_EQ(portRead, QString::fromUtf8("/dev/tty\xFF\xFE"));
        ASSERT_TRUE(ini.WriteString("Date", "Date", ini.ReadString("Date", "Date", "")));
        ASSERT_TRUE(ini.WriteString("Com", "MBLastUsedPort", portRead));
        ASSERT_TRUE(ini.WriteString("Language", "GsSelectedLanguage", "english"));
        ASSERT_TRUE(ini.UpdateFile());
    }
    EXPECT_EQ(ReadAll(Name()), date + port + "[Language]\nGsSelectedLanguage=english\n");

    TProfileFile ini(Name());
    ASSERT_TRUE(ini.WriteString("Com", "MBLastUsedPort", QString::fromUtf8("/dev/tty\xFF\xFE") + u'1'));
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_EQ(ReadAll(Name()), date + "[Com]\nMBLastUsedPort =/dev/tty\xEF\xBF\xBD\xEF\xBF\xBD" "1\n" +
                                   "[Language]\nGsSelectedLanguage=english\n");
}

// A line break cannot end up in the file: it would turn the rest of a value
// into sections and keys of their own. Such a write is refused and changes
// nothing; other writes go on.
TEST_F(ProfileFileTest, AWriteWithALineBreakIsRefused)
{
    const QByteArray before = "[Com]\nMBLastUsedPort=/dev/ttyS0\n";
    WriteAll(Name(), before);
    TProfileFile ini(Name());
    const struct {
        const char *section, *key, *value;
    } cases[] = {
        {"Com", "MBLastUsedPort", "/tmp/pty\n[Access]\nMakerSwitch=/X"},
        {"Com", "MBLastUsedPort", "/tmp/pty\r[Access]\rMakerSwitch=/X"},
        {"Com", "MBLastUsedPort", "/tmp/pty\n"},
        {"Com", "Key\nMakerSwitch", "/X"},
        {"Access]\r\n[Com", "MakerSwitch", "/X"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(ini.WriteString(c.section, c.key, c.value)) << c.section << '|' << c.key << '|' << c.value;
        EXPECT_EQ(ini.ReadString("Com", "MBLastUsedPort", ""), "/dev/ttyS0");
    }
    EXPECT_TRUE(ini.UpdateFile());
    EXPECT_EQ(ReadAll(Name()), before) << "nothing changed";
    ASSERT_TRUE(ini.WriteString("Com", "MBLastUsedPort", "/tmp/pty [Access] MakerSwitch=/X"));
    ASSERT_TRUE(ini.UpdateFile());
    TProfileFile back(Name());
    EXPECT_EQ(back.ReadString("Com", "MBLastUsedPort", ""), "/tmp/pty [Access] MakerSwitch=/X");
    EXPECT_FALSE(back.ValueExists("Access", "MakerSwitch"));
}

TEST_F(ProfileFileTest, WriteToAnUnwritablePlaceFails)
{
    TProfileFile ini(dir.filePath("no/such/dir/prog.ini"));
    EXPECT_TRUE(ini.WriteString("Date", "Date", "d"));
    EXPECT_FALSE(ini.UpdateFile());
}

// A FIFO, a device or a folder where the file should be is never opened: it
// reads as empty, refuses writes and is left as it is. Opening a FIFO to
// read would wait for a writer.
TEST_F(ProfileFileTest, APathThatIsNoRegularFileIsNeverOpened)
{
    const QString fifo = dir.filePath("fifo.ini");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString link = dir.filePath("link.ini");
    ASSERT_TRUE(QFile::link(fifo, link));
    const QString folder = dir.filePath("folder.ini");
    ASSERT_TRUE(QDir().mkdir(folder));
    for (const QString& path : {fifo, link, folder, QStringLiteral("/dev/null")}) {
        SCOPED_TRACE(path.toStdString());
        TProfileFile ini(path);
        EXPECT_EQ(ini.ReadString("Com", "MBLastUsedPort", "dflt"), "dflt");
        EXPECT_FALSE(ini.WriteString("Com", "MBLastUsedPort", "x"));
        EXPECT_FALSE(ini.UpdateFile());
    }
    EXPECT_TRUE(QFileInfo(fifo).isSymLink() == false && QFileInfo(fifo).exists());
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(QFileInfo(folder).isDir());

    // A regular file that becomes a FIFO before the write is not replaced.
    WriteAll(Name(), "[Com]\n");
    TProfileFile ini(Name());
    ASSERT_TRUE(ini.WriteString("Com", "MBLastUsedPort", "x"));
    ASSERT_TRUE(QFile::remove(Name()));
    ASSERT_EQ(mkfifo(QFile::encodeName(Name()).constData(), 0600), 0);
    EXPECT_FALSE(ini.UpdateFile());
    ASSERT_EQ(stat(QFile::encodeName(Name()).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A file too big to hold reads as empty, refuses writes and is left as it
// is. The big files are sparse: they take no room and are never read.
TEST_F(ProfileFileTest, AFileTooBigToHoldGivesTheDefaultsAndIsLeftAlone)
{
    struct Case {
        const char* what;
        qint64 size; // of a sparse file
        QByteArray content;
    } cases[] = {
        {"64 GiB", qint64(64) << 30, {}},
        {"one byte over the bound", TProfileFile::MaxFileBytes + 1, {}},
        {"one line break over the bound", 0, QByteArray(TProfileFile::MaxFileLines + 1, '\n')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            QFile f(Name());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(f.write(c.content), c.content.size());
            if (c.size > 0) {
                ASSERT_EQ(ftruncate(f.handle(), c.size), 0);
            }
        }
        const qint64 size = QFileInfo(Name()).size();
        TProfileFile ini(Name());
        EXPECT_EQ(ini.ReadString("Language", "GsSelectedLanguage", "magyar"), "magyar");
        EXPECT_FALSE(ini.ValueExists("Language", "GsSelectedLanguage"));
        EXPECT_FALSE(ini.WriteString("Language", "GsSelectedLanguage", "english"));
        EXPECT_FALSE(ini.UpdateFile());
        EXPECT_EQ(QFileInfo(Name()).size(), size);
    }
    // Within the bounds a file of many lines is read.
    WriteAll(Name(), QByteArray(1 << 20, '\n') + "[Language]\nGsSelectedLanguage=english\n");
    EXPECT_EQ(TProfileFile(Name()).ReadString("Language", "GsSelectedLanguage", "magyar"), "english");
}

// Files written while it lives may not grow beyond limit bytes; such a write
// fails (EFBIG) instead of raising its signal.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        getrlimit(RLIMIT_FSIZE, &FSaved);
        FSavedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit l = FSaved;
        l.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &l);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &FSaved);
        std::signal(SIGXFSZ, FSavedHandler);
    }

private:
    rlimit FSaved{};
    void (*FSavedHandler)(int) = SIG_DFL;
};

TEST_F(ProfileFileTest, AWriteThatFailsHalfwayKeepsTheFormerFile)
{
    const QByteArray before = "[Com]\nMBLastUsedPort=/dev/ttyS0\n[Access]\nMakerSwitch=/X\n";
    WriteAll(Name(), before);
    TProfileFile ini(Name());
    bool written = true;
    {
        FileSizeLimit limit(before.size() + 16);
        ASSERT_TRUE(ini.WriteString("Language", "GsSelectedLanguage", QString(64, u'x')));
        written = ini.UpdateFile();
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadAll(Name()), before);
    // Within the limit the same kind of write goes through.
    EXPECT_TRUE(ini.WriteString("Language", "GsSelectedLanguage", "magyar"));
    EXPECT_TRUE(ini.UpdateFile());
    EXPECT_EQ(ReadAll(Name()), before + "[Language]\nGsSelectedLanguage=magyar\n");
}

TEST_F(ProfileFileTest, AFileThatCannotBeReadIsNotOverwritten)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser reads every file";
    const QByteArray before = "[Access]\nMakerSwitch=/X\n";
    WriteAll(Name(), before);
    ASSERT_TRUE(QFile::setPermissions(Name(), QFileDevice::WriteOwner));
    TProfileFile ini(Name());
    EXPECT_FALSE(ini.WriteString("Date", "Date", "d"));
    EXPECT_FALSE(ini.UpdateFile());
    ASSERT_TRUE(QFile::setPermissions(Name(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(ReadAll(Name()), before);
}

TEST(ProgramEnvironment, IniNameReplacesOrAddsTheExtension)
{
    EXPECT_EQ(IniFileNameFor("/opt/q/QM4870V_D"), "/opt/q/QM4870V_D.ini");
    EXPECT_EQ(IniFileNameFor("/opt/q/QM4870V_D.exe"), "/opt/q/QM4870V_D.ini");
    EXPECT_EQ(IniFileNameFor("/opt/q.d/prog"), "/opt/q.d/prog.ini");
}

TEST(ProgramEnvironment, MakerSwitchComparesInAsciiUpperCase)
{
    const QString sw = DefaultMakerSwitch;
    struct Case {
        QStringList params;
        bool maker;
    } cases[] = {
        {{}, false},
        {{"/KELNOR"}, true},
        {{"/kelnor"}, true},
        {{"/KeLnOr"}, true},
        {{"x", "y", "/kelnor"}, true},
        {{"/kelnor", "x"}, true},
        {{"KELNOR"}, false},
        {{"/KELNORX"}, false},
        {{"/KELNO"}, false},
        {{"/KELNOX"}, false},
        {{" /KELNOR"}, false},
        {{QString::fromUtf16(u"/\u212AELNOR")}, false}, // Kelvin sign
        {{QString::fromUtf16(u"/kelnor\u0131")}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HasMakerSwitch(c.params, sw), c.maker) << c.params.join('|').toStdString();
    EXPECT_TRUE(HasMakerSwitch({"/open"}, "/Open"));
    EXPECT_FALSE(HasMakerSwitch({""}, ""));
}

// The application object is given the program's name alone; every parameter
// stays the program's, the toolkit's options among them.
TEST(ProgramEnvironment, TheToolkitGetsNoParameter)
{
    char program[] = "/opt/QM4870V_D", platform[] = "-platform", nosuch[] = "nosuch", maker[] = "/kelnor",
         reverse[] = "-reverse";
    char* argv[] = {program, platform, nosuch, maker, reverse, nullptr};
    TProgramCommandLine commandLine(5, argv);
    EXPECT_EQ(commandLine.ToolkitArgc(), 1);
    EXPECT_STREQ(commandLine.ToolkitArgv()[0], program);
    EXPECT_EQ(commandLine.ToolkitArgv()[1], nullptr);
    EXPECT_EQ(CommandLineParameters(), QStringList({"-platform", "nosuch", "/kelnor", "-reverse"}));
    EXPECT_TRUE(HasMakerSwitch(CommandLineParameters(), DefaultMakerSwitch));

    char* alone[] = {program, nullptr};
    const TProgramCommandLine none(1, alone); // no parameters for the tests after this one
    EXPECT_TRUE(CommandLineParameters().isEmpty());
}

} // namespace
