// The simulator with answer and request records, and the program itself.
#include "InstrumentCodes.h"
#include "SimInstrument.h"
#include "SimTestLine.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using qm4870sim::Bytes;
using qm4870sim::Simulator;
using namespace simtest;

namespace {

// Every field gets a value other than its default, so an encoder that drops, swaps or truncates a
// field fails the record equality checks; callers vary only the command bits.
TInstrumentRequest SomeRequest(std::uint8_t commandBits)
{
    TInstrumentRequest r;
    r.CommandBits = commandBits;
    r.uOut20mA = 65535;
    r.uOut10V = 65535;
    r.PCYear = 2026;
    r.PCMonth = 12;
    r.PCDay = 14;
    r.InputType = kSignalTypeCurrent;
    r.OutputType = kSignalTypeVoltage;
    r.InputInitial = 4.0f;
    r.InputEnd = 20.0f;
    r.OutputInitial = 0.0f;
    r.OutputEnd = 10.0f;
    r.ModbusParity = 1;
    r.ModbusBaud = 2;
    return r;
}

}  // namespace

// With acknowledging on, the simulator logs the request, which must decode back to the record that
// was sent. It answers with the standing record, whose AckBits equal the request's command bits.
TEST(SimInstrument, AnswersWithTheRecordAndAcknowledgesTheCommand)
{
    Simulator sim;
    const TInstrumentAnswer answer = qm4870sim::DefaultAnswer();
    qm4870sim::SetAnswer(sim, answer);
    sim.SetAcknowledgeCommands(true);
    ASSERT_TRUE(sim.Start());
    Line line(sim.PortPath());
    ASSERT_TRUE(line.IsOpen());

    const TInstrumentRequest request = SomeRequest(cbWriteSettings | cbRestart);
    // The encoded record must have exactly the request size, or RequestRecord would refuse it
    // later and the comparison below would never run.
    const Bytes requestBytes = InstrumentRequestToBytes(request);
    ASSERT_EQ(requestBytes.size(), kRequestSize);
    // RequestWire(1, 0, 1, ...) addresses station 1 with id 0 and command 1, the command whose
    // data RequestRecord decodes.
    ASSERT_TRUE(line.Write(RequestWire(1, 0, 1, requestBytes)));

    // The first argument is how many logged requests to skip, so 0 waits for the first request
    // ever logged, for at most kBound.
    const auto logged = sim.WaitForRequest(0, kBound);
    ASSERT_TRUE(logged.has_value());
    const auto record = qm4870sim::RequestRecord(*logged);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(*record, request);

    // An answer frame is 3 header bytes, the record and 2 CRC bytes, and each frame byte takes two
    // wire bytes. A 10-byte record would therefore need 2 * (10 + 5) = 30 wire bytes.
    const std::size_t answerWire = 2 * (kAnswerSize + 5);
    ASSERT_TRUE(line.WaitForBytes(answerWire));
    const auto frames = AnswerFrames(line.Received());
    ASSERT_EQ(frames.size(), 1u);
    // Drops the 3 header bytes and the 2 trailing CRC bytes, leaving only the record data.
    const Bytes data(frames[0].begin() + 3, frames[0].end() - 2);
    ASSERT_EQ(data.size(), kAnswerSize);
    TInstrumentAnswer expected = answer;
    // The acknowledge changes only AckBits, which it sets to the request's command bits; every
    // other field goes out as in the standing record.
    expected.AckBits = cbWriteSettings | cbRestart;
    EXPECT_EQ(InstrumentAnswerFromBytes(data), expected);
}

// The default answer carries a fixed firmware version, has no status or acknowledge bits and has
// its input range set to a measuring range. It encodes to each edition's answer size.
TEST(SimInstrument, DefaultAnswerIsAHealthySupportedInstrument)
{
    const TInstrumentAnswer a = qm4870sim::DefaultAnswer();
    EXPECT_EQ(FirmwareVersionNumber(a), 20170320u);
    EXPECT_EQ(a.StatusFlags, 0);
    EXPECT_EQ(a.AckBits, 0);
    EXPECT_TRUE(IsMeasuringRange(a.InputRange));
    EXPECT_EQ(qm4870sim::AnswerBytes(a).size(), kAnswerSize);
    EXPECT_EQ(qm4870sim::AnswerBytes(a, TRecordEdition::Early).size(), kEarlyAnswerSize);
}

// RequestRecord yields a record only for command 1, and only when the data length is exactly the
// record size of the edition asked for.
TEST(SimInstrument, RequestRecordOnlyForCommandOneWithTheRecordsSize)
{
    qm4870sim::Request r;
    r.command = 1;
    r.data = InstrumentRequestToBytes(SomeRequest(0));
    EXPECT_TRUE(qm4870sim::RequestRecord(r).has_value());
    // Bytes of the current edition have the wrong length for an early record, so they do not
    // decode as one.
    EXPECT_FALSE(qm4870sim::RequestRecord(r, TRecordEdition::Early).has_value());
    r.command = 2;
    EXPECT_FALSE(qm4870sim::RequestRecord(r).has_value());
    r.command = 1;
    // One byte short of the record size is enough to refuse it.
    r.data.pop_back();
    EXPECT_FALSE(qm4870sim::RequestRecord(r).has_value());
}

// The measuring chain under the forces: the standing readings are the
// signals; a forced gain amplifies the forced channel's, CH1 is divided, and
// the forces leave their mark.
TEST(SimInstrument, ForcedReadingsFollowGainChannelAndDivider)
{
    const struct {
        int32_t signal0, signal1;
        std::uint8_t gain, divider;
        int32_t avg0, avg1;
    } cases[] = {
        {1000, -1000, 0x00, 0x00, 1000, -1000},     // nothing forced
        {1000, -1000, 0x40, 0x82, 1000, -1000},     // channel and divider, but no gain forced
        {1000, -1000, 0xC2, 0x80, 1000, 1100},      // CH1: -1000 * 2 / 2 + 2000 + 100
        {1000, -1000, 0xC1, 0x81, 1000, 1075},      // -1000 / 8 + 1000 + 200
        {1000, -1000, 0xC4, 0x82, 1000, 3175},      // -1000 * 4 / 32 + 3000 + 300
        {1000, -1000, 0xC1, 0x00, 1000, 0},         // no division
        {1000, -1000, 0x81, 0x82, 2000, -1000},     // CH0: 1000 + 1000; no divider there
        {1000, -1000, 0xA0, 0x00, 38000, -1000},    // Au = 32
        {8000000, 0, 0xA0, 0x00, 8388607, 0},       // within the full scale
        {0, -8388607, 0xE0, 0x00, 0, -8388607},
    };
    // The rows show that the gain byte forces nothing without its 0x80 bit (0x40 alone leaves both
    // readings). The last two rows show that results are held to plus or minus 8388607. Only
    // ADCAvg0 and ADCAvg1 may differ from the standing record.
    for (const auto& c : cases) {
        TInstrumentAnswer standing = qm4870sim::DefaultAnswer();
        standing.ADCAvg0 = c.signal0;
        standing.ADCAvg1 = c.signal1;
        TInstrumentRequest request;
        request.GainForce = c.gain;
        request.DividerForce = c.divider;
        TInstrumentAnswer expected = standing;
        expected.ADCAvg0 = c.avg0;
        expected.ADCAvg1 = c.avg1;
        // The streamed gain, divider and signals identify the failing row.
        EXPECT_EQ(qm4870sim::ForcedReadings(standing, request), expected)
            << int(c.gain) << " " << int(c.divider) << " " << c.signal0 << " " << c.signal1;
    }
}

// On the line: answers from the standing record carry the forced readings
// and then the acknowledge; an explicit answer goes out as given.
TEST(SimInstrument, SimulatedMeasuringChainShapesStandingAnswersOnly)
{
    Simulator sim;
    const TInstrumentAnswer standing = qm4870sim::DefaultAnswer();
    qm4870sim::SetAnswer(sim, standing);
    sim.SetAcknowledgeCommands(true);
    // From here on, answers built from the standing record pass through ForcedReadings with the
    // received request before the acknowledge is applied.
    qm4870sim::SimulateMeasuringChain(sim);
    ASSERT_TRUE(sim.Start());
    Line line(sim.PortPath());
    ASSERT_TRUE(line.IsOpen());

    TInstrumentRequest request = SomeRequest(cbStoreInputCalibration);
    request.GainForce = 0xC2;
    request.DividerForce = 0x80;
    TInstrumentAnswer forced = qm4870sim::ForcedReadings(standing, request);
    // Guards the test's premise: if forcing left CH1 unchanged, the first exchange could not tell
    // the chain was applied.
    ASSERT_NE(forced.ADCAvg1, standing.ADCAvg1);
    forced.AckBits = cbStoreInputCalibration;
    TInstrumentAnswer asGiven = standing;
    asGiven.ErrorNumber = 7;
    const std::size_t answerWire = 2 * (kAnswerSize + 5);
    // Clears what was received earlier so that only this answer is parsed. If the frame count is
    // wrong, it returns a default answer rather than indexing an empty list, and the comparison
    // after it then fails.
    const auto exchange = [&](const TInstrumentRequest& r) -> TInstrumentAnswer {
        line.ClearReceived();
        EXPECT_TRUE(line.Write(RequestWire(1, 0, 1, InstrumentRequestToBytes(r))));
        EXPECT_TRUE(line.WaitForBytes(answerWire));
        const auto frames = AnswerFrames(line.Received());
        EXPECT_EQ(frames.size(), 1u);
        if (frames.size() != 1)
            return {};
        return InstrumentAnswerFromBytes(Bytes(frames[0].begin() + 3, frames[0].end() - 2));
    };
    EXPECT_EQ(exchange(request), forced);
    // A scripted AnswerReply is sent as given, without forcing or acknowledge; ErrorNumber 7 makes
    // it distinct from any standing answer.
    sim.ScriptReply(qm4870sim::AnswerReply(asGiven));
    EXPECT_EQ(exchange(request), asGiven);

    // The earlier edition's records too.
    qm4870sim::SetAnswer(sim, standing, TRecordEdition::Early);
    // The early-edition answer must carry the same forced readings; only the two readings are
    // compared.
    line.ClearReceived();
    ASSERT_TRUE(line.Write(RequestWire(1, 0, 1, InstrumentRequestToBytes(request, TRecordEdition::Early))));
    ASSERT_TRUE(line.WaitForBytes(2 * (kEarlyAnswerSize + 5)));
    const auto early = AnswerFrames(line.Received());
    ASSERT_EQ(early.size(), 1u);
    const TInstrumentAnswer earlyAnswer =
        InstrumentAnswerFromBytes(Bytes(early[0].begin() + 3, early[0].end() - 2), TRecordEdition::Early);
    EXPECT_EQ(std::tuple(earlyAnswer.ADCAvg0, earlyAnswer.ADCAvg1), std::tuple(forced.ADCAvg0, forced.ADCAvg1));

    qm4870sim::SetAnswer(sim, standing);
    // With the chain turned off, the standing answer goes out with only the acknowledge applied.
    qm4870sim::SimulateMeasuringChain(sim, false);
    TInstrumentAnswer plain = standing;
    plain.AckBits = cbStoreInputCalibration;
    EXPECT_EQ(exchange(request), plain);
}

// The program prints its port, answers there in the records of the edition
// it was started for, and ends cleanly on SIGTERM.
void RunSimProgram(TRecordEdition edition)
{
    // The program is told its record edition by name on its command line.
    const char* const editionName = edition == TRecordEdition::Early ? "early" : "current";
    // The pipe carries the child's standard output: the first line is the port path, and a later
    // line logs the request.
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // In the child, stdout goes into the pipe and stderr into /dev/null. _exit(127) runs only if
    // execl fails, so the child never returns into the test.
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        const int devNull = ::open("/dev/null", O_WRONLY);
        if (devNull >= 0)
            ::dup2(devNull, STDERR_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::execl(QM4870_SIM_PROGRAM, QM4870_SIM_PROGRAM, "--edition", editionName, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);

    // Reads one byte at a time and polls in 100 ms slices so the kBound deadline is checked. The
    // result is true at a newline, which is not kept, and false at end of file, on a read error or
    // on timeout.
    auto readLine = [&](std::string& text) {
        const auto deadline = std::chrono::steady_clock::now() + kBound;
        char c;
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{out[0], POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0)
                continue;
            if (::read(out[0], &c, 1) != 1)
                return false;
            if (c == '\n')
                return true;
            text += c;
        }
        return false;
    };

    std::string port;
    const bool gotPort = readLine(port);
    bool answered = false;
    std::string logLine;
    // The port is opened only if a first line arrived; without a port line nothing is sent, and
    // the assertions after cleanup report the failure.
    if (gotPort) {
        Line line(port);
        if (line.IsOpen()
            && line.Write(RequestWire(1, 0, 1, InstrumentRequestToBytes(SomeRequest(cbRestart), edition)))
            && line.WaitForBytes(2 * (AnswerSize(edition) + 5))) {
            const auto frames = AnswerFrames(line.Received());
            // The exchange counts as answered only if there is exactly one frame, of the edition's
            // answer size plus 5, and its AckBits equal cbRestart.
            answered = frames.size() == 1 && frames[0].size() == AnswerSize(edition) + 5
                       && InstrumentAnswerFromBytes(Bytes(frames[0].begin() + 3, frames[0].end() - 2), edition)
                                  .AckBits
                              == cbRestart;
        }
        // The line after the port is the program's log of the request it took.
        readLine(logLine);
    }

    ::kill(pid, SIGTERM);
    // Polls waitpid every 10 ms for up to kBound after SIGTERM. If the child is still alive it is
    // killed and reaped, and done stays 0, so the EXPECT_EQ on done fails.
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + kBound;
    pid_t done = 0;
    while ((done = ::waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
        ::usleep(10000);
    if (done == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    ::close(out[0]);

    // The assertions come after the child is reaped and the pipe closed, so a failing ASSERT
    // cannot return early and leave the program running.
    ASSERT_TRUE(gotPort);
    // rfind with position 0 tests that the port path starts with /dev/pts/.
    EXPECT_EQ(port.rfind("/dev/pts/", 0), 0u) << port;
    EXPECT_TRUE(answered);
    // The log line must name the request's data size for this edition and the restart request's
    // command bits in hex.
    EXPECT_NE(logLine.find(std::to_string(RequestSize(edition)) + " data bytes, command bits 0x10"),
              std::string::npos)
        << logLine;
    EXPECT_EQ(done, pid);
    // A SIGTERM must end the program with exit status 0, not through the signal.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(SimProgram, PrintsItsPortAnswersAndStopsOnSignal)
{
    RunSimProgram(TRecordEdition::Current);
}

TEST(SimProgram, AnswersInTheEarlierRecordsWhenStartedForThem)
{
    RunSimProgram(TRecordEdition::Early);
}
