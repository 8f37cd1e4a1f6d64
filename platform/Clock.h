#pragma once
// Millisecond tick count, wall-clock time and blocking sleep. Every tick read, every read of
// the time of day and every blocking sleep of the program goes through here, so tests can
// swap in a virtual clock that advances instantly and records each sleep.

#include <cstdint>
#include <mutex>
#include <vector>

namespace platform {

// The source of time behind GetTickCount and Sleep.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual std::uint32_t tickMs() = 0;
    virtual void sleepMs(std::uint32_t ms) = 0;
    // Milliseconds since 1970-01-01 00:00 UTC.
    virtual std::int64_t wallMs() = 0;
};

// Milliseconds since an arbitrary start, wrapping at 2^32.
std::uint32_t GetTickCount();
// Blocks the calling thread for ms milliseconds.
void Sleep(std::uint32_t ms);
// The time of day: milliseconds since 1970-01-01 00:00 UTC. It may jump when the system's
// clock is set; spacing in time is read from GetTickCount.
std::int64_t WallClockMs();

// A clock that never waits: Sleep advances its time at once and is recorded. Its time of
// day moves with its tick count, from wallStartMs at tick startMs.
class VirtualClock : public Clock {
  public:
    // 2026-01-01 00:00 UTC.
    static constexpr std::int64_t kDefaultWallStartMs = 1767225600000;

    explicit VirtualClock(std::uint32_t startMs = 0, std::int64_t wallStartMs = kDefaultWallStartMs)
        : now_(startMs), wallStartMs_(wallStartMs) {}
    std::uint32_t tickMs() override;
    void sleepMs(std::uint32_t ms) override;
    std::int64_t wallMs() override;

    void advance(std::uint32_t ms);
    std::vector<std::uint32_t> sleeps() const;  // every sleep, in order
    std::uint32_t totalSleptMs() const;
    void clearSleeps();

  private:
    mutable std::mutex mutex_;
    std::uint32_t now_;
    std::int64_t wallStartMs_;
    std::int64_t advancedMs_ = 0;  // since construction, not wrapping
    std::vector<std::uint32_t> sleeps_;
};

// Replaces the clock for the lifetime of this object (tests only); not nestable.
class ScopedClockOverride {
  public:
    explicit ScopedClockOverride(Clock& clock);
    ~ScopedClockOverride();
    ScopedClockOverride(const ScopedClockOverride&) = delete;
    ScopedClockOverride& operator=(const ScopedClockOverride&) = delete;
};

}  // namespace platform
