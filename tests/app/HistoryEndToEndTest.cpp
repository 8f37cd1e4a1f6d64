// The trend window and the recording in the whole program, against the simulated
// instrument in real time: what they hold is what the instrument's load model gives, and
// nothing is taken while the link is not live.
#include <signal.h>
#include <sys/resource.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <cmath>

#include "app/PanelHistory.h"
#include "recording/RecordingController.h"
#include "session/MeasurementSamples.h"
#include "tests/app/PanelFixture.h"
#include "trend/TrendWindow.h"
#include "widgets/TStateImage.h"
#include "widgets/TStatusBar.h"

namespace {

using HistoryEndToEndTest = PanelFixture;

// The data rows of a recording, each split into its fields; header and comment rows apart.
struct Recording {
    QString header;
    QStringList comments;
    std::vector<QStringList> rows;
    bool endsWithWholeRow = false;
};

Recording ReadRecording(const QString& path) {
    Recording recording;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return recording;
    }
    const QByteArray bytes = file.readAll();
    recording.endsWithWholeRow = bytes.isEmpty() || bytes.endsWith('\n');
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {  // the part after the last '\n' is empty
        const QString line = QString::fromUtf8(lines[i]);
        if (i == 0) {
            recording.header = line;
        } else if (line.startsWith('#')) {
            recording.comments.append(line);
        } else {
            recording.rows.push_back(line.split(','));
        }
    }
    return recording;
}

// A recording's row: time, elapsed, the eight values, the sequence step (empty here) and the
// regulation mode.
constexpr qsizetype kRecordingFields = 12;

// 5 V and 1 A into the simulator's 10 ohm: constant voltage (CV), 0.5 A, 2.5 W.
void ExpectLoadModelRow(const QStringList& row) {
    ASSERT_EQ(row.size(), kRecordingFields) << row.join(',').toStdString();
    EXPECT_NEAR(row[2].toDouble(), 5.0, 1e-3) << row.join(',').toStdString();
    EXPECT_NEAR(row[3].toDouble(), 0.5, 1e-3);
    EXPECT_NEAR(row[4].toDouble(), 2.5, 1e-3);
    EXPECT_EQ(row[5], "1");
    EXPECT_EQ(row[6], "0");
    EXPECT_EQ(row[7], "0");
    EXPECT_NEAR(row[8].toDouble(), 5.0, 1e-3);
    EXPECT_NEAR(row[9].toDouble(), 1.0, 1e-3);
    EXPECT_EQ(row[11], "CV");
}

TEST_F(HistoryEndToEndTest, RecordsTheLoadModelAndMarksTheDisconnect) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("out.csv");
    const int panelsBefore = Form1->stat1->PanelCount();
    QString error;
    ASSERT_TRUE(Form1->History().StartRecording(path, &error)) << error.toStdString();
    EXPECT_EQ(Form1->stat1->PanelCount(), panelsBefore + 1);  // the recording's panel

    ConnectAndWaitForTheLink();
    // The trend window's exported picture names the instrument the panel connected to.
    EXPECT_TRUE(Form1->History().Trend().ExportTitle().startsWith(
        "PSU-PANEL,SIMULATED DC SUPPLY,SIM0001,1.0    "))
        << Form1->History().Trend().ExportTitle().toStdString();
    QTest::mouseClick(Form1->img2, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] {
        const Recording now = ReadRecording(path);
        return std::count_if(now.rows.begin(), now.rows.end(), [](const QStringList& row) {
                   return row.size() == kRecordingFields && row[5] == "1" && row[2].toDouble() > 4;
               }) >= 3;
    }));
    QTest::mouseClick(Form1->btn1, Qt::LeftButton);  // disconnect
    ASSERT_TRUE(WaitFor([] { return !Form1->Samples().Live(); }));
    Form1->History().Recorder().Stop();
    EXPECT_EQ(Form1->stat1->PanelCount(), panelsBefore);

    const Recording recording = ReadRecording(path);
    EXPECT_TRUE(recording.endsWithWholeRow);
    EXPECT_TRUE(recording.header.startsWith("time,elapsed_s,voltage_V,current_A,power_W"))
        << recording.header.toStdString();
    ASSERT_FALSE(recording.rows.empty());
    // Rows with the output on carry the load model; a row may only be off before the
    // switch-on's read-back.
    bool on = false;
    for (const QStringList& row : recording.rows) {
        ASSERT_EQ(row.size(), kRecordingFields);
        on = on || row[5] == "1";
        if (on && row[2].toDouble() > 4) {
            ExpectLoadModelRow(row);
        } else if (!on) {
            EXPECT_NEAR(row[2].toDouble(), 0.0, 1e-3);
        }
    }
    EXPECT_TRUE(on);
    ASSERT_EQ(recording.comments.size(), 1);
    EXPECT_TRUE(recording.comments[0].contains("disconnected"))
        << recording.comments[0].toStdString();
}

// The program itself, as a script at a bench starts it: it records until it is killed, and
// every row it wrote is whole.
TEST(HistoryProgramTest, RecordOptionRecordsUntilThePanelIsKilled) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("run.csv");
    QProcess panel;
    panel.setProcessChannelMode(QProcess::MergedChannels);
    panel.start(PSU_PANEL_PATH,
                {"-platform", "offscreen", "--simulate", "--connect", "--record", path});
    ASSERT_TRUE(panel.waitForStarted(10000));
    const bool rowsCame =
        QTest::qWaitFor([&] { return ReadRecording(path).rows.size() >= 3; }, 20000);
    panel.kill();  // SIGKILL: no chance to finish a row
    panel.waitForFinished(10000);
    ASSERT_TRUE(rowsCame) << panel.readAll().toStdString();

    const Recording recording = ReadRecording(path);
    EXPECT_TRUE(recording.endsWithWholeRow);
    for (const QStringList& row : recording.rows) {
        ASSERT_EQ(row.size(), kRecordingFields) << row.join(',').toStdString();
        // The simulator starts with its output off: nothing measured.
        EXPECT_EQ(row[5], "0");
        EXPECT_NEAR(row[2].toDouble(), 0.0, 1e-3);
        EXPECT_NEAR(row[8].toDouble(), 5.0, 1e-3);
        EXPECT_NEAR(row[9].toDouble(), 1.0, 1e-3);
    }
}

// The program under a file-size limit, as `ulimit -f` sets one: the recording reaching it stops
// as on a full disk, with its message and a file of whole rows, and the panel goes on.
TEST(HistoryProgramTest, AFileSizeLimitStopsTheRecordingNotThePanel) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("run.csv");
    // The header and about three rows.
    constexpr rlim_t kLimitBytes = 300;
    QProcess panel;
    panel.setChildProcessModifier([] {
        // The shell's way: the signal at its default action, which ends a process.
        ::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = kLimitBytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    panel.start(PSU_PANEL_PATH,
                {"-platform", "offscreen", "--simulate", "--connect", "--record", path});
    ASSERT_TRUE(panel.waitForStarted(10000));
    QString errors;
    const bool told = QTest::qWaitFor(
        [&] {
            errors += QString::fromLocal8Bit(panel.readAllStandardError());
            return errors.contains(" stopped: ") || panel.state() == QProcess::NotRunning;
        },
        60000);
    const bool running = panel.state() == QProcess::Running;
    const QString status =
        running ? QString()
                : QStringLiteral("ended with exit status %1 (%2)")
                      .arg(panel.exitCode())
                      .arg(panel.exitStatus() == QProcess::CrashExit ? "killed by a signal"
                                                                     : "normal exit");
    panel.kill();
    panel.waitForFinished(10000);
    ASSERT_TRUE(told) << "no word of the recording within a minute: " << errors.toStdString();
    EXPECT_TRUE(running) << status.toStdString();
    EXPECT_TRUE(errors.contains("Recording to " + path + " stopped: File too large"))
        << errors.toStdString();

    const Recording recording = ReadRecording(path);
    EXPECT_TRUE(recording.endsWithWholeRow);
    EXPECT_LE(QFileInfo(path).size(), static_cast<qint64>(kLimitBytes));
    EXPECT_FALSE(recording.rows.empty());
    for (const QStringList& row : recording.rows) {
        EXPECT_EQ(row.size(), kRecordingFields) << row.join(',').toStdString();
    }
}

TEST(HistoryProgramTest, RecordToAFileThatCannotBeWrittenFailsAtOnce) {
    QProcess panel;
    panel.setProcessChannelMode(QProcess::MergedChannels);
    panel.start(PSU_PANEL_PATH,
                {"-platform", "offscreen", "--simulate", "--record", "/nonexistent/dir/out.csv"});
    ASSERT_TRUE(panel.waitForFinished(20000));
    EXPECT_EQ(panel.exitCode(), 1);
    const QString output = QString::fromLocal8Bit(panel.readAll());
    EXPECT_TRUE(output.contains("/nonexistent/dir/out.csv")) << output.toStdString();
}

}  // namespace
