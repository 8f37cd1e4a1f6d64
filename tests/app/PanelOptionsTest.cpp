/*
 * Checks ParsePanelOptions against tables of command lines. Each row gives the fields the parsed
 * PanelOptions must hold and whether an error is set. PanelUsage is checked to name every option.
 * The tables cover the panel's own options, the toolkit options that must pass through, and the
 * rules that tie options together, such as --run needing --sequence. The last group starts the
 * built program through QProcess at PSU_PANEL_PATH and reads its exit code and merged output for
 * an unknown option, for --help and for a platform the toolkit cannot load.
 */
#include <gtest/gtest.h>

#include <QProcess>

#include "app/PanelOptions.h"

namespace {

// One row of the first table. The argument list starts with the program name. error is only
// whether PanelOptions::error ends up non-empty, not its wording.
struct OptionsCase {
    QStringList arguments;
    bool help;
    bool simulate;
    bool connect;
    QString port;
    bool error;
};

// A toolkit option such as -platform, -display, -geometry or -style takes the next word as its
// value and leaves the panel's fields alone, and --platform with two dashes is passed through too.
// The failing rows show that -platform needs that value, -platform=offscreen and -reverse=1 are
// refused, and an unknown single-dash word is an error. -style=fusion and --stylesheet=a.qss are
// accepted.
TEST(PanelOptionsTest, ReadsTheCommandLine) {
    const OptionsCase cases[] = {
        {{"psu-panel"}, false, false, false, "", false},
        {{"psu-panel", "--help"}, true, false, false, "", false},
        {{"psu-panel", "-h"}, true, false, false, "", false},
        {{"psu-panel", "--simulate", "--connect"}, false, true, true, "", false},
        {{"psu-panel", "--port", "ttyUSB0"}, false, false, false, "ttyUSB0", false},
        {{"psu-panel", "--port=/dev/ttyS1", "--simulate"}, false, true, false, "/dev/ttyS1", false},
        {{"psu-panel", "--port"}, false, false, false, "", true},
        {{"psu-panel", "--bogus"}, false, false, false, "", true},
        // The toolkit's own options and their values pass through.
        {{"psu-panel", "-platform", "offscreen"}, false, false, false, "", false},
        {{"psu-panel", "--platform", "xcb", "--simulate"}, false, true, false, "", false},
        {{"psu-panel", "-display", ":1", "-geometry", "+0+0", "--connect"},
         false,
         false,
         true,
         "",
         false},
        {{"psu-panel", "-qwindowgeometry", "665x400+0+0", "-reverse", "--port", "ttyS0"},
         false,
         false,
         false,
         "ttyS0",
         false},
        {{"psu-panel", "-style", "fusion", "-stylesheet", "a.qss", "--simulate"},
         false,
         true,
         false,
         "",
         false},
        {{"psu-panel", "-style=fusion", "--stylesheet=a.qss"}, false, false, false, "", false},
        {{"psu-panel", "-platform"}, false, false, false, "", true},
        {{"psu-panel", "-platform=offscreen"}, false, false, false, "", true},
        {{"psu-panel", "-reverse=1"}, false, false, false, "", true},
        {{"psu-panel", "-bogus"}, false, false, false, "", true},
    };
    // Every field of every row is checked, so one bad row does not hide the others. The joined
    // command line rides on each failure so the row can be found.
    for (const OptionsCase& c : cases) {
        const PanelOptions options = ParsePanelOptions(c.arguments);
        const std::string line = c.arguments.join(' ').toStdString();
        EXPECT_EQ(options.help, c.help) << line;
        EXPECT_EQ(options.simulate, c.simulate) << line;
        EXPECT_EQ(options.connect, c.connect) << line;
        EXPECT_EQ(options.port, c.port) << line;
        EXPECT_EQ(!options.error.isEmpty(), c.error) << line;
    }
}

// --version is seen even after other options. It takes no value: --version=1 is an error whose
// text quotes the whole argument.
TEST(PanelOptionsTest, AsksForTheVersion) {
    EXPECT_TRUE(ParsePanelOptions({"psu-panel", "--version"}).version);
    EXPECT_TRUE(ParsePanelOptions({"psu-panel", "--port", "ttyS0", "--version"}).version);
    EXPECT_FALSE(ParsePanelOptions({"psu-panel", "--simulate"}).version);
    EXPECT_TRUE(ParsePanelOptions({"psu-panel", "--version=1"}).error.contains("--version=1"));
}

// The trend window and the recording: both off unless asked for.
TEST(PanelOptionsTest, ReadsTheTrendAndRecordOptions) {
    struct Case {
        QStringList line;
        bool trend;
        QString recordFile;
        bool error;
    };
    // --record needs a non-empty file name, whether it is the next word or follows "=". A space
    // inside the "=" form stays part of the name. --trend is a bare flag and refuses =1.
    const Case cases[] = {
        {{"psu-panel", "--simulate"}, false, "", false},
        {{"psu-panel", "--trend", "--connect"}, true, "", false},
        {{"psu-panel", "--record", "out.csv", "--simulate"}, false, "out.csv", false},
        {{"psu-panel", "--record=/tmp/a b.csv", "--trend"}, true, "/tmp/a b.csv", false},
        {{"psu-panel", "--record"}, false, "", true},
        {{"psu-panel", "--record", ""}, false, "", true},
        {{"psu-panel", "--record="}, false, "", true},
        {{"psu-panel", "--trend=1"}, false, "", true},
    };
    // The big read-out beside them, off unless asked for.
    EXPECT_TRUE(ParsePanelOptions({"psu-panel", "--big", "--trend"}).big);
    // --big is off unless given, and like --trend it refuses a value.
    EXPECT_FALSE(ParsePanelOptions({"psu-panel", "--trend"}).big);
    EXPECT_FALSE(ParsePanelOptions({"psu-panel", "--big=1"}).error.isEmpty());
    for (const Case& c : cases) {
        const PanelOptions options = ParsePanelOptions(c.line);
        const std::string line = c.line.join(' ').toStdString();
        EXPECT_EQ(options.trend, c.trend) << line;
        EXPECT_EQ(options.recordFile, c.recordFile) << line;
        EXPECT_EQ(!options.error.isEmpty(), c.error) << line;
    }
}

// Here the error text is compared exactly, with an empty string meaning success. The other fields
// are checked only when parsing succeeded.
TEST(PanelOptionsTest, ReadsTheSequenceOptions) {
    struct Case {
        QStringList line;
        QString sequenceFile;
        bool run;
        bool exitAfterRun;
        const char* error;
    };
    // Order does not matter: --exit-after-run and --run may come before --sequence. The dependency
    // checks give their own messages rather than a generic one.
    const Case cases[] = {
        {{"psu-panel", "--sequence", "a.csv"}, "a.csv", false, false, ""},
        {{"psu-panel", "--sequence=a.csv", "--run", "--connect"}, "a.csv", true, false, ""},
        {{"psu-panel", "--exit-after-run", "--run", "--sequence", "b.csv"},
         "b.csv",
         true,
         true,
         ""},
        {{"psu-panel", "--sequence"}, "", false, false, "--sequence needs a file name"},
        {{"psu-panel", "--sequence="}, "", false, false, "--sequence needs a file name"},
        {{"psu-panel", "--run"}, "", true, false, "--run needs --sequence FILE"},
        {{"psu-panel", "--sequence", "a.csv", "--exit-after-run"},
         "a.csv",
         false,
         true,
         "--exit-after-run needs --run"},
    };
    for (const Case& c : cases) {
        const PanelOptions options = ParsePanelOptions(c.line);
        const std::string line = c.line.join(' ').toStdString();
        EXPECT_EQ(options.error.toStdString(), c.error) << line;
        if (options.error.isEmpty()) {
            EXPECT_EQ(options.sequenceFile, c.sequenceFile) << line;
            EXPECT_EQ(options.run, c.run) << line;
            EXPECT_EQ(options.exitAfterRun, c.exitAfterRun) << line;
        }
    }
}

// A limit must parse as a number above zero. "1,5" is refused, so a comma is not read as a decimal
// point, and 0 is refused with the unit named. Alarms are compared through AlarmRule::Text(),
// which writes them back normalised: "v < 3" becomes "V<3", while the ":off" suffix of "I>0.4:off"
// is kept.
TEST(PanelOptionsTest, ReadsTheLimitsAndAlarms) {
    struct Case {
        QStringList line;
        // nullopt means the limit was not given, and that is the expected state when no --max
        // option is present.
        std::optional<double> maxVoltage;
        std::optional<double> maxCurrent;
        QStringList alarms;  // as written back
        const char* error;
    };
    const Case cases[] = {
        {{"psu-panel"}, std::nullopt, std::nullopt, {}, ""},
        {{"psu-panel", "--max-voltage", "5", "--max-current=0.5"}, 5.0, 0.5, {}, ""},
        {{"psu-panel", "--alarm", "I>0.4:off", "--alarm=v < 3"},
         std::nullopt,
         std::nullopt,
         {"I>0.4:off", "V<3"},
         ""},
        {{"psu-panel", "--max-voltage"},
         std::nullopt,
         std::nullopt,
         {},
         "--max-voltage needs a value"},
        {{"psu-panel", "--max-voltage", "0"},
         std::nullopt,
         std::nullopt,
         {},
         "--max-voltage needs a number above 0 (volts)"},
        {{"psu-panel", "--max-current", "1,5"},
         std::nullopt,
         std::nullopt,
         {},
         "--max-current needs a number above 0 (amperes)"},
        {{"psu-panel", "--alarm", "I=0.4"},
         std::nullopt,
         std::nullopt,
         {},
         "--alarm: \"I=0.4\": the comparison is > or <"},
    };
    for (const Case& c : cases) {
        const PanelOptions options = ParsePanelOptions(c.line);
        const std::string line = c.line.join(' ').toStdString();
        EXPECT_EQ(options.error.toStdString(), c.error) << line;
        if (options.error.isEmpty()) {
            EXPECT_EQ(options.maxVoltage, c.maxVoltage) << line;
            EXPECT_EQ(options.maxCurrent, c.maxCurrent) << line;
            QStringList alarms;
            // The rules are collected in the order parsed, so the comparison also checks that two
            // --alarm options keep their order.
            for (const guards::AlarmRule& rule : options.alarms) {
                alarms << rule.Text();
            }
            EXPECT_EQ(alarms, c.alarms) << line;
        }
    }
}

// Any option added to the parser has to be added to this list and to the usage text.
TEST(PanelOptionsTest, UsageNamesEveryOption) {
    const QString usage = PanelUsage();
    for (const char* option : {"--port", "--simulate", "--connect", "--trend", "--record",
                               "--sequence", "--run", "--exit-after-run", "--big", "--max-voltage",
                               "--max-current", "--alarm", "--version", "--help"}) {
        EXPECT_TRUE(usage.contains(option)) << option;
    }
}

// exitCode stays -1 when the program timed out or did not exit normally. Neither case can then
// pass for an exit code the program chose.
struct ProgramRun {
    int exitCode = -1;
    QString output;  // standard output and error
};

// Both streams are merged into one channel so that a message can be found wherever the program
// wrote it. The program gets 20 seconds. On a timeout it is killed and waited for, and the run
// keeps its default of -1 with no output.
ProgramRun RunPanel(const QStringList& arguments) {
    QProcess panel;
    panel.setProcessChannelMode(QProcess::MergedChannels);
    panel.start(PSU_PANEL_PATH, arguments);
    ProgramRun run;
    if (!panel.waitForFinished(20000)) {
        panel.kill();
        panel.waitForFinished();
        return run;
    }
    // After a crash, exitCode() holds no meaningful value, so only a normal exit counts.
    run.exitCode = panel.exitStatus() == QProcess::NormalExit ? panel.exitCode() : -1;
    // The output is read only after the process ended, so all of it is still buffered in the
    // channel.
    run.output = QString::fromLocal8Bit(panel.readAll());
    return run;
}

// An unknown option exits with 2 and prints both the message and the usage. With toolkit options
// before --help, help still wins: it exits with 0 and the output starts with the usage, so nothing
// is printed before it.
TEST(PanelOptionsTest, TheProgramHandsToolkitOptionsOnAndRefusesUnknownOnes) {
    const ProgramRun unknown = RunPanel({"-platform", "offscreen", "-bogus"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(unknown.output.contains("unknown option: -bogus")) << unknown.output.toStdString();
    EXPECT_TRUE(unknown.output.contains("Usage: psu-panel")) << unknown.output.toStdString();

    const ProgramRun help = RunPanel({"-platform", "offscreen", "-style", "fusion", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.output.startsWith("Usage: psu-panel")) << help.output.toStdString();

    // The toolkit itself reads the platform name: one that does not exist stops it, naming it.
    const ProgramRun platform = RunPanel({"-platform", "no-such-platform"});
    // A non-zero exit with no "unknown option" text shows that the parser handed -platform on. The
    // name in the output comes from the toolkit's own failure.
    EXPECT_NE(platform.exitCode, 0);
    EXPECT_FALSE(platform.output.contains("unknown option")) << platform.output.toStdString();
    EXPECT_TRUE(platform.output.contains("no-such-platform")) << platform.output.toStdString();
}

}  // namespace

// The automation port: closed unless --listen opens it; --allow only beside it.
TEST(PanelOptionsTest, ReadsTheListenAndAllowOptions) {
    // --listen takes a bare port or an address:port. 99999 does not fit a port and is refused.
    // --allow needs --listen and a network it can parse. In the "nowhere" row, listen stays set
    // even though the line fails, so a later error does not undo an earlier option.
    struct Case {
        QStringList line;
        bool listen;
        quint16 port;
        bool error;
    };
    const Case cases[] = {
        {{"psu-panel", "--simulate"}, false, 0, false},
        {{"psu-panel", "--listen", "5025"}, true, 5025, false},
        {{"psu-panel", "--listen=127.0.0.1:6000"}, true, 6000, false},
        {{"psu-panel", "--listen", "0.0.0.0:5025", "--allow", "10.0.0.0/8", "--allow=10.1.2.3"},
         true,
         5025,
         false},
        {{"psu-panel", "--listen"}, false, 0, true},
        {{"psu-panel", "--listen", "99999"}, false, 0, true},
        {{"psu-panel", "--listen", "5025", "--allow", "nowhere"}, true, 5025, true},
        {{"psu-panel", "--allow", "10.0.0.0/8"}, false, 0, true},
    };
    for (const Case& c : cases) {
        const PanelOptions options = ParsePanelOptions(c.line);
        const std::string line = c.line.join(' ').toStdString();
        EXPECT_EQ(options.listen.has_value(), c.listen) << line;
        // The port is read only for rows that expect a listener, because listen is empty
        // otherwise.
        if (c.listen) {
            EXPECT_EQ(options.listen->port, c.port) << line;
        }
        EXPECT_EQ(!options.error.isEmpty(), c.error) << line;
    }
    const PanelOptions open =
        ParsePanelOptions({"psu-panel", "--listen", "0.0.0.0:5025", "--allow", "192.168.1.0/24"});
    // A /24 network admits an address inside it and refuses one only one octet away.
    EXPECT_TRUE(open.allow.Allows(QHostAddress("192.168.1.20")));
    EXPECT_FALSE(open.allow.Allows(QHostAddress("192.168.2.20")));
}

// The metrics endpoint: read as --listen is; --allow serves either.
TEST(PanelOptionsTest, ReadsTheMetricsOption) {
    // A port of 0 in the table means no endpoint is expected. A bare port, an IPv4 address:port
    // and a bracketed IPv6 address are accepted. A host name and port 0 are refused. addressGiven
    // records whether an address came before the port. --allow is accepted here without --listen.
    struct Case {
        QStringList line;
        quint16 port;  // 0: no endpoint
        bool addressGiven;
        bool error;
    };
    const Case cases[] = {
        {{"psu-panel", "--metrics", "9101"}, 9101, false, false},
        {{"psu-panel", "--metrics=0.0.0.0:9102", "--allow", "10.0.0.0/8"}, 9102, true, false},
        {{"psu-panel", "--metrics", "[::1]:9103"}, 9103, true, false},
        {{"psu-panel", "--metrics"}, 0, false, true},
        {{"psu-panel", "--metrics", "host:9101"}, 0, false, true},
        {{"psu-panel", "--metrics", "0"}, 0, false, true},
    };
    for (const Case& c : cases) {
        const PanelOptions options = ParsePanelOptions(c.line);
        const std::string line = c.line.join(' ').toStdString();
        EXPECT_EQ(!options.error.isEmpty(), c.error) << line;
        EXPECT_EQ(options.metrics.has_value(), c.port != 0) << line;
        if (options.metrics) {
            EXPECT_EQ(options.metrics->port, c.port) << line;
            EXPECT_EQ(options.metrics->addressGiven, c.addressGiven) << line;
        }
        // --metrics fills its own field and never sets up the automation listener.
        EXPECT_FALSE(options.listen.has_value()) << line;
    }
}
