// qm4870-bench: what the poll cycle costs. Runs, side by side in one run, the
// configurator's main window and a minimal loop doing the same exchange with
// the same simulated instrument, and the window's start against an empty Qt
// window, and prints the figures with their ratios. See --help.
//
// The simulated instrument runs in this process; every measured program runs
// in a process of its own (qm4870-bench-window for the Qt programs, this
// program with --anchor for the minimal loop), so the CPU figures of each hold
// only its own work. The poll period is taken where the instrument receives
// the requests, the same way for both.
#include "AnchorLoop.h"
#include "BenchCommon.h"
#include "InstrumentRecords.h"
#include "SimInstrument.h"
#include "Simulator.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Handed to posix_spawnp, so each child gets QT_QPA_PLATFORM and XDG_RUNTIME_DIR as main sets
// them.
extern char** environ;

using namespace qm4870bench;

namespace {

// Command-line settings; under --callgrind, exchanges drops to 50 unless --exchanges was given.
struct Options {
    int warmup = 20;
    int exchanges = 200;
    // 0 is allowed and means no paint events are counted.
    int paintExchanges = 40;
    double seconds = 20;
    int startupRuns = 5;
    bool steadyAnswer = false;
    std::string callgrindDir;
    // The minimal loop, run by this program itself in a process of its own.
    bool anchor = false;
    std::string port;
};

void Usage(const char* program)
{
    std::printf(
        "usage: %s [--exchanges N] [--warmup N] [--seconds S] [--paint-exchanges N] [--startup-runs N]\n"
        "          [--steady-answer]\n"
        "       %s --callgrind DIR [--exchanges N] [--warmup N] [--steady-answer]\n"
        "\n"
        "Measures the configurator's main window (QM4870V_D's TForm_Main with its link panel\n"
        "MB1, the port opened by a click on the panel's Open button) polling the simulated\n"
        "instrument on a pseudo-terminal, against a minimal loop doing the same exchange\n"
        "(request of 102 data bytes, answer of 93, 50 ms pause) with the same instrument:\n"
        "poll period (median, 95th percentile), CPU per exchange (whole process), paint\n"
        "events per answer; start to first paint against an empty Qt window; resident\n"
        "memory after a while of polling.\n"
        "\n"
        "  --exchanges N        measured exchanges (default 200)\n"
        "  --warmup N           exchanges before the measured ones (default 20)\n"
        "  --seconds S          the window polls this long before its memory is read\n"
        "                       (default 20; 60 for the one-minute figure)\n"
        "  --paint-exchanges N  exchanges whose paint events are counted, after the\n"
        "                       measured ones (default 40)\n"
        "  --startup-runs N     starts of each window for the start-up figures (default 5)\n"
        "  --steady-answer      the instrument sends the same answer every time; by default\n"
        "                       its readings change a little in every answer, as a real\n"
        "                       instrument's do\n"
        "  --callgrind DIR      instead: count the instructions per exchange of both\n"
        "                       programs under valgrind's callgrind (independent of the\n"
        "                       machine's load; default 50 exchanges), with the window's\n"
        "                       painting and the project's heaviest functions; the profiles\n"
        "                       stay in DIR for callgrind_annotate\n"
        "\n"
        "The Qt programs run on Qt's offscreen platform unless QT_QPA_PLATFORM says\n"
        "otherwise; offscreen they paint into memory, under X (QT_QPA_PLATFORM=xcb)\n"
        "the figures include real painting.\n",
        program, program);
}

// Accepts only a whole decimal number from min to 1,000,000: "12x", "" and "0" with min 1 are
// refused.
bool ParseInt(const char* text, int min, int* out)
{
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < min || v > 1'000'000)
        return false;
    *out = int(v);
    return true;
}

// 0: go on, 1: bad usage, 2: help shown.
int ParseOptions(int argc, char** argv, Options* o)
{
    // Tells an explicit --exchanges from the default, so the callgrind default of 50 does not
    // overwrite it.
    bool exchangesGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // The next argument, or null at the end; an option that needs a value but has none falls
        // to the last branch and is a bad option.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        bool ok = true;
        if (arg == "--help" || arg == "-h") {
            Usage(argv[0]);
            return 2;
        } else if (arg == "--anchor" && value) {
            o->anchor = true;
            o->port = value;
            ++i;
        } else if (arg == "--exchanges" && value) {
            ok = ParseInt(value, 1, &o->exchanges);
            exchangesGiven = true;
            ++i;
        } else if (arg == "--warmup" && value) {
            ok = ParseInt(value, 1, &o->warmup);
            ++i;
        } else if (arg == "--paint-exchanges" && value) {
            ok = ParseInt(value, 0, &o->paintExchanges);
            ++i;
        } else if (arg == "--startup-runs" && value) {
            ok = ParseInt(value, 1, &o->startupRuns);
            ++i;
        } else if (arg == "--seconds" && value) {
            char* end = nullptr;
            o->seconds = std::strtod(value, &end);
            ok = end != value && *end == '\0' && o->seconds >= 0 && o->seconds <= 86400;
            ++i;
        } else if (arg == "--steady-answer") {
            o->steadyAnswer = true;
        } else if (arg == "--callgrind" && value) {
            o->callgrindDir = value;
            ++i;
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "qm4870-bench: bad option %s (see --help)\n", arg.c_str());
            return 1;
        }
    }
    // A default of 200 exchanges under valgrind would take many times longer, so callgrind runs
    // use 50 unless told otherwise.
    if (!o->callgrindDir.empty() && !exchangesGiven)
        o->exchanges = 50;
    return 0;
}

// ---- Measured programs --------------------------------------------------------

using Results = std::multimap<std::string, std::string>;

// The first value stored under the key, or an empty string when there is none; Num then reads that
// as 0.
std::string Get(const Results& r, const std::string& key)
{
    const auto it = r.find(key);
    return it == r.end() ? std::string() : it->second;
}

double Num(const Results& r, const std::string& key) { return std::atof(Get(r, key).c_str()); }

// An empty string when /proc/self/exe cannot be read, since the error code swallows the failure.
std::string OwnFolder()
{
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().string();
}

// Runs a program and collects its standard output; nothing when it fails or
// has not ended after timeoutSeconds (it is killed then).
std::optional<std::string> RunForOutput(const std::vector<std::string>& args, double timeoutSeconds)
{
    // O_CLOEXEC closes both original ends at exec; the dup2 copy on standard output is not
    // close-on-exec, so the child keeps only that.
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end, or read would never see end of file and the loop would
    // run to the deadline.
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        std::fprintf(stderr, "qm4870-bench: cannot start %s: %s\n", argv[0], std::strerror(spawned));
        return std::nullopt;
    }

    std::string text;
    const int64_t deadline = MonotonicNs() + int64_t(timeoutSeconds * 1e9);
    bool timedOut = false;
    for (;;) {
        const int64_t left = deadline - MonotonicNs();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{out[0], POLLIN, 0};
        // Wakes at least once a second and rounds the rest up to the next millisecond.
        const int r = poll(&p, 1, int(std::min<int64_t>(left / 1'000'000 + 1, 1000)));
        // A real poll error ends the reading; a time-out or signal goes back to the deadline
        // check.
        if (r < 0 && errno != EINTR)
            break;
        if (r <= 0)
            continue;
        char buf[4096];
        const ssize_t got = read(out[0], buf, sizeof buf);
        // End of file: the child has closed its standard output, normally by exiting.
        if (got <= 0)
            break;
        text.append(buf, std::size_t(got));
    }
    close(out[0]);
    // Killed only after a time-out; waitpid then reaps the child in every case, so no zombie is
    // left.
    if (timedOut)
        kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut) {
        std::fprintf(stderr, "qm4870-bench: %s did not finish in %.0f s\n", argv[0], timeoutSeconds);
        return std::nullopt;
    }
    // A nonzero exit status or death by a signal yields nothing.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "qm4870-bench: %s failed\n", argv[0]);
        return std::nullopt;
    }
    return text;
}

// Runs a measured program and collects its result lines.
std::optional<Results> RunProgram(const std::vector<std::string>& args, double timeoutSeconds)
{
    const auto text = RunForOutput(args, timeoutSeconds);
    if (!text)
        return std::nullopt;
    Results results;
    std::istringstream lines(*text);
    std::string line;
    // Lines without a space are dropped; the key ends at the first space and the value keeps any
    // later ones. Repeated keys stay in the order they were printed.
    while (std::getline(lines, line)) {
        const auto space = line.find(' ');
        if (space != std::string::npos)
            results.emplace(line.substr(0, space), line.substr(space + 1));
    }
    return results;
}

// ---- Figures ------------------------------------------------------------------

struct Period {
    double medianMs = NAN, p95Ms = NAN, minMs = NAN;
    std::size_t count = 0;
};

// Nearest-rank percentile of sorted values.
double Percentile(const std::vector<double>& sorted, double p)
{
    if (sorted.empty())
        return NAN;
    // Rank is ceil(p% of n), kept within 1..n; for 200 values, p 95 gives rank 190 (sorted[189])
    // and p 50 gives rank 100, the lower middle.
    const std::size_t rank = std::size_t(std::ceil(p / 100.0 * double(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

// The intervals between the requests the instrument received, those ending at
// requests first .. first + count - 1 (0-based in its log).
Period PollPeriod(const qm4870sim::Simulator& sim, std::size_t first, std::size_t count)
{
    // Interval i needs request i - 1, so i starts at 1 at the least; first 20 and count 200 give
    // the 200 intervals ending at requests 20 to 219, fewer if the log is shorter.
    const auto requests = sim.Requests();
    std::vector<double> ms;
    for (std::size_t i = std::max<std::size_t>(first, 1); i < first + count && i < requests.size(); ++i)
        ms.push_back(std::chrono::duration<double, std::milli>(requests[i].receivedAt - requests[i - 1].receivedAt)
                         .count());
    std::sort(ms.begin(), ms.end());
    Period p;
    p.count = ms.size();
    p.medianMs = Percentile(ms, 50);
    p.p95Ms = Percentile(ms, 95);
    p.minMs = ms.empty() ? NAN : ms.front();
    return p;
}

// Takes its own copy, so sorting leaves the caller's vector as it was; an even count averages the
// two middle values.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    if (v.empty())
        return NAN;
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string LoadText()
{
    double load[3] = {NAN, NAN, NAN};
    // getloadavg returns how many of the three averages it filled.
    if (getloadavg(load, 3) != 3)
        return "load average unknown";
    char buf[96];
    std::snprintf(buf, sizeof buf, "load average %.2f %.2f %.2f", load[0], load[1], load[2]);
    return buf;
}

// The ratio column is printed only when both values are finite and the minimal figure is above 0;
// NaN values print as "nan".
void PrintRow(const char* label, const char* unit, double window, double anchor, const char* format = "%10.2f")
{
    char w[32], a[32];
    std::snprintf(w, sizeof w, format, window);
    std::snprintf(a, sizeof a, format, anchor);
    std::printf("  %-34s %-6s %s  %s", label, unit, w, a);
    if (std::isfinite(window) && std::isfinite(anchor) && anchor > 0)
        std::printf("  %8.2f", window / anchor);
    std::printf("\n");
}

// The figures of one poll run, per exchange.
struct PollFigures {
    Period period;
    double exchanges = 0, cpuMs = NAN, userMs = NAN, systemMs = NAN, threadMs = NAN, coreShare = NAN,
           waits = NAN, preemptions = NAN, readCalls = NAN, writeCalls = NAN, notOk = NAN;
};

// Turns one program's totals into per-exchange figures; first_interval and exchanges pick the
// matching span of the instrument's request log.
PollFigures Figures(const Results& r, const qm4870sim::Simulator& sim)
{
    PollFigures f;
    f.exchanges = Num(r, "exchanges");
    const double n = f.exchanges;
    f.period = PollPeriod(sim, std::size_t(Num(r, "first_interval")), std::size_t(n));
    f.cpuMs = Num(r, "cpu_ns") / 1e6 / n;
    f.userMs = Num(r, "user_ns") / 1e6 / n;
    f.systemMs = Num(r, "system_ns") / 1e6 / n;
    f.threadMs = Num(r, "thread_cpu_ns") / 1e6 / n;
    // Percent of one core over the measured time: 500 ms of CPU in 11 s of wall time is about 4.5.
    f.coreShare = 100.0 * Num(r, "cpu_ns") / Num(r, "wall_ns");
    f.waits = Num(r, "voluntary_switches") / n;
    f.preemptions = Num(r, "involuntary_switches") / n;
    f.notOk = Num(r, "not_ok");
    // write_calls of -1 means the kernel gives no counts, and both call figures stay NaN so their
    // rows show no ratio.
    if (Num(r, "write_calls") >= 0) {
        f.readCalls = Num(r, "read_calls") / n;
        f.writeCalls = Num(r, "write_calls") / n;
    }
    return f;
}

// The command line of a poll run: the minimal loop (this program) or the window.
std::vector<std::string> PollArgs(const Options& o, const std::string& program, const std::string& port,
                                  bool window, const std::string& dir, int paintExchanges, double seconds)
{
    // The window gets its poll options and the scratch folder; the minimal loop gets only --anchor
    // and the port, so it ignores dir, paintExchanges and seconds.
    std::vector<std::string> a{program};
    if (window)
        a.insert(a.end(), {"--poll", "--port", port, "--dir", dir, "--paint-exchanges",
                           std::to_string(paintExchanges), "--seconds", std::to_string(seconds)});
    else
        a.insert(a.end(), {"--anchor", port});
    a.insert(a.end(), {"--warmup", std::to_string(o.warmup), "--exchanges", std::to_string(o.exchanges)});
    return a;
}

// ---- The instrument ----------------------------------------------------------

// The answer to the request with the given number: a healthy instrument whose
// readings change a little from answer to answer, as a real converter's do (the
// ADC counts, the input value's last digit, the scale and output fractions, the
// PWM value), so that the window has changed values to show. The same numbers
// give the same answers, so runs stay comparable.
qm4870sim::Bytes LiveAnswer(std::uint64_t seq)
{
    // step runs 0 to 6 and repeats: seq 10 gives step 3, lowering ADCRaw0 by 111 and raising
    // InputValue by 0.003.
    TInstrumentAnswer a = qm4870sim::DefaultAnswer();
    const int step = int(seq % 7);
    a.ADCRaw0 -= 37 * step;
    a.ADCRaw1 += 11 * step;
    a.ADCAvg0 -= 5 * step;
    a.ADCAvg1 += 2 * step;
    a.InputValue += 0.001f * float(step);
    // Recomputed from the shifted input, so the scale and output fractions move with it.
    a.ScaleFraction = (a.InputValue - a.InputInitial) / (a.InputEnd - a.InputInitial);
    a.OutputFraction = a.ScaleFraction;
    a.PWMValue = uint16_t(a.PWMValue + 3 * step);
    return qm4870sim::AnswerBytes(a);
}

struct Bench {
    Options o;
    std::string windowProgram;
    std::string anchorProgram;
    std::string dir;  // scratch folder: the window's settings file and the port's link
    qm4870sim::Simulator* sim = nullptr;
    std::string port;
};

double PollTimeout(const Options& o, double slowdown)
{
    // 60 s, plus 0.1 s per exchange scaled by slowdown, plus the polling seconds: the defaults
    // give 60 + 0.1 × 260 + 20 = 106 s.
    return 60 + slowdown * (0.1 * (o.warmup + o.exchanges + o.paintExchanges)) + o.seconds;
}

void PrintHeader(const Options& o)
{
    // main sets QT_QPA_PLATFORM when it is absent, so this is not null when the table is printed.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    std::printf("qm4870-bench: the poll cycle's cost, main window against a minimal loop\n");
    std::printf("  machine: %ld processors, %s (at start)\n", sysconf(_SC_NPROCESSORS_ONLN), LoadText().c_str());
    std::printf("  Qt platform: %s%s\n", platform,
                std::strcmp(platform, "offscreen") == 0
                    ? " (paints into memory; under X the figures include real painting)"
                    : "");
    // The wire counts are twice the frame of three bytes, the data and two more: 214 for the
    // 102-byte request, 196 for the 93-byte answer.
    std::printf("  exchange: request %zu data bytes (%zu on the wire), answer %zu data bytes (%zu on the wire),\n"
                "  50 ms pause; the simulated instrument runs in the benchmark's own process\n",
                kRequestSize, 2 * (3 + kRequestSize + 2), kAnswerSize, 2 * (3 + kAnswerSize + 2));
    std::printf("  %d measured exchanges after %d warm-up exchanges; %s\n\n", o.exchanges, o.warmup,
                o.steadyAnswer ? "the same answer every time" : "the readings change in every answer");
}

// Medians over the starts.
struct StartFigures {
    double windowPaintMs = NAN, emptyPaintMs = NAN, windowFrameMs = NAN, emptyFrameMs = NAN, emptyRssMiB = NAN;
};

// Starts the window and the empty window in turn, so that a change of load hits both.
std::optional<StartFigures> MeasureStarts(const Bench& b)
{
    // Index 0 holds the window's starts and index 1 the empty window's, as the bool empty picks.
    std::vector<double> paint[2], frame[2], emptyRss;
    for (int i = 0; i < b.o.startupRuns; ++i) {
        for (const bool empty : {false, true}) {
            std::vector<std::string> args{b.windowProgram, "--startup", "--dir", b.dir, "--t0"};
            if (empty)
                args.push_back("--empty");
            // The start time goes right after --t0 and is read just before the spawn; the child
            // reads the same monotonic clock, so its times are measured from here.
            args.insert(args.begin() + 5, std::to_string(MonotonicNs()));
            const auto r = RunProgram(args, 60);
            if (!r)
                return std::nullopt;
            paint[empty].push_back(Num(*r, "first_paint_ns") / 1e6);
            frame[empty].push_back(Num(*r, "first_frame_ns") / 1e6);
            if (empty)
                emptyRss.push_back(Num(*r, "rss_kib") / 1024);
        }
    }
    return StartFigures{Median(paint[0]), Median(paint[1]), Median(frame[0]), Median(frame[1]), Median(emptyRss)};
}

void PrintPollTable(const PollFigures& w, const PollFigures& a)
{
    std::printf("  %-34s %-6s %10s  %10s  %8s\n", "poll cycle", "", "window", "minimal", "ratio");
    PrintRow("poll period, median", "ms", w.period.medianMs, a.period.medianMs);
    PrintRow("poll period, 95th percentile", "ms", w.period.p95Ms, a.period.p95Ms);
    PrintRow("poll period, shortest", "ms", w.period.minMs, a.period.minMs);
    PrintRow("CPU per exchange (whole process)", "ms", w.cpuMs, a.cpuMs, "%10.3f");
    PrintRow("  of it in user space (*)", "ms", w.userMs, a.userMs, "%10.3f");
    PrintRow("  of it in the kernel (*)", "ms", w.systemMs, a.systemMs, "%10.3f");
    PrintRow("  of it on the main thread", "ms", w.threadMs, a.threadMs, "%10.3f");
    PrintRow("CPU, share of one core", "%", w.coreShare, a.coreShare);
    PrintRow("waits per exchange (**)", "", w.waits, a.waits, "%10.1f");
    PrintRow("preemptions per exchange (**)", "", w.preemptions, a.preemptions, "%10.1f");
    PrintRow("write calls per exchange", "", w.writeCalls, a.writeCalls, "%10.1f");
    PrintRow("read calls per exchange", "", w.readCalls, a.readCalls, "%10.1f");
    PrintRow("exchanges without a good answer", "", w.notOk, a.notOk, "%10.0f");
    std::printf("  median period: window %+.2f ms against the minimal loop\n"
                "  (*) the kernel splits CPU time into user and kernel time by sampling at its tick\n"
                "  (**) context switches of the process's threads: waits gave the processor up,\n"
                "       preemptions had it taken away (by a thread they woke, such as the peer\n"
                "       reading the line, or by other load)\n\n",
                w.period.medianMs - a.period.medianMs);
}

void PrintStartAndMemory(const Options& o, const StartFigures& s, const Results& window)
{
    const double rssWindow = Num(window, "rss_end_kib") / 1024;
    std::printf("  %-34s %-6s %10s  %10s  %8s\n", "start and memory", "", "window", "empty Qt", "ratio");
    std::printf("  (median of %d starts each)\n", o.startupRuns);
    PrintRow("start to first paint", "ms", s.windowPaintMs, s.emptyPaintMs, "%10.1f");
    PrintRow("start to end of first frame", "ms", s.windowFrameMs, s.emptyFrameMs, "%10.1f");
    PrintRow("resident memory (see below)", "MiB", rssWindow, s.emptyRssMiB, "%10.1f");
    std::printf("  window: %.1f MiB at its first answer, %.1f MiB after %.0f s of polling%s;\n"
                "  empty Qt window: at its first frame\n\n",
                Num(window, "rss_first_answer_kib") / 1024, rssWindow, Num(window, "polled_ns") / 1e9,
                o.seconds < 60 ? " (a short run: --seconds 60 gives the one-minute figure)" : "");
}

void PrintPaints(const Results& window)
{
    // When no paint exchanges were counted, or the key is missing, the section is left out.
    const double n = Num(window, "paint_exchanges");
    if (n <= 0)
        return;
    constexpr std::size_t kShown = 25;
    std::printf("  paint events per answer (%.0f answers): %.1f, the window itself %.2f; %.0f widgets painted\n",
                n, Num(window, "paint_events") / n, Num(window, "paint_window_itself") / n,
                Num(window, "paint_widgets"));
    std::printf("  widgets by paint events per answer:\n");
    const auto [from, to] = window.equal_range("paint_widget");
    std::size_t shown = 0;
    // The widgets come in the order the window printed them, at most 25 of them.
    for (auto it = from; it != to && shown < kShown; ++it, ++shown) {
        const std::string& v = it->second;  // "count description"
        const auto space = v.find(' ');
        std::printf("    %6.2f  %s\n", std::atof(v.substr(0, space).c_str()) / n, v.substr(space + 1).c_str());
    }
    if (const auto all = std::size_t(std::distance(from, to)); all > kShown)
        std::printf("    ... %zu more\n", all - kShown);
}

int RunFigures(Bench& b)
{
    const Options& o = b.o;
    PrintHeader(o);
    const auto starts = MeasureStarts(b);
    if (!starts)
        return 1;

    // The log is cleared before each run, so its 0-based request numbers match the exchanges the
    // program counts.
    b.sim->ClearLog();
    // The minimal loop runs first, then the window, on the same port and instrument.
    const auto anchor = RunProgram(PollArgs(o, b.anchorProgram, b.port, false, b.dir, 0, 0), PollTimeout(o, 1));
    if (!anchor)
        return 1;
    const PollFigures a = Figures(*anchor, *b.sim);

    b.sim->ClearLog();
    const auto window = RunProgram(PollArgs(o, b.windowProgram, b.port, true, b.dir, o.paintExchanges, o.seconds),
                                   PollTimeout(o, 1));
    if (!window)
        return 1;
    const PollFigures w = Figures(*window, *b.sim);

    PrintPollTable(w, a);
    PrintStartAndMemory(o, *starts, *window);
    PrintPaints(*window);
    std::printf("\n  machine: %s (at end)\n", LoadText().c_str());
    return 0;
}

// ---- Instruction counts -----------------------------------------------------

// The instruction count ("summary:" or "totals:" line) of a callgrind profile.
double CallgrindInstructions(const std::string& path)
{
    // The last summary or totals line wins; NaN when the file cannot be read or has neither.
    std::ifstream in(path);
    std::string line;
    double total = NAN;
    while (std::getline(in, line)) {
        if (line.rfind("summary:", 0) == 0 || line.rfind("totals:", 0) == 0)
            total = std::atof(line.c_str() + line.find(':') + 1);
    }
    return total;
}

// The heaviest functions of the project's own code in a profile, with what
// they and their callees cost per exchange (callgrind_annotate's inclusive
// counts); the benchmark's own code is left out.
void PrintHotSpots(const std::string& profile, double exchanges)
{
    const auto text = RunForOutput(
        {"callgrind_annotate", "--inclusive=yes", "--threshold=100", "--auto=no", profile}, 120);
    if (!text)
        return;
    // Lines read "  27,945,392 (29.90%)  FILE:FUNCTION [OBJECT]". FILE is absolute,
    // or relative to the current folder when it lies below it; a function
    // can stand more than once (its own lines, lines inlined from headers).
    const std::string source = QM4870_SOURCE_DIR "/";
    const std::string painting = "QWidgetRepaintManager::paintAndFlush()";
    double paintingCount = 0;
    std::map<std::string, double> inclusive;
    std::istringstream lines(*text);
    std::string line;
    while (std::getline(lines, line)) {
        const auto percentEnd = line.find("%)  ");
        if (percentEnd == std::string::npos)
            continue;
        const std::string where = line.substr(percentEnd + 4);
        const auto colon = where.find(':');
        if (colon == std::string::npos)
            continue;  // the totals
        // The count ahead of the parenthesis, without separators: "  27,945,392 " becomes
        // "27945392".
        std::string count = line.substr(0, line.find('('));
        std::erase_if(count, [](char c) { return c == ',' || c == ' '; });
        // The painting function can appear on several lines; its largest count is kept.
        if (where.compare(colon + 1, painting.size(), painting) == 0)
            paintingCount = std::max(paintingCount, std::atof(count.c_str()));
        std::string file = where.substr(0, colon);
        // Files below the source folder lose that prefix; other absolute paths, unknown files
        // ("?") and paths starting with "." are skipped.
        if (file.rfind(source, 0) == 0)
            file.erase(0, source.size());
        else if (file.empty() || file[0] == '/' || file[0] == '?' || file[0] == '.')
            continue;  // not the project's (system headers, libraries, the C library's sources)
        if (file.rfind("bench/", 0) == 0)
            continue;
        std::string function = where.substr(colon + 1);
        function = function.substr(0, function.rfind(" ["));
        // A function listed more than once keeps its largest inclusive count, not the sum of its
        // lines.
        double& v = inclusive[function];
        v = std::max(v, std::atof(count.c_str()));
    }
    std::vector<std::pair<double, std::string>> sorted;
    for (const auto& [function, count] : inclusive)
        sorted.emplace_back(count, function);
    // Largest count first; equal counts fall back to the function name, in descending order.
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    constexpr std::size_t kShown = 30;
    std::printf("  of it painting (Qt's %s with its callees): %.1f k\n", painting.c_str(),
                paintingCount / exchanges / 1e3);
    std::printf("\n  the project's own functions, instructions per exchange with their callees:\n");
    for (std::size_t i = 0; i < sorted.size() && i < kShown; ++i)
        std::printf("    %8.1f k  %s\n", sorted[i].first / exchanges / 1e3, sorted[i].second.c_str());
}

int RunCallgrind(Bench& b)
{
    const Options& o = b.o;
    std::error_code ec;
    // Errors are ignored here; a folder that cannot be made shows up later when the profile cannot
    // be read.
    std::filesystem::create_directories(b.o.callgrindDir, ec);
    const std::string dir = std::filesystem::absolute(o.callgrindDir).string();
    std::printf("qm4870-bench --callgrind: instructions per exchange under valgrind's callgrind\n");
    std::printf("  %d measured exchanges after %d warm-up exchanges; %s;\n"
                "  user-space instructions of all threads of the measured program (the kernel's work is\n"
                "  not counted); independent of the load\n\n",
                o.exchanges, o.warmup,
                o.steadyAnswer ? "the same answer every time" : "the readings change in every answer");
    std::fflush(stdout);
    double counts[2] = {NAN, NAN};
    double exchanges = NAN;
    const char* names[2] = {"window", "minimal"};
    for (int i = 0; i < 2; ++i) {
        const bool window = i == 0;
        const std::string out = dir + "/" + names[i] + ".callgrind";
        // Old profiles are removed first, so a run that writes no dump cannot leave a stale count
        // behind.
        std::filesystem::remove(out, ec);
        std::filesystem::remove(out + ".1", ec);
        std::vector<std::string> args{"valgrind",
                                      "--tool=callgrind",
                                      "--quiet",
                                      "--callgrind-out-file=" + out,
                                      "--zero-before=qm4870_bench_measure_begin",
                                      "--dump-before=qm4870_bench_measure_end"};
        // The window runs with no paint counting and no extra polling time under valgrind.
        const auto run = PollArgs(o, window ? b.windowProgram : b.anchorProgram, b.port, window, b.dir, 0, 0);
        args.insert(args.end(), run.begin(), run.end());
        b.sim->ClearLog();
        // Callgrind slows the program a great deal, so the per-exchange allowance is scaled by 30,
        // with 300 s added on top.
        const auto r = RunProgram(args, PollTimeout(o, 30) + 300);
        if (!r)
            return 1;
        exchanges = Num(*r, "exchanges");
        // The dump written at qm4870_bench_measure_end goes to the file with the .1 suffix,
        // holding only the measured exchanges.
        counts[i] = CallgrindInstructions(out + ".1") / exchanges;
        if (Num(*r, "not_ok") > 0)
            std::printf("  %s: %.0f exchanges without a good answer\n", names[i], Num(*r, "not_ok"));
    }
    std::printf("  %-34s %-6s %10s  %10s  %8s\n", "", "", "window", "minimal", "ratio");
    PrintRow("instructions per exchange", "k", counts[0] / 1e3, counts[1] / 1e3, "%10.1f");
    // Hot spots are listed for the window's profile only.
    PrintHotSpots(dir + "/window.callgrind.1", exchanges);
    std::printf("\n  profiles of the measured exchanges: %s/window.callgrind.1, %s/minimal.callgrind.1\n"
                "  hot spots: callgrind_annotate --inclusive=yes %s/window.callgrind.1 | less\n",
                dir.c_str(), dir.c_str(), dir.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    Bench b;
    // Help returns 2 and exits with 0; bad usage returns 1 and exits with 2.
    if (const int r = ParseOptions(argc, argv, &b.o))
        return r == 2 ? 0 : 2;
    // The child run as the minimal loop only drives the port and never builds a simulator of its
    // own.
    if (b.o.anchor)
        return RunAnchor(b.o.port, b.o.warmup, b.o.exchanges);

    // Line buffering keeps this program's lines in order with the children's standard error on a
    // shared terminal.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // in order with what the measured programs say
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The minimal loop is this same executable, started again with --anchor.
    b.anchorProgram = std::filesystem::read_symlink("/proc/self/exe").string();
    b.windowProgram = OwnFolder() + "/qm4870-bench-window";
    // mkdtemp fills in the Xs in place and makes the folder with mode 0700.
    char scratch[] = "/tmp/qm4870-bench.XXXXXX";
    if (!mkdtemp(scratch)) {
        std::perror("qm4870-bench: scratch folder");
        return 1;
    }
    b.dir = scratch;
    if (std::getenv("XDG_RUNTIME_DIR") == nullptr)
        setenv("XDG_RUNTIME_DIR", scratch, 1);  // private (0700); spares Qt's warning
    // The simulator gets this path as its link, and the measured programs open it as the port.
    b.port = b.dir + "/ttyQM";

    qm4870sim::Simulator::Options so;
    so.linkPath = b.port;
    qm4870sim::Simulator sim(so);
    // The default answer is set first, so the first request is answered before the observer has
    // chosen any other.
    qm4870sim::SetAnswer(sim, qm4870sim::DefaultAnswer());
    sim.SetAcknowledgeCommands(true);
    if (!b.o.steadyAnswer) {
        // Called before each request is answered; the answer taken for it is
        // already chosen, so this prepares the next one.
        sim.SetRequestObserver([&sim](const qm4870sim::Request& r) { sim.SetAnswerData(LiveAnswer(r.seq + 1)); });
    }
    std::string error;
    int status = 1;
    // When the simulator cannot start, status stays 1 and no program is run.
    if (sim.Start(&error)) {
        b.sim = &sim;
        status = b.o.callgrindDir.empty() ? RunFigures(b) : RunCallgrind(b);
        sim.Stop();
    } else {
        std::fprintf(stderr, "qm4870-bench: simulated instrument: %s\n", error.c_str());
    }
    std::error_code ec;
    // The scratch folder, with the port's link and the window's settings, is removed whatever the
    // outcome.
    std::filesystem::remove_all(b.dir, ec);
    return status;
}
