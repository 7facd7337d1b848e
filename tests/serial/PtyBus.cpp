/*
 * Relays bytes among the master sides of the bus's pseudo-terminals on one thread, which polls
 * every master plus an eventfd that the destructor signals.
 */
#include "PtyBus.h"

#include <QByteArray>
#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

PtyBus::PtyBus(int ports)
{
    valid_ = true;
    for (int i = 0; i < ports; ++i) {
        peers_.push_back(std::make_unique<PtyPeer>());
        valid_ = valid_ && peers_.back()->IsValid();
    }
    stopFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    valid_ = valid_ && stopFd_ >= 0;
    // The thread starts only if every peer and the eventfd opened, so an invalid bus never relays.
    if (valid_)
        thread_ = std::thread([this] { Run(); });
}

PtyBus::~PtyBus()
{
    if (thread_.joinable()) {
        // Writing to the eventfd wakes the poll in Run so the join can finish.
        const uint64_t one = 1;
        (void)!::write(stopFd_, &one, sizeof one);
        thread_.join();
    }
    if (stopFd_ >= 0)
        ::close(stopFd_);
}

void PtyBus::Run()
{
    std::vector<pollfd> fds;
    for (const auto& p : peers_)
        fds.push_back({p->MasterFd(), POLLIN, 0});
    fds.push_back({stopFd_, POLLIN, 0});
    for (;;) {
        if (::poll(fds.data(), nfds_t(fds.size()), -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // The eventfd is last in the list; any event on it ends the thread.
        if (fds.back().revents)
            return;
        for (size_t i = 0; i + 1 < fds.size(); ++i) {
            if (fds[i].revents & (POLLHUP | POLLERR | POLLNVAL))
                fds[i].fd = -1; // a side that is gone is no longer watched
            if (!(fds[i].revents & POLLIN))
                continue;
            char buf[4096];
            const ssize_t n = ::read(peers_[i]->MasterFd(), buf, sizeof buf);
            if (n <= 0)
                continue;
            const QByteArray bytes(buf, qsizetype(n));
            // Each chunk goes to every other peer, never back to its source.
            for (size_t j = 0; j < peers_.size(); ++j)
                if (j != i)
                    peers_[j]->Write(bytes);
        }
    }
}
