#pragma once
// The platform's tick count is 32 bits of milliseconds: it wraps after 49.7 days, which a
// panel left running in a lab reaches. Every span the session measures goes through here, so
// the wrap is handled in one place.

#include <cstdint>

// Milliseconds from earlier to later; unsigned subtraction stays right across one wrap.
constexpr std::uint32_t TicksBetween(std::uint32_t earlier, std::uint32_t later) {
    return later - earlier;
}

// Turns successive tick readings into a steady count of milliseconds that never wraps,
// counted from the first reading. Readings must come less than one wrap apart.
class SteadyTicks {
  public:
    std::int64_t Advance(std::uint32_t tick) {
        if (seen_) {
            steadyMs_ += TicksBetween(lastTick_, tick);
        }
        seen_ = true;
        lastTick_ = tick;
        return steadyMs_;
    }

  private:
    bool seen_ = false;
    std::uint32_t lastTick_ = 0;
    std::int64_t steadyMs_ = 0;
};
