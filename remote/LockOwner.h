#pragma once
// Which client of the automation port holds the lock that keeps the others from changing the
// instrument's settings. The operator at the panel is never locked out: the lock only sorts
// the scripts among themselves.

#include <cstdint>

namespace remote {

using ClientId = std::uint32_t;  // 0 is no client

class LockOwner {
  public:
    // Grants the lock to client unless another client holds it; asking again while holding
    // it is granted too.
    bool Request(ClientId client);
    // Releases the lock if client holds it.
    void Release(ClientId client);
    ClientId Holder() const { return holder_; }
    // Whether client may change settings: nobody holds the lock, or client does.
    bool MaySet(ClientId client) const { return holder_ == 0 || holder_ == client; }

  private:
    ClientId holder_ = 0;
};

}  // namespace remote
