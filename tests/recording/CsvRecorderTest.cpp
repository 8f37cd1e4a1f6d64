// Recording through the controller as the application uses it: rows for complete cycles
// only, states and setpoints carried over, comment rows at gaps, and what Start, Stop and
// the Record button do.
#include <gtest/gtest.h>

#include <cstring>

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include "RecordingRig.h"
#include "recording/RecordingController.h"
#include "recording/RecordingDialogs.h"
#include "recording/RecordingStatusPanel.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/NotAReading.h"
#include "tests/support/ScopedTimeZone.h"
#include "widgets/TStatusBar.h"

namespace {

using samples::Quantity;

const std::string kHeader =
    "time,elapsed_s,voltage_V,current_A,power_W,output,ovp_tripped,ocp_tripped,"
    "voltage_setpoint_V,current_setpoint_A,step,mode\n";

class CsvRecorderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.Made());
        publisher_.LinkStateChanged(LinkState::Live);
    }

    void StartRecording() {
        QString error;
        ASSERT_TRUE(controller_.Start(QString::fromStdString(path_), &error))
            << error.toStdString();
    }

    CommaLocale locale_;
    ScopedTimeZone utc_{"UTC"};
    platform::VirtualClock clock_;
    platform::ScopedClockOverride clockOverride_{clock_};
    ScratchFolder scratch_;
    std::string path_ = scratch_.File("out.csv");
    samples::SamplePublisher publisher_;
    recording::RecordingController controller_{publisher_};
};

TEST_F(CsvRecorderTest, EachCompleteCycleWritesARowWithWhatThePanelKnows) {
    // Synchronisation read the setpoints before the recording began.
    publisher_.Publish(Quantity::VoltageSetpoint, 12);
    publisher_.Publish(Quantity::CurrentSetpoint, 1.5f);
    StartRecording();
    EXPECT_EQ(ReadWhole(path_), kHeader);

    PublishCycle(publisher_, clock_, 5, 0.25f);
    // The operator sends new setpoints between two cycles.
    publisher_.Publish(Quantity::VoltageSetpoint, 13.2f);
    publisher_.Publish(Quantity::CurrentSetpoint, 0.1f);
    PublishCycle(publisher_, clock_, 5.5f, 0.5f);

    // Each row is in the file as soon as its cycle completed, without a Stop.
    EXPECT_EQ(ReadWhole(path_),
              kHeader +
                  "2026-01-01T00:00:00.600+00:00,0.600,5,0.25,1.25,1,0,0,12,1.5,,\n"
                  "2026-01-01T00:00:01.200+00:00,1.200,5.5,0.5,2.75,1,0,0,13.2,"
                  "0.1,,\n");
}

TEST_F(CsvRecorderTest, ACycleMissingAMeasurementWritesTheOthersWithAnEmptyField) {
    StartRecording();
    // The power reply did not parse: voltage and current make the row ...
    publisher_.Publish(Quantity::Voltage, 5);
    publisher_.Publish(Quantity::Current, 0.25f);
    publisher_.CycleComplete();
    // ... and the next cycle's power is not joined to them.
    clock_.advance(1000);
    publisher_.Publish(Quantity::Power, 1.25f);
    publisher_.CycleComplete();
    // A cycle that measured nothing writes nothing.
    clock_.advance(1000);
    publisher_.CycleComplete();
    clock_.advance(1000);
    publisher_.Publish(Quantity::Voltage, 5);
    publisher_.Publish(Quantity::Current, 0.25f);
    publisher_.Publish(Quantity::Power, 1.25f);
    publisher_.CycleComplete();
    // States never reported stay empty.
    EXPECT_EQ(ReadWhole(path_), kHeader +
                                    "2026-01-01T00:00:00.000+00:00,0.000,5,0.25,,,,,,,,\n"
                                    "2026-01-01T00:00:01.000+00:00,1.000,,,1.25,,,,,,,\n"
                                    "2026-01-01T00:00:03.000+00:00,3.000,5,0.25,1.25,,,,,,,\n");
}

// The instrument's answers for a measurement it could not make, and anything else that is
// not a number, whether the dispatcher published them or left them out: never a value.
TEST_F(CsvRecorderTest, OverloadAndNotANumberAreEmptyFieldsNotValues) {
    publisher_.Publish(Quantity::OutputOn, 1);
    StartRecording();
    std::string expected = kHeader;
    int second = 0;
    for (const auto& [answer, value] : test_support::kNotReadings) {
        SCOPED_TRACE(answer);
        // ":MEAS?" answered so, current and power read.
        if (value) {
            publisher_.Publish(Quantity::Voltage, *value);
        }
        publisher_.Publish(Quantity::Current, 0.5f);
        publisher_.Publish(Quantity::Power, 2.5f);
        publisher_.CycleComplete();
        const std::string s = std::to_string(second++);
        expected += "2026-01-01T00:00:0" + s + ".000+00:00," + s + ".000,,0.5,2.5,1,,,,,,\n";
        EXPECT_EQ(ReadWhole(path_), expected);
        clock_.advance(1000);
    }
}

TEST_F(CsvRecorderTest, GapWritesACommentAndForgetsTheMeasurementsOnly) {
    publisher_.Publish(Quantity::VoltageSetpoint, 12);
    publisher_.Publish(Quantity::CurrentSetpoint, 1.5f);
    StartRecording();
    PublishCycle(publisher_, clock_, 5, 0.25f);
    // A cycle cut short by the gap: its measurements must not reach a row after it.
    publisher_.Publish(Quantity::Voltage, 9);
    publisher_.Publish(Quantity::Current, 0.75f);
    publisher_.Publish(Quantity::Power, 6.75f);
    clock_.advance(2500);
    publisher_.LinkStateChanged(LinkState::Disconnected);
    // A setpoint the panel learnt while the link was down comes with the link's return.
    publisher_.Publish(Quantity::VoltageSetpoint, 30);
    clock_.advance(1000);
    publisher_.LinkStateChanged(LinkState::Live);
    publisher_.CycleComplete();

    // The next instrument's cycle without its states: those from before the gap remain.
    clock_.advance(400);
    publisher_.Publish(Quantity::Voltage, 4);
    publisher_.Publish(Quantity::Current, 0.5f);
    publisher_.Publish(Quantity::Power, 2);
    publisher_.CycleComplete();

    EXPECT_EQ(ReadWhole(path_),
              kHeader +
                  "2026-01-01T00:00:00.600+00:00,0.600,5,0.25,1.25,1,0,0,12,1.5,,\n"
                  "# 2026-01-01T00:00:03.100+00:00 gap: disconnected\n"
                  "2026-01-01T00:00:04.500+00:00,4.500,4,0.5,2,1,0,0,30,1.5,,\n");
}

// The step column holds the sequence step the row's cycle ended in: set before the recording
// began, changed during it, empty outside a run; a comment row carries its time.
TEST_F(CsvRecorderTest, StepColumnAndCommentRows) {
    publisher_.Publish(Quantity::VoltageSetpoint, 12);
    publisher_.Publish(Quantity::CurrentSetpoint, 1.5f);
    controller_.SetStep(2);
    StartRecording();
    PublishCycle(publisher_, clock_, 5, 0.25f);
    controller_.SetStep(3);
    PublishCycle(publisher_, clock_, 5, 0.25f);
    controller_.AddComment(QStringLiteral("sequence aborted: OVP tripped"));
    controller_.SetStep(std::nullopt);
    PublishCycle(publisher_, clock_, 5, 0.25f);
    EXPECT_EQ(ReadWhole(path_),
              kHeader +
                  "2026-01-01T00:00:00.600+00:00,0.600,5,0.25,1.25,1,0,0,12,1.5,2,\n"
                  "2026-01-01T00:00:01.200+00:00,1.200,5,0.25,1.25,1,0,0,12,1.5,3,\n"
                  "# 2026-01-01T00:00:01.200+00:00 sequence aborted: OVP tripped\n"
                  "2026-01-01T00:00:01.800+00:00,1.800,5,0.25,1.25,1,0,0,12,1.5,,\n");
}

// The mode column: CV or CC as the cycle's readings against the setpoints show, empty with
// the output off or with readings at neither setpoint.
TEST_F(CsvRecorderTest, ModeColumnFollowsTheCycleReadings) {
    struct Case {
        double volts, amps, voltageSetpoint, currentSetpoint;
        bool outputOn;
        const char* mode;
    };
    const Case cases[] = {
        {5, 0.5, 5, 1, true, "CV"},  // 10 ohm at 5 V, 1 A
        {1, 1, 5, 1, true, "CC"},    // 1 ohm at 5 V, 1 A
        {0, 0, 5, 1, false, ""},     // output off
        {3, 0.3, 5, 1, true, ""},    // settling: neither at its setpoint
    };
    StartRecording();
    for (const Case& c : cases) {
        publisher_.Publish(Quantity::VoltageSetpoint, c.voltageSetpoint);
        publisher_.Publish(Quantity::CurrentSetpoint, c.currentSetpoint);
        publisher_.Publish(Quantity::OutputOn, c.outputOn ? 1 : 0);
        publisher_.Publish(Quantity::Voltage, c.volts);
        publisher_.Publish(Quantity::Current, c.amps);
        publisher_.CycleComplete();
        clock_.advance(1000);
    }
    const std::string text = ReadWhole(path_);
    std::vector<std::string> modes;
    for (std::size_t start = kHeader.size(); start < text.size();) {
        const std::size_t end = text.find('\n', start);
        const std::string row = text.substr(start, end - start);
        modes.push_back(row.substr(row.rfind(',') + 1));
        start = end + 1;
    }
    ASSERT_EQ(modes.size(), std::size(cases)) << text;
    for (std::size_t i = 0; i < modes.size(); ++i) {
        EXPECT_EQ(modes[i], cases[i].mode) << "case " << i << "\n" << text;
    }
}

TEST_F(CsvRecorderTest, StartThatCannotWriteReportsFileAndReason) {
    struct Case {
        std::string path;
        int error;
    };
    const Case cases[] = {
        {"/dev/full", ENOSPC},
        {scratch_.File("missing/out.csv"), ENOENT},
        {scratch_.File(""), EISDIR},
    };
    for (const Case& c : cases) {
        QSignalSpy changed(&controller_, &recording::RecordingController::recordingChanged);
        QString error;
        EXPECT_FALSE(controller_.Start(QString::fromStdString(c.path), &error)) << c.path;
        EXPECT_EQ(error.toStdString(),
                  "Cannot record to " + c.path + ": " + std::strerror(c.error));
        EXPECT_FALSE(controller_.Recording());
        EXPECT_TRUE(controller_.File().isEmpty());
        EXPECT_EQ(changed.count(), 0);
    }
}

TEST_F(CsvRecorderTest, StopEndsTheFileAndStartReplacesARunningRecording) {
    QSignalSpy changed(&controller_, &recording::RecordingController::recordingChanged);
    StartRecording();
    ASSERT_TRUE(controller_.Recording());
    EXPECT_EQ(controller_.File().toStdString(), path_);

    const std::string second = scratch_.File("second.csv");
    ASSERT_TRUE(controller_.Start(QString::fromStdString(second), nullptr));
    PublishCycle(publisher_, clock_, 5, 0.25f);
    controller_.Stop();
    PublishCycle(publisher_, clock_, 6, 0.25f);
    controller_.Stop();

    EXPECT_EQ(ReadWhole(path_), kHeader);
    EXPECT_EQ(Lines(ReadWhole(second)).size(), 2u);
    EXPECT_FALSE(controller_.Recording());
    EXPECT_TRUE(controller_.File().isEmpty());
    ASSERT_EQ(changed.count(), 4);
    const std::pair<bool, std::string> expected[] = {
        {true, path_}, {false, path_}, {true, second}, {false, second}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(changed[i][0].toBool(), expected[i].first) << i;
        EXPECT_EQ(changed[i][1].toString().toStdString(), expected[i].second) << i;
    }
}

TEST_F(CsvRecorderTest, StatusPanelShowsOnlyWhileRecording) {
    TStatusBar bar;
    bar.AddPanel(100, "link");
    recording::RecordingStatusPanel panel(&bar, controller_);
    EXPECT_EQ(bar.PanelCount(), 1);
    EXPECT_EQ(panel.PanelIndex(), -1);

    StartRecording();
    ASSERT_EQ(bar.PanelCount(), 2);
    EXPECT_EQ(panel.PanelIndex(), 1);
    EXPECT_EQ(bar.PanelText(1), "REC out.csv");

    controller_.Stop();
    EXPECT_EQ(bar.PanelCount(), 1);
    EXPECT_EQ(bar.PanelText(0), "link");
}

// The Record button, with the file question answered by the test.
TEST_F(CsvRecorderTest, RecordButtonStartsAndStopsOrWarns) {
    int asked = 0;
    QString answer = QString::fromStdString(path_);
    const auto askFile = [&](QWidget*) {
        ++asked;
        return answer;
    };

    recording::ToggleRecording(controller_, nullptr, askFile);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(controller_.Recording());
    recording::ToggleRecording(controller_, nullptr, askFile);
    EXPECT_EQ(asked, 1) << "stopping asks nothing";
    EXPECT_FALSE(controller_.Recording());

    answer.clear();  // cancelled
    recording::ToggleRecording(controller_, nullptr, askFile);
    EXPECT_FALSE(controller_.Recording());

    answer = QStringLiteral("/dev/full");
    QString warning;
    // The warning is modal: read it and close it from the event loop it runs.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            warning = box->text();
            box->accept();
        }
    });
    closer.start(10);
    recording::ToggleRecording(controller_, nullptr, askFile);
    closer.stop();
    EXPECT_FALSE(controller_.Recording());
    EXPECT_EQ(warning.toStdString(),
              std::string("Cannot record to /dev/full: ") + std::strerror(ENOSPC));
}

// The save dialog the Record button shows asks before it replaces a file; answering No keeps
// the dialog open, and cancelling it records nothing.
TEST(RecordingFileDialog, AsksBeforeReplacingAnExistingFile) {
    ScratchFolder scratch;
    ASSERT_TRUE(scratch.Made());
    const std::string existing = scratch.File("old.csv");
    { std::ofstream(existing) << "kept\n"; }

    QString question;
    bool chosen = false;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            question = box->text();
            box->button(QMessageBox::No)->click();
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            if (!chosen) {
                chosen = true;
                dialog->selectFile(QString::fromStdString(existing));
                // As its Save button does; queued, since a timer does not fire again
                // while its own handler still runs the question's event loop.
                QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            } else {
                dialog->reject();
            }
        }
    });
    driver.start(10);
    const QString answer = recording::AskRecordingFile(nullptr);
    driver.stop();

    EXPECT_TRUE(chosen);
    EXPECT_TRUE(question.contains("old.csv")) << question.toStdString();
    EXPECT_TRUE(answer.isEmpty()) << answer.toStdString();
    EXPECT_EQ(ReadWhole(existing), "kept\n");
}

}  // namespace
