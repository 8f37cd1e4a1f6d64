#pragma once
// The panel's command line: --help, --version, --port NAME, --simulate, --connect, --trend,
// --record FILE, --listen [ADDRESS:]PORT, --allow CIDR, --sequence FILE, --run,
// --exit-after-run, --big, --metrics [ADDRESS:]PORT, --max-voltage V, --max-current A,
// --alarm RULE.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "guards/AlarmRule.h"
#include "remote/ListenOptions.h"

struct PanelOptions {
    bool help = false;
    bool version = false;   // print the program's version and exit
    bool simulate = false;  // start a simulated instrument in-process and use its port
    bool connect = false;   // connect as soon as the main window shows
    bool trend = false;     // open the trend window at start-up
    QString port;           // the serial component's CommName at start-up, when given
    QString recordFile;     // record every measurement cycle to this CSV file, when given
    std::optional<remote::ListenAddress> listen;  // open the SCPI automation port here
    remote::AllowList allow;                      // clients let in besides the loopback
    QString sequenceFile;              // open this sequence in the sequence window, when given
    bool run = false;                  // start the sequence once the link is confirmed
    bool exitAfterRun = false;         // end the program when the run ends, its outcome the status
    std::optional<double> maxVoltage;  // the board's highest voltage, when given
    std::optional<double> maxCurrent;  // the board's highest current, when given
    std::vector<guards::AlarmRule> alarms;         // --alarm, in the order given
    bool big = false;                              // open the big read-out at start-up
    std::optional<remote::ListenAddress> metrics;  // serve Prometheus metrics here
    QString error;                                 // set when the command line could not be read
};

PanelOptions ParsePanelOptions(const QStringList& arguments);
QString PanelUsage();
