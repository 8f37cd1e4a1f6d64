/*
 * Keeps SCPI errors first in, first out, capped at 20 entries, and marks overflow in the last
 * slot.
 */
#include "scpisyntax/ErrorQueue.h"

#include "scpisyntax/ScpiErrors.h"

namespace scpisyntax {

void ErrorQueue::push(int code, std::string message) {
    if (entries_.size() >= kCapacity) {
        // A push onto 20 entries keeps the 19 oldest and overwrites the 20th with the -350 entry.
        entries_.back() = {kQueueOverflow.code, kQueueOverflow.message};
        return;
    }
    entries_.push_back({code, std::move(message)});
}

ScpiError ErrorQueue::pop() {
    if (entries_.empty()) {
        return {kNoError.code, kNoError.message};
    }
    ScpiError front = std::move(entries_.front());
    entries_.pop_front();
    return front;
}

}  // namespace scpisyntax
