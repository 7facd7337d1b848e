/*
 * Opens a pseudo-terminal pair for the simulator. The master comes from posix_openpt, grantpt and
 * unlockpt, and the slave is opened by the name ptsname_r reports. Both ends are then set to raw
 * 115200 mode and queued bytes are flushed. Each failing step goes through Fail, which stores
 * errno's text and closes what was opened, so a failed OpenRawPty leaves both descriptors at -1
 * and an empty path.
 */
#include "SimPty.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace qm4870sim {
namespace {

bool MakeRaw(int fd)
{
    termios t{};
    if (tcgetattr(fd, &t) != 0)
        return false;
    cfmakeraw(&t);  // keeps VMIN = 1, VTIME = 0
    // CLOCAL ignores modem control lines and CREAD enables the receiver, so reading does not wait
    // for a carrier.
    t.c_cflag |= CLOCAL | CREAD;
    cfsetspeed(&t, B115200);
    return tcsetattr(fd, TCSANOW, &t) == 0;
}

bool Fail(PtyPair& pair, std::string* error, const char* what)
{
    // errno is copied first, before building the message or the closes in ClosePty can overwrite
    // it.
    const int e = errno;
    if (error)
        *error = std::string(what) + ": " + std::strerror(e);
    ClosePty(pair);
    return false;
}

}  // namespace

bool OpenRawPty(PtyPair& pair, std::string* error)
{
    // A pair still open from earlier is closed first, so reusing one PtyPair does not leak
    // descriptors.
    ClosePty(pair);
    pair.master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (pair.master < 0)
        return Fail(pair, error, "posix_openpt");
    if (grantpt(pair.master) != 0)
        return Fail(pair, error, "grantpt");
    if (unlockpt(pair.master) != 0)
        return Fail(pair, error, "unlockpt");
    char name[128];
    if (ptsname_r(pair.master, name, sizeof name) != 0)
        return Fail(pair, error, "ptsname_r");
    pair.slavePath = name;
    pair.slave = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (pair.slave < 0)
        return Fail(pair, error, "open slave");
    if (!MakeRaw(pair.slave))
        return Fail(pair, error, "raw mode (slave)");
    if (!MakeRaw(pair.master))
        return Fail(pair, error, "raw mode (master)");
    // Discards anything already queued on the slave before the simulator starts.
    tcflush(pair.slave, TCIOFLUSH);
    return true;
}

void ClosePty(PtyPair& pair)
{
    if (pair.slave >= 0)
        ::close(pair.slave);
    if (pair.master >= 0)
        ::close(pair.master);
    // Resetting to -1 makes a second call harmless and lets callers test master >= 0 for an open
    // line.
    pair.slave = -1;
    pair.master = -1;
    pair.slavePath.clear();
}

}  // namespace qm4870sim
