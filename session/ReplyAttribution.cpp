#include "session/ReplyAttribution.h"

#include <algorithm>

#include "session/ReplyForms.h"
#include "session/TickSpan.h"

namespace {

bool EndsLine(std::string_view reply) {
    return !reply.empty() && reply.back() == '\n';
}

// A clean start of a line whose end is still on its way, as when a reply comes in two parts.
// Garbled bytes are no such start: each garbled event is taken on its own.
bool IsStartOfALine(std::string_view reply) {
    if (EndsLine(reply)) {
        return false;
    }
    return std::all_of(reply.begin(), reply.end(), IsPrintableAscii);
}

}  // namespace

bool ExpectsReply(std::string_view lastLineWritten) {
    return lastLineWritten.find('?') != std::string_view::npos;
}

void ReplyAttribution::Reset() {
    overtaken_.clear();
    inFlight_.reset();
    restOfReplyPending_ = false;
}

void ReplyAttribution::CommandSent(CommandId id, bool expectsReply, std::uint32_t tick) {
    if (inFlight_) {
        overtaken_.push_back(*inFlight_);
    }
    inFlight_.reset();
    if (expectsReply) {
        inFlight_ = SentQuery{id, tick};
    }
    // An instrument that stays silent must not make the list grow for as long as it does.
    GiveUpOlderThanHorizon(tick);
}

ReplyOwner ReplyAttribution::Attribute(std::string_view reply, std::uint32_t now) {
    const bool unfinished = !EndsLine(reply);
    if (restOfReplyPending_) {
        restOfReplyPending_ = IsStartOfALine(reply);
        return ReplyOwner::RestOfLastReply;
    }
    restOfReplyPending_ = IsStartOfALine(reply);
    GiveUpOlderThanHorizon(now);
    while (!overtaken_.empty()) {
        const SentQuery oldest = overtaken_.front();
        overtaken_.pop_front();
        // The start of a line cannot be judged by its form; the oldest owed query is the
        // likeliest owner, and either way the part is not read.
        if (unfinished || FitsReplyForm(reply, ExpectedReplyForm(oldest.id))) {
            return ReplyOwner::Overtaken;
        }
        // Its reply would have come before this one: that query went unanswered.
    }
    inFlight_.reset();
    return ReplyOwner::InFlight;
}

void ReplyAttribution::GiveUpOlderThanHorizon(std::uint32_t now) {
    while (!overtaken_.empty() &&
           TicksBetween(overtaken_.front().tick, now) > kLateReplyHorizonMs) {
        overtaken_.pop_front();
    }
}
