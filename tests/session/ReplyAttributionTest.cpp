#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scpi/CommandId.h"
#include "session/ReplyAttribution.h"

namespace {

// One step: a command sent, or a reply received, at a tick.
struct Step {
    std::uint32_t tick;
    CommandId sent = 0;  // 0: this step is a reply
    std::string reply;
    ReplyOwner expected = ReplyOwner::InFlight;
};

Step Send(std::uint32_t tick, CommandId id) {
    return {tick, id, {}, ReplyOwner::InFlight};
}
Step Reply(std::uint32_t tick, std::string reply, ReplyOwner owner) {
    return {tick, 0, std::move(reply), owner};
}

constexpr auto kInFlight = ReplyOwner::InFlight;
constexpr auto kLate = ReplyOwner::Overtaken;
constexpr auto kRest = ReplyOwner::RestOfLastReply;

struct Sequence {
    const char* name;
    std::vector<Step> steps;
};

void PrintTo(const Sequence& s, std::ostream* os) {
    *os << s.name;
}

// Ticks as the panel paces the line: a query, its reply within the timer's 500 ms or the next
// query 600 ms later.
const Sequence kSequences[] = {
    {"InTimeRepliesAreTheirOwn",
     {Send(0, cmd::OutpQuery), Reply(50, "ON\n", kInFlight), Send(160, cmd::MeasQuery),
      Reply(210, "5.000\n", kInFlight)}},
    {"OneLateReplyIsDroppedAndTheNextCommandsReplyIsRead",
     {Send(0, cmd::OutpQuery), Send(600, cmd::CurrProtTripQuery), Reply(610, "ON\n", kLate),
      Reply(650, "OFF\n", kInFlight)}},
    {"ALateRunKeepsEveryReplyOffTheWrongCommand",
     {Send(0, cmd::OutpQuery), Send(600, cmd::CurrProtTripQuery), Reply(610, "ON\n", kLate),
      Send(1200, cmd::VoltProtTripQuery), Reply(1210, "OFF\n", kLate), Send(1800, cmd::MeasQuery),
      Reply(1810, "OFF\n", kLate), Send(2400, cmd::MeasCurrQuery), Reply(2410, "5.000\n", kLate)}},
    {"TwoQueriesBehindAsWithATwelveHundredMsDelay",
     {Send(0, cmd::OutpQuery), Send(600, cmd::CurrProtTripQuery), Send(1200, cmd::VoltProtQuery),
      Reply(1305, "ON\n", kLate), Send(1800, cmd::MeasQuery), Reply(1905, "OFF\n", kLate),
      Send(2400, cmd::MeasCurrQuery), Reply(2505, "39.6\n", kLate)}},
    {"InstrumentBackInTimeAfterALateRun",
     {Send(0, cmd::OutpQuery), Send(600, cmd::MeasQuery), Reply(610, "ON\n", kLate),
      Reply(700, "5.000\n", kInFlight), Send(810, cmd::MeasCurrQuery),
      Reply(860, "0.500\n", kInFlight)}},
    // The reply to the second query cannot answer the first (a number is not ON or OFF): the
    // first was never answered, and the number is the second's own.
    {"AQueryNeverAnsweredIsGivenUpAtAReplyOfAnotherForm",
     {Send(0, cmd::OutpQuery), Send(600, cmd::MeasQuery), Reply(650, "5.000\n", kInFlight)}},
    // A reply of the same form cannot be told from the late one: it costs a reading, and the
    // next reply of another form settles it.
    {"AQueryNeverAnsweredCostsReadingsNeverAWrongOne",
     {Send(0, cmd::OutpQuery), Send(600, cmd::CurrProtTripQuery), Reply(650, "OFF\n", kLate),
      Send(1200, cmd::VoltProtTripQuery), Reply(1250, "OFF\n", kLate), Send(1800, cmd::MeasQuery),
      Reply(1850, "5.000\n", kInFlight), Send(1960, cmd::MeasCurrQuery),
      Reply(2010, "0.500\n", kInFlight)}},
    {"AQueryOlderThanTheHorizonIsNoLongerWaitedFor",
     {Send(0, cmd::MeasQuery), Send(600, cmd::MeasCurrQuery), Send(1200, cmd::MeasPowQuery),
      Send(1800, cmd::MeasQuery), Send(2400, cmd::MeasCurrQuery), Send(3000, cmd::MeasPowQuery),
      Reply(3650, "2.5\n", kLate),  // owed to the one sent at 1200: the two before are past 3 s
      Reply(3700, "2.5\n", kLate), Reply(5410, "2.5\n", kInFlight)}},
    {"CommandsExpectingNoReplyAreOwedNone",
     {Send(0, cmd::SystRemote), Send(600, cmd::Cls), Send(1200, cmd::SystVersQuery),
      Reply(1250, "1999.0\n", kInFlight)}},
    {"TheRestOfASplitReplyBelongsToItsStart",
     {Send(0, cmd::MeasQuery), Reply(105, "12.", kInFlight), Send(215, cmd::MeasCurrQuery),
      Reply(258, "345\n", kRest), Reply(330, "0.500\n", kInFlight)}},
    {"ALateReplysStartIsTheOvertakensAndItsRestToo",
     {Send(0, cmd::MeasQuery), Send(600, cmd::MeasCurrQuery), Reply(610, "12.", kLate),
      Reply(760, "345\n", kRest), Reply(800, "0.500\n", kInFlight)}},
};

class Attribution : public ::testing::TestWithParam<Sequence> {};

TEST_P(Attribution, NamesTheOwnerOfEveryReply) {
    ReplyAttribution attribution;
    int stepNumber = 0;
    for (const Step& step : GetParam().steps) {
        ++stepNumber;
        if (step.sent != 0) {
            attribution.CommandSent(
                step.sent, step.sent != cmd::SystRemote && step.sent != cmd::Cls, step.tick);
            continue;
        }
        EXPECT_EQ(attribution.Attribute(step.reply, step.tick), step.expected)
            << "step " << stepNumber << " " << testing::PrintToString(step.reply);
    }
}

INSTANTIATE_TEST_SUITE_P(Replies, Attribution, ::testing::ValuesIn(kSequences),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReplyAttribution, ASilentInstrumentLeavesNoGrowingList) {
    ReplyAttribution attribution;
    for (std::uint32_t tick = 0; tick < 3'600'000; tick += 600) {
        attribution.CommandSent(cmd::MeasQuery, true, tick);
    }
    EXPECT_LE(attribution.OvertakenCount(), ReplyAttribution::kLateReplyHorizonMs / 600 + 1);
}

TEST(ReplyAttribution, KnowsWhichLinesExpectAReply) {
    EXPECT_TRUE(ExpectsReply(":MEAS?"));
    EXPECT_TRUE(ExpectsReply(":VOLT:PROT:STAT? "));
    EXPECT_TRUE(ExpectsReply(":CURR:PROT? MAX"));
    EXPECT_FALSE(ExpectsReply("*CLS"));
    EXPECT_FALSE(ExpectsReply(":SYST:REM"));
}

}  // namespace
