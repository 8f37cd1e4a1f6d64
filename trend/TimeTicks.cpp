#include "trend/TimeTicks.h"

#include <QDateTime>
#include <array>

namespace trend {
namespace {

constexpr std::int64_t kSecond = 1000;
constexpr std::int64_t kMinute = 60 * kSecond;
constexpr std::int64_t kHour = 60 * kMinute;

// The intervals a clock face reads easily, shortest first.
constexpr std::array<std::int64_t, 20> kIntervals{
    kSecond,     2 * kSecond, 5 * kSecond,  10 * kSecond, 15 * kSecond, 30 * kSecond,  kMinute,
    2 * kMinute, 5 * kMinute, 10 * kMinute, 15 * kMinute, 30 * kMinute, kHour,         2 * kHour,
    3 * kHour,   6 * kHour,   12 * kHour,   24 * kHour,   48 * kHour,   kHour * 24 * 7};

std::int64_t FloorTo(std::int64_t value, std::int64_t step) {
    std::int64_t floored = value - value % step;
    if (floored > value) {
        floored -= step;
    }
    return floored;
}

}  // namespace

TimeTicks RoundTimeTicks(std::int64_t fromWallMs, std::int64_t toWallMs, int maxTicks) {
    TimeTicks ticks;
    if (toWallMs <= fromWallMs || maxTicks < 2) {
        return ticks;
    }
    const std::int64_t width = toWallMs - fromWallMs;
    ticks.intervalMs = kIntervals.back();
    for (const std::int64_t interval : kIntervals) {
        if (width / interval + 1 <= maxTicks) {
            ticks.intervalMs = interval;
            break;
        }
    }
    // Round in local time: the zone's offset at the range's start moves the grid so that
    // hours and days begin where the clock on the wall says.
    const std::int64_t offsetMs =
        static_cast<std::int64_t>(QDateTime::fromMSecsSinceEpoch(fromWallMs).offsetFromUtc()) *
        kSecond;
    std::int64_t tick = FloorTo(fromWallMs + offsetMs, ticks.intervalMs) - offsetMs;
    if (tick < fromWallMs) {
        tick += ticks.intervalMs;
    }
    for (; tick <= toWallMs; tick += ticks.intervalMs) {
        ticks.wallMs.push_back(tick);
    }
    ticks.format =
        ticks.intervalMs < kMinute ? QStringLiteral("HH:mm:ss")
        : ticks.intervalMs < 24 * kHour
            ? (width <= 24 * kHour ? QStringLiteral("HH:mm") : QStringLiteral("MM-dd HH:mm"))
            : QStringLiteral("MM-dd");
    return ticks;
}

}  // namespace trend
