// Every fuzz target on its committed seeds (corpus/<target>/) and on every
// input that once made it fail (regressions/<target>/): part of the normal
// suite, so that what a fuzzer found stays found.
#include "FuzzTargets.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

namespace {

using Target = int (*)(const uint8_t*, size_t);

// Runs the target on each file of its seed and regression folders; returns
// how many there were.
int Replay(const char* name, Target target)
{
    int files = 0;
    for (const char* kind : {"corpus", "regressions"}) {
        const QDir dir(QStringLiteral(QM_FUZZ_DIR "/%1/%2").arg(QLatin1String(kind), QLatin1String(name)));
        for (const QString& file : dir.entryList(QDir::Files, QDir::Name)) {
            QFile f(dir.filePath(file));
            EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
            const QByteArray input = f.readAll();
            SCOPED_TRACE(file.toStdString());
            target(reinterpret_cast<const uint8_t*>(input.constData()), size_t(input.size()));
            ++files;
        }
    }
    return files;
}

class FuzzReplay : public ::testing::Test {
protected:
    static void TearDownTestSuite() { qmfuzz::FinishTargets(); }
};

TEST_F(FuzzReplay, LinkReceivePath) { EXPECT_GT(Replay("mb_receive", qmfuzz::mb_receive), 0); }
TEST_F(FuzzReplay, WindowAnswerDecode) { EXPECT_GT(Replay("window_answer", qmfuzz::window_answer), 0); }
TEST_F(FuzzReplay, EarlyWindowAnswerDecode)
{
    EXPECT_GT(Replay("early_window_answer", qmfuzz::early_window_answer), 0);
}
TEST_F(FuzzReplay, SettingsReadBack) { EXPECT_GT(Replay("settings_readback", qmfuzz::settings_readback), 0); }
TEST_F(FuzzReplay, SettingsFile) { EXPECT_GT(Replay("profile_file", qmfuzz::profile_file), 0); }
TEST_F(FuzzReplay, SettingsNumberText) { EXPECT_GT(Replay("settings_number", qmfuzz::settings_number), 0); }

} // namespace
