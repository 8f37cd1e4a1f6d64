#pragma once
// Which command a reply belongs to. The instrument answers its queries in order, one line
// each, so a reply that comes after the timer already sent the next command belongs to the
// overtaken query, not to the one now in flight: it is recognised here so that it is never
// shown as the answer to another question. It sends nothing: a late reply is dropped, and the
// reply to the command in flight is read as usual when it comes. Times are platform ticks,
// so the tests run on the virtual clock.
//
// A query the instrument never answers cannot be told from one whose reply is still coming;
// two things settle it. A reply is taken for an overtaken query's only while it is in that
// query's form (a number does not answer ":OUTP?"): a reply in another form shows the
// overtaken query went unanswered. And a query overtaken longer ago than the horizon is given
// up. Either way an unanswered query costs readings, never a wrong one.

#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>

#include "scpi/CommandId.h"

// Whose a receive event is.
enum class ReplyOwner {
    InFlight,         // the command sent last: read it as its reply
    Overtaken,        // an older query that the next command overtook: a late reply, dropped
    RestOfLastReply,  // the rest of a reply whose start came in the receive event before
};

class ReplyAttribution {
  public:
    // Later than this after its query went out, a reply is no longer waited for.
    static constexpr std::uint32_t kLateReplyHorizonMs = 3000;

    // A new session: nothing is owed.
    void Reset();

    // A command went out at tick. If the command before it was a query still unanswered, it
    // is overtaken and owed its late reply.
    void CommandSent(CommandId id, bool expectsReply, std::uint32_t tick);

    // Takes one receive event, at tick now.
    ReplyOwner Attribute(std::string_view reply, std::uint32_t now);

    // Overtaken queries whose late reply may still come.
    std::size_t OvertakenCount() const { return overtaken_.size(); }

  private:
    struct SentQuery {
        CommandId id;
        std::uint32_t tick;
    };
    void GiveUpOlderThanHorizon(std::uint32_t now);

    std::deque<SentQuery> overtaken_;    // oldest first
    std::optional<SentQuery> inFlight_;  // sent last and not answered yet
    bool restOfReplyPending_ = false;    // the last receive event ended inside a clean line
};

// True when the last line a command writes is a query, so a reply is expected.
bool ExpectsReply(std::string_view lastLineWritten);
