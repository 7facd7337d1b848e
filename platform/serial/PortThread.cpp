#include "PortThread.h"

#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace mbserial {

namespace {

constexpr int kMaxBackOffMs = 100;

void Signal(int eventFd)
{
    const uint64_t one = 1;
    ssize_t n;
    do {
        n = ::write(eventFd, &one, sizeof one);
    } while (n < 0 && errno == EINTR);
}

void Drain(int eventFd)
{
    uint64_t value;
    ssize_t n;
    do {
        n = ::read(eventFd, &value, sizeof value);
    } while (n < 0 && errno == EINTR);
}

// Writes from `data` for as long as the driver takes bytes. Returns the number
// taken, or -1 when the device refuses output (a vanished device).
ssize_t WriteWhileTaken(int fd, const uint8_t* data, size_t count)
{
    size_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(fd, data + done, count - done);
        if (n > 0)
            done += size_t(n);
        else if (n < 0 && errno == EINTR)
            continue;
        else if (n == 0 || errno == EAGAIN || errno == EWOULDBLOCK)
            break;
        else
            return -1;
    }
    return ssize_t(done);
}

}  // namespace

struct PortThread::Core : std::enable_shared_from_this<Core> {
    int stopFd = -1;   // stop event: signalled once, never reset
    int wakeFd = -1;   // tells the thread that output is waiting
    int readyFd = -1;  // tells the creating thread that a hand-over is posted
    int fd = -1;       // the port, not owned

    // Watches readyFd in the creating thread's event loop. Everything the two
    // threads share goes through `m`; readyFd only wakes the loop.
    std::unique_ptr<QSocketNotifier> notifier;

    ~Core()
    {
        notifier.reset();
        for (int f : {stopFd, wakeFd, readyFd})
            if (f >= 0)
                ::close(f);
    }

    // Hand-over state.
    std::mutex m;
    std::condition_variable cv;
    EventHandler handler;
    bool stop = false;
    bool finished = false;
    bool posted = false;
    bool done = false;
    unsigned events = 0;
    size_t consumed = 0;

    // Output not yet taken by the driver, from outHead on.
    mutable std::mutex outMutex;
    std::vector<uint8_t> out;
    size_t outHead = 0;

    // Runs the posted hand-over. `lk` holds `m` on entry; it is released for
    // the handler and stays released on return, so that the port thread, woken
    // at the end, does not find the lock still taken.
    void ServeUnlocking(std::unique_lock<std::mutex>& lk)
    {
        posted = false;
        const unsigned ev = events;
        EventHandler h = handler;
        lk.unlock();
        struct Finish {
            Core& c;
            std::unique_lock<std::mutex>& lk;
            size_t result = 0;
            ~Finish()
            {
                lk.lock();
                c.consumed = result;
                c.done = true;
                lk.unlock();
                c.cv.notify_all();
            }
        } finish{*this, lk};
        if (h)
            finish.result = h(ev);
    }

    // Runs in the creating thread's event loop when readyFd fires.
    void Serve()
    {
        const std::shared_ptr<Core> keep = shared_from_this();  // the owner may go away inside the handler
        Drain(readyFd);
        std::unique_lock<std::mutex> lk(m);
        if (posted)
            ServeUnlocking(lk);
    }
};

PortThread::PortThread() : core_(std::make_shared<Core>())
{
    Core& c = *core_;
    c.stopFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    c.wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    c.readyFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (c.readyFd >= 0) {
        c.notifier = std::make_unique<QSocketNotifier>(c.readyFd, QSocketNotifier::Read);
        // The notifier dies with the core, so the raw pointer cannot dangle.
        QObject::connect(c.notifier.get(), &QSocketNotifier::activated, c.notifier.get(),
                         [core = &c] { core->Serve(); });
    }
}

PortThread::~PortThread()
{
    StopAndJoin();
    // The descriptors close with the core, which a running handler may still hold.
}

bool PortThread::IsValid() const
{
    return core_->stopFd >= 0 && core_->wakeFd >= 0 && core_->readyFd >= 0;
}

bool PortThread::Start(int fd, EventHandler handler)
{
    if (!IsValid() || thread_.joinable() || fd < 0)
        return false;
    {
        std::lock_guard<std::mutex> lk(core_->m);
        if (core_->stop)
            return false;
        core_->handler = std::move(handler);
    }
    {
        std::lock_guard<std::mutex> lk(core_->outMutex);
        core_->fd = fd;
    }
    thread_ = std::thread([this] { Run(); });
    if (PendingOutput() > 0)
        Signal(core_->wakeFd);
    return true;
}

void PortThread::SignalStop()
{
    {
        std::lock_guard<std::mutex> lk(core_->m);
        core_->stop = true;
        core_->cv.notify_all();
    }
    if (core_->stopFd >= 0)
        Signal(core_->stopFd);
}

void PortThread::StopAndJoin()
{
    if (!thread_.joinable())
        return;
    SignalStop();
    Core& c = *core_;
    const std::shared_ptr<Core> keep = core_;
    {
        std::unique_lock<std::mutex> lk(c.m);
        while (!c.finished) {
            if (c.posted) {
                c.ServeUnlocking(lk);
                lk.lock();
            } else {
                c.cv.wait(lk);
            }
        }
    }
    // A handler served above may have stopped and joined the thread already.
    if (thread_.joinable())
        thread_.join();
    std::lock_guard<std::mutex> lk(c.m);
    c.posted = false;
}

size_t PortThread::PendingOutput() const
{
    std::lock_guard<std::mutex> lk(core_->outMutex);
    return core_->out.size() - core_->outHead;
}

void PortThread::Write(const void* data, size_t count)
{
    Core& c = *core_;
    const uint8_t* p = static_cast<const uint8_t*>(data);
    std::lock_guard<std::mutex> lk(c.outMutex);
    if (c.outHead == c.out.size() && c.fd >= 0) {
        c.out.clear();
        c.outHead = 0;
        const ssize_t n = WriteWhileTaken(c.fd, p, count);
        if (n < 0)
            return;  // the device refuses output: nothing of it is kept
        p += n;
        count -= size_t(n);
    }
    if (count == 0)
        return;
    c.out.insert(c.out.end(), p, p + count);
    if (c.wakeFd >= 0)
        Signal(c.wakeFd);
}

void PortThread::FlushOutput()
{
    Core& c = *core_;
    std::lock_guard<std::mutex> lk(c.outMutex);
    if (c.outHead < c.out.size()) {
        const ssize_t n = WriteWhileTaken(c.fd, c.out.data() + c.outHead, c.out.size() - c.outHead);
        c.outHead = n < 0 ? c.out.size() : c.outHead + size_t(n);  // device gone: drop what is left
    }
    if (c.outHead == c.out.size()) {
        c.out.clear();
        c.outHead = 0;
    } else if (c.outHead > 65536 && c.outHead * 2 > c.out.size()) {
        c.out.erase(c.out.begin(), c.out.begin() + std::ptrdiff_t(c.outHead));
        c.outHead = 0;
    }
}

void PortThread::Run()
{
    Core& c = *core_;
    // One step above normal where the system allows it; refused without privilege.
    setpriority(PRIO_PROCESS, id_t(gettid()), -1);

    bool watching = true;
    int backOffMs = 0;
    for (;;) {
        if (backOffMs > 0) {
            pollfd s{c.stopFd, POLLIN, 0};
            if (poll(&s, 1, backOffMs) > 0)
                break;
        }
        const bool pending = PendingOutput() > 0;
        pollfd p[3] = {{c.stopFd, POLLIN, 0}, {c.wakeFd, POLLIN, 0}, {-1, 0, 0}};
        if (watching) {
            p[2].fd = c.fd;
            p[2].events = short(POLLIN | (pending ? POLLOUT : 0));
        }
        const int r = poll(p, 3, -1);
        if (r < 0) {
            if (errno != EINTR)
                backOffMs = kMaxBackOffMs;
            continue;
        }
        if (p[0].revents)
            break;  // the stop wins over a port event
        if (p[1].revents & POLLIN) {
            Drain(c.wakeFd);
            if (!watching)
                FlushOutput();  // fails on a vanished device and drops the bytes
        }
        const short re = p[2].revents;
        if (re & POLLNVAL) {
            watching = false;
            continue;
        }
        size_t progress = 0;
        if (re & POLLOUT) {
            const size_t before = PendingOutput();
            FlushOutput();
            progress += before - PendingOutput();
        }
        unsigned ev = 0;
        if (re & POLLIN)
            ev |= kPortReadable;
        if (re & POLLHUP)
            ev |= kPortHangUp;
        if (re & POLLERR)
            ev |= kPortError;
        if (ev & (kPortHangUp | kPortError))
            watching = false;  // a vanished device stays readable for ever: stop watching it
        if (ev) {
            std::unique_lock<std::mutex> lk(c.m);
            if (c.stop)
                break;
            c.posted = true;
            c.done = false;
            c.events = ev;
            Signal(c.readyFd);  // the event loop serves it
            c.cv.notify_all();  // a closing user-interface thread serves it from its wait
            c.cv.wait(lk, [&] { return c.done || c.stop; });
            if (!c.done)
                break;
            progress += c.consumed;
        } else if (!(re & POLLOUT) && !(p[1].revents & POLLIN)) {
            continue;
        }
        if (re != 0 && progress == 0)
            backOffMs = std::clamp(backOffMs * 2, 1, kMaxBackOffMs);
        else
            backOffMs = 0;
    }
    std::lock_guard<std::mutex> lk(c.m);
    c.finished = true;
    c.cv.notify_all();
}

}  // namespace mbserial
