// psu-sim: runs one simulated power supply on a pseudo-terminal until SIGINT or SIGTERM,
// printing the device to open.

#include <csignal>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "ProgramInfo.h"
#include "sim/SimulatedInstrument.h"

namespace {

// The %s slot takes the simulator's own option lines, so the help and the parser's options come
// from one place.
void printHelp() {
    std::printf(
        "Usage: psu-sim [options]\n"
        "Runs a simulated DC power supply that answers SCPI commands on a\n"
        "pseudo-terminal, and prints the device path to open. Runs until\n"
        "interrupted (SIGINT or SIGTERM).\n\n"
        "Protections act as on a bench supply: with OVP or OCP switched on,\n"
        "an output voltage or current above its level trips that protection,\n"
        "which switches the output off. The trip stays latched until\n"
        ":VOLT:PROT:CLE or :CURR:PROT:CLE (long forms :VOLTage:PROTection:CLEar\n"
        "and :CURRent:PROTection:CLEar) or *RST clears it; until then :OUTP ON\n"
        "is refused with error -221 \"Settings conflict\" and the output stays\n"
        "off, also after a *RCL of a slot saved with the output on.\n\n"
        "Options:\n%s"
        "  --version           print the program's version and exit\n"
        "  --help              show this text\n",
        sim::simOptionsHelp().c_str());
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Help and version are looked for in every argument before any parsing, so they win even next
    // to options the parser would reject.
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            printHelp();
            return 0;
        }
        if (arg == "--version") {
            std::printf("psu-sim %s\n", kProgramVersion);
            return 0;
        }
    }
    sim::SimOptions options;
    std::string error;
    if (!sim::parseSimArguments(args, options, &error)) {
        std::fprintf(stderr, "psu-sim: %s (see --help)\n", error.c_str());
        // Bad arguments exit with 2, a failed start with 1, and a normal stop with 0.
        return 2;
    }

    // Block the stop signals before the worker starts so that only sigtimedwait sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Threads created later inherit this mask, so this call must come before the instrument is
    // constructed and started.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    sim::SimulatedInstrument instrument(options);
    if (!instrument.start(&error)) {
        std::fprintf(stderr, "psu-sim: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", instrument.slavePath().c_str());
    if (!options.linkPath.empty()) {
        std::printf("linked as %s\n", options.linkPath.c_str());
    }
    // Stdout is usually fully buffered when piped, and the process then runs indefinitely, so
    // without the flush a reader could wait for the path.
    std::fflush(stdout);

    bool droppedReported = false;
    const timespec checkEvery{0, 200'000'000};
    // Sigtimedwait returns the signal number on SIGINT or SIGTERM and -1 on the 200 ms timeout or
    // an interruption, so the dropped-line check runs about five times a second.
    while (sigtimedwait(&stopSignals, nullptr, &checkEvery) < 0) {
        // The flag makes the message appear at most once per run.
        if (!droppedReported && instrument.lineDropped()) {
            std::fprintf(stderr, "psu-sim: line dropped as asked; waiting for a stop signal\n");
            droppedReported = true;
        }
    }
    instrument.stop();
    return 0;
}
