#pragma once
// Where the time axis puts its labels: on round local times (every 10 s, 2 min, 1 h, ...),
// so that an engineer reads 19:04:30, 19:05:00, 19:05:30 rather than the even divisions of
// whatever range is on screen. A pure function of the range, tested as a table.

#include <cstdint>
#include <vector>

#include <QString>

namespace trend {

struct TimeTicks {
    std::int64_t intervalMs = 0;
    std::vector<std::int64_t> wallMs;  // in order, within the range, ends included
    QString format;                    // QDateTime format of the labels
};

// Round ticks for the wall-clock range [fromWallMs, toWallMs], at most maxTicks of them,
// aligned to local time (a tick every hour falls on the hour of the local zone).
TimeTicks RoundTimeTicks(std::int64_t fromWallMs, std::int64_t toWallMs, int maxTicks = 7);

}  // namespace trend
