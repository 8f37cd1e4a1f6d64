/*
 * Tracks the single holder of the lock, with 0 meaning free; a release by anyone else changes
 * nothing.
 */
#include "remote/LockOwner.h"

namespace remote {

bool LockOwner::Request(ClientId client) {
    if (holder_ != 0 && holder_ != client) {
        return false;
    }
    holder_ = client;
    return true;
}

void LockOwner::Release(ClientId client) {
    if (holder_ == client) {
        holder_ = 0;
    }
}

}  // namespace remote
