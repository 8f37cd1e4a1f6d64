/*
 * Routes every tick, wall-time and sleep call through an atomic pointer to a Clock. The pointer
 * starts at a std::chrono-backed clock, and ScopedClockOverride swaps it for a test clock.
 * VirtualClock advances its own time on each sleep and advance and records each sleep, all under
 * one mutex.
 */
#include "platform/Clock.h"

#include <atomic>
#include <chrono>
#include <numeric>
#include <thread>

namespace platform {
namespace {

class SteadyClock : public Clock {
  public:
    std::uint32_t tickMs() override {
        const auto sinceEpoch = std::chrono::steady_clock::now().time_since_epoch();
        // Truncating to 32 bits makes the count wrap every 2^32 ms, about 49.7 days.
        return static_cast<std::uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count());
    }
    void sleepMs(std::uint32_t ms) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
    std::int64_t wallMs() override {
        const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
        return std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count();
    }
};

SteadyClock steadyClock;
// Atomic so that a swap made by a test thread is seen by loads on other threads.
std::atomic<Clock*> activeClock{&steadyClock};

}  // namespace

std::uint32_t GetTickCount() {
    return activeClock.load()->tickMs();
}

void Sleep(std::uint32_t ms) {
    activeClock.load()->sleepMs(ms);
}

std::int64_t WallClockMs() {
    return activeClock.load()->wallMs();
}

std::uint32_t VirtualClock::tickMs() {
    std::lock_guard lock(mutex_);
    return now_;
}

// A sleep moves both the tick count and the wall time forward at once, so code waiting on either
// one continues without blocking.
void VirtualClock::sleepMs(std::uint32_t ms) {
    std::lock_guard lock(mutex_);
    sleeps_.push_back(ms);
    now_ += ms;
    advancedMs_ += ms;
}

std::int64_t VirtualClock::wallMs() {
    std::lock_guard lock(mutex_);
    // Wall time comes from the non-wrapping advancedMs_, not from now_: starting at tick
    // 0xFFFFFF00 and advancing 512 wraps now_ to 256, while wall time still moves forward by 512.
    return wallStartMs_ + advancedMs_;
}

void VirtualClock::advance(std::uint32_t ms) {
    std::lock_guard lock(mutex_);
    now_ += ms;
    advancedMs_ += ms;
}

std::vector<std::uint32_t> VirtualClock::sleeps() const {
    std::lock_guard lock(mutex_);
    return sleeps_;
}

std::uint32_t VirtualClock::totalSleptMs() const {
    std::lock_guard lock(mutex_);
    // The sum is a uint32 and wraps past 2^32 ms.
    return std::accumulate(sleeps_.begin(), sleeps_.end(), std::uint32_t{0});
}

void VirtualClock::clearSleeps() {
    std::lock_guard lock(mutex_);
    sleeps_.clear();
}

ScopedClockOverride::ScopedClockOverride(Clock& clock) {
    activeClock.store(&clock);
}

ScopedClockOverride::~ScopedClockOverride() {
    // Restores the default clock, not whatever clock was active before, which is why overrides
    // cannot be nested.
    activeClock.store(&steadyClock);
}

}  // namespace platform
