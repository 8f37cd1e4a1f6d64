// What the panel shows when the simulated instrument's line fails, in real time.
#include <time.h>

#include <QChart>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>

#include "app/LinkSupervision.h"
#include "app/PanelHistory.h"
#include "serial/TComm.h"
#include "tests/app/PanelFixture.h"
#include "tests/support/ProcessCounts.h"
#include "trend/TrendChart.h"
#include "trend/TrendWindow.h"
#include "widgets/TFlatSpinEditFloat.h"
#include "widgets/TStateImage.h"
#include "widgets/TStatusBar.h"
#include "widgets/TiLedRectangle.h"
#include "widgets/TiSevenSegmentAnalog.h"

namespace {

bool ReadoutsLit(bool lit) {
    for (const TiSevenSegmentAnalog* readout :
         {Form1->isvnsgmntnlg1, Form1->isvnsgmntnlg2, Form1->iSevenSegmentAnalog1}) {
        if (readout->PowerOff() == lit) {
            return false;
        }
    }
    return true;
}

bool PanelShows(const char* text, int tag) {
    return Form1->stat1->PanelText(0) == text && Form1->stat1->Tag() == tag;
}

std::int64_t ProcessCpuMicros() {
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    return static_cast<std::int64_t>(cpu.tv_sec) * 1000000 + cpu.tv_nsec / 1000;
}

class LinkSupervisionEndToEndTest : public PanelFixture {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        options.linkPath = dir.filePath("psu").toStdString();
        Configure(options);
        instrument = std::make_unique<sim::SimulatedInstrument>(options);
        PanelFixture::SetUp();
        // The panel uses the link, the path that stays when the instrument comes back.
        Form1->cm1->SetCommName(options.linkPath);
    }
    virtual void Configure(sim::SimOptions&) {}

    QTemporaryDir dir;
    sim::SimOptions options;
};

TEST_F(LinkSupervisionEndToEndTest, DroppedLineIsShownLostCostsNothingAndComesBackByItself) {
    ConnectAndWaitForTheLink();
    ASSERT_TRUE(PanelShows("RS232 Open Sucess!", 1));
    sim::FaultSettings drop;
    drop.dropAfterCommands = 1;  // at the next command
    instrument->setFaults(drop);

    ASSERT_TRUE(WaitFor([] { return Form1->stat1->Tag() == 2; }, 5000));
    EXPECT_TRUE(instrument->lineDropped());
    EXPECT_TRUE(Form1->stat1->PanelText(0).startsWith("Connection lost"));
    EXPECT_TRUE(ReadoutsLit(false));
    EXPECT_FALSE(Form1->cmd_timer->isActive());
    EXPECT_TRUE(Form1->btn16->isEnabled());
    EXPECT_FALSE(Form1->grp2->isEnabled());

    // Waiting for the port is idle: a busy loop would burn a whole core.
    const std::int64_t cpuBefore = ProcessCpuMicros();
    QTest::qWait(3000);
    const std::int64_t cpuUsedUs = ProcessCpuMicros() - cpuBefore;
    RecordProperty("cpu_us_while_lost_3s", std::to_string(cpuUsedUs));
    EXPECT_LT(cpuUsedUs, 300000) << "waiting for the port keeps the processor busy";
    EXPECT_TRUE(Form1->Supervision().WatchingForPort());

    instrument->stop();
    instrument->setFaults({});
    std::string error;
    ASSERT_TRUE(instrument->start(&error)) << error;  // a new pseudo-terminal, the same link
    ASSERT_TRUE(WaitFor([] { return LinkConfirmed == 1; }, 20000)) << "not reconnected";
    EXPECT_TRUE(PanelShows("RS232 Open Sucess!", 1));
    EXPECT_TRUE(ReadoutsLit(true));
}

// The sanitizer build runs this too, and its leak check looks at what the cycles left.
TEST_F(LinkSupervisionEndToEndTest, APulledAndReturnedLineLeavesNothingBehind) {
    QTemporaryDir recordings;
    QString error;
    ASSERT_TRUE(Form1->History().StartRecording(recordings.filePath("run.csv"), &error))
        << error.toStdString();
    Form1->History().ShowTrend();
    trend::TrendChart& chart = Form1->History().Trend().Chart();
    ConnectAndWaitForTheLink();
    const int descriptors = OpenDescriptorCount();
    const int threads = ThreadCount();

    for (int cycle = 0; cycle < 3; ++cycle) {
        SCOPED_TRACE(cycle);
        sim::FaultSettings drop;
        drop.dropAfterCommands = 3;
        instrument->setFaults(drop);
        ASSERT_TRUE(WaitFor([] { return Form1->Supervision().WatchingForPort(); }, 10000));
        instrument->stop();
        instrument->setFaults({});
        std::string restartError;
        ASSERT_TRUE(instrument->start(&restartError)) << restartError;
        ASSERT_TRUE(WaitFor([] { return LinkConfirmed == 1; }, 20000)) << "not reconnected";
    }
    // The port's workers and descriptors of each session are gone with it.
    EXPECT_TRUE(WaitFor([&] { return OpenDescriptorCount() == descriptors; }, 5000))
        << OpenDescriptorCount() << " descriptors, " << descriptors << " before";
    EXPECT_TRUE(WaitFor([&] { return ThreadCount() == threads; }, 5000))
        << ThreadCount() << " threads, " << threads << " before";
    // Each gap breaks the trend's lines; the chart holds no line beyond those it draws (and
    // one a quantity that draws none, such as power while it is not shown).
    chart.Refresh();
    EXPECT_GE(chart.DrawnTraces(history::Series::Voltage).size(), 4);
    qsizetype linesNeeded = 0;
    for (history::Series series :
         {history::Series::Voltage, history::Series::Current, history::Series::Power}) {
        linesNeeded += std::max<qsizetype>(chart.DrawnTraces(series).size(), 1);
    }
    EXPECT_EQ(chart.chart()->series().size(), linesNeeded);
}

TEST_F(LinkSupervisionEndToEndTest, InstrumentFallingSilentIsShownAndItsFirstReplyEndsIt) {
    ConnectAndWaitForTheLink();
    // Once polling runs: a reply lost right at the confirmation leaves the timer disarmed.
    ASSERT_TRUE(WaitFor([] { return Form1->cmd_timer->isActive(); }));
    sim::FaultSettings silent;
    silent.silent = true;
    instrument->setFaults(silent);
    ASSERT_TRUE(WaitFor([] { return PanelShows("No reply from instrument", 2); }, 5000));
    EXPECT_TRUE(ReadoutsLit(false));
    EXPECT_TRUE(Form1->cmd_timer->isActive()) << "polling goes on";
    EXPECT_TRUE(Form1->grp2->isEnabled()) << "silence changes no control";
    EXPECT_TRUE(Form1->Supervision().ToolTipText().contains("Last reply "));

    instrument->setFaults({});
    ASSERT_TRUE(WaitFor([] { return PanelShows("RS232 Open Sucess!", 1); }, 5000));
    EXPECT_TRUE(ReadoutsLit(true));
    EXPECT_TRUE(Form1->Supervision().ToolTipText().isEmpty());
}

class MismatchedRateTest : public LinkSupervisionEndToEndTest {
  protected:
    void Configure(sim::SimOptions& o) override { o.line.baud = 19200; }  // the panel: 9600
};

TEST_F(MismatchedRateTest, GarbledRepliesAreShownUnreadable) {
    ConnectAndWaitForTheLink();  // every reply, garbled or not, moves the session on
    ASSERT_TRUE(
        WaitFor([] { return PanelShows("Replies unreadable: check the line settings", 2); }));
    EXPECT_TRUE(ReadoutsLit(false));
    EXPECT_TRUE(Form1->grp2->isEnabled()) << "unreadable replies change no control";
    EXPECT_TRUE(Form1->Supervision().ToolTipText().endsWith("\nNo reply since connecting"));
}

}  // namespace

namespace {

// The values the simulated instrument's 10-ohm load gives with the output on at 5 V, 1 A.
bool ShowsTheInstrumentsOwnValues() {
    const auto near = [](double shown, double expected) {
        return std::abs(shown - expected) < 1e-3;
    };
    return near(Form1->isvnsgmntnlg1->Value(), 5) && near(Form1->isvnsgmntnlg2->Value(), 0.5) &&
           near(Form1->iSevenSegmentAnalog1->Value(), 2.5) && Form1->ildrctngl1->Active() &&
           !Form1->iLedRectangle1->Active() && !Form1->iLedRectangle2->Active() &&
           near(Form1->edt1->Value(), 5) && near(Form1->edt2->Value(), 1) &&
           Form1->stat1->PanelText(1) == "Range: LOW\n";
}

// Runs the event loop for ms, failing at the first moment the panel shows any value in a
// place it does not belong.
void WatchFor(int ms, const char* phase) {
    QElapsedTimer elapsed;
    elapsed.start();
    bool wrong = false;
    (void)QTest::qWaitFor(
        [&] {
            wrong = !ShowsTheInstrumentsOwnValues();
            return wrong || elapsed.elapsed() >= ms;
        },
        ms + 1000);
    EXPECT_FALSE(wrong) << phase << ": a value landed where it does not belong";
}

}  // namespace

// The instrument's replies slowed down just under and then just over what the pacing lets
// arrive in time, then back: under, nothing is dropped; over, the panel names the late
// instrument and shows nothing it did not read in time; back, it reads again by itself.
TEST_F(LinkSupervisionEndToEndTest, RepliesJustUnderAndOverTheLimitLandOnlyWhereTheyBelong) {
    ConnectAndWaitForTheLink();
    QTest::mouseClick(Form1->img2, Qt::LeftButton);  // output on
    ASSERT_TRUE(WaitFor(ShowsTheInstrumentsOwnValues, 10000))
        << Form1->isvnsgmntnlg1->Value() << " " << Form1->isvnsgmntnlg2->Value() << " "
        << Form1->iSevenSegmentAnalog1->Value() << " " << Form1->ildrctngl1->Active() << " "
        << Form1->edt1->Value() << " " << Form1->edt2->Value() << " "
        << Form1->stat1->PanelText(1).toStdString();

    sim::FaultSettings late;
    late.lateMs = 300;
    instrument->setFaults(late);
    WatchFor(4000, "300 ms late");
    EXPECT_TRUE(PanelShows("RS232 Open Sucess!", 1));
    EXPECT_TRUE(ReadoutsLit(true));

    late.lateMs = 450;
    instrument->setFaults(late);
    ASSERT_TRUE(WaitFor(
        [] { return PanelShows("Instrument answers late", 2) || !ShowsTheInstrumentsOwnValues(); },
        8000));
    ASSERT_TRUE(ShowsTheInstrumentsOwnValues());
    EXPECT_TRUE(ReadoutsLit(false));
    EXPECT_TRUE(Form1->ildrctngl1->Dimmed());
    WatchFor(4000, "450 ms late");

    instrument->setFaults({});
    ASSERT_TRUE(WaitFor([] { return PanelShows("RS232 Open Sucess!", 1); }, 8000));
    EXPECT_TRUE(ReadoutsLit(true));
    EXPECT_FALSE(Form1->ildrctngl1->Dimmed());
    WatchFor(2000, "in time again");
}
