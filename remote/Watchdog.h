#pragma once
// The lock holder's watchdog: armed with a number of seconds, fed by every byte its client
// sends, expired when that long has passed without one. Reads the platform's tick count, so
// a test runs it on the virtual clock.

#include <cstdint>

namespace remote {

class Watchdog {
  public:
    static constexpr int kLongestSeconds = 86400;

    // 0 disarms it; the time starts from now.
    void Arm(int seconds);
    int Seconds() const { return seconds_; }
    bool Armed() const { return seconds_ > 0; }
    void Feed();
    bool Expired() const;

  private:
    int seconds_ = 0;
    std::uint32_t lastFedMs_ = 0;
};

}  // namespace remote
