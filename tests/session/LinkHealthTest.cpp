/*
 * Checks LinkHealth, which turns session events into a link state, running totals and the time of
 * the last good reply. Play turns a string of one-letter events into calls, so each table row
 * reads as an event script. The parameterised test records every state announced through
 * OnStateChange and compares the whole sequence. The remaining tests cover totals across sessions,
 * the component's discard counter, timing on a wrapping platform clock, and which bytes count as
 * foreign.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "session/LinkHealth.h"
#include "sim/LineCheck.h"

namespace {

// One letter per event the session reports:
//   S session started   E session ended   L line lost   T command unanswered (timer tick)
//   G readable text reply   N number that parsed   U reply not in its form (printable)
//   F reply with foreign bytes   D late reply dropped   X received data thrown away unread
void Play(LinkHealth& health, const std::string& events) {
    // Events are applied strictly in string order, since thresholds depend on runs of consecutive
    // events.
    for (const char event : events) {
        switch (event) {
            case 'S':
                health.SessionStarted();
                break;
            case 'E':
                health.SessionEnded();
                break;
            case 'L':
                health.LineLost();
                break;
            case 'T':
                health.CommandUnanswered();
                break;
            case 'G':
                // G and N differ only in their text; both count as readable replies.
                health.ReplyReceived("ON\n", ReplyReading::Readable);
                break;
            case 'N':
                health.ReplyReceived("12.345\n", ReplyReading::Readable);
                break;
            case 'U':
                // U is printable but not in its form, while F carries bytes that are neither
                // printable nor line ends; the transitions show the two have different thresholds.
                health.ReplyReceived("12.3", ReplyReading::Unreadable);
                break;
            case 'F':
                health.ReplyReceived("\xF3\x8C\x01\xE7", ReplyReading::Unreadable);
                break;
            case 'D':
                health.LateReplyDropped();
                break;
            case 'X':
                health.ReceivedDataDiscarded();
                break;
            default:
                // A typo in an event string fails the test instead of being skipped.
                FAIL() << "unknown event " << event;
        }
    }
}

struct Transition {
    const char* name;
    const char* events;
    // Only entries are listed; the state before any session is Disconnected, so an empty list
    // means nothing was ever announced.
    std::vector<LinkState> changes;  // every state entered, in order
};

void PrintTo(const Transition& t, std::ostream* os) {
    *os << t.name;
}

using S = LinkState;

// Thresholds shown by the rows: three unanswered commands in a row go Silent, and any reply ends
// it. Three unparsed replies, or two with foreign bytes, go Unreadable, and a readable reply ends
// it. Two dropped late replies go Late, and only a readable reply in time ends that. Lost ignores
// everything until the next session starts, and starting a session resets the runs.
const Transition kTransitions[] = {
    {"OneLateReplyRaisesNothing", "SNTN", {S::Live}},
    {"TwoLateRepliesRaiseNothing", "SNTTNTTG", {S::Live}},
    {"ThreeUnansweredGoSilentFirstReplyEndsIt", "SNTTTTG", {S::Live, S::Silent, S::Live}},
    {"AnyReplyEndsSilenceEvenGarbled", "STTTF", {S::Live, S::Silent, S::Live}},
    {"OneGarbledReplyRaisesNothing", "SNFNG", {S::Live}},
    {"OneSplitReplyRaisesNothing", "SNUUN", {S::Live}},
    {"ThreeUnparsedNumbersAreUnreadable", "SUUUN", {S::Live, S::Unreadable, S::Live}},
    {"TwoForeignByteRepliesAreUnreadable", "SFFG", {S::Live, S::Unreadable, S::Live}},
    {"ForeignAndUnparsedMixedInOneRun", "SFUF", {S::Live, S::Unreadable}},
    {"ReadableReplyEndsTheRun", "SUUGUUNFGF", {S::Live}},
    {"UnreadableSurvivesTwoLateReplies", "SFFTTF", {S::Live, S::Unreadable}},
    {"UnreadableLineFallingSilent", "SFFTTT", {S::Live, S::Unreadable, S::Silent}},
    {"SilentLineAnsweringGarbage", "STTTFF", {S::Live, S::Silent, S::Live, S::Unreadable}},
    {"OneDroppedLateReplyRaisesNothing", "SNTDN", {S::Live}},
    {"ARunOfLateRepliesIsLateUntilOneInTime", "SNTDTDTDN", {S::Live, S::Late, S::Live}},
    {"AnUnreadableReplyInTimeDoesNotEndLateness", "STDTDU", {S::Live, S::Late}},
    {"LateInstrumentFallingSilent", "STDTDTTT", {S::Live, S::Late, S::Silent}},
    {"DiscardedDataCountsAsUnreadable", "SXXXN", {S::Live, S::Unreadable, S::Live}},
    {"LostAtOnceFromLive", "SNL", {S::Live, S::Lost}},
    {"LostFromSilent", "STTTL", {S::Live, S::Silent, S::Lost}},
    {"LostIgnoresLateRepliesAndTicks", "SLGNTTTFFDX", {S::Live, S::Lost}},
    {"ReconnectAfterLossIsLive", "SLSN", {S::Live, S::Lost, S::Live}},
    {"DisconnectEndsAnyState", "STTTE", {S::Live, S::Silent, S::Disconnected}},
    {"NothingCountsWithoutASession", "GTTTFFFL", {}},
    {"NewSessionForgetsOldCounts", "STTSTTFSF", {S::Live}},
};

class LinkHealthTransitionTest : public ::testing::TestWithParam<Transition> {};

TEST_P(LinkHealthTransitionTest, EntersExactlyTheseStates) {
    // A fixed virtual clock replaces the platform clock, so no transition depends on real time
    // passing.
    platform::VirtualClock clock(5000);
    platform::ScopedClockOverride use(clock);
    LinkHealth health;
    std::vector<LinkState> entered;
    health.OnStateChange = [&](LinkState state) {
        // The state has already changed when the callback runs, so listeners can read State() from
        // inside it.
        EXPECT_EQ(state, health.State());
        entered.push_back(state);
    };
    Play(health, GetParam().events);
    EXPECT_EQ(entered, GetParam().changes);
    // The final state is the last one announced, or Disconnected when none was.
    EXPECT_EQ(health.State(), entered.empty() ? S::Disconnected : entered.back());
}

INSTANTIATE_TEST_SUITE_P(Events, LinkHealthTransitionTest, ::testing::ValuesIn(kTransitions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LinkHealthTest, TotalsRiseAcrossSessionsAndCountOnlyWhatASessionRead) {
    struct Case {
        const char* events;
        // Field order is replies, unreadable, lateDropped, losses; for example "SNGUFD" gives 4
        // replies (N, G, U, F), 2 unreadable (U, F), 1 dropped and 0 losses.
        LinkTotals totals;  // replies, unreadable, lateDropped, losses
    };
    const Case cases[] = {
        {"GNUF", {0, 0, 0, 0}},      // no session: nothing counts
        {"SNGUFD", {4, 2, 1, 0}},    // foreign bytes and an unparsed reply are unreadable
        {"SNLNDLL", {1, 0, 0, 1}},   // one loss however often the line goes; then nothing
        {"SNLSNLSE", {2, 0, 0, 2}},  // a reconnect carries the counts on
        {"SFFFXTTT", {3, 3, 0, 0}},  // thrown-away data and silence are no replies
        {"SNESNDD", {2, 0, 2, 0}},   // a disconnect does not reset them
    };
    for (const Case& c : cases) {
        // A fresh LinkHealth with no clock override per case, since totals do not depend on time.
        LinkHealth health;
        Play(health, c.events);
        const LinkTotals& got = health.Totals();
        EXPECT_EQ(got.replies, c.totals.replies) << c.events;
        EXPECT_EQ(got.unreadable, c.totals.unreadable) << c.events;
        EXPECT_EQ(got.lateDropped, c.totals.lateDropped) << c.events;
        EXPECT_EQ(got.losses, c.totals.losses) << c.events;
    }
}

TEST(LinkHealthTest, ARiseInTheComponentsDiscardCountIsOneUnreadableReply) {
    LinkHealth health;
    health.SessionStarted();
    // The argument is the component's running count, and only a rise counts: 0 sets the base, 0→5
    // and 5→9 are two rises, 5→5 is none, and 9→12 is the third, which makes the link Unreadable.
    health.NoteDiscardedReceives(0);
    health.NoteDiscardedReceives(5);
    health.NoteDiscardedReceives(5);  // no new loss
    health.NoteDiscardedReceives(9);
    EXPECT_EQ(health.State(), LinkState::Live);
    health.NoteDiscardedReceives(12);
    EXPECT_EQ(health.State(), LinkState::Unreadable);
    // A new session restarts the base at 0, so 1, 2 and 3 are three rises again.
    health.SessionStarted();  // a new port counts from 0 again
    health.NoteDiscardedReceives(1);
    health.NoteDiscardedReceives(2);
    health.NoteDiscardedReceives(3);
    EXPECT_EQ(health.State(), LinkState::Unreadable);
}

TEST(LinkHealthTest, RemembersTheLastReadableReplyOnThePlatformClock) {
    // Starting 4096 ms below the 32-bit wrap makes the later advances cross it, so elapsed time
    // must come from unsigned differences.
    platform::VirtualClock clock(0xFFFFF000u);  // wraps during the test
    platform::ScopedClockOverride use(clock);
    LinkHealth health;
    health.SessionStarted();
    EXPECT_EQ(health.LastGoodReplyTick(), std::nullopt);
    EXPECT_EQ(health.MsSinceLastGoodReply(), std::nullopt);

    Play(health, "N");
    const std::uint32_t goodAt = platform::GetTickCount();
    clock.advance(1500);
    // Ticks and unreadable replies do not move the good-reply time; only the earlier N set it.
    Play(health, "TUFT");  // neither ticks nor unreadable replies count as good
    clock.advance(47000);
    EXPECT_EQ(health.LastGoodReplyTick(), goodAt);
    // 1500 + 47000 = 48500 ms since the N, measured across the wrap.
    EXPECT_EQ(health.MsSinceLastGoodReply(), 48500u);

    Play(health, "L");
    clock.advance(500);
    // 48500 + 500 = 49000: losing the line keeps the last good reply time.
    EXPECT_EQ(health.MsSinceLastGoodReply(), 49000u) << "the time stays across a loss";

    Play(health, "S");
    EXPECT_EQ(health.LastGoodReplyTick(), std::nullopt) << "a new connect starts afresh";
}

TEST(LinkHealthTest, ForeignBytesAreThoseNeitherPrintableNorLineEnds) {
    struct Case {
        std::string reply;
        bool foreign;
    };
    // Printable ASCII from space to tilde, CR and LF are not foreign, and neither is the empty
    // reply. NUL, tab and other control bytes, DEL and bytes above it are foreign.
    const Case cases[] = {
        {"12.345\n", false}, {"ON\r\n", false}, {"PSU,X1,0001,1.0\n", false},
        {"", false},         {" ~\n", false},   {std::string("1.0\0\n", 5), true},
        {"1.0\t\n", true},   {"\x7F\n", true},  {"5.00\xB0\n", true},
        {"\x1B[0m\n", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HoldsForeignBytes(c.reply), c.foreign) << testing::PrintToString(c.reply);
    }
}

TEST(LinkHealthTest, EveryAnswerAtAMismatchedRateHoldsForeignBytes) {
    // Fixed seed, so the garbled bytes are the same on every run.
    std::uint32_t state = 1;
    for (const char* answer : {"ON\n", "OFF\n", "12.345\n", "5.000,1.000\n", "1999.0\n"}) {
        // Each listed answer, garbled as a line at the wrong rate would deliver it, must contain
        // at least one foreign byte for such a link to be reported Unreadable.
        EXPECT_TRUE(HoldsForeignBytes(sim::garbleBytes(answer, state))) << answer;
    }
}

}  // namespace
