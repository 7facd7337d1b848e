// The simulated instrument: the binary slave end of the link on a
// pseudo-terminal. It runs a thread of its own, decodes the master's requests,
// answers them as scripted and keeps a log of every request it decoded.
//
// Typical use in a test:
//
//   qm4870sim::Simulator sim;
//   ASSERT_TRUE(sim.Start());
//   setenv("MB_EXTRA_PORTS", sim.PortPath().c_str(), 1);
//   sim.SetAnswerData(answerBytes);
//   sim.ScriptReply(qm4870sim::Reply::Silent());      // the next request goes unanswered
//   ASSERT_TRUE(sim.WaitForRequests(2, std::chrono::seconds(10)));
//   auto requests = sim.Requests();
#pragma once

#include "SimFrame.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace qm4870sim {

using Clock = std::chrono::steady_clock;

enum class Action : std::uint8_t {
    Answer,    // a correct answer frame
    Silent,    // no answer at all
    BadCrc,    // an answer frame whose CRC is wrong
    Truncate,  // only the first wire bytes of a correct answer frame
    HangUp,    // close the pseudo-terminal instead of answering
};

const char* ActionName(Action action);

// What to do with one request.
struct Reply {
    Action action = Action::Answer;
    // Answer data; unset means the standing answer data (SetAnswerData).
    // Explicit data goes out exactly as given, also when acknowledging.
    std::optional<Bytes> data;
    std::uint8_t errorCode = 0;        // third byte of the answer frame
    std::size_t keepWireBytes = 0;     // Truncate: wire bytes that go out
    std::chrono::milliseconds delay{0};  // the answer leaves this long after the request

    static Reply Normal() { return {}; }
    static Reply WithData(Bytes bytes);
    static Reply Silent();
    static Reply BadCrc();
    static Reply Truncated(std::size_t wireBytes);
    static Reply WithError(std::uint8_t code);
    static Reply HangUp();
    Reply& After(std::chrono::milliseconds d)
    {
        delay = d;
        return *this;
    }
};

// One decoded request, as it arrived.
struct Request {
    std::uint64_t seq = 0;          // 1 for the first request since Start()
    Clock::time_point receivedAt;   // when its last wire byte was read
    Bytes wire;                     // its wire bytes, from the first low byte to the end marker
    Bytes frame;                    // its frame bytes, CRC included
    std::uint8_t addressByte = 0;   // frame byte 0
    std::uint8_t address = 0;       // low nibble of the address byte
    bool queryMode = false;         // bit 0x40 of the address byte
    std::uint8_t id = 0;
    std::uint8_t command = 0;
    Bytes data;                     // the request's data bytes
    Action action = Action::Silent; // what the simulator did with it
};

// Every member may be called from any thread, except that Start() and Stop()
// belong to the owner (not to the request observer).
class Simulator {
public:
    struct Options {
        std::uint8_t address = 1;  // own address (low nibble counts); 0 and own are accepted, 0 is never answered
        std::uint8_t id = 0;       // ID written into answers
        std::string linkPath;      // when set, a symbolic link to the slave path is kept there while running
    };

    Simulator();
    explicit Simulator(Options options);
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // Opens a new pseudo-terminal and starts the thread. The log starts empty.
    // False (with a reason in error) if the terminal or the link cannot be made.
    bool Start(std::string* error = nullptr);
    // Stops the thread, closes the terminal and removes the link. Idempotent.
    void Stop();
    bool Running() const;

    // The slave side of the terminal, for the program under test to open.
    std::string SlavePath() const;
    // The link path when one was asked for, else the slave path.
    std::string PortPath() const;

    // Behaviour. Scripted replies are taken one per request addressed to us, in
    // order; when none is left, the default reply applies.
    void SetDefaultReply(const Reply& reply);
    void ScriptReply(const Reply& reply);
    void ScriptReplies(const std::vector<Reply>& replies);
    std::size_t ScriptedLeft() const;

    void SetAnswerData(Bytes data);
    Bytes AnswerData() const;

    // While on, the byte at kAckOffset of the standing answer data is replaced,
    // in each answer, by the byte at kCommandOffset of the request's data (when
    // both are present): the answer acknowledges exactly what was commanded.
    static constexpr std::size_t kCommandOffset = 2;
    static constexpr std::size_t kAckOffset = 23;
    void SetAcknowledgeCommands(bool on);
    bool AcknowledgeCommands() const;

    // When set, each answer built from the standing answer data is first
    // handed to the shaper with the request's data, and may be changed there
    // (the acknowledge byte is set afterwards). Runs on the simulator's
    // thread, outside its lock; it must not call the simulator. An empty
    // function switches shaping off.
    using AnswerShaper = std::function<void(const Bytes& requestData, Bytes& answerData)>;
    void SetAnswerShaper(AnswerShaper shaper);

    // Writes raw wire bytes to the master now (noise, a late answer, ...).
    // False when not running or hung up.
    bool SendRaw(const Bytes& wire);

    // Closes the terminal's master side, as a vanished device would. Returns
    // when done. The thread keeps running until Stop().
    void HangUp();
    bool HungUp() const;

    // The log.
    std::vector<Request> Requests() const;
    std::size_t RequestCount() const;
    void ClearLog();
    // Bounded waits: true as soon as the condition holds, false after timeout.
    bool WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;
    std::optional<Request> WaitForRequest(std::size_t index, std::chrono::milliseconds timeout) const;
    // The first logged request (from the start of the log) for which match is true.
    std::optional<Request> WaitForRequestMatching(const std::function<bool(const Request&)>& match,
                                                  std::chrono::milliseconds timeout) const;
    bool WaitForHangUp(std::chrono::milliseconds timeout) const;

    // Frames that were started on the line but dropped (bad CRC, too short, broken encoding).
    std::size_t RejectedFrames() const;
    // Answers written so far (including corrupt and truncated ones).
    std::size_t AnswersSent() const;
    bool WaitForAnswersSent(std::size_t count, std::chrono::milliseconds timeout) const;

    // Called on the simulator's thread for each request, after it was logged
    // and before it is answered. It must not call Stop().
    void SetRequestObserver(std::function<void(const Request&)> observer);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace qm4870sim
