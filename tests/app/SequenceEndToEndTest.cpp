// The sequencer in the running panel against the simulated instrument, in real time: a run
// from the window with the recording's step column, a constant-current, constant-voltage
// charge of the battery load ended by its condition, a hand setting holding a run, and the
// unattended program's exit statuses.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <optional>
#include <vector>

#include "app/PanelHistory.h"
#include "app/PanelSequencer.h"
#include "history/HistoryModel.h"
#include "recording/RecordingController.h"
#include "sequence/SequenceFile.h"
#include "sequence/SequenceRun.h"
#include "sequence/SequenceWindow.h"
#include "serial/TComm.h"
#include "tests/app/PanelFixture.h"

namespace {

// Parses CSV text with sequence::ReadSequence and copies out the Plan when the result holds one.
// Otherwise it returns an empty default Plan and reports no error, so a parse failure only shows
// in what the test then does with the plan.
sequence::Plan PlanOf(const char* csv) {
    const auto read = sequence::ReadSequence(QString::fromLatin1(csv));
    const auto* plan = std::get_if<sequence::Plan>(&read);
    return plan != nullptr ? *plan : sequence::Plan{};
}

// Reads the whole file as UTF-8 and splits it on newlines, dropping empty parts. A file that
// cannot be opened gives an empty list, which callers treat as having no rows or no comments.
QStringList FileLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// The step column of a recording's rows, in order, each run of equal values once; "" outside
// a run.
QStringList StepColumn(const QStringList& lines) {
    QStringList steps;
    // mid(1) skips the header row.
    for (const QString& line : lines.mid(1)) {
        // Field 10, counted from zero, is the eleventh comma-separated field. It comes out empty
        // on a row with fewer fields.
        const QString step = line.section(u',', 10, 10);
        // Comment rows starting with '#' are skipped, and a value is appended only when it differs
        // from the last one appended. For example, rows with steps "", 1, 1, 2, 2, "" give "", 1,
        // 2, "".
        if (!line.startsWith(u'#') && (steps.isEmpty() || steps.back() != step)) {
            steps << step;
        }
    }
    return steps;
}

class SequenceEndToEndTest : public PanelFixture {
  protected:
    // Static accessors that reach the sequencer through the global Form1, so the captureless
    // lambdas passed to WaitFor can call them.
    static PanelSequencer& Sequencer() { return Form1->Sequencer(); }
    static sequence::SequenceRun& Run() { return Sequencer().Run(); }

    // Waits for the run to end; the outcome, if it did.
    std::optional<sequence::RunOutcome> WaitForTheEnd(QSignalSpy& ended, int timeoutMs) {
        // The spy may already hold the emission if the run ended during an earlier wait, so it
        // only waits when it is empty. On a timeout it returns nullopt, which equals no
        // RunOutcome, so the callers' ASSERT_EQ fails.
        if (ended.isEmpty() && !ended.wait(timeoutMs)) {
            return std::nullopt;
        }
        // The first argument of the first ended emission, converted from its QVariant.
        return ended.front().front().value<sequence::RunOutcome>();
    }
    // The text of each line the simulated instrument received since its last clearRecords, in
    // arrival order.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (const sim::ReceivedLine& received : instrument->receivedLines()) {
            lines.push_back(received.text);
        }
        return lines;
    }
};

TEST_F(SequenceEndToEndTest, ThreeStepsFromTheWindowNumberTheRecordingsRows) {
    QTemporaryDir dir;
    const QString recording = dir.filePath(QStringLiteral("run.csv"));
    QString error;
    // Recording starts before the connection, so the file can hold rows from before the run; those
    // carry an empty step.
    ASSERT_TRUE(Form1->History().StartRecording(recording, &error)) << error.toStdString();
    ConnectAndWaitForTheLink();
    Sequencer().ShowWindow();
    sequence::SequenceWindow& window = Sequencer().Window();
    window.SetPlan(
        PlanOf("voltage_V,current_A,dwell_s,ramp,output,until\n"
               "5,0.5,3,step,on,\n"
               "7.5,0.25,3,step,unchanged,\n"
               "2.5,0.75,3,step,unchanged,\n"));
    QSignalSpy ended(&Run(), &sequence::SequenceRun::ended);
    QSignalSpy steps(&Run(), &sequence::SequenceRun::stepStarted);
    // Cleared just before the click, so the settings filtered below come from the run and not from
    // synchronisation.
    instrument->clearRecords();
    QTest::mouseClick(window.StartButton(), Qt::LeftButton);
    // The run is active straight after the click, without waiting.
    ASSERT_TRUE(Run().Active());
    EXPECT_FALSE(window.StartButton()->isEnabled());
    // Two stepStarted emissions mean step 2 has begun, and its 3-second dwell leaves time to read
    // the progress line.
    ASSERT_TRUE(WaitFor([&] { return steps.size() == 2; }));
    EXPECT_TRUE(window.ProgressLine()->text().startsWith(QStringLiteral("Step 2 of 3")))
        << window.ProgressLine()->text().toStdString();
    // Three 3-second steps; 15 s leaves room for the settings, their read-backs and the final OUTP
    // OFF.
    ASSERT_EQ(WaitForTheEnd(ended, 15000), sequence::RunOutcome::Completed);

    // The settings went out in order, each with its read-back, and the output ended off.
    std::vector<std::string> settings;
    for (const std::string& line : Lines()) {
        // rfind(prefix, 0) == 0 is a starts-with test. It keeps the settings and drops the queries
        // and read-backs.
        if (line.rfind(":APPL ", 0) == 0 || line.rfind(":OUTP ", 0) == 0) {
            settings.push_back(line);
        }
    }
    // Steps 2 and 3 have output "unchanged", so no OUTP is sent between them; the trailing OUTP
    // OFF is the run's end state.
    EXPECT_EQ(settings, (std::vector<std::string>{":APPL 5,0.5", ":OUTP ON", ":APPL 7.5,0.25",
                                                  ":APPL 2.5,0.75", ":OUTP OFF"}));
    EXPECT_FALSE(instrument->state().settings.output);
    EXPECT_TRUE(window.StartButton()->isEnabled());
    // The history has a marker at each step's start, for the trend chart.
    std::vector<std::string> notes;
    // Only Note markers count; markers of other kinds in the history are ignored.
    for (const history::Marker& marker : Form1->History().Model().Markers().Markers()) {
        if (marker.kind == history::MarkerKind::Note) {
            notes.push_back(marker.note);
        }
    }
    EXPECT_EQ(notes, (std::vector<std::string>{"Step 1", "Step 2", "Step 3"}));

    // A few more rows outside the run, then the file: each step's rows carry its number.
    QTest::qWait(2500);
    Form1->History().Recorder().Stop();
    const QStringList lines = FileLines(recording);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(",step,mode")));
    QStringList seen = StepColumn(lines);
    // Whether rows were recorded before the first step depends on timing, so a leading empty entry
    // is removed if present rather than expected.
    if (!seen.isEmpty() && seen.front().isEmpty()) {
        seen.removeFirst();  // the rows before the start
    }
    EXPECT_EQ(seen, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                 QString()}))
        << seen.join(u'|').toStdString();
    // The end-of-run comment appears exactly once in the file.
    EXPECT_TRUE(lines.filter(QStringLiteral("sequence completed: the run completed")).size() == 1);
}

TEST_F(SequenceEndToEndTest, ChargeOfTheBatteryEndsByItsCurrentCondition) {
    // The default instrument is replaced by one with a battery load. The new one has a fresh slave
    // path, which the port must be given before connecting.
    instrument->stop();
    sim::SimOptions battery;
    battery.batteryAh = 0.002;  // 7.2 As: about 6 s at 1 A, then the current falls off
    battery.batteryOhms = 0.2;
    instrument = std::make_unique<sim::SimulatedInstrument>(battery);
    std::string startError;
    ASSERT_TRUE(instrument->start(&startError)) << startError;
    Form1->cm1->SetCommName(instrument->slavePath());
    ConnectAndWaitForTheLink();
    QSignalSpy ended(&Run(), &sequence::SequenceRun::ended);
    QSignalSpy logged(&Run(), &sequence::SequenceRun::logged);
    QString refusal;
    // Step 1 charges at 4.2 V with a 1 A limit for up to 120 s, ending early once I < 0.1. Step 2
    // switches the output off.
    ASSERT_TRUE(Run().Start(PlanOf("voltage_V,current_A,dwell_s,ramp,output,until\n"
                                   "4.2,1,120,step,on,I < 0.1\n"
                                   "0,0,1,step,off,\n"),
                            false, &refusal))
        << refusal.toStdString();
    // The 90 s timeout is shorter than step 1's 120 s dwell, so completion in time shows that the
    // current condition ended the step.
    ASSERT_EQ(WaitForTheEnd(ended, 90000), sequence::RunOutcome::Completed);
    QStringList lines;
    // The first argument of each logged emission is one message line.
    for (const QList<QVariant>& args : logged) {
        lines << args.front().toString();
    }
    ASSERT_FALSE(
        lines.filter(QStringLiteral("Step 1 ended: I < 0.1 held on two polling cycles")).isEmpty())
        << lines.join(u'\n').toStdString();
    // The run's own count of the charge it put in, from the measured current once per
    // polling cycle: most of the cell's 2 mAh.
    EXPECT_GT(Run().CurrentProgress().chargeAh, 0.001);
    // With the cell at 2 mAh, the bounds ask for more than half of it and at most a little over
    // it, which allows for counting once per polling cycle.
    EXPECT_LT(Run().CurrentProgress().chargeAh, 0.0021);
}

TEST_F(SequenceEndToEndTest, AHandSettingHoldsTheRunUntilAborted) {
    ConnectAndWaitForTheLink();
    QSignalSpy ended(&Run(), &sequence::SequenceRun::ended);
    QString refusal;
    ASSERT_TRUE(Run().Start(PlanOf("voltage_V,current_A,dwell_s,ramp,output,until\n"
                                   "5,0.5,30,step,on,\n"
                                   "6,0.5,30,step,on,\n"),
                            false, &refusal))
        << refusal.toStdString();
    // The test waits for the dwell, so the hand setting lands inside a step and not while the
    // step's settings go out.
    ASSERT_TRUE(
        WaitFor([] { return Run().CurrentProgress().phase == sequence::RunPhase::Dwelling; }));
    QTest::mouseClick(Form1->btn4, Qt::LeftButton);  // the "3.3V" preset
    // The run is held at once by the click, before anything is sent.
    EXPECT_EQ(Run().CurrentProgress().phase, sequence::RunPhase::Held);
    EXPECT_TRUE(Run().CurrentProgress().heldReason.contains(QStringLiteral("3.3V")));
    // The operator's setting goes out as always, and the run sends nothing of its own.
    ASSERT_TRUE(WaitFor([&] { return Settings().voltage == 3.3; }));
    // The first 1.5 s lets the preset's setting and read-back finish before the records are
    // cleared. Any APPL in the next 1.5 s would then be the run's own.
    QTest::qWait(1500);
    instrument->clearRecords();
    QTest::qWait(1500);
    for (const std::string& line : Lines()) {
        EXPECT_NE(line.rfind(":APPL ", 0), 0U) << line;
    }
    // Abort ends the held run; its end state switches the output off.
    Run().Abort();
    ASSERT_EQ(WaitForTheEnd(ended, 10000), sequence::RunOutcome::Aborted);
    EXPECT_FALSE(instrument->state().settings.output);
}

// A pulled line holds the run; the panel reconnects by itself when the port comes back, the
// run does not: nothing of it is sent after the loss.
TEST_F(SequenceEndToEndTest, ALostLineHoldsTheRunAndTheReconnectDoesNotResumeIt) {
    // The instrument is restarted with a link path, a fixed name that stays the same across
    // restarts, so the panel can find the port again after the stop below.
    instrument->stop();
    QTemporaryDir dir;
    sim::SimOptions linked;
    linked.linkPath = dir.filePath(QStringLiteral("psu")).toStdString();
    instrument = std::make_unique<sim::SimulatedInstrument>(linked);
    std::string startError;
    ASSERT_TRUE(instrument->start(&startError)) << startError;
    Form1->cm1->SetCommName(linked.linkPath);
    ConnectAndWaitForTheLink();
    QString refusal;
    ASSERT_TRUE(Run().Start(PlanOf("voltage_V,current_A,dwell_s,ramp,output,until\n"
                                   "5,0.5,3,step,on,\n"
                                   "6,0.5,3,step,unchanged,\n"),
                            false, &refusal))
        << refusal.toStdString();
    ASSERT_TRUE(
        WaitFor([] { return Run().CurrentProgress().phase == sequence::RunPhase::Dwelling; }));
    // Stopping the instrument pulls the line in the middle of step 1's 3-second dwell.
    instrument->stop();
    ASSERT_TRUE(WaitFor([] { return Run().CurrentProgress().phase == sequence::RunPhase::Held; }));
    // Cleared while the line is down, so the checks below see only lines sent after the reconnect.
    instrument->clearRecords();
    ASSERT_TRUE(instrument->start(&startError)) << startError;
    // LinkConfirmed back at 1 means the panel reconnected and confirmed the link on its own.
    ASSERT_TRUE(WaitFor([] { return LinkConfirmed == 1; }, 20000)) << "not reconnected";
    QTest::qWait(4000);  // past the second step's planned time
    EXPECT_EQ(Run().CurrentProgress().phase, sequence::RunPhase::Held);
    // The panel's polling after the reconnect is allowed; any setting or output command would have
    // come from the run.
    for (const std::string& line : Lines()) {
        EXPECT_NE(line.rfind(":APPL ", 0), 0U) << line;
        EXPECT_NE(line.rfind(":OUTP ", 0), 0U) << line;
    }
    // Resumed by hand, the step is applied again.
    ASSERT_TRUE(Run().Resume());
    EXPECT_TRUE(WaitFor([&] {
        const std::vector<std::string> lines = Lines();
        return std::find(lines.begin(), lines.end(), ":APPL 5,0.5") != lines.end();
    }));
    // The spy is made only now, so it starts empty and WaitForTheEnd waits for this abort's
    // emission.
    QSignalSpy ended(&Run(), &sequence::SequenceRun::ended);
    Run().Abort();
    EXPECT_EQ(WaitForTheEnd(ended, 10000), sequence::RunOutcome::Aborted);
}

// Closing the main window during a run asks; agreed, the end state goes out before the
// disconnect hands the instrument back to its front panel.
TEST_F(SequenceEndToEndTest, ClosingDuringARunSendsTheEndStateBeforeTheDisconnect) {
    ConnectAndWaitForTheLink();
    QString refusal;
    ASSERT_TRUE(Run().Start(PlanOf("voltage_V,current_A,dwell_s,ramp,output,until\n"
                                   "5,0.5,30,step,on,\n"),
                            false, &refusal))
        << refusal.toStdString();
    ASSERT_TRUE(
        WaitFor([] { return Run().CurrentProgress().phase == sequence::RunPhase::Dwelling; }));
    QString asked;
    // A zero-delay timer fires inside the event loop of the modal question that close() opens, and
    // answers Yes. Without it, close() would block on the dialog. If no modal box is active, asked
    // stays empty and the check below fails.
    QTimer::singleShot(0, [&asked] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            asked = box->text();
            box->button(QMessageBox::Yes)->click();
        }
    });
    // Cleared before the close, so the order compared below is only that of the shutdown lines.
    instrument->clearRecords();
    Form1->close();
    EXPECT_TRUE(asked.startsWith(QStringLiteral("A sequence is running."))) << asked.toStdString();
    EXPECT_FALSE(Form1->isVisible());
    ASSERT_TRUE(WaitFor([&] {
        const std::vector<std::string> lines = Lines();
        return std::find(lines.begin(), lines.end(), ":SYST:LOC") != lines.end();
    }));
    const std::vector<std::string> lines = Lines();
    // find returns end() for a missing line. If :OUTP OFF was never sent, off is end(), which is
    // not before the :SYST:LOC that was found, so the check fails.
    const auto off = std::find(lines.begin(), lines.end(), ":OUTP OFF");
    const auto local = std::find(lines.begin(), lines.end(), ":SYST:LOC");
    EXPECT_TRUE(off < local) << "the end state did not go out before the disconnect";
    EXPECT_FALSE(instrument->state().settings.output);
}

struct ProgramRun {
    // Stays -1 when the program was killed after a timeout or did not exit normally.
    int exitCode = -1;
    QString output;
};

// The program itself, unattended, without a screen, against an instrument of this test.
class UnattendedRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The link path, sequence and recording all live in the temporary directory, so they are
        // removed with it. The link path is what the program is given as its port.
        ASSERT_TRUE(dir.isValid());
        options.linkPath = dir.filePath(QStringLiteral("psu")).toStdString();
        instrument = std::make_unique<sim::SimulatedInstrument>(options);
        std::string error;
        ASSERT_TRUE(instrument->start(&error)) << error;
        sequenceFile = dir.filePath(QStringLiteral("seq.csv"));
        recording = dir.filePath(QStringLiteral("rec.csv"));
    }
    void TearDown() override { instrument->stop(); }

    void WriteSequence(const char* text) {
        QFile file(sequenceFile);
        // An ASSERT failure here returns from this helper only; the test body goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    void Launch() {
        // Merged channels put the program's error output into the text that Finish reads.
        panel.setProcessChannelMode(QProcess::MergedChannels);
        // The offscreen platform runs the program without a screen. It connects, records, loads
        // the sequence, runs it, and exits when the run ends.
        panel.start(
            PSU_PANEL_PATH,
            {QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--port"),
             QString::fromStdString(options.linkPath), QStringLiteral("--connect"),
             QStringLiteral("--record"), recording, QStringLiteral("--sequence"), sequenceFile,
             QStringLiteral("--run"), QStringLiteral("--exit-after-run")});
        ASSERT_TRUE(panel.waitForStarted());
    }
    ProgramRun Finish(int timeoutMs) {
        ProgramRun run;
        if (!panel.waitForFinished(timeoutMs)) {
            // On a timeout the process is killed and reaped, and the run comes back with -1 and no
            // output.
            panel.kill();
            panel.waitForFinished();
            return run;
        }
        // An abnormal exit, such as a crash, reports -1 whatever the exit code.
        run.exitCode = panel.exitStatus() == QProcess::NormalExit ? panel.exitCode() : -1;
        run.output = QString::fromLocal8Bit(panel.readAll());
        return run;
    }
    QString LastComment() const {
        const QStringList comments =
            FileLines(recording).filter(QRegularExpression(QStringLiteral("^# ")));
        return comments.isEmpty() ? QString() : comments.back();
    }

    QTemporaryDir dir;
    sim::SimOptions options;
    std::unique_ptr<sim::SimulatedInstrument> instrument;
    QString sequenceFile;
    QString recording;
    QProcess panel;
};

TEST_F(UnattendedRunTest, ACompletedRunExitsWithZero) {
    WriteSequence(
        "voltage_V,current_A,dwell_s,ramp,output,until\n"
        "5,0.5,2,step,on,\n"
        "6,0.5,2,step,unchanged,\n");
    Launch();
    const ProgramRun run = Finish(60000);
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(LastComment().endsWith(QStringLiteral("sequence completed: the run completed")))
        << LastComment().toStdString();
    EXPECT_FALSE(instrument->state().settings.output);
}

TEST_F(UnattendedRunTest, ALinePulledMidRunExitsWithFive) {
    WriteSequence(
        "voltage_V,current_A,dwell_s,ramp,output,until\n"
        "5,0.5,20,step,on,\n"
        "6,0.5,20,step,unchanged,\n");
    Launch();
    // The program is polled until :OUTP ON arrives, meaning step 1 was applied. The stop then
    // pulls the line during its 20-second dwell.
    const bool stepSent = QTest::qWaitFor(
        [&] {
            for (const sim::ReceivedLine& line : instrument->receivedLines()) {
                if (line.text == ":OUTP ON") {
                    return true;
                }
            }
            return false;
        },
        30000);
    ASSERT_TRUE(stepSent);
    instrument->stop();
    const ProgramRun run = Finish(30000);
    // A run held by the lost line ends the program with 5, unlike the 0 of a completed run.
    EXPECT_EQ(run.exitCode, 5) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("sequence held by the link")))
        << run.output.toStdString();
    EXPECT_TRUE(LastComment().contains(QStringLiteral("sequence held by the link")))
        << LastComment().toStdString();
}

TEST_F(UnattendedRunTest, ABadSequenceFileIsRefusedWithItsLineAndColumn) {
    WriteSequence(
        "voltage_V,current_A,dwell_s,ramp,output,until\n"
        "5,0.5,2,step,on,\n"
        "6,0.5,two,step,unchanged,\n");
    Launch();
    const ProgramRun run = Finish(30000);
    // A file that cannot be read is refused with 2, before anything runs.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.output.contains(QStringLiteral("line 3, column 7: dwell \"two\"")))
        << run.output.toStdString();
}

TEST_F(UnattendedRunTest, AStepBeyondTheInstrumentsRangeIsNotStarted) {
    WriteSequence(
        "voltage_V,current_A,dwell_s,ramp,output,until\n"
        "5,0.5,2,step,on,\n"
        "60,0.5,2,step,unchanged,\n");
    Launch();
    const ProgramRun run = Finish(30000);
    EXPECT_EQ(run.exitCode, sequence::kExitNotStarted);
    // 60 V is outside the simulated instrument's range. The whole plan is checked before the run
    // starts, so no APPL goes out, not even step 1's valid one.
    EXPECT_TRUE(run.output.contains(QStringLiteral("step 2, voltage: 60 V is outside 0 to")))
        << run.output.toStdString();
    for (const sim::ReceivedLine& line : instrument->receivedLines()) {
        EXPECT_NE(line.text.rfind(":APPL ", 0), 0U) << line.text;
    }
}

}  // namespace
