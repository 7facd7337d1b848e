// Shared by the benchmark programs: clocks, the CPU and memory a process has
// used, the counting of exchanges, and the result lines that a measured
// program prints for the driver (qm4870-bench).
//
// A measured program prints its results on standard output, one per line, as
// "key value" (value to the end of the line); everything else it has to say
// goes to standard error.
#pragma once

#include <cstdint>
#include <string>

// Called when the measured exchanges begin and when they end. They do nothing,
// but they are real functions, so that valgrind can be told to zero its costs
// on entering the first and to write them out on entering the second
// (--zero-before / --dump-before): the counts then hold exactly the measured
// exchanges, all threads of the process together.
extern "C" void qm4870_bench_measure_begin();
extern "C" void qm4870_bench_measure_end();

namespace qm4870bench {

// CLOCK_MONOTONIC in nanoseconds: the same clock in every process of the machine.
int64_t MonotonicNs();

// Resident memory of this process (VmRSS), in KiB; -1 when unknown.
long ResidentKiB();

// What this process has used so far.
struct CpuSample {
    int64_t wallNs = 0;     // CLOCK_MONOTONIC
    int64_t processNs = 0;  // CLOCK_PROCESS_CPUTIME_ID: every thread of the process
    int64_t threadNs = 0;   // CLOCK_THREAD_CPUTIME_ID of the calling thread
    int64_t userNs = 0;     // getrusage(RUSAGE_SELF)
    int64_t systemNs = 0;
    long voluntarySwitches = 0;  // waits that gave up the processor
    long involuntarySwitches = 0;
    long readCalls = -1;   // read-type and write-type system calls so far
    long writeCalls = -1;  // (/proc/self/io; -1 where the kernel does not count them)
};
CpuSample TakeCpuSample();

// Prints one result line.
void PrintResult(const std::string& key, const std::string& value);
void PrintResult(const std::string& key, int64_t value);

// Counts exchanges as their answers are taken, always at the same point of
// the cycle. After `warmup` exchanges it takes a CPU sample (on the calling
// thread) and calls qm4870_bench_measure_begin; after `measured` more it
// takes the closing sample and calls qm4870_bench_measure_end.
class ExchangeMeter {
public:
    // warmup is at least 1.
    ExchangeMeter(int warmup, int measured);

    // One exchange has ended; `ok` is false for a time-out or a faulty answer.
    void Answer(bool ok);

    int Answers() const { return FAnswers; }
    bool MeasuredDone() const { return FAnswers >= FWarmup + FMeasured; }

    // Prints the measured exchanges' figures: exchanges, first_interval,
    // not_ok, wall_ns, cpu_ns, thread_cpu_ns, user_ns, system_ns,
    // voluntary_switches, involuntary_switches, read_calls, write_calls
    // (-1 when unknown). Request k (0-based, as the
    // peer logs them) is answered by answer k + 1, so the poll periods that
    // fall into the measured exchanges are those ending at the requests
    // first_interval .. first_interval + exchanges - 1.
    void PrintResults() const;

private:
    int FWarmup;
    int FMeasured;
    int FAnswers = 0;
    int FNotOk = 0;
    CpuSample FBegin, FEnd;
};

}  // namespace qm4870bench
