// The settings file class and the small environment helpers around it.
#include "LanguageTable.h"
#include "ProfileFile.h"
#include "ProgramEnvironment.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// A file that cannot be opened reads as an empty array, so a missing file compares equal to empty
// content.
QByteArray ReadAll(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncate replaces any earlier content; an ASSERT failing here returns only from this helper, not
// from the calling test.
void WriteAll(const QString& name, const QByteArray& data)
{
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

// Each test gets a fresh temporary directory that is removed afterwards, so prog.ini never exists
// when a test starts.
class ProfileFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Name() const { return dir.filePath("prog.ini"); }
};

// The reader is created before the file exists and then sees the content written later, so reads
// must not depend on the file's state at construction.
TEST_F(ProfileFileTest, MissingFileSectionOrKeyGivesDefault)
{
    TProfileFile ini(Name());
    EXPECT_EQ(ini.ReadString("Com", "MBLastUsedPort", "dflt"), "dflt");
    WriteAll(Name(), "[Com]\nOther=1\n[Language]\n");
    EXPECT_EQ(ini.ReadString("Com", "MBLastUsedPort", ""), "");
    EXPECT_EQ(ini.ReadString("Language", "GsSelectedLanguage", "magyar"), "magyar");
    EXPECT_FALSE(ini.ValueExists("Access", "MakerSwitch"));
}

// CRLF line ends, a comment line, spaces inside the brackets and around key and value must all be
// accepted.
TEST_F(ProfileFileTest, SectionsAndKeysMatchWithoutCaseAndValuesAreTrimmed)
{
    WriteAll(Name(), "; comment\r\n[ com ]\r\n  mblastusedport =  /dev/ttyUSB0  \r\n"
                     "[LANGUAGE]\r\nGSSELECTEDLANGUAGE=English\r\n");
    TProfileFile ini(Name());
    EXPECT_EQ(ini.ReadString("Com", "MBLastUsedPort", ""), "/dev/ttyUSB0");
    EXPECT_EQ(ini.ReadString("Language", "GsSelectedLanguage", ""), "English");
    // Only ASCII letters fold: the Kelvin sign is not a K.
    WriteAll(Name(), "[Access]\nMa\u212AerSwitch=x\n");
    EXPECT_EQ(ini.ReadString("Access", "MakerSwitch", "none"), "none");
}

// Sections come out in call order with LF endings and no blank lines, and a value with inner
// spaces or a comma is written unchanged.
TEST_F(ProfileFileTest, NewFileIsWrittenInCallOrderAsPlainLines)
{
    TProfileFile ini(Name());
    ASSERT_TRUE(ini.WriteString("Date", "Date", "2026.12.14.   18:00:01"));
    ASSERT_TRUE(ini.WriteString("Com", "MBLastUsedPort", "/dev/pts/3,x"));
    ASSERT_TRUE(ini.WriteString("Language", "GsSelectedLanguage", "magyar"));
    EXPECT_EQ(ReadAll(Name()), QByteArray("[Date]\nDate=2026.12.14.   18:00:01\n"
                                          "[Com]\nMBLastUsedPort=/dev/pts/3,x\n"
                                          "[Language]\nGsSelectedLanguage=magyar\n"));
}

// Expected result: an existing key keeps its own spelling, the blank line stays, a new key goes to
// the end of its section and a new section to the end of the file.
TEST_F(ProfileFileTest, RewriteKeepsOtherContentAndOrder)
{
    WriteAll(Name(), "[Language]\ngsselectedlanguage=english\n\n[Access]\nMakerSwitch=/X\n"
                     "[Com]\nMBLastUsedPort=a\n");
    TProfileFile ini(Name());
    ASSERT_TRUE(ini.WriteString("Date", "Date", "d"));
    ASSERT_TRUE(ini.WriteString("COM", "mblastusedport", "b"));
    ASSERT_TRUE(ini.WriteString("Language", "GsSelectedLanguage", "magyar"));
    ASSERT_TRUE(ini.WriteString("Access", "Extra", "1"));
    EXPECT_EQ(ReadAll(Name()), QByteArray("[Language]\ngsselectedlanguage=magyar\n\n[Access]\n"
                                          "MakerSwitch=/X\nExtra=1\n[Com]\nMBLastUsedPort=b\n"
                                          "[Date]\nDate=d\n"));
}

// The missing parent directories are not created, so the write reports failure.
TEST_F(ProfileFileTest, WriteToAnUnwritablePlaceFails)
{
    TProfileFile ini(dir.filePath("no/such/dir/prog.ini"));
    EXPECT_FALSE(ini.WriteString("Date", "Date", "d"));
}

// Files written while it lives may not grow beyond limit bytes; such a write
// fails (EFBIG) instead of raising its signal.
class FileSizeLimit {
public:
    // SIGXFSZ is ignored before the soft limit drops, so an oversized write returns EFBIG and the
    // process is not killed; the hard limit is left as it was.
    explicit FileSizeLimit(rlim_t limit)
    {
        getrlimit(RLIMIT_FSIZE, &FSaved);
        FSavedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit l = FSaved;
        l.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &l);
    }
    // Restores the saved limit first, then the handler, so no write in between can raise the
    // signal.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &FSaved);
        std::signal(SIGXFSZ, FSavedHandler);
    }

private:
    rlimit FSaved{};
    void (*FSavedHandler)(int) = SIG_DFL;
};

// The former file is 56 bytes, so the limit is 72; the new section with 64 letters adds 95 bytes
// (151 in all), far over it.
TEST_F(ProfileFileTest, AWriteThatFailsHalfwayKeepsTheFormerFile)
{
    const QByteArray before = "[Com]\nMBLastUsedPort=/dev/ttyS0\n[Access]\nMakerSwitch=/X\n";
    WriteAll(Name(), before);
    TProfileFile ini(Name());
    bool written = true;
    {
        FileSizeLimit limit(before.size() + 16);
        written = ini.WriteString("Language", "GsSelectedLanguage", QString(64, u'x'));
    }
    EXPECT_FALSE(written);
    // The former content must survive whole, so the old file may not be truncated before the new
    // content has been fully written.
    EXPECT_EQ(ReadAll(Name()), before);
    // Within the limit the same kind of write goes through.
    EXPECT_TRUE(ini.WriteString("Language", "GsSelectedLanguage", "magyar"));
    EXPECT_EQ(ReadAll(Name()), before + "[Language]\nGsSelectedLanguage=magyar\n");
}

TEST_F(ProfileFileTest, AFileThatCannotBeReadIsNotOverwritten)
{
    // Permission bits do not stop the superuser, so the unreadable file could not be set up.
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser reads every file";
    const QByteArray before = "[Access]\nMakerSwitch=/X\n";
    WriteAll(Name(), before);
    // Write-only: the old content cannot be read, and a write must fail rather than replace the
    // file with the new key alone.
    ASSERT_TRUE(QFile::setPermissions(Name(), QFileDevice::WriteOwner));
    TProfileFile ini(Name());
    EXPECT_FALSE(ini.WriteString("Date", "Date", "d"));
    // Read permission is given back so ReadAll can check the content.
    ASSERT_TRUE(QFile::setPermissions(Name(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(ReadAll(Name()), before);
}

TEST(ProgramEnvironment, IniNameReplacesOrAddsTheExtension)
{
    EXPECT_EQ(IniFileNameFor("/opt/q/QM4870V_D"), "/opt/q/QM4870V_D.ini");
    EXPECT_EQ(IniFileNameFor("/opt/q/QM4870V_D.exe"), "/opt/q/QM4870V_D.ini");
    // Only the last path component's extension counts; a dot in a directory name is ignored.
    EXPECT_EQ(IniFileNameFor("/opt/q.d/prog"), "/opt/q.d/prog.ini");
}

TEST(ProgramEnvironment, MakerSwitchComparesInAsciiUpperCase)
{
    const QString sw = DefaultMakerSwitch;
    // A parameter must equal the switch in full, at any position, without trimming; only ASCII
    // letters fold, so the Kelvin sign and the dotless i do not match.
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
    // An empty switch never matches, even an empty parameter.
    EXPECT_FALSE(HasMakerSwitch({""}, ""));
}

TEST(LanguageTable, ColumnsHoldTheRowsInOrder)
{
    EXPECT_EQ(LanguageText(1, TLanguageColumn::English), "Error code");
    EXPECT_EQ(LanguageText(31, TLanguageColumn::English), "Read settings from istrument");
    // Leading and trailing spaces of a text are kept as stored.
    EXPECT_EQ(LanguageText(34, TLanguageColumn::Hungarian), QString::fromUtf8(" óra  "));
    EXPECT_EQ(LanguageText(38, TLanguageColumn::Hungarian), QString::fromUtf8("QM4870 V beállító program"));
    EXPECT_EQ(LanguageText(49, TLanguageColumn::Hungarian), "MODBUS kimenet");
    // Rows are numbered from 1; row 0 and row 50 give empty text.
    EXPECT_TRUE(LanguageText(0, TLanguageColumn::English).isEmpty());
    EXPECT_TRUE(LanguageText(50, TLanguageColumn::English).isEmpty());
    for (int row = 1; row <= LanguageRowCount; ++row) {
        EXPECT_FALSE(LanguageText(row, TLanguageColumn::English).isEmpty()) << row;
        EXPECT_FALSE(LanguageText(row, TLanguageColumn::Hungarian).isEmpty()) << row;
    }
}

} // namespace
