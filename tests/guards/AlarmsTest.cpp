// The alarms: the rules as the operator writes them, the judge over sequences of cycles and
// link changes, and the alarm in a session on bare controls, whose output-off goes out ahead
// of everything the queue holds.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <sstream>
#include <string>
#include <vector>

#include "guards/AlarmJudge.h"
#include "guards/AlarmRule.h"
#include "guards/AlarmWatch.h"
#include "guards/AlarmsDialog.h"
#include "guards/CycleWatch.h"
#include "guards/LimitsDialog.h"
#include "guards/RegulationWatch.h"
#include "session/CommandQueue.h"
#include "session/Session.h"
#include "tests/session/SessionRig.h"

namespace {

using guards::AlarmJudge;
using guards::AlarmRule;

TEST(AlarmRule, ReadsTheWrittenFormAndSaysWhatIsWrong) {
    struct Case {
        const char* text;
        const char* written;  // Text() of the rule read, or nullptr when refused
    };
    const Case cases[] = {
        {"I>0.4", "I>0.4"},       {"i > 0.40 : OFF", "I>0.4:off"},
        {"V<3.0:off", "V<3:off"}, {"P>10", "P>10"},
        {"  v<0.5  ", "V<0.5"},   {"I>=0.4", nullptr},
        {"X>1", nullptr},         {"I>", nullptr},
        {"I>abc", nullptr},       {"I>-1", nullptr},
        {"I>0,4", nullptr},  // a point for decimals, as on the command line everywhere
        {"I>0.4:stop", nullptr},  {"", nullptr},
    };
    for (const Case& c : cases) {
        QString error;
        const std::optional<AlarmRule> rule = guards::ParseAlarmRule(c.text, &error);
        if (c.written == nullptr) {
            EXPECT_FALSE(rule.has_value()) << c.text;
            EXPECT_FALSE(error.isEmpty()) << c.text;
        } else {
            ASSERT_TRUE(rule.has_value()) << c.text << ": " << error.toStdString();
            EXPECT_EQ(rule->Text().toStdString(), c.written);
        }
    }
    QString error;
    EXPECT_FALSE(guards::ParseAlarmRules({"I>0.4", "", "V<<1"}, &error));
    EXPECT_TRUE(error.startsWith("line 3: ")) << error.toStdString();
}

// A script of what happens, one word each: a number is a live cycle that read that current,
// "-" a live cycle without the current's reading, "lost" and "live" the link, "ack" the
// operator's acknowledgement. Expected: one letter per word, R raised, C cleared, L the link
// lost while an output-off alarm is set, . nothing.
std::string RunScript(const std::vector<AlarmRule>& rules, const std::string& script) {
    AlarmJudge judge;
    judge.SetRules(rules);
    judge.LinkLive(true);
    std::string told;
    std::istringstream words(script);
    for (std::string word; words >> word;) {
        std::vector<guards::AlarmEvent> events;
        if (word == "lost") {
            events = judge.LinkLive(false);
        } else if (word == "live") {
            events = judge.LinkLive(true);
        } else if (word == "ack") {
            events = judge.Acknowledge(0);
        } else if (word == "-") {
            events = judge.CycleComplete({5.0, std::nullopt, 2.0});
        } else {
            events = judge.CycleComplete({5.0, std::stod(word), 2.0});
        }
        char letter = '.';
        for (const guards::AlarmEvent& event : events) {
            letter = event.kind == guards::AlarmEvent::Kind::Raised    ? 'R'
                     : event.kind == guards::AlarmEvent::Kind::Cleared ? 'C'
                                                                       : 'L';
        }
        told += letter;
    }
    return told;
}

TEST(AlarmJudge, RaisesOnTwoLiveCyclesInARow) {
    const AlarmRule tell{guards::AlarmQuantity::Current, guards::AlarmComparison::Above, 0.4,
                         false};
    const AlarmRule off{guards::AlarmQuantity::Current, guards::AlarmComparison::Above, 0.4, true};
    struct Case {
        const char* name;
        AlarmRule rule;
        const char* script;
        const char* told;
    };
    const Case cases[] = {
        {"one noisy reading at a time", tell, "0.5 0.3 0.5 0.3 0.5", "....."},
        {"two in a row", tell, "0.3 0.5 0.5 0.5", "..R."},
        {"at the threshold is not above it", tell, "0.4 0.4", ".."},
        {"a tell-only alarm clears with its condition", tell, "0.5 0.5 0.3", ".RC"},
        {"a cycle without the reading breaks the run", tell, "0.5 - 0.5 0.5", "...R"},
        {"the link leaving Live breaks the run", tell, "0.5 lost live 0.5 0.5", "....R"},
        {"an output-off alarm stays raised until acknowledged", off, "0.5 0.5 0.1 0.1 ack 0.1",
         ".R..C."},
        {"and is raised again after two more", off, "0.5 0.5 ack 0.5 0.5", ".RC.R"},
        {"the link lost while an output-off alarm is set is told", off, "0.1 lost live", ".L."},
        {"not for an alarm that only tells", tell, "0.1 lost live", "..."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunScript({c.rule}, c.script), c.told) << c.name;
    }
    // Below: the voltage and the power are judged on their own readings.
    AlarmJudge judge;
    judge.SetRules({{guards::AlarmQuantity::Voltage, guards::AlarmComparison::Below, 3, false},
                    {guards::AlarmQuantity::Power, guards::AlarmComparison::Above, 10, false}});
    judge.LinkLive(true);
    judge.CycleComplete({2.9, 1.0, 11.0});
    EXPECT_EQ(judge.CycleComplete({2.9, 1.0, 9.0}).size(), 1u);
    EXPECT_TRUE(judge.Raised(0));
    EXPECT_FALSE(judge.Raised(1));
    EXPECT_EQ(judge.Statuses()[0].label, "V<3");
}

// The alarm in a session on bare controls: polling cycles answered by hand.
class AlarmInSession : public ::testing::Test, public SessionRig {
  protected:
    void SetUp() override {
        connectConfirmed();
        tick();  // ":OUTP?" goes out; each reply then runs the next tick
    }
    void Reply(const std::string& text) { reply(text + "\n"); }
    // One polling cycle's replies but its last (":MEAS:POW?"): output on, no trips, and the
    // voltage and current.
    void CycleUpToPower(const char* volts, const char* amps) {
        for (const char* answer : {"ON", "OFF", "OFF", volts, amps}) {
            Reply(answer);
        }
    }
    void Cycle(const char* volts, const char* amps) {
        CycleUpToPower(volts, amps);
        Reply("1.000");
    }
    guards::CycleWatch cycles{session};
    guards::AlarmWatch alarms{session, cycles};
};

TEST_F(AlarmInSession, AnOutputOffAlarmGoesOutAheadOfEverythingQueued) {
    alarms.SetRules({*guards::ParseAlarmRule("I>0.4:off", nullptr)});
    QSignalSpy raised(&alarms, &guards::AlarmWatch::alarmRaised);
    Cycle("5.000", "0.500");  // began before the link was known live: not judged
    Cycle("5.000", "0.500");
    CycleUpToPower("5.000", "0.520");
    EXPECT_EQ(raised.count(), 0);
    // The operator's and a script's settings wait when the cycle ends with the second reading.
    QueueUserCommand(cmd::Apply, "12,2");
    session.Submit(RequestOrigin::Remote, cmd::Outp, "ON");
    wire();
    Reply("1.000");
    ASSERT_EQ(raised.count(), 1);
    EXPECT_EQ(raised.at(0).at(0).toString(), "I>0.4");
    EXPECT_EQ(raised.at(0).at(1).toString(),
              "Alarm I>0.4: 0.520 A on two cycles in a row; output switched off");
    // The next lines on the wire, before both settings: the switch and its read-back.
    EXPECT_EQ(wire(), ":OUTP OFF\n:OUTP?\n");
    EXPECT_EQ(QueueEntryId(UserQueue->front()), cmd::Apply);
    EXPECT_TRUE(alarms.Statuses()[0].raised);
    alarms.AcknowledgeAll();
    EXPECT_FALSE(alarms.Statuses()[0].raised);
}

TEST_F(AlarmInSession, NothingIsSentWithoutAlarmsAndALostLinkIsToldWhileArmed) {
    QSignalSpy linkLost(&alarms, &guards::AlarmWatch::armedLinkLost);
    Cycle("5.000", "2.000");
    Cycle("5.000", "2.000");
    Cycle("5.000", "2.000");
    EXPECT_EQ(wire().find(":OUTP OFF"), std::string::npos);
    EXPECT_EQ(session.PendingRequests(), 0u);

    alarms.SetRules({*guards::ParseAlarmRule("I>3:off", nullptr)});
    for (int i = 0; i < kUnansweredCommandsForSilent; ++i) {
        session.TimerExpired();
        tick();
    }
    EXPECT_EQ(session.State().link, LinkState::Silent);
    EXPECT_EQ(linkLost.count(), 1);
}

// The regulation mode as the panel follows it: judged on live cycles, Unknown when the link
// stops being live, told on changes only.
TEST_F(AlarmInSession, RegulationModeFollowsTheLiveCycles) {
    guards::RegulationWatch regulation{session, cycles};
    // A spy, as the read-outs' tests will take it.
    QSignalSpy changes(&regulation, &guards::RegulationWatch::regulationChanged);
    // The setpoints, read between the first cycle's first and second command.
    QueueUserCommand(cmd::ApplyQuery, "0");
    Reply("ON");
    Reply("5.000,1.000");
    for (const char* answer : {"OFF", "OFF", "5.000", "0.500", "1.000"}) {
        Reply(answer);
    }
    Cycle("5.000", "0.500");
    Cycle("1.000", "1.000");
    Cycle("1.000", "1.000");
    for (int i = 0; i < kUnansweredCommandsForSilent; ++i) {
        session.TimerExpired();
        tick();
    }
    std::vector<RegulationMode> told;
    for (const QList<QVariant>& change : changes) {
        told.push_back(change.at(0).value<RegulationMode>());
    }
    EXPECT_EQ(told, (std::vector<RegulationMode>{RegulationMode::CV, RegulationMode::CC,
                                                 RegulationMode::Unknown}));
    EXPECT_EQ(regulation.Mode(), RegulationMode::Unknown);
}

// The dialogs: the limits go to the session and are shown in force; the alarms' text is
// read as a whole or not at all, and a raised alarm is listed and acknowledged there.
TEST_F(AlarmInSession, TheDialogsSetTheLimitsAndTheAlarms) {
    guards::LimitsDialog limits(session);
    limits.ShowSettings();
    EXPECT_EQ(limits.inForce->text(), "Limits in force: none");
    limits.voltageOn->setChecked(true);
    limits.voltage->setValue(5);
    limits.Apply();
    EXPECT_EQ(session.Limits(), (DeviceLimits{5.0, std::nullopt}));
    EXPECT_EQ(limits.inForce->text(), "Limits in force: 5 V, no current limit");
    limits.voltageOn->setChecked(false);
    limits.Apply();
    EXPECT_FALSE(session.Limits().Any());

    guards::AlarmsDialog dialog(alarms);
    dialog.ShowSettings();
    dialog.rules->setPlainText("I>0.4:off\nV<<3");
    EXPECT_FALSE(dialog.Apply());
    EXPECT_TRUE(dialog.error->text().startsWith("line 2: ")) << dialog.error->text().toStdString();
    EXPECT_TRUE(alarms.Rules().empty());
    dialog.rules->setPlainText("I>0.4:off\n\nP>10");
    EXPECT_TRUE(dialog.Apply());
    ASSERT_EQ(alarms.Rules().size(), 2u);
    EXPECT_FALSE(dialog.acknowledge->isEnabled());

    Cycle("5.000", "0.500");
    Cycle("5.000", "0.500");
    Cycle("5.000", "0.500");
    ASSERT_EQ(dialog.statuses->count(), 2);
    EXPECT_EQ(dialog.statuses->item(0)->text(), "I>0.4  raised");
    EXPECT_EQ(dialog.statuses->item(1)->text(), "P>10");
    ASSERT_TRUE(dialog.acknowledge->isEnabled());
    dialog.acknowledge->click();
    EXPECT_EQ(dialog.statuses->item(0)->text(), "I>0.4");
    EXPECT_FALSE(dialog.acknowledge->isEnabled());
}

}  // namespace
