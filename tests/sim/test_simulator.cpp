// The simulated instrument on its pseudo-terminal, driven from the master's end.
#include "SimTestLine.h"
#include "Simulator.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using qm4870sim::Action;
using qm4870sim::Bytes;
using qm4870sim::Reply;
using qm4870sim::Simulator;
using namespace simtest;

namespace {

// Fills n bytes stepping by 13 from seed, wrapping modulo 256: seed 7 gives 7, 20, 33, ... Each
// test uses its own seed, so misplaced or mixed-up bytes show in comparisons.
Bytes Pattern(std::size_t n, std::uint8_t seed)
{
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<std::uint8_t>(seed + i * 13);
    return b;
}

// Starts the simulator, gives it a 93-byte standing answer and opens a Line on its port; every
// test in the fixture starts from this state.
class SimulatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(sim.Start(&error)) << error;
        sim.SetAnswerData(answer);
        line = std::make_unique<Line>(sim.PortPath());
        ASSERT_TRUE(line->IsOpen());
    }

    // Sends one request and waits until the simulator has logged it.
    qm4870sim::Request Exchange(const Bytes& wire)
    {
        // The count taken before the write is the number of requests to skip, so the wait returns
        // this request and not an earlier one. On timeout a default Request is returned so the
        // test goes on and fails on its expectations.
        const std::size_t before = sim.RequestCount();
        EXPECT_TRUE(line->Write(wire));
        auto logged = sim.WaitForRequest(before, kBound);
        EXPECT_TRUE(logged.has_value());
        return logged.value_or(qm4870sim::Request{});
    }

    const Bytes answer = Pattern(93, 7);
    Simulator sim;
    std::unique_ptr<Line> line;
};

}  // namespace

TEST_F(SimulatorTest, LogsTheRequestAndAnswersWithTheStandingData)
{
    const Bytes data = Pattern(102, 3);
    const Bytes wire = RequestWire(1, 0, 1, data);
    const auto req = Exchange(wire);

    // Sequence numbers start at 1.
    EXPECT_EQ(req.seq, 1u);
    EXPECT_EQ(req.wire, wire);
    // frame is the decoded binary frame; wire is its two-bytes-per-byte encoding as it travelled.
    EXPECT_EQ(req.frame, qm4870sim::BuildRequestFrame(1, 0, 1, data));
    EXPECT_EQ(req.addressByte, 1);
    EXPECT_EQ(req.address, 1);
    EXPECT_FALSE(req.queryMode);
    EXPECT_EQ(req.id, 0);
    EXPECT_EQ(req.command, 1);
    EXPECT_EQ(req.data, data);
    EXPECT_EQ(req.action, Action::Answer);

    // AnswerWire(1, 0, 0, answer) is the answer from address 1 with id 0 and error code 0,
    // carrying the standing data.
    const Bytes expected = AnswerWire(1, 0, 0, answer);
    ASSERT_TRUE(line->WaitForBytes(expected.size()));
    EXPECT_EQ(line->Received(), expected);
}

TEST_F(SimulatorTest, TheRequestWithoutDataByteForByte)
{
    // Ten wire bytes carry the five-byte frame: address 1, id 0, command 1 and two CRC bytes.
    const Bytes wire{0x01, 0xC0, 0x00, 0x40, 0x01, 0x40, 0x01, 0x4E, 0x00, 0x6C};
    const auto req = Exchange(wire);
    EXPECT_EQ(req.wire, wire);
    EXPECT_EQ(req.frame, (Bytes{0x01, 0x00, 0x01, 0xE1, 0xC0}));
    EXPECT_TRUE(req.data.empty());
}

TEST_F(SimulatorTest, RequestWrittenInRandomChunksIsDecodedOnce)
{
    const Bytes data = Pattern(102, 11);
    // Address byte 0x41 decodes to query mode with address 1, as the checks on the log below
    // require.
    const Bytes wire = RequestWire(0x41, 5, 1, data);
    // The fixed seed makes the chunking repeatable. Chunks are 1 to 9 bytes, and the occasional
    // yield varies how the writes fall into the simulator's reads.
    std::mt19937 random(1234);
    std::size_t at = 0;
    while (at < wire.size()) {
        const std::size_t n = std::min<std::size_t>(1 + random() % 9, wire.size() - at);
        ASSERT_TRUE(line->Write(Bytes(wire.begin() + at, wire.begin() + at + n)));
        at += n;
        if (random() % 3 == 0)
            std::this_thread::yield();
    }
    ASSERT_TRUE(sim.WaitForRequests(1, kBound));
    const Bytes expected = AnswerWire(1, 0, 0, answer);
    ASSERT_TRUE(line->WaitForBytes(expected.size()));
    const auto log = sim.Requests();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].wire, wire);
    EXPECT_TRUE(log[0].queryMode);
    EXPECT_EQ(log[0].address, 1);
    EXPECT_EQ(log[0].id, 5);
    EXPECT_EQ(log[0].data, data);
    // Split writes must not leave partial frames that get counted as rejected.
    EXPECT_EQ(sim.RejectedFrames(), 0u);
}

// Each scripted reply, followed by a normal one: what reaches the master is
// exactly the scripted bytes and then the normal answer, nothing else.
TEST_F(SimulatorTest, ScriptedRepliesProduceExactlyTheirBytes)
{
    const Bytes normal = AnswerWire(1, 0, 0, answer);
    Bytes badCrcFrame = qm4870sim::BuildAnswerFrame(1, 0, 0, answer);
    // Flipping bits in a CRC byte makes a frame that the master's decoder rejects; the case
    // expects exactly this frame encoded.
    badCrcFrame[badCrcFrame.size() - 2] ^= 0x5A;

    struct Case {
        const char* name;
        Reply reply;
        Bytes expectedWire;
        std::size_t expectedRejected;  // by the master's decoder
    } cases[] = {
        {"normal", Reply::Normal(), normal, 0},
        {"silent", Reply::Silent(), {}, 0},
        {"bad CRC", Reply::BadCrc(), qm4870sim::EncodeWire(badCrcFrame), 1},
        {"short", Reply::Truncated(7), Bytes(normal.begin(), normal.begin() + 7), 1},
        {"error code", Reply::WithError(129), AnswerWire(1, 0, 129, answer), 0},
        {"own data", Reply::WithData({1, 2, 3}), AnswerWire(1, 0, 0, {1, 2, 3}), 0},
        {"no data", Reply::WithData({}), AnswerWire(1, 0, 0, {}), 0},
    };
    // Each case scripts its reply followed by a Normal one. The second exchange shows the
    // simulator goes on answering, and that nothing else went out between the two answers.
    for (const Case& c : cases) {
        line->ClearReceived();
        sim.ScriptReplies({c.reply, Reply::Normal()});
        const auto first = Exchange(RequestWire(1, 0, 1, {9}));
        EXPECT_EQ(first.action, c.reply.action) << c.name;
        Exchange(RequestWire(1, 0, 1, {10}));
        Bytes expected = c.expectedWire;
        expected.insert(expected.end(), normal.begin(), normal.end());
        ASSERT_TRUE(line->WaitForBytes(expected.size())) << c.name;
        EXPECT_EQ(line->Received(), expected) << c.name;
        std::size_t rejected = 0;
        // AnswerFrames counts the frames it could not decode: the bad CRC and the truncated answer
        // each leave one.
        const auto frames = AnswerFrames(line->Received(), &rejected);
        EXPECT_EQ(rejected, c.expectedRejected) << c.name;
        // Both scripted replies must have been used, one per request.
        EXPECT_EQ(sim.ScriptedLeft(), 0u) << c.name;
    }
}

TEST_F(SimulatorTest, DefaultReplyAppliesWhenTheScriptIsEmpty)
{
    // The script is used first. The first request gets the scripted Normal answer, and the next
    // two fall back to the default reply with error 130.
    sim.SetDefaultReply(Reply::WithError(130));
    sim.ScriptReply(Reply::Normal());
    Exchange(RequestWire(1, 0, 1));
    Exchange(RequestWire(1, 0, 1));
    Exchange(RequestWire(1, 0, 1));
    Bytes expected = AnswerWire(1, 0, 0, answer);
    for (int i = 0; i < 2; ++i) {
        const Bytes e = AnswerWire(1, 0, 130, answer);
        expected.insert(expected.end(), e.begin(), e.end());
    }
    ASSERT_TRUE(line->WaitForBytes(expected.size()));
    EXPECT_EQ(line->Received(), expected);
}

TEST_F(SimulatorTest, DelayedAnswerLeavesNoEarlierThanItsDelay)
{
    // The clock starts before the write, so the measured time covers at least the 300 ms delay
    // before the answer leaves.
    sim.ScriptReply(Reply::Normal().After(std::chrono::milliseconds(300)));
    const auto sent = std::chrono::steady_clock::now();
    Exchange(RequestWire(1, 0, 1));
    const Bytes expected = AnswerWire(1, 0, 0, answer);
    ASSERT_TRUE(line->WaitForBytes(expected.size()));
    EXPECT_GE(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(300));
    EXPECT_EQ(line->Received(), expected);
}

TEST_F(SimulatorTest, AcknowledgeMirrorsTheCommandBitsIntoTheStandingAnswer)
{
    Bytes request = Pattern(102, 0);
    // Puts 0x32 at the command offset of a 102-byte request; this is the value the acknowledge
    // must mirror.
    request[Simulator::kCommandOffset] = 0x32;

    sim.SetAcknowledgeCommands(true);
    // Only the first, Normal, reply is built from the standing answer and so gets the mirror;
    // WithData is sent as given.
    sim.ScriptReplies({Reply::Normal(), Reply::WithData(answer)});
    Exchange(RequestWire(1, 0, 1, request));
    Exchange(RequestWire(1, 0, 1, request));  // explicit data goes out as given
    sim.SetAcknowledgeCommands(false);
    Exchange(RequestWire(1, 0, 1, request));
    Exchange(RequestWire(1, 0, 1, {}));       // no command byte: nothing to mirror

    ASSERT_TRUE(line->WaitForBytes(4 * AnswerWire(1, 0, 0, answer).size()));
    const auto frames = AnswerFrames(line->Received());
    ASSERT_EQ(frames.size(), 4u);
    // The acknowledge byte sits kAckOffset into the data, after the 3 header bytes of the frame.
    const std::size_t ack = 3 + Simulator::kAckOffset;
    EXPECT_EQ(frames[0][ack], 0x32);
    EXPECT_EQ(frames[1][ack], answer[Simulator::kAckOffset]);
    EXPECT_EQ(frames[2][ack], answer[Simulator::kAckOffset]);
    EXPECT_EQ(frames[3][ack], answer[Simulator::kAckOffset]);
    EXPECT_EQ(sim.AnswerData(), answer);  // the standing data itself is not changed
}

TEST_F(SimulatorTest, BroadcastAndForeignAddressesAreLoggedButNotAnswered)
{
    // Only one answer with error 200 appears, so the silent broadcast and foreign requests do not
    // use up the scripted reply.
    sim.ScriptReply(Reply::WithError(200));
    const auto broadcast = Exchange(RequestWire(0, 0, 1, {1}));
    const auto foreign = Exchange(RequestWire(2, 0, 1, {2}));
    // 0x11 + 0x40 = 0x51: the query bit is set and the low nibble is 1, so only the low nibble
    // decides the address.
    const auto foreignHigh = Exchange(RequestWire(0x11 + 0x40, 0, 1, {3}));  // low nibble 1: ours
    EXPECT_EQ(broadcast.action, Action::Silent);
    EXPECT_EQ(foreign.action, Action::Silent);
    EXPECT_EQ(foreignHigh.address, 1);
    EXPECT_EQ(foreignHigh.action, Action::Answer);
    const Bytes expected = AnswerWire(1, 0, 200, answer);
    ASSERT_TRUE(line->WaitForBytes(expected.size()));
    EXPECT_EQ(line->Received(), expected);
}

TEST_F(SimulatorTest, CorruptRequestIsCountedNotLoggedNotAnswered)
{
    Bytes wire = RequestWire(1, 0, 1, {1, 2, 3});
    wire[wire.size() - 2] ^= 0x01;  // CRC high byte's low nibble
    ASSERT_TRUE(line->Write(wire));
    Exchange(RequestWire(1, 0, 1, {4}));  // orders the check behind the corrupt frame
    // The corrupt frame is counted as rejected and never enters the log; only the good request
    // after it was logged and answered.
    EXPECT_EQ(sim.RejectedFrames(), 1u);
    const auto log = sim.Requests();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].data, Bytes{4});
    const Bytes expected = AnswerWire(1, 0, 0, answer);
    ASSERT_TRUE(line->WaitForBytes(expected.size()));
    EXPECT_EQ(line->Received(), expected);
}

// A scripted hang-up closes the line without answering. Afterwards SendRaw fails, and a read on
// the master's end gets end of file or an error.
TEST_F(SimulatorTest, ScriptedHangUpClosesTheLine)
{
    sim.ScriptReply(Reply::HangUp());
    const auto req = Exchange(RequestWire(1, 0, 1));
    EXPECT_EQ(req.action, Action::HangUp);
    ASSERT_TRUE(sim.WaitForHangUp(kBound));
    EXPECT_TRUE(line->WaitForHangUp());
    EXPECT_TRUE(line->Received().empty());
    EXPECT_FALSE(sim.SendRaw({0x00}));
    std::uint8_t b;
    EXPECT_LE(::read(line->Fd(), &b, 1), 0);
}

// A request that arrives in the same read as the one that hangs up is never
// taken: the device is gone, so it is neither logged nor answered (and nothing
// stays queued for a line that no longer exists).
TEST_F(SimulatorTest, NothingIsTakenAfterAHangUpInTheSameRead)
{
    // Both requests arrive in one write. Only the first, whose reply is the hang-up, is logged,
    // and no answer is ever sent.
    sim.ScriptReply(Reply::HangUp());
    Bytes two = RequestWire(1, 0, 1, {1});
    const Bytes second = RequestWire(1, 0, 1, {2});
    two.insert(two.end(), second.begin(), second.end());
    ASSERT_TRUE(line->Write(two));
    ASSERT_TRUE(sim.WaitForHangUp(kBound));
    const auto log = sim.Requests();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].action, Action::HangUp);
    EXPECT_EQ(sim.AnswersSent(), 0u);
}

TEST_F(SimulatorTest, HangUpFromTheTestAndStopAfterwards)
{
    // The answer is awaited first so that the hang-up does not cut it off.
    Exchange(RequestWire(1, 0, 1));
    ASSERT_TRUE(line->WaitForBytes(AnswerWire(1, 0, 0, answer).size()));
    sim.HangUp();
    EXPECT_TRUE(sim.HungUp());
    EXPECT_TRUE(line->WaitForHangUp());
    // HangUp closes only the line; the simulator keeps running until Stop.
    EXPECT_TRUE(sim.Running());
    sim.Stop();
    EXPECT_FALSE(sim.Running());
    EXPECT_EQ(sim.RequestCount(), 1u);  // the log outlives the line
}

TEST_F(SimulatorTest, SendRawGoesOutUnchanged)
{
    const Bytes late = AnswerWire(1, 0, 0, {5, 6});
    ASSERT_TRUE(sim.SendRaw(late));
    ASSERT_TRUE(line->WaitForBytes(late.size()));
    EXPECT_EQ(line->Received(), late);
}

TEST_F(SimulatorTest, LogWaitsObserverAndClear)
{
    // On an empty log the 20 ms wait returns nothing.
    EXPECT_FALSE(sim.WaitForRequest(0, std::chrono::milliseconds(20)).has_value());

    for (std::uint8_t i = 0; i < 3; ++i)
        Exchange(RequestWire(1, i, 1, {i}));
    // Also waits for the answers so that all three exchanges are complete before the log is read.
    ASSERT_TRUE(sim.WaitForAnswersSent(3, kBound));
    auto log = sim.Requests();
    ASSERT_EQ(log.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(log[i].seq, i + 1);
        EXPECT_EQ(log[i].id, i);
        if (i > 0) {
            // Receive times never go backwards along the log.
            EXPECT_LE(log[i - 1].receivedAt, log[i].receivedAt);
        }
    }
    // Returns the first logged request the predicate accepts, here the second one, with seq 2;
    // when none matches, the wait times out empty.
    const auto second = sim.WaitForRequestMatching([](const auto& r) { return r.id == 1; }, kBound);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->seq, 2u);
    EXPECT_FALSE(sim.WaitForRequestMatching([](const auto& r) { return r.id == 9; },
                                            std::chrono::milliseconds(20)).has_value());

    // ClearLog empties the log, but sequence numbers keep counting, so the next request gets 4.
    sim.ClearLog();
    EXPECT_EQ(sim.RequestCount(), 0u);
    const auto next = Exchange(RequestWire(1, 0, 1));
    EXPECT_EQ(next.seq, 4u);  // numbering goes on
}

// The observer is called once per request in log order. By the time both answers have arrived, it
// has seen seq 1 and 2.
TEST(SimulatorObserver, SeesEachRequestBeforeItsAnswer)
{
    Simulator sim;
    std::vector<std::uint64_t> seen;
    // seen is only read under the same mutex the observer takes.
    std::mutex m;
    sim.SetRequestObserver([&](const qm4870sim::Request& r) {
        std::lock_guard lock(m);
        seen.push_back(r.seq);
    });
    ASSERT_TRUE(sim.Start());
    Line line(sim.PortPath());
    ASSERT_TRUE(line.Write(RequestWire(1, 0, 1)));
    ASSERT_TRUE(line.Write(RequestWire(1, 0, 1)));
    // No standing answer was set, so the answers carry empty data.
    ASSERT_TRUE(line.WaitForBytes(2 * AnswerWire(1, 0, 0, {}).size()));
    std::lock_guard lock(m);
    EXPECT_EQ(seen, (std::vector<std::uint64_t>{1, 2}));
}

TEST(SimulatorLifecycle, LinkPathRestartAndOwnAddress)
{
    // mkdtemp replaces the XXXXXX suffix with a unique name and creates the directory.
    char dir[] = "/tmp/qm4870sim-test-XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    const std::string link = std::string(dir) + "/port";

    Simulator::Options options;
    // The port is published as a symbolic link at linkPath. Address 5 is the only one answered,
    // and id 3 appears in the answers.
    options.linkPath = link;
    options.address = 5;
    options.id = 3;
    Simulator sim(options);
    ASSERT_TRUE(sim.Start());
    EXPECT_EQ(sim.PortPath(), link);
    const std::string firstSlave = sim.SlavePath();
    char target[256] = {};
    // readlink does not add a terminating zero; the zeroed buffer and the size minus one leave
    // room for it.
    ASSERT_GT(::readlink(link.c_str(), target, sizeof target - 1), 0);
    EXPECT_EQ(firstSlave, target);
    {
        Line line(link);
        ASSERT_TRUE(line.IsOpen());
        // Address 1 is not this simulator's, so this request gets no answer and only the answer to
        // address 5 arrives.
        ASSERT_TRUE(line.Write(RequestWire(1, 0, 1)));  // not ours
        ASSERT_TRUE(line.Write(RequestWire(5, 0, 1)));
        const Bytes expected = AnswerWire(5, 3, 0, {});
        ASSERT_TRUE(line.WaitForBytes(expected.size()));
        EXPECT_EQ(line.Received(), expected);
    }
    // A second Start while running fails.
    EXPECT_FALSE(sim.Start());  // already running

    sim.Stop();
    struct stat st{};
    // Stop removes the link it created.
    EXPECT_NE(::lstat(link.c_str(), &st), 0);  // the link is gone

    // Starting again opens a new terminal with an empty log and clears the hang-up state.
    ASSERT_TRUE(sim.Start());  // a fresh terminal, a fresh log
    EXPECT_EQ(sim.RequestCount(), 0u);
    EXPECT_FALSE(sim.HungUp());
    {
        Line line(link);
        ASSERT_TRUE(line.IsOpen());
        ASSERT_TRUE(line.Write(RequestWire(5, 0, 1)));
        ASSERT_TRUE(sim.WaitForRequests(1, kBound));
    }
    sim.Stop();

    // A regular file at the link path is never replaced.
    FILE* f = std::fopen(link.c_str(), "w");
    // A regular file now sits at the link path; Start must refuse it, report an error and stay
    // stopped.
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    std::string error;
    EXPECT_FALSE(sim.Start(&error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(sim.Running());
    ::unlink(link.c_str());
    ::rmdir(dir);
}

TEST(SimulatorLifecycle, ReopeningThePortKeepsItRaw)
{
    Simulator sim;
    ASSERT_TRUE(sim.Start());
    // CR, LF, 0x03 and 0x7F are bytes that a terminal in cooked mode would translate or act on, so
    // they reach the simulator unchanged only if the port stays raw.
    const Bytes crlf = RequestWire(1, 0, 1, {0x0D, 0x0A, 0x03, 0x7F});
    // Each round opens and closes the port again, so the raw settings must survive the last close
    // of a previous round.
    for (int round = 0; round < 3; ++round) {
        const int fd = ::open(sim.PortPath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        // Written without setting the terminal up: the simulator made it raw.
        ASSERT_EQ(::write(fd, crlf.data(), crlf.size()), static_cast<ssize_t>(crlf.size()));
        ASSERT_TRUE(sim.WaitForRequests(static_cast<std::size_t>(round) + 1, kBound));
        ::close(fd);
    }
    // The last request's data arrived byte for byte, and no frame was rejected.
    EXPECT_EQ(sim.Requests().back().data, (Bytes{0x0D, 0x0A, 0x03, 0x7F}));
    EXPECT_EQ(sim.RejectedFrames(), 0u);
}
