/*
 * Runs the simulated instrument on a thread of its own. Impl::Run polls the pseudo-terminal master
 * and an eventfd and feeds read bytes to a FrameDecoder. For each decoded request, OnFrame logs
 * it, picks a scripted or default Reply, builds the answer frame and queues it by due time;
 * SendDue and Flush then write it out. Public members touch only state guarded by m and wake the
 * thread through the eventfd, while the thread alone uses pty, outgoing, outBuf and decoder. cv is
 * notified on each logged request, sent answer, hang-up and Stop, which drives the Wait members.
 */
#include "Simulator.h"

#include "SimPty.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm4870sim {

const char* ActionName(Action action)
{
    switch (action) {
    case Action::Answer: return "answer";
    case Action::Silent: return "silent";
    case Action::BadCrc: return "bad CRC";
    case Action::Truncate: return "truncated";
    case Action::HangUp: return "hang up";
    }
    return "?";
}

Reply Reply::WithData(Bytes bytes)
{
    Reply r;
    r.data = std::move(bytes);
    return r;
}

Reply Reply::Silent()
{
    Reply r;
    r.action = Action::Silent;
    return r;
}

Reply Reply::BadCrc()
{
    Reply r;
    r.action = Action::BadCrc;
    return r;
}

Reply Reply::Truncated(std::size_t wireBytes)
{
    Reply r;
    r.action = Action::Truncate;
    r.keepWireBytes = wireBytes;
    return r;
}

// Keeps Action::Answer and no data, so the standing answer goes out with this code as the frame's
// error byte.
Reply Reply::WithError(std::uint8_t code)
{
    Reply r;
    r.errorCode = code;
    return r;
}

Reply Reply::HangUp()
{
    Reply r;
    r.action = Action::HangUp;
    return r;
}

namespace {

// Upper bound on how long HangUp waits for the thread to carry out the hang-up.
constexpr std::chrono::seconds kCommandBound{5};

// One scheduled event, either wire bytes to write or a hang-up, carried out once due has passed.
struct Outgoing {
    Clock::time_point due;
    Bytes wire;
    bool hangUp = false;
};

}  // namespace

struct Simulator::Impl {
    explicit Impl(Options o) : options(std::move(o)) {}

    Options options;

    mutable std::mutex m;
    mutable std::condition_variable cv;

    // Settings and script, guarded by m.
    Reply defaultReply;
    std::deque<Reply> script;
    Bytes answerData;
    bool acknowledge = false;
    AnswerShaper shaper;
    std::function<void(const Request&)> observer;

    // Log and state seen from outside, guarded by m.
    std::vector<Request> log;
    // Reset only by Start, not by ClearLog, so sequence numbers keep rising across a cleared log.
    std::uint64_t nextSeq = 1;
    // Copy of decoder.Rejected(), kept under m so other threads never touch the decoder.
    std::size_t rejected = 0;
    std::size_t answersSent = 0;
    bool running = false;
    // Set by DoHangUp and cleared only by Start; SendRaw and HangUp refuse once it is set.
    bool hungUp = false;
    std::string slavePath;
    std::string linkMade;

    // Requests to the thread, guarded by m.
    std::deque<Bytes> rawToSend;
    // Consumed by Run, so the hang-up happens on the thread that owns the descriptors.
    bool hangUpRequested = false;

    // Owned by the thread while it runs.
    PtyPair pty;
    // Each Wake adds to the eventfd counter and one read in Run drains it, so several wakes
    // collapse into one poll return.
    int wakeFd = -1;
    std::atomic<bool> stop{false};
    std::thread thread;
    FrameDecoder decoder{FrameDecoder::Kind::Requests};
    std::vector<Outgoing> outgoing;  // ordered by due time, FIFO among equals
    // Bytes taken for the line but not yet accepted by write; Run asks for POLLOUT only while this
    // is non-empty.
    Bytes outBuf;

    void Wake() const
    {
        // wakeFd is -1 before Start and after Stop, and then nothing happens; a failed write is
        // ignored.
        if (wakeFd >= 0) {
            const std::uint64_t one = 1;
            [[maybe_unused]] ssize_t r = ::write(wakeFd, &one, sizeof one);
        }
    }

    void Run();
    void ReadLine();
    void OnFrame(DecodedFrame&& f, Clock::time_point at);
    void Schedule(Outgoing out);
    void SendDue();
    void Flush();
    void DoHangUp();
    int PollTimeout() const;
};

void Simulator::Impl::Run()
{
    for (;;) {
        pollfd fds[2];
        // After a hang-up the master is -1, so only the eventfd is watched and the thread idles
        // until Stop.
        nfds_t n = 1;
        fds[0] = {wakeFd, POLLIN, 0};
        if (pty.master >= 0) {
            // A writable pty would make poll return at once on every turn, so POLLOUT is asked for
            // only while bytes wait.
            fds[1] = {pty.master, static_cast<short>(POLLIN | (outBuf.empty() ? 0 : POLLOUT)), 0};
            n = 2;
        }
        const int r = ::poll(fds, n, PollTimeout());
        // An interrupted poll goes round again; any other poll error ends the thread.
        if (r < 0 && errno != EINTR)
            break;
        if (r > 0 && (fds[0].revents & POLLIN)) {
            std::uint64_t v;
            // Draining the counter keeps the eventfd from staying readable and spinning the loop.
            [[maybe_unused]] ssize_t got = ::read(wakeFd, &v, sizeof v);
        }
        if (stop.load())
            break;

        bool hangUpNow = false;
        {
            std::lock_guard lock(m);
            // Raw bytes queued after the master closed are dropped here.
            while (!rawToSend.empty()) {
                if (pty.master >= 0)
                    outBuf.insert(outBuf.end(), rawToSend.front().begin(), rawToSend.front().end());
                rawToSend.pop_front();
            }
            hangUpNow = hangUpRequested;
            hangUpRequested = false;
        }
        // Called outside the lock because DoHangUp locks m itself and std::mutex is not recursive.
        if (hangUpNow)
            DoHangUp();

        // master is checked again because the hang-up just above may have closed it while fds[1]
        // still holds its old events.
        if (r > 0 && n == 2 && pty.master >= 0 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR)))
            ReadLine();
        // SendDue moves answers whose delay has run out; Flush then writes raw bytes and any
        // remainder of an earlier partial write.
        SendDue();
        Flush();
    }
}

int Simulator::Impl::PollTimeout() const
{
    if (outgoing.empty())
        return -1;
    const auto wait = outgoing.front().due - Clock::now();
    if (wait <= Clock::duration::zero())
        return 0;
    // Rounded up, so poll never wakes before the due time: 1.2 ms left gives 2 ms; a far-off time
    // is capped at INT_MAX.
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(wait).count();
    return static_cast<int>(std::min<long long>(ms, INT_MAX));
}

void Simulator::Impl::ReadLine()
{
    std::uint8_t buf[4096];
    // The master is non-blocking, so reading goes on until EAGAIN shows it is empty.
    for (;;) {
        const ssize_t got = ::read(pty.master, buf, sizeof buf);
        if (got > 0) {
            const auto at = Clock::now();
            // A scripted hang-up inside OnFrame closes the line; whatever else
            // this read brought was never received by the vanished device.
            decoder.Feed(buf, static_cast<std::size_t>(got), [&](DecodedFrame&& f) {
                if (pty.master >= 0)
                    OnFrame(std::move(f), at);
            });
            {
                std::lock_guard lock(m);
                // Refreshed after every chunk, so rejected frames show even when no good frame
                // follows.
                rejected = decoder.Rejected();
            }
            if (pty.master < 0)
                return;  // a scripted hang-up ran inside OnFrame
            continue;
        }
        if (got < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        // End of file or an error on our own master: nothing more will come.
        // Stop watching it rather than spin on it.
        DoHangUp();
        return;
    }
}

void Simulator::Impl::OnFrame(DecodedFrame&& f, Clock::time_point at)
{
    // Byte 0 is the address byte, 1 the id, 2 the command, and the rest is data without its last
    // two CRC bytes; address byte 0x41 gives address 1 and queryMode true.
    Request req;
    req.receivedAt = at;
    req.addressByte = f.frame[0];
    req.address = f.frame[0] & 0x0F;
    req.queryMode = (f.frame[0] & 0x40) != 0;
    req.id = f.frame[1];
    req.command = f.frame[2];
    req.data.assign(f.frame.begin() + 3, f.frame.end() - 2);
    req.wire = std::move(f.wire);
    req.frame = std::move(f.frame);

    Reply reply = Reply::Silent();
    Bytes data;
    bool standing = false;
    bool acknowledgeNow = false;
    AnswerShaper shaperCopy;
    std::function<void(const Request&)> observerCopy;
    {
        std::lock_guard lock(m);
        // Only low nibbles are compared and address 0 is never ours: with options.address 0x11
        // requests to 1 are answered, while others are logged as Silent without taking a scripted
        // reply.
        const bool ours = req.address != 0 && req.address == (options.address & 0x0F);
        if (ours) {
            if (!script.empty()) {
                reply = script.front();
                script.pop_front();
            } else {
                reply = defaultReply;
            }
            // A Reply without data means the standing answer; only that copy is shaped and
            // acknowledged below.
            standing = !reply.data;
            data = standing ? answerData : *reply.data;
            acknowledgeNow = acknowledge;
            shaperCopy = shaper;
        }
        req.action = reply.action;
        req.seq = nextSeq++;
        rejected = decoder.Rejected();  // frames dropped before this one count already
        log.push_back(req);
        observerCopy = observer;
    }
    cv.notify_all();
    // The observer runs outside m on this thread, so it may read the simulator, but calling Stop
    // from here would join this very thread.
    if (observerCopy)
        observerCopy(req);
    // Explicit answer data goes out as given.
    if (standing) {
        // The shaper runs before the acknowledge byte is set, so shaping cannot alter it; with 3
        // or more request data bytes and 24 or more answer bytes, answer byte 23 becomes request
        // byte 2.
        if (shaperCopy)
            shaperCopy(req.data, data);
        if (acknowledgeNow && data.size() > kAckOffset && req.data.size() > kCommandOffset)
            data[kAckOffset] = req.data[kCommandOffset];
    }

    Outgoing out;
    // The delay counts from when the request's last byte was read, not from now.
    out.due = at + reply.delay;
    switch (reply.action) {
    case Action::Silent:
        return;
    case Action::HangUp:
        out.hangUp = true;
        break;
    case Action::Answer:
    case Action::BadCrc:
    case Action::Truncate: {
        Bytes frame = BuildAnswerFrame(options.address, options.id, reply.errorCode, data);
        if (reply.action == Action::BadCrc)
            frame[frame.size() - 2] ^= 0x5A;
        out.wire = EncodeWire(frame);
        // keepWireBytes at or above the wire size sends the whole frame; 0 sends nothing yet still
        // counts as an answer sent.
        if (reply.action == Action::Truncate && reply.keepWireBytes < out.wire.size())
            out.wire.resize(reply.keepWireBytes);
        break;
    }
    }
    Schedule(std::move(out));
    // Called at once, so an answer with no delay leaves during this same read instead of on a
    // later poll turn.
    SendDue();
}

void Simulator::Impl::Schedule(Outgoing out)
{
    // upper_bound places the entry after others with the same due time, keeping those in arrival
    // order.
    auto pos = std::upper_bound(outgoing.begin(), outgoing.end(), out.due,
                                [](Clock::time_point t, const Outgoing& o) { return t < o.due; });
    outgoing.insert(pos, std::move(out));
}

void Simulator::Impl::SendDue()
{
    const auto now = Clock::now();
    // Stops once the line is closed; DoHangUp has already cleared any entries left.
    while (!outgoing.empty() && outgoing.front().due <= now && pty.master >= 0) {
        Outgoing out = std::move(outgoing.front());
        outgoing.erase(outgoing.begin());
        if (out.hangUp) {
            DoHangUp();
            return;
        }
        outBuf.insert(outBuf.end(), out.wire.begin(), out.wire.end());
        Flush();
        {
            std::lock_guard lock(m);
            // Counted when handed to outBuf, even if Flush could not yet write all of it.
            ++answersSent;
        }
        cv.notify_all();
    }
}

void Simulator::Impl::Flush()
{
    while (!outBuf.empty() && pty.master >= 0) {
        const ssize_t put = ::write(pty.master, outBuf.data(), outBuf.size());
        if (put > 0) {
            outBuf.erase(outBuf.begin(), outBuf.begin() + put);
            continue;
        }
        if (put < 0 && (errno == EAGAIN || errno == EINTR))
            return;  // the rest goes when the line takes it (POLLOUT)
        // A write of zero bytes or an error other than EAGAIN or EINTR discards everything
        // pending.
        outBuf.clear();  // the line is gone
        return;
    }
}

void Simulator::Impl::DoHangUp()
{
    // Closes both ends; the path SlavePath reports is left as it was.
    ClosePty(pty);
    outgoing.clear();
    outBuf.clear();
    decoder.Reset();
    {
        std::lock_guard lock(m);
        hungUp = true;
        rawToSend.clear();
    }
    cv.notify_all();
}

Simulator::Simulator() : Simulator(Options{}) {}

Simulator::Simulator(Options options) : d(std::make_unique<Impl>(std::move(options))) {}

Simulator::~Simulator()
{
    Stop();
}

bool Simulator::Start(std::string* error)
{
    if (Running()) {
        if (error)
            *error = "already running";
        return false;
    }
    PtyPair pty;
    if (!OpenRawPty(pty, error))
        return false;

    // Set only after the symlink exists, so fail removes only a link this call made.
    std::string linkMade;
    // Undoes what was made so far; the reason is built before anything here
    // can change errno.
    const auto fail = [&](std::string reason) {
        if (error)
            *error = std::move(reason);
        if (!linkMade.empty())
            ::unlink(linkMade.c_str());
        ClosePty(pty);
        return false;
    };
    if (!d->options.linkPath.empty()) {
        const std::string& link = d->options.linkPath;
        struct stat st{};
        // An existing symbolic link is replaced; any other file at the path is refused rather than
        // deleted.
        if (::lstat(link.c_str(), &st) == 0) {
            if (!S_ISLNK(st.st_mode))
                return fail(link + " exists and is not a symbolic link");
            ::unlink(link.c_str());
        }
        if (::symlink(pty.slavePath.c_str(), link.c_str()) != 0)
            return fail("symlink " + link + ": " + std::strerror(errno));
        linkMade = link;
    }

    const int wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake < 0)
        return fail(std::string("eventfd: ") + std::strerror(errno));

    {
        // Each Start begins with an empty log, sequence 1, no hang-up and no pending raw bytes.
        std::lock_guard lock(d->m);
        d->log.clear();
        d->nextSeq = 1;
        d->rejected = 0;
        d->answersSent = 0;
        d->hungUp = false;
        d->hangUpRequested = false;
        d->rawToSend.clear();
        d->slavePath = pty.slavePath;
        d->linkMade = linkMade;
        d->running = true;
    }
    // Thread-owned members are set before the thread is created, which orders these writes before
    // Run reads them.
    d->pty = pty;
    d->wakeFd = wake;
    d->stop = false;
    d->decoder = FrameDecoder(FrameDecoder::Kind::Requests);
    d->outgoing.clear();
    d->outBuf.clear();
    d->thread = std::thread([this] { d->Run(); });
    return true;
}

// The thread is joined before its descriptors close, since it uses them without the lock; a second
// call finds nothing joinable and the pty already at -1.
void Simulator::Stop()
{
    if (d->thread.joinable()) {
        d->stop = true;
        d->Wake();
        d->thread.join();
    }
    ClosePty(d->pty);
    if (d->wakeFd >= 0) {
        ::close(d->wakeFd);
        d->wakeFd = -1;
    }
    std::string link;
    std::string slave;
    {
        std::lock_guard lock(d->m);
        link = d->linkMade;
        slave = d->slavePath;
        d->linkMade.clear();
        d->running = false;
    }
    if (!link.empty()) {
        // Remove the link only if it is still ours.
        char target[256];
        // readlink adds no terminator, so len bounds the string; a target longer than 255 bytes is
        // cut, fails the comparison and leaves the link.
        const ssize_t len = ::readlink(link.c_str(), target, sizeof target - 1);
        if (len >= 0 && std::string(target, static_cast<std::size_t>(len)) == slave)
            ::unlink(link.c_str());
    }
    // Wakes a HangUp still waiting, whose condition also ends on running being false.
    d->cv.notify_all();
}

bool Simulator::Running() const
{
    std::lock_guard lock(d->m);
    return d->running;
}

std::string Simulator::SlavePath() const
{
    std::lock_guard lock(d->m);
    return d->slavePath;
}

std::string Simulator::PortPath() const
{
    std::lock_guard lock(d->m);
    return d->options.linkPath.empty() ? d->slavePath : d->options.linkPath;
}

void Simulator::SetDefaultReply(const Reply& reply)
{
    std::lock_guard lock(d->m);
    d->defaultReply = reply;
}

void Simulator::ScriptReply(const Reply& reply)
{
    std::lock_guard lock(d->m);
    d->script.push_back(reply);
}

void Simulator::ScriptReplies(const std::vector<Reply>& replies)
{
    std::lock_guard lock(d->m);
    d->script.insert(d->script.end(), replies.begin(), replies.end());
}

std::size_t Simulator::ScriptedLeft() const
{
    std::lock_guard lock(d->m);
    return d->script.size();
}

void Simulator::SetAnswerData(Bytes data)
{
    std::lock_guard lock(d->m);
    d->answerData = std::move(data);
}

Bytes Simulator::AnswerData() const
{
    std::lock_guard lock(d->m);
    return d->answerData;
}

void Simulator::SetAcknowledgeCommands(bool on)
{
    std::lock_guard lock(d->m);
    d->acknowledge = on;
}

bool Simulator::AcknowledgeCommands() const
{
    std::lock_guard lock(d->m);
    return d->acknowledge;
}

void Simulator::SetAnswerShaper(AnswerShaper shaper)
{
    std::lock_guard lock(d->m);
    d->shaper = std::move(shaper);
}

bool Simulator::SendRaw(const Bytes& wire)
{
    {
        std::lock_guard lock(d->m);
        if (!d->running || d->hungUp)
            return false;
        // The bytes go out on the thread's next turn, ahead of answers that fall due in that turn.
        d->rawToSend.push_back(wire);
    }
    d->Wake();
    return true;
}

void Simulator::HangUp()
{
    std::unique_lock lock(d->m);
    if (!d->running || d->hungUp)
        return;
    d->hangUpRequested = true;
    // Released before waking so the thread can take m at once to pick up the request.
    lock.unlock();
    d->Wake();
    lock.lock();
    // Gives up after kCommandBound even if the hang-up has not happened; Stop ends the wait early.
    d->cv.wait_for(lock, kCommandBound, [this] { return d->hungUp || !d->running; });
}

bool Simulator::HungUp() const
{
    std::lock_guard lock(d->m);
    return d->hungUp;
}

std::vector<Request> Simulator::Requests() const
{
    std::lock_guard lock(d->m);
    return d->log;
}

std::size_t Simulator::RequestCount() const
{
    std::lock_guard lock(d->m);
    return d->log.size();
}

void Simulator::ClearLog()
{
    std::lock_guard lock(d->m);
    // nextSeq is left alone, so requests logged after this keep rising sequence numbers.
    d->log.clear();
}

bool Simulator::WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(d->m);
    return d->cv.wait_for(lock, timeout, [&] { return d->log.size() >= count; });
}

std::optional<Request> Simulator::WaitForRequest(std::size_t index, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(d->m);
    // index counts within the current log, so after ClearLog index 0 is the first request logged
    // since.
    if (!d->cv.wait_for(lock, timeout, [&] { return d->log.size() > index; }))
        return std::nullopt;
    return d->log[index];
}

std::optional<Request> Simulator::WaitForRequestMatching(const std::function<bool(const Request&)>& match,
                                                        std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(d->m);
    // Each request is offered to match only once across wakeups, because sequence numbers only
    // grow; match runs while m is held, so it must not call the simulator.
    std::uint64_t checkedUpTo = 0;  // by sequence number, so a cleared log is no trouble
    std::optional<Request> found;
    d->cv.wait_for(lock, timeout, [&] {
        for (const Request& r : d->log) {
            if (r.seq <= checkedUpTo)
                continue;
            checkedUpTo = r.seq;
            if (match(r)) {
                found = r;
                return true;
            }
        }
        return false;
    });
    return found;
}

bool Simulator::WaitForHangUp(std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(d->m);
    return d->cv.wait_for(lock, timeout, [&] { return d->hungUp; });
}

std::size_t Simulator::RejectedFrames() const
{
    std::lock_guard lock(d->m);
    return d->rejected;
}

std::size_t Simulator::AnswersSent() const
{
    std::lock_guard lock(d->m);
    return d->answersSent;
}

bool Simulator::WaitForAnswersSent(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(d->m);
    return d->cv.wait_for(lock, timeout, [&] { return d->answersSent >= count; });
}

void Simulator::SetRequestObserver(std::function<void(const Request&)> observer)
{
    std::lock_guard lock(d->m);
    d->observer = std::move(observer);
}

}  // namespace qm4870sim
