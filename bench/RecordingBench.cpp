// Cost of recording one polling cycle on the GUI thread: six samples and the cycle's end,
// with its row built and written to a real file in /tmp; and the row's text alone.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdlib>
#include <string>

#include "cycles/CsvRow.h"
#include "recording/CsvRecorder.h"
#include "session/LinkHealth.h"
#include "session/MeasurementSamples.h"

namespace {

using samples::Quantity;

// Each iteration publishes the six polled quantities and ends the cycle, so the recorder builds
// and writes one row per iteration to the file.
void BM_RecordCycle(benchmark::State& state) {
    std::string path = "/tmp/recording-bench-XXXXXX";
    // mkstemp fills in the XXXXXX of path in place; the descriptor is closed at once because the
    // recorder opens the file by its path.
    const int descriptor = ::mkstemp(path.data());
    if (descriptor < 0) {
        state.SkipWithError("cannot create a file in /tmp");
        return;
    }
    ::close(descriptor);
    samples::SamplePublisher publisher;
    publisher.LinkStateChanged(LinkState::Live);
    recording::CsvRecorder recorder(path, publisher.Now());
    if (!recorder.Open(nullptr)) {
        state.SkipWithError("cannot open the recording");
        return;
    }
    publisher.AddObserver(&recorder);
    // The setpoints are published once, outside the timed loop.
    publisher.Publish(Quantity::VoltageSetpoint, 12.5f);
    publisher.Publish(Quantity::CurrentSetpoint, 1.05f);
    float volts = 12.345f;
    for (auto _ : state) {
        // Volts climbs by 0.001 and wraps back to 12.345 once above 30, after about 17,655 cycles.
        volts = volts > 30 ? 12.345f : volts + 0.001f;  // new digits each cycle, as in polling
        publisher.Publish(Quantity::OutputOn, 1);
        publisher.Publish(Quantity::OcpTripped, 0);
        publisher.Publish(Quantity::OvpTripped, 0);
        publisher.Publish(Quantity::Voltage, volts);
        publisher.Publish(Quantity::Current, 0.5f);
        publisher.Publish(Quantity::Power, volts * 0.5f);
        publisher.CycleComplete();
    }
    // Read before Close: when the recorder is no longer active, the benchmark reports an error
    // instead of figures.
    const bool recorded = recorder.Active();
    recorder.Close(nullptr);
    publisher.RemoveObserver(&recorder);
    ::unlink(path.c_str());
    if (!recorded) {
        state.SkipWithError("a write failed");
    }
}
BENCHMARK(BM_RecordCycle)->Unit(benchmark::kMicrosecond);

// The row's text alone, with no file and no publisher.
void BM_CycleRowText(benchmark::State& state) {
    samples::QuantityValues values{};
    values[samples::IndexOf(Quantity::Voltage)] = 12.345f;
    values[samples::IndexOf(Quantity::Current)] = 0.5f;
    values[samples::IndexOf(Quantity::Power)] = 6.1725f;
    values[samples::IndexOf(Quantity::OutputOn)] = 1;
    values[samples::IndexOf(Quantity::OvpTripped)] = 0;
    values[samples::IndexOf(Quantity::OcpTripped)] = 0;
    values[samples::IndexOf(Quantity::VoltageSetpoint)] = 12.5f;
    values[samples::IndexOf(Quantity::CurrentSetpoint)] = 1.05f;
    std::int64_t wallMs = 1797008645123;
    for (auto _ : state) {
        // The first iteration gives an elapsed time of 600, the next 1200, so each row's digits
        // differ.
        wallMs += 600;
        // DoNotOptimize keeps the compiler from dropping the unused row.
        benchmark::DoNotOptimize(cycles::CycleRow(wallMs, wallMs - 1797008645123, values));
    }
}
BENCHMARK(BM_CycleRowText)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
