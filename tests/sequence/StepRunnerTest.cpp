#include <gtest/gtest.h>

#include <QStringList>
#include <deque>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "sequence/StepRunner.h"

namespace {

using sequence::Condition;
using sequence::Plan;
using sequence::Step;

// Records what the runner asks for as "time WHAT": "0 APPL 5,0.5", "2000 OUTP ON",
// "6000 ended completed", with the time in milliseconds since the runner was made.
class TraceHost : public sequence::RunnerHost {
  public:
    explicit TraceHost(platform::VirtualClock& clock) : clock_(clock), start_(clock.tickMs()) {}

    RequestNumber Send(CommandId id, const QString& argument) override {
        const char* name = id == cmd::Apply ? "APPL" : id == cmd::Outp ? "OUTP" : "?";
        trace.push_back(Now() + ' ' + name + ' ' + argument.toStdString());
        unanswered.push_back(++lastNumber_);
        return lastNumber_;
    }
    void StepStarted(int step, int repeat) override {
        starts.push_back(std::to_string(step + 1) + '/' + std::to_string(repeat));
    }
    void StepConfirmed(const sequence::StepTiming& timing) override { timings.push_back(timing); }
    void Logged(const QString& line) override { log << line; }
    void Ended(sequence::RunOutcome outcome, const QString& reason) override {
        static const char* const kNames[] = {"completed", "aborted", "trip", "link"};
        trace.push_back(Now() + " ended " + kNames[static_cast<int>(outcome)]);
        endReason = reason;
    }

    std::string Now() const { return std::to_string(clock_.tickMs() - start_); }

    std::vector<std::string> trace;
    std::vector<std::string> starts;
    std::vector<sequence::StepTiming> timings;
    std::deque<RequestNumber> unanswered;
    QStringList log;
    QString endReason;

  private:
    platform::VirtualClock& clock_;
    std::uint32_t start_;
    RequestNumber lastNumber_ = 0;
};

// Plays a script of events, separated by blanks:
//   +N      N ms pass, then Advance
//   ok      the oldest request is answered   drop / noreply  it is dropped / not answered
//   c       a polling cycle with no current reading; c:0.05  one that read 0.05 A
//   trip    a polling cycle that read an OVP trip
//   lost / live   the link stops or starts being live
//   manual hold resume skip abort   the operator's hand setting and the run controls
//   alarm   an alarm switched the output off
void Play(sequence::StepRunner& runner, TraceHost& host, platform::VirtualClock& clock,
          const std::string& script) {
    std::istringstream words(script);
    std::string word;
    const auto answer = [&](RequestOutcome outcome) {
        ASSERT_FALSE(host.unanswered.empty()) << "nothing to answer at " << word;
        const RequestNumber number = host.unanswered.front();
        host.unanswered.pop_front();
        runner.RequestDone(
            number, outcome,
            outcome == RequestOutcome::Dropped ? QStringLiteral("line lost") : QString());
    };
    while (words >> word) {
        if (word[0] == '+') {
            clock.advance(static_cast<std::uint32_t>(std::stoul(word.substr(1))));
            runner.Advance();
        } else if (word == "ok") {
            answer(RequestOutcome::Answered);
        } else if (word == "drop") {
            answer(RequestOutcome::Dropped);
        } else if (word == "noreply") {
            answer(RequestOutcome::Unanswered);
        } else if (word[0] == 'c') {
            sequence::CycleReading reading;
            if (word.size() > 2) {
                reading.current = std::stod(word.substr(2));
            }
            runner.CycleComplete(reading);
        } else if (word == "trip") {
            sequence::CycleReading reading;
            reading.ovpTripped = true;
            runner.CycleComplete(reading);
        } else if (word == "lost") {
            runner.LinkChanged(false, QStringLiteral("no replies"));
        } else if (word == "live") {
            runner.LinkChanged(true, {});
        } else if (word == "manual") {
            runner.ManualSetting(QStringLiteral("Set"));
        } else if (word == "alarm") {
            runner.AlarmSwitchedOff(QStringLiteral("I>0.4"));
        } else if (word == "hold") {
            runner.Hold();
        } else if (word == "resume") {
            runner.Resume();
        } else if (word == "skip") {
            runner.Skip();
        } else if (word == "abort") {
            runner.Abort();
        } else {
            FAIL() << "unknown script word " << word;
        }
    }
}

Step MakeStep(double volts, double amps, double dwellS,
              sequence::OutputChange output = sequence::OutputChange::Unchanged) {
    Step step;
    step.voltage = volts;
    step.current = amps;
    step.dwellS = dwellS;
    step.output = output;
    return step;
}

Step Until(Step step, const char* condition) {
    step.until = sequence::ParseCondition(QString::fromLatin1(condition));
    return step;
}

Step Linear(Step step) {
    step.ramp = sequence::Ramp::Linear;
    return step;
}

Plan ThreeSteps() {
    return {{MakeStep(5, 0.5, 2, sequence::OutputChange::On), MakeStep(12, 1, 3),
             MakeStep(3.3, 0.2, 1, sequence::OutputChange::Off)}};
}

Plan Repeated(Plan plan, int repeat, sequence::EndState end) {
    plan.repeat = repeat;
    plan.end = end;
    return plan;
}

struct RunCase {
    const char* name;
    Plan plan;
    bool unattended;
    const char* script;
    std::vector<std::string> trace;
};

class StepRunnerTable : public ::testing::TestWithParam<RunCase> {};

TEST_P(StepRunnerTable, SendsWhatThePlanAndTheEventsCallFor) {
    const RunCase& run = GetParam();
    platform::VirtualClock clock(5000);
    platform::ScopedClockOverride useClock(clock);
    TraceHost host(clock);
    sequence::StepRunner runner(run.plan, host);
    runner.Start(0, 0, run.unattended);
    Play(runner, host, clock, run.script);
    std::string trace;
    for (const std::string& line : host.trace) {
        trace += line + '\n';
    }
    std::string expected;
    for (const std::string& line : run.trace) {
        expected += line + '\n';
    }
    EXPECT_EQ(trace, expected) << "log:\n" << host.log.join(u'\n').toStdString();
}

const sequence::OutputChange kOn = sequence::OutputChange::On;

INSTANTIATE_TEST_SUITE_P(
    Runs, StepRunnerTable,
    ::testing::Values(
        // Each step at the start plus the dwells before it; the output goes on after the
        // first step's values and off before the last one's.
        RunCase{"PlannedTimes",
                ThreeSteps(),
                false,
                "ok ok +2000 ok +3000 +400 ok ok +600 ok",
                {"0 APPL 5,0.5", "0 OUTP ON", "2000 APPL 12,1", "5000 OUTP OFF",
                 "5400 APPL 3.3,0.2", "6000 OUTP OFF", "6000 ended completed"}},
        // Read-backs that come late do not push the next steps.
        RunCase{"LateConfirmationsDoNotAddUp",
                {{MakeStep(1, 1, 1), MakeStep(2, 1, 1), MakeStep(3, 1, 1), MakeStep(4, 1, 1)}},
                false,
                "+800 ok +200 +800 ok +200 +900 ok +100 +950 ok +50 ok",
                {"0 APPL 1,1", "1000 APPL 2,1", "2000 APPL 3,1", "3000 APPL 4,1", "4000 OUTP OFF",
                 "4000 ended completed"}},
        // A read-back later than the dwell: the next step goes out the moment it is in, and
        // the one after it is still at its planned time.
        RunCase{"ReadBackLaterThanTheDwell",
                {{MakeStep(1, 1, 1), MakeStep(2, 1, 1), MakeStep(3, 1, 1)}},
                false,
                "ok +1000 +1300 ok +700 ok ok",
                {"0 APPL 1,1", "1000 APPL 2,1", "2300 APPL 3,1", "3000 OUTP OFF",
                 "3000 ended completed"}},
        // The condition must hold on two cycles in a row that began after the read-back;
        // the step ends at once and the plan after it starts from there.
        RunCase{"ConditionEndsTheStepEarly",
                {{Until(MakeStep(4.2, 1, 100), "I < 0.1"), MakeStep(0, 0, 2)}},
                false,
                "ok +1000 c:0.05 +1000 c:0.05 +1000 c:0.5 +1000 c:0.05 +1000 c:0.05 ok "
                "+1999 +1 ok",
                {"0 APPL 4.2,1", "5000 APPL 0,0", "7000 OUTP OFF", "7000 ended completed"}},
        // No reading (an overload) breaks the run of cycles.
        RunCase{"ConditionNeedsReadings",
                {{Until(MakeStep(4.2, 1, 100), "I < 0.1"), MakeStep(0, 0, 2)}},
                false,
                "ok +1000 c +1000 c:0.05 +1000 c +1000 c:0.05 +1000 c:0.05",
                {"0 APPL 4.2,1", "5000 APPL 0,0"}},
        // With a condition the dwell is the time limit.
        RunCase{"ConditionTimeLimit",
                {{Until(MakeStep(4.2, 1, 3), "I < 0.1")}},
                false,
                "ok +1000 c:0.5 +1000 c:0.5 +1000 c:0.05 ok",
                {"0 APPL 4.2,1", "3000 OUTP OFF", "3000 ended completed"}},
        // The run's charge: 1 A for 7.2 s is 0.002 Ah (the first cycle only starts the count);
        // just below it at 7.199 s, the condition holds on the cycles at 7.199 s and 7.2 s.
        RunCase{"ChargeCondition",
                {{Until(MakeStep(4.2, 1, 100), "Ah >= 0.0019995")}},
                false,
                "ok c:1 +1800 c:1 +1800 c:1 +1800 c:1 +1799 c:1 +1 c:1",
                {"0 APPL 4.2,1", "7200 OUTP OFF"}},
        // A linear ramp: one stair per polling cycle, each one cycle ahead, never a second
        // while one is unanswered, the last at the step's values.
        RunCase{"LinearRampIsAStaircase",
                {{Linear(MakeStep(10, 1, 5))}},
                false,
                "ok +1000 c +1000 c ok +1000 c ok +1000 c ok +1000",
                {"0 APPL 2,0.2", "1000 APPL 4,0.4", "3000 APPL 8,0.8", "4000 APPL 10,1",
                 "5000 OUTP OFF"}},
        // A trip holds: nothing is sent, whatever the time; Resume applies the step again
        // with its whole dwell from then.
        RunCase{
            "TripHoldsUntilResumed",
            ThreeSteps(),
            false,
            "ok ok +1000 trip +60000 c resume ok ok +1999 +1",
            {"0 APPL 5,0.5", "0 OUTP ON", "61000 APPL 5,0.5", "61000 OUTP ON", "63000 APPL 12,1"}},
        RunCase{"TripUnattendedEndsWithOutputOff",
                ThreeSteps(),
                true,
                "ok ok +1000 trip ok",
                {"0 APPL 5,0.5", "0 OUTP ON", "1000 OUTP OFF", "1000 ended trip"}},
        // A lost link holds; the returning link does not resume, and the request in flight
        // when the line went is not followed by anything.
        RunCase{"LostLinkHoldsAndNeverResumesByItself",
                ThreeSteps(),
                false,
                "ok ok +2000 lost drop +5000 live +5000 c",
                {"0 APPL 5,0.5", "0 OUTP ON", "2000 APPL 12,1"}},
        RunCase{"ReturnedLinkResumesOnlyByHand",
                ThreeSteps(),
                false,
                "ok ok +2000 lost drop resume live +1000 resume",
                {"0 APPL 5,0.5", "0 OUTP ON", "2000 APPL 12,1", "3000 APPL 12,1"}},
        RunCase{"LostLinkUnattendedSendsNothing",
                ThreeSteps(),
                true,
                "ok ok +2000 lost drop",
                {"0 APPL 5,0.5", "0 OUTP ON", "2000 APPL 12,1", "2000 ended link"}},
        RunCase{
            "UnansweredSettingHolds",
            ThreeSteps(),
            true,
            "ok ok +2000 noreply ok",
            {"0 APPL 5,0.5", "0 OUTP ON", "2000 APPL 12,1", "2000 OUTP OFF", "2000 ended link"}},
        // A setting by hand holds the run, attended or not.
        RunCase{"ManualSettingHolds",
                ThreeSteps(),
                false,
                "ok ok +500 manual +10000",
                {"0 APPL 5,0.5", "0 OUTP ON"}},
        RunCase{"ManualSettingUnattendedEnds",
                ThreeSteps(),
                true,
                "ok ok +500 manual ok",
                {"0 APPL 5,0.5", "0 OUTP ON", "500 OUTP OFF", "500 ended aborted"}},
        // An alarm that switched the output off holds the run: no later step switches it on.
        RunCase{"AlarmHolds",
                ThreeSteps(),
                false,
                "ok ok +500 alarm +10000",
                {"0 APPL 5,0.5", "0 OUTP ON"}},
        RunCase{"AlarmUnattendedEnds",
                ThreeSteps(),
                true,
                "ok ok +500 alarm ok",
                {"0 APPL 5,0.5", "0 OUTP ON", "500 OUTP OFF", "500 ended aborted"}},
        // Repeats run the steps again from the first; "keep" sends nothing at the end.
        RunCase{"RepeatAndKeep",
                Repeated({{MakeStep(1, 1, 1), MakeStep(2, 1, 1)}}, 2, sequence::EndState::KeepLast),
                false,
                "ok +1000 ok +1000 ok +1000 ok +1000",
                {"0 APPL 1,1", "1000 APPL 2,1", "2000 APPL 1,1", "3000 APPL 2,1",
                 "4000 ended completed"}},
        // Abort waits for the request in flight, then applies the end state.
        RunCase{
            "AbortAppliesTheEndState",
            ThreeSteps(),
            false,
            "ok ok +2000 abort ok ok",
            {"0 APPL 5,0.5", "0 OUTP ON", "2000 APPL 12,1", "2000 OUTP OFF", "2000 ended aborted"}},
        // Skip ends the step now; the plan after it starts from there.
        RunCase{"SkipRebasesThePlan",
                ThreeSteps(),
                false,
                "ok ok +500 skip ok +2999 +1",
                {"0 APPL 5,0.5", "0 OUTP ON", "500 APPL 12,1", "3500 OUTP OFF"}},
        // Hold and Resume by hand: the step starts over.
        RunCase{
            "HoldAndResume",
            ThreeSteps(),
            false,
            "ok ok +1500 hold +4000 resume ok ok +2000",
            {"0 APPL 5,0.5", "0 OUTP ON", "5500 APPL 5,0.5", "5500 OUTP ON", "7500 APPL 12,1"}}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

// Timings of every step against its plan, and a repeat without limit that runs on until
// aborted; the progress line's figures along the way.
TEST(StepRunner, ReportsTimingsAndProgress) {
    platform::VirtualClock clock;
    platform::ScopedClockOverride useClock(clock);
    TraceHost host(clock);
    sequence::StepRunner runner(
        Repeated({{MakeStep(1, 1, 2), MakeStep(2, 1, 3)}}, sequence::kRepeatUntilStopped,
                 sequence::EndState::OutputOff),
        host);
    runner.Start(0, 0, false);
    Play(runner, host, clock, "+40 +600 ok +1360 +30 ok +2970");
    ASSERT_EQ(host.timings.size(), 2U);
    EXPECT_EQ(host.timings[1].plannedMs - host.timings[0].plannedMs, 2000);
    EXPECT_EQ(host.timings[0].confirmedMs - host.timings[0].plannedMs, 640);
    EXPECT_EQ(host.timings[1].confirmedMs - host.timings[1].plannedMs, 30);

    Play(runner, host, clock, "ok +500");
    const sequence::Progress progress = runner.CurrentProgress();
    EXPECT_EQ(progress.step, 0);
    EXPECT_EQ(progress.repeat, 2);
    EXPECT_EQ(progress.phase, sequence::RunPhase::Dwelling);
    EXPECT_EQ(progress.stepLeftMs, 1500);
    EXPECT_FALSE(progress.runLeftMs.has_value());
    EXPECT_EQ((std::vector<std::string>{"1/1", "2/1", "1/2"}), host.starts);

    Play(runner, host, clock, "abort ok");
    EXPECT_EQ(host.trace.back(), "5500 ended aborted");
}

TEST(StepRunner, LogsWhichWayAStepEnded) {
    platform::VirtualClock clock;
    platform::ScopedClockOverride useClock(clock);
    TraceHost host(clock);
    sequence::StepRunner runner(
        {{Until(MakeStep(4.2, 1, 3), "I < 0.1"), Until(MakeStep(4.2, 1, 30), "I < 0.1")}}, host);
    runner.Start(0, 0, false);
    Play(runner, host, clock, "ok +3000 ok +1000 c:0.05 +1000 c:0.05 +1000 c:0.05");
    ASSERT_GE(host.log.size(), 2);
    EXPECT_EQ(host.log[0], "Step 1 ended: its time limit of 3 s ran out before I < 0.1 held");
    EXPECT_EQ(host.log[1], "Step 2 ended: I < 0.1 held on two polling cycles, after 3.0 s");
    const sequence::Progress progress = runner.CurrentProgress();
    EXPECT_EQ(progress.phase, sequence::RunPhase::Ending);
}

TEST(StepRunner, ResumeNeedsALiveLink) {
    platform::VirtualClock clock;
    platform::ScopedClockOverride useClock(clock);
    TraceHost host(clock);
    sequence::StepRunner runner(ThreeSteps(), host);
    runner.Start(0, 0, false);
    Play(runner, host, clock, "ok ok lost");
    EXPECT_FALSE(runner.Resume());
    EXPECT_EQ(runner.Phase(), sequence::RunPhase::Held);
    EXPECT_EQ(runner.CurrentProgress().heldReason, "the link is not live: no replies");
    Play(runner, host, clock, "live");
    EXPECT_TRUE(runner.Resume());
}

}  // namespace
