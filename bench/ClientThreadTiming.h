#pragma once
// Round trips timed on a client thread of their own while the panel's event loop runs, as a
// script or a monitoring server would make them: median and 99th percentile.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "bench/PanelOnSimulator.h"

namespace bench {

struct LatencyFigures {
    double medianMs = 0;
    double p99Ms = 0;
    std::size_t count = 0;  // round trips that succeeded
};

// makeAttempt() runs on the client thread once and returns the round trip to time, a
// callable returning false when it failed (which ends the series).
template <typename MakeAttempt>
LatencyFigures TimeOnClientThread(std::size_t count, MakeAttempt makeAttempt) {
    using SteadyClock = std::chrono::steady_clock;
    std::vector<double> times;
    std::atomic<bool> done{false};
    std::thread client([&] {
        auto attempt = makeAttempt();
        for (std::size_t i = 0; i < count; ++i) {
            const auto sent = SteadyClock::now();
            if (!attempt()) {
                break;
            }
            times.push_back(
                std::chrono::duration<double, std::milli>(SteadyClock::now() - sent).count());
        }
        done = true;
    });
    RunUntil([&] { return done.load(); }, 600000, 5);
    client.join();
    LatencyFigures f;
    f.count = times.size();
    if (times.empty()) {
        return f;
    }
    std::sort(times.begin(), times.end());
    f.medianMs = times[times.size() / 2];
    f.p99Ms = times[std::min(times.size() - 1, times.size() * 99 / 100)];
    return f;
}

}  // namespace bench
