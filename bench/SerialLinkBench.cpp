// The serial link's costs that a person notices: how long after the last byte of a reply
// the GUI thread sees it (beyond the silence that ends a read), what an idle open port
// costs in processor time, and the memory a flood of input takes while the GUI thread is
// busy. All run on a pseudo-terminal pair.
#include <benchmark/benchmark.h>

#include <time.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/Clock.h"
#include "serial/PanelLine.h"
#include "serial/TComm.h"
#include "tests/support/PtyPair.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

double ProcessCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void BM_ReplyToEventDelayBeyondInterval(benchmark::State& state) {
    PtyPair pty;
    TComm comm;
    ConfigurePanelLine(comm);
    comm.SetCommName(pty.SlaveName());
    const double intervalMs = comm.ReadIntervalTimeout();

    QEventLoop loop;
    SteadyClock::time_point arrived;
    comm.OnReceiveData = [&](TComm*, const char*, std::uint16_t) {
        arrived = SteadyClock::now();
        loop.quit();
    };
    comm.StartComm();

    std::vector<double> delaysMs;
    for (auto _ : state) {
        const auto sent = SteadyClock::now();
        pty.Send("+1.23450E+01\n");
        loop.exec();  // sleeps in the event dispatcher until the notification arrives
        const double delayMs =
            std::chrono::duration<double, std::milli>(arrived - sent).count() - intervalMs;
        delaysMs.push_back(delayMs);
        state.SetIterationTime(delayMs / 1e3);
    }
    comm.StopComm();

    const double median = Median(delaysMs);
    state.counters["median_ms"] = median;
    state.counters["max_ms"] = *std::max_element(delaysMs.begin(), delaysMs.end());
    std::printf(
        "reply to OnReceiveData, beyond the %.0f ms interval: median %.3f ms, max %.3f ms"
        " (%zu replies)\n",
        intervalMs, median, *std::max_element(delaysMs.begin(), delaysMs.end()), delaysMs.size());
}
BENCHMARK(BM_ReplyToEventDelayBeyondInterval)
    ->Iterations(40)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_IdleOpenPortCpu(benchmark::State& state) {
    PtyPair pty;
    TComm comm;
    ConfigurePanelLine(comm);
    comm.SetCommName(pty.SlaveName());
    comm.StartComm();
    // Let start-up settle (the writer's first "queue empty" notice) before measuring.
    QEventLoop settle;
    QTimer::singleShot(200, &settle, &QEventLoop::quit);
    settle.exec();

    double cpuMs = 0;
    for (auto _ : state) {
        const double before = ProcessCpuMs();
        QEventLoop idle;
        QTimer::singleShot(5000, Qt::PreciseTimer, &idle, &QEventLoop::quit);
        idle.exec();
        cpuMs = ProcessCpuMs() - before;
    }
    comm.StopComm();
    state.counters["cpu_ms_per_5s"] = cpuMs;
    std::printf("idle open port, whole process over 5 s: %.3f ms of CPU\n", cpuMs);
}
BENCHMARK(BM_IdleOpenPortCpu)->Iterations(1)->Unit(benchmark::kSecond);

double ResidentMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stod(line.substr(6)) / 1024.0;
        }
    }
    return 0;
}

// 200 MB sent at full speed while the GUI thread takes its events only between 300 ms
// waits, as the session's pacing sleeps let it: the resident memory before, at its highest
// and after, and what the component dropped.
void BM_ResidentMemoryUnderFlood(benchmark::State& state) {
    constexpr std::size_t kFloodBytes = 200u * 1024 * 1024;
    PtyPair pty;
    TComm comm;
    ConfigurePanelLine(comm);
    comm.SetCommName(pty.SlaveName());
    std::uint64_t received = 0;
    comm.OnReceiveData = [&](TComm*, const char*, std::uint16_t length) { received += length; };
    comm.StartComm();

    const double beforeMb = ResidentMb();
    double peakMb = beforeMb;
    for (auto _ : state) {
        std::atomic<bool> sent{false};
        std::thread instrument([&] {
            const std::string chunk(64 * 1024, '7');
            for (std::size_t total = 0; total < kFloodBytes; total += chunk.size()) {
                pty.Send(chunk);
            }
            sent = true;
        });
        while (!sent.load()) {
            platform::Sleep(300);
            QCoreApplication::processEvents();
            peakMb = std::max(peakMb, ResidentMb());
        }
        instrument.join();
        QCoreApplication::processEvents();
    }
    const double afterMb = ResidentMb();
    comm.StopComm();
    state.counters["rss_before_mb"] = beforeMb;
    state.counters["rss_peak_mb"] = peakMb;
    state.counters["rss_after_mb"] = afterMb;
    state.counters["dropped_events"] = static_cast<double>(comm.ReceiveEventsDropped());
    std::printf(
        "flood of %zu MB: resident %.1f MB before, %.1f MB at most, %.1f MB after; %.1f MB "
        "delivered, %llu events (%.1f MB) dropped\n",
        kFloodBytes >> 20, beforeMb, peakMb, afterMb, static_cast<double>(received) / 1048576.0,
        static_cast<unsigned long long>(comm.ReceiveEventsDropped()),
        static_cast<double>(comm.ReceiveBytesDropped()) / 1048576.0);
}
BENCHMARK(BM_ResidentMemoryUnderFlood)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
