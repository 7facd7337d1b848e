/*
 * Reads the process's clocks, its rusage and its /proc counters into one sample, prints result
 * lines on standard output with a flush after each, and counts exchanges in ExchangeMeter. The
 * meter takes one CpuSample when the warm-up ends and one when the measured exchanges end, calling
 * the two marker functions at the same moments. PrintResults then prints the differences between
 * the two samples.
 */
#include "BenchCommon.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>
#include <time.h>

// noinline and the empty assembly with a memory clobber keep each call a real call that the
// compiler cannot drop or fold away.
extern "C" __attribute__((noinline)) void qm4870_bench_measure_begin()
{
    asm volatile("" ::: "memory");
}

extern "C" __attribute__((noinline)) void qm4870_bench_measure_end()
{
    asm volatile("" ::: "memory");
}

namespace qm4870bench {

namespace {

int64_t ClockNs(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    // Seconds and nanoseconds folded into one nanosecond count; int64_t holds about 292 years of
    // them.
    return int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

int64_t TimevalNs(const timeval& tv) { return int64_t(tv.tv_sec) * 1'000'000'000 + int64_t(tv.tv_usec) * 1000; }

}  // namespace

int64_t MonotonicNs() { return ClockNs(CLOCK_MONOTONIC); }

long ResidentKiB()
{
    // -1 when the file cannot be opened or has no VmRSS line; strtol skips the spaces ahead of the
    // number.
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    long kib = -1;
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, "VmRSS:", 6) == 0) {
            kib = std::strtol(line + 6, nullptr, 10);
            break;
        }
    }
    std::fclose(f);
    return kib;
}

namespace {

// The syscr and syscw counters of /proc/self/io.
void ReadSystemCallCounts(long* reads, long* writes)
{
    std::FILE* f = std::fopen("/proc/self/io", "r");
    // When the file cannot be read the counts keep their -1 from CpuSample.
    if (!f)
        return;
    char line[128];
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, "syscr:", 6) == 0)
            *reads = std::strtol(line + 6, nullptr, 10);
        else if (std::strncmp(line, "syscw:", 6) == 0)
            *writes = std::strtol(line + 6, nullptr, 10);
    }
    std::fclose(f);
}

}  // namespace

CpuSample TakeCpuSample()
{
    CpuSample s;
    s.wallNs = ClockNs(CLOCK_MONOTONIC);
    s.processNs = ClockNs(CLOCK_PROCESS_CPUTIME_ID);
    s.threadNs = ClockNs(CLOCK_THREAD_CPUTIME_ID);
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    s.userNs = TimevalNs(ru.ru_utime);
    s.systemNs = TimevalNs(ru.ru_stime);
    s.voluntarySwitches = ru.ru_nvcsw;
    s.involuntarySwitches = ru.ru_nivcsw;
    ReadSystemCallCounts(&s.readCalls, &s.writeCalls);
    return s;
}

void PrintResult(const std::string& key, const std::string& value)
{
    std::printf("%s %s\n", key.c_str(), value.c_str());
    std::fflush(stdout);
}

void PrintResult(const std::string& key, int64_t value) { PrintResult(key, std::to_string(value)); }

// warmup 0 is raised to 1: FAnswers is already 1 at the first Answer, so a warmup of 0 would never
// be matched and no opening sample would be taken.
ExchangeMeter::ExchangeMeter(int warmup, int measured) : FWarmup(std::max(warmup, 1)), FMeasured(measured) {}

void ExchangeMeter::Answer(bool ok)
{
    ++FAnswers;
    // With warmup 20 and measured 200, the opening sample follows answer 20 and the closing one
    // follows answer 220; the verdicts of answers 21 to 220 are counted, the warm-up's are not.
    if (FAnswers == FWarmup) {
        FBegin = TakeCpuSample();
        qm4870_bench_measure_begin();
    } else if (FAnswers > FWarmup && FAnswers <= FWarmup + FMeasured) {
        if (!ok)
            ++FNotOk;
        if (FAnswers == FWarmup + FMeasured) {
            qm4870_bench_measure_end();
            FEnd = TakeCpuSample();
        }
    }
}

void ExchangeMeter::PrintResults() const
{
    PrintResult("exchanges", FMeasured);
    PrintResult("first_interval", FWarmup);
    PrintResult("not_ok", FNotOk);
    PrintResult("wall_ns", FEnd.wallNs - FBegin.wallNs);
    PrintResult("cpu_ns", FEnd.processNs - FBegin.processNs);
    PrintResult("thread_cpu_ns", FEnd.threadNs - FBegin.threadNs);
    PrintResult("user_ns", FEnd.userNs - FBegin.userNs);
    PrintResult("system_ns", FEnd.systemNs - FBegin.systemNs);
    PrintResult("voluntary_switches", FEnd.voluntarySwitches - FBegin.voluntarySwitches);
    PrintResult("involuntary_switches", FEnd.involuntarySwitches - FBegin.involuntarySwitches);
    // -1 in either sample stays -1 in the result.
    const auto calls = [](long begin, long end) { return begin < 0 || end < 0 ? -1 : end - begin; };
    PrintResult("read_calls", calls(FBegin.readCalls, FEnd.readCalls));
    PrintResult("write_calls", calls(FBegin.writeCalls, FEnd.writeCalls));
}

}  // namespace qm4870bench
