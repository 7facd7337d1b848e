// qm4870-sim: a simulated instrument on a pseudo-terminal. Prints the port path
// on its first line and answers every request until it is stopped (Ctrl+C),
// in the records of the current program or, with --edition early, of the
// earlier one.
#include "SimInstrument.h"
#include "Simulator.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Usage goes to stderr, so stdout carries only the port path and the request lines.
void Usage(const char* program)
{
    std::fprintf(stderr,
                 "usage: %s [--edition current|early] [--link PATH] [--address N] [--no-ack] [--quiet]\n"
                 "  --edition E   the records of the current program (102-byte requests, 93-byte\n"
                 "                answers; the default) or of the earlier one (98 and 88 bytes)\n"
                 "  --link PATH   also make PATH a symbolic link to the port (replaced if it is a link)\n"
                 "  --address N   answer requests to address N (1..15, default 1)\n"
                 "  --no-ack      never acknowledge commands\n"
                 "  --quiet       do not print the requests\n",
                 program);
}

// Flushing after each line lets a reader behind a pipe see every request as it arrives instead of
// when the buffer fills.
void PrintRequest(const qm4870sim::Request& r, TRecordEdition edition)
{
    std::printf("#%llu address %u id %u command %u, %zu data bytes",
                static_cast<unsigned long long>(r.seq), r.address, r.id, r.command, r.data.size());
    // The command bits are printed only when RequestRecord yields a record for the chosen edition;
    // otherwise the line ends with the action alone.
    if (const auto record = qm4870sim::RequestRecord(r, edition))
        std::printf(", command bits 0x%02X", record->CommandBits);
    std::printf(" -> %s\n", qm4870sim::ActionName(r.action));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    qm4870sim::Simulator::Options options;
    bool acknowledge = true;
    bool quiet = false;
    TRecordEdition edition = TRecordEdition::Current;
    // An option that takes a value needs a following argument: with none, it falls to the last
    // branch, which prints usage and exits with 2.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--edition" && i + 1 < argc) {
            const std::string name = argv[++i];
            if (name == "current") {
                edition = TRecordEdition::Current;
            } else if (name == "early") {
                edition = TRecordEdition::Early;
            } else {
                Usage(argv[0]);
                return 2;
            }
        } else if (arg == "--link" && i + 1 < argc) {
            options.linkPath = argv[++i];
        } else if (arg == "--address" && i + 1 < argc) {
            char* end = nullptr;
            // strtol with the end check rejects an empty value, trailing characters such as "3x",
            // and out-of-range numbers: "0" or "16" exit with 2, and so does an overflowing value,
            // because strtol clamps it to LONG_MAX.
            const long v = std::strtol(argv[++i], &end, 10);
            if (end == argv[i] || *end != '\0' || v < 1 || v > 15) {
                Usage(argv[0]);
                return 2;
            }
            options.address = static_cast<std::uint8_t>(v);
        } else if (arg == "--no-ack") {
            acknowledge = false;
        } else if (arg == "--quiet") {
            quiet = true;
        } else {
            Usage(argv[0]);
            return 2;
        }
    }

    // The signals are taken by sigwait below; the simulator's thread inherits the mask.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    // The signals are blocked before the simulator is built and started, so a Ctrl+C arriving at
    // any time stays pending for sigwait instead of ending the process without Stop.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    qm4870sim::Simulator sim(options);
    // All settings are applied before Start, and the observer captures edition by value.
    qm4870sim::SetAnswer(sim, qm4870sim::DefaultAnswer(), edition);
    qm4870sim::SimulateMeasuringChain(sim);
    sim.SetAcknowledgeCommands(acknowledge);
    if (!quiet)
        sim.SetRequestObserver([edition](const qm4870sim::Request& r) { PrintRequest(r, edition); });

    std::string error;
    if (!sim.Start(&error)) {
        std::fprintf(stderr, "qm4870-sim: %s\n", error.c_str());
        return 1;
    }
    // The port path is printed and flushed first on stdout, so a script can read it as the first
    // line; the hint goes to stderr.
    std::printf("%s\n", sim.PortPath().c_str());
    std::fflush(stdout);
    std::fprintf(stderr, "Simulated instrument at address %u. Try: MB_EXTRA_PORTS=%s %s\n"
                         "Stop it with Ctrl+C.\n",
                 options.address, sim.PortPath().c_str(),
                 edition == TRecordEdition::Early ? "QM4870V_D_early" : "QM4870V_D");

    int received = 0;
    // This blocks until SIGINT, SIGTERM or SIGHUP arrives; which signal it was is not used. Any of
    // them leads to Stop and exit code 0.
    sigwait(&signals, &received);
    sim.Stop();
    return 0;
}
