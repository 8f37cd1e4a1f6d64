#include "remote/Watchdog.h"

#include "platform/Clock.h"

namespace remote {

void Watchdog::Arm(int seconds) {
    seconds_ = seconds;
    Feed();
}

void Watchdog::Feed() {
    lastFedMs_ = platform::GetTickCount();
}

bool Watchdog::Expired() const {
    // Unsigned difference: right across the tick count's wrap.
    const std::uint32_t silentMs = platform::GetTickCount() - lastFedMs_;
    return Armed() && silentMs >= static_cast<std::uint32_t>(seconds_) * 1000U;
}

}  // namespace remote
