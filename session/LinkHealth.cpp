/*
 * Keeps one link state from the events the session reports. Each event method adjusts the runs of
 * unanswered commands, unreadable or foreign-byte replies and late replies, then Reassess picks
 * the state those runs call for, and Enter tells OnStateChange only when that state differs. After
 * SessionEnded or LineLost the event methods ignore everything until the next SessionStarted, and
 * the totals are never cleared, so they span every session.
 */
#include "session/LinkHealth.h"

#include <algorithm>

#include "platform/Clock.h"
#include "session/TickSpan.h"

std::string_view LinkStateName(LinkState state) {
    switch (state) {
        case LinkState::Live:
            return "live";
        case LinkState::Silent:
            return "silent";
        case LinkState::Unreadable:
            return "unreadable";
        case LinkState::Late:
            return "late";
        case LinkState::Lost:
            return "lost";
        case LinkState::Disconnected:
            // Disconnected shares the closing return with any value outside the enum.
            break;
    }
    return "disconnected";
}

bool HoldsForeignBytes(std::string_view reply) {
    return std::any_of(reply.begin(), reply.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        const bool printable = byte >= 0x20 && byte <= 0x7E;
        // A tab or any byte from 0x7F up counts as foreign; an empty reply holds none, so it gives
        // false.
        return !printable && byte != '\r' && byte != '\n';
    });
}

void LinkHealth::SessionStarted() {
    unansweredCommands_ = 0;
    unreadableReplies_ = 0;
    lateReplies_ = 0;
    foreignByteReplies_ = 0;
    discardedReceivesSeen_ = 0;  // the port was opened again, its count starts at 0
    lastGoodReplyTick_.reset();
    Enter(LinkState::Live);
}

void LinkHealth::SessionEnded() {
    Enter(LinkState::Disconnected);
}

void LinkHealth::ReplyReceived(std::string_view reply, ReplyReading reading) {
    // Replies still queued when the line was lost or the operator disconnected say nothing
    // about a session that has ended.
    if (state_ == LinkState::Disconnected || state_ == LinkState::Lost) {
        return;
    }
    // Any reply, even an unreadable one, shows that the instrument answers, so the silent run ends
    // here.
    unansweredCommands_ = 0;
    const bool foreign = HoldsForeignBytes(reply);
    const bool unreadable = reading == ReplyReading::Unreadable;
    ++totals_.replies;
    if (foreign || unreadable) {
        ++totals_.unreadable;
        // Counted over the present run of unreadable replies: one readable reply ends it.
        foreignByteReplies_ += foreign ? 1 : 0;
        unreadableReplies_ += unreadable ? 1 : 0;
    } else {
        foreignByteReplies_ = 0;
        unreadableReplies_ = 0;
        lateReplies_ = 0;
        lastGoodReplyTick_ = platform::GetTickCount();
    }
    Reassess();
}

void LinkHealth::LateReplyDropped() {
    if (state_ == LinkState::Disconnected || state_ == LinkState::Lost) {
        return;
    }
    // The instrument does answer, only too late for the command it answers.
    unansweredCommands_ = 0;
    ++lateReplies_;
    ++totals_.lateDropped;
    Reassess();
}

void LinkHealth::ReceivedDataDiscarded() {
    if (state_ == LinkState::Disconnected || state_ == LinkState::Lost) {
        return;
    }
    // Counted in the unreadable run like a reply, but not in the totals, and the silent run is
    // left as it is.
    ++unreadableReplies_;
    Reassess();
}

void LinkHealth::NoteDiscardedReceives(std::uint64_t totalSinceOpen) {
    // Only a rise counts, and only as one: if 2 was seen and now 7 is reported, a single
    // unreadable reply is added.
    if (totalSinceOpen <= discardedReceivesSeen_) {
        return;
    }
    discardedReceivesSeen_ = totalSinceOpen;
    ReceivedDataDiscarded();
}

void LinkHealth::CommandUnanswered() {
    if (state_ == LinkState::Disconnected || state_ == LinkState::Lost) {
        return;
    }
    ++unansweredCommands_;
    Reassess();
}

void LinkHealth::LineLost() {
    if (state_ == LinkState::Disconnected || state_ == LinkState::Lost) {
        return;
    }
    // Counted once per session, since a second call finds the state already Lost.
    ++totals_.losses;
    Enter(LinkState::Lost);
}

std::optional<std::uint32_t> LinkHealth::MsSinceLastGoodReply() const {
    if (!lastGoodReplyTick_) {
        return std::nullopt;
    }
    return TicksBetween(*lastGoodReplyTick_, platform::GetTickCount());
}

void LinkHealth::Reassess() {
    // Nothing coming back at all says more than what came back before it.
    if (unansweredCommands_ >= kUnansweredCommandsForSilent) {
        Enter(LinkState::Silent);
    } else if (foreignByteReplies_ >= kForeignByteRepliesForUnreadable ||
               unreadableReplies_ >= kUnreadableRepliesForUnreadable) {
        Enter(LinkState::Unreadable);
    } else if (lateReplies_ >= kLateRepliesForLate) {
        Enter(LinkState::Late);
    } else {
        Enter(LinkState::Live);
    }
}

void LinkHealth::Enter(LinkState state) {
    // Repeated verdicts are not reported; state_ is set before the callback, so a handler reading
    // State() sees the new state.
    if (state == state_) {
        return;
    }
    state_ = state;
    if (OnStateChange) {
        OnStateChange(state_);
    }
}
