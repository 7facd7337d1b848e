#pragma once
// Helpers shared by the serial tests: extra ports in the environment, counts
// of open descriptors, CPU time and a bounded wait that keeps events flowing.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QThread>

#include "SerialPort.h"

#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <string>

namespace serialtest {

// Sets MB_EXTRA_PORTS for the lifetime of the object.
class ExtraPorts {
public:
    explicit ExtraPorts(const std::string& value)
    {
        if (const char* old = std::getenv("MB_EXTRA_PORTS"))
            old_ = old, hadOld_ = true;
        setenv("MB_EXTRA_PORTS", value.c_str(), 1);
    }
    ~ExtraPorts()
    {
        if (hadOld_)
            setenv("MB_EXTRA_PORTS", old_.c_str(), 1);
        else
            unsetenv("MB_EXTRA_PORTS");
    }
    ExtraPorts(const ExtraPorts&) = delete;
    ExtraPorts& operator=(const ExtraPorts&) = delete;

private:
    std::string old_;
    bool hadOld_ = false;
};

// A port search that covers exactly these paths and no device folder, so a
// test never touches the machine's own serial ports.
inline mbserial::PortSearch OnlyPorts(const QStringList& paths)
{
    mbserial::PortSearch search;
    for (const QString& p : paths)
        search.extraPaths.push_back(p.toLocal8Bit().toStdString());
    return search;
}

// Entries of a directory such as /proc/self/fd or /proc/self/task, without
// the hidden ones.
inline int CountEntries(const char* dir)
{
    int n = 0;
    if (DIR* d = opendir(dir)) {
        while (const dirent* e = readdir(d))
            if (e->d_name[0] != '.')
                ++n;
        closedir(d);
    }
    return n;
}

inline double ProcessCpuSeconds()
{
    timespec ts {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// Processes events until `done` holds or `timeoutMs` passes.
template <typename Pred>
bool WaitFor(Pred done, int timeoutMs = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

} // namespace serialtest
