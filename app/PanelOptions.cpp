/*
 * Parses the command line into PanelOptions in a single pass. Each argument is tried against the
 * panel's options in a fixed order, then against the toolkit's own options, which are skipped
 * along with their values; anything else is an error. The first error stops the parse and is
 * returned in options.error, with everything read up to that point. After the loop, options that
 * depend on others are checked, and only the first failing check is reported. PanelUsage returns
 * the help text.
 */
#include "app/PanelOptions.h"

#include <array>
#include <cmath>
#include <string_view>

namespace {

// The toolkit's own options, which it reads and removes when the application object is
// created: they pass through untouched, with their values. It accepts "-name" and "--name",
// and "-name=value" only for the style options.
enum class ToolkitValue { none, separate, separateOrAttached };
// One entry of the toolkit table: a name and how its value is given.
struct ToolkitOption {
    std::string_view name;  // without the leading dash
    ToolkitValue value;
};
constexpr std::array kToolkitOptions = {
    ToolkitOption{"platform", ToolkitValue::separate},
    ToolkitOption{"platformpluginpath", ToolkitValue::separate},
    ToolkitOption{"platformtheme", ToolkitValue::separate},
    ToolkitOption{"plugin", ToolkitValue::separate},
    ToolkitOption{"display", ToolkitValue::separate},
    ToolkitOption{"geometry", ToolkitValue::separate},
    ToolkitOption{"qwindowgeometry", ToolkitValue::separate},
    ToolkitOption{"title", ToolkitValue::separate},
    ToolkitOption{"qwindowtitle", ToolkitValue::separate},
    ToolkitOption{"icon", ToolkitValue::separate},
    ToolkitOption{"qwindowicon", ToolkitValue::separate},
    ToolkitOption{"name", ToolkitValue::separate},
    ToolkitOption{"visual", ToolkitValue::separate},
    ToolkitOption{"session", ToolkitValue::separate},
    ToolkitOption{"style", ToolkitValue::separateOrAttached},
    ToolkitOption{"stylesheet", ToolkitValue::separateOrAttached},
    ToolkitOption{"reverse", ToolkitValue::none},
    ToolkitOption{"widgetcount", ToolkitValue::none},
    ToolkitOption{"nograb", ToolkitValue::none},
    ToolkitOption{"dograb", ToolkitValue::none},
    ToolkitOption{"sync", ToolkitValue::none},
};

// Strips one or two leading dashes and any "=value", then looks the name up. valueAttached is set
// even when no option matches. An attached value only matches the style options, so
// "-style=fusion" is found and "-platform=xcb" is not.
const ToolkitOption* FindToolkitOption(const QString& argument, bool* valueAttached) {
    // A lone "-" or "--", or a word without a dash, is never a toolkit option.
    if (!argument.startsWith('-') || argument == "-" || argument == "--") {
        return nullptr;
    }
    QString name = argument.mid(argument.startsWith("--") ? 2 : 1);
    const qsizetype equals = name.indexOf('=');
    *valueAttached = equals >= 0;
    if (*valueAttached) {
        name.truncate(equals);
    }
    // The name is compared as Latin-1 bytes against the table's string_views.
    const QByteArray latin = name.toLatin1();
    const std::string_view wanted(latin.constData(), static_cast<std::size_t>(latin.size()));
    for (const ToolkitOption& option : kToolkitOptions) {
        if (option.name == wanted &&
            (!*valueAttached || option.value == ToolkitValue::separateOrAttached)) {
            return &option;
        }
    }
    return nullptr;
}

// The options that take a listening address ("--listen 5025", "--metrics=0.0.0.0:9101"):
// where each goes, or null for any other argument.
using AddressField = std::optional<remote::ListenAddress> PanelOptions::*;
// Returns a pointer to member, so a single branch in ParsePanelOptions serves both options.
// "--listen=5025" is reduced to "--listen" before the comparison.
AddressField AddressOption(const QString& argument) {
    const QString name = argument.section('=', 0, 0);
    if (name == QLatin1String("--listen")) {
        return &PanelOptions::listen;
    }
    if (name == QLatin1String("--metrics")) {
        return &PanelOptions::metrics;
    }
    return nullptr;
}

// The value of "--name VALUE" or "--name=VALUE" at arguments[*i]; nullopt when the argument
// is another option, or with error set when the value is missing.
std::optional<QString> OptionValue(const QStringList& arguments, int* i, const QString& name,
                                   QString* error) {
    const QString& argument = arguments[*i];
    // "--name=" returns an empty string with no error; deciding on it is left to the caller.
    if (argument.startsWith(name + QLatin1Char('='))) {
        return argument.mid(name.size() + 1);
    }
    if (argument != name) {
        return std::nullopt;
    }
    // A missing value returns an empty string with error set, not nullopt, so callers must check
    // error after a value is returned.
    if (*i + 1 >= arguments.size()) {
        *error = name + QStringLiteral(" needs a value");
        return QString();
    }
    // Advances *i past the value, so the parse loop does not read it again.
    return arguments[++*i];
}

enum class OptionRead { Other, Read, Failed };

// A limit for the board, "--name VALUE" or "--name=VALUE": a number above 0, with a point for
// decimals, into target; Other when arguments[*i] is another option.
OptionRead ReadLimit(const QStringList& arguments, int* i, const char* name, const char* unit,
                     std::optional<double>* target, QString* error) {
    const QString option = QLatin1String(name);
    const std::optional<QString> text = OptionValue(arguments, i, option, error);
    if (!text) {
        return OptionRead::Other;
    }
    // error is empty on entry, because the parse stops at its first error, so a non-empty error
    // here can only come from OptionValue.
    if (!error->isEmpty()) {
        return OptionRead::Failed;
    }
    bool isNumber = false;
    const double value = text->toDouble(&isNumber);
    // "!(value > 0)" also rejects NaN. "5.5" is read, while "0", "-1" or "abc" fail with the unit
    // in the message.
    if (!isNumber || !(value > 0) || !std::isfinite(value)) {
        *error = QStringLiteral("%1 needs a number above 0 (%2)").arg(option, QLatin1String(unit));
        return OptionRead::Failed;
    }
    *target = value;
    return OptionRead::Read;
}

}  // namespace

// Starts at index 1, skipping the program's own name.
PanelOptions ParsePanelOptions(const QStringList& arguments) {
    PanelOptions options;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        bool valueAttached = false;
        if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--version") {
            options.version = true;
        } else if (argument == "--simulate") {
            options.simulate = true;
        } else if (argument == "--connect") {
            options.connect = true;
        } else if (argument == "--port") {
            if (i + 1 >= arguments.size()) {
                options.error = "--port needs a port name";
                return options;
            }
            options.port = arguments[++i];
        } else if (argument.startsWith("--port=")) {
            // 7 is the length of "--port=".
            options.port = argument.mid(7);
        } else if (argument == "--trend") {
            options.trend = true;
        } else if (argument == "--record") {
            // An empty next argument counts as a missing file name.
            if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty()) {
                options.error = "--record needs a file name";
                return options;
            }
            options.recordFile = arguments[++i];
        } else if (argument.startsWith("--record=")) {
            // 9 is the length of "--record=".
            options.recordFile = argument.mid(9);
            if (options.recordFile.isEmpty()) {
                options.error = "--record needs a file name";
                return options;
            }
        } else if (const auto where = AddressOption(argument); where != nullptr) {
            const QString name = argument.section('=', 0, 0);
            const bool attached = argument.contains('=');
            if (!attached && i + 1 >= arguments.size()) {
                options.error = name + " needs a port or ADDRESS:PORT";
                return options;
            }
            const QString value = attached ? argument.section('=', 1) : arguments[++i];
            QString why;
            // A failed parse leaves the field empty and sets why, and the message is prefixed with
            // the option's name.
            options.*where = remote::ParseListenAddress(value, &why);
            if (!(options.*where)) {
                options.error = name + ": " + why;
                return options;
            }
        } else if (argument == "--allow" || argument.startsWith("--allow=")) {
            const bool attached = argument.startsWith("--allow=");
            if (!attached && i + 1 >= arguments.size()) {
                options.error = "--allow needs an address or network (CIDR)";
                return options;
            }
            const QString value = attached ? argument.mid(8) : arguments[++i];
            QString why;
            // --allow is repeatable: each value is added to the same list, which is checked
            // against --listen or --metrics after the loop.
            if (!options.allow.Add(value, &why)) {
                options.error = "--allow: " + why;
                return options;
            }
        } else if (argument == "--sequence" || argument.startsWith("--sequence=")) {
            if (argument == "--sequence") {
                if (i + 1 >= arguments.size()) {
                    options.error = "--sequence needs a file name";
                    return options;
                }
                options.sequenceFile = arguments[++i];
            } else {
                // 11 is the length of "--sequence=".
                options.sequenceFile = argument.mid(11);
            }
            if (options.sequenceFile.isEmpty()) {
                options.error = "--sequence needs a file name";
                return options;
            }
        } else if (argument == "--run") {
            options.run = true;
        } else if (argument == "--exit-after-run") {
            options.exitAfterRun = true;
        } else if (argument == "--big") {
            options.big = true;
        } else if (const OptionRead limit = ReadLimit(arguments, &i, "--max-voltage", "volts",
                                                      &options.maxVoltage, &options.error);
                   limit != OptionRead::Other) {
            if (limit == OptionRead::Failed) {
                return options;
            }
        } else if (const OptionRead limit = ReadLimit(arguments, &i, "--max-current", "amperes",
                                                      &options.maxCurrent, &options.error);
                   limit != OptionRead::Other) {
            if (limit == OptionRead::Failed) {
                return options;
            }
        } else if (const auto alarm =
                       OptionValue(arguments, &i, QStringLiteral("--alarm"), &options.error)) {
            // OptionValue returns a value even when the value is missing, so the error is checked
            // before the rule is parsed.
            if (!options.error.isEmpty()) {
                return options;
            }
            QString why;
            const std::optional<guards::AlarmRule> rule = guards::ParseAlarmRule(*alarm, &why);
            if (!rule) {
                options.error = QStringLiteral("--alarm: ") + why;
                return options;
            }
            // Repeatable: each rule is appended in command-line order.
            options.alarms.push_back(*rule);
        } else if (const ToolkitOption* toolkit = FindToolkitOption(argument, &valueAttached)) {
            // "-platform xcb" consumes "xcb", while "-style=fusion" and "-reverse" consume nothing
            // more.
            if (toolkit->value != ToolkitValue::none && !valueAttached) {
                if (i + 1 >= arguments.size()) {
                    options.error = argument + " needs a value";
                    return options;
                }
                ++i;
            }
        } else {
            options.error = "unknown option: " + argument;
            return options;
        }
    }
    // These checks need every argument to have been read. They run in this order, and only the
    // first failing one is reported.
    if (!options.allow.Empty() && !options.listen && !options.metrics) {
        options.error = "--allow needs --listen or --metrics";
    } else if (options.run && options.sequenceFile.isEmpty()) {
        options.error = "--run needs --sequence FILE";
    } else if (options.exitAfterRun && !options.run) {
        options.error = "--exit-after-run needs --run";
    }
    return options;
}

// The help text, returned as a single string.
QString PanelUsage() {
    return QStringLiteral(
        "Usage: psu-panel [--port NAME] [--simulate] [--connect] [--trend] [--record FILE]\n"
        "                 [--listen [ADDRESS:]PORT [--allow CIDR]...]\n"
        "                 [--sequence FILE [--run [--exit-after-run]]] [--big]\n"
        "                 [--metrics [ADDRESS:]PORT]\n"
        "                 [--max-voltage V] [--max-current A] [--alarm RULE]...\n"
        "                 [toolkit options]\n"
        "\n"
        "Control panel for a programmable DC bench power supply on an RS-232 line.\n"
        "\n"
        "Options:\n"
        "  --port NAME   serial port to connect to: a name under /dev (ttyUSB0, ttyS0)\n"
        "                or a full path (/dev/ttyUSB0). Without it the panel starts on\n"
        "                COM7, which does not exist here: pick the port in the port\n"
        "                dialog (the serial connector button) before connecting.\n"
        "  --simulate    start a simulated instrument inside the panel and select its\n"
        "                port, so the panel works with no hardware at all.\n"
        "  --connect     connect as soon as the window shows, as the connect button does.\n"
        "  --trend       open the trend window (chart of voltage, current and power).\n"
        "  --record FILE record every measurement cycle to the CSV file FILE (replaced\n"
        "                if it exists), one row per cycle, written as the cycle ends.\n"
        "  --listen [ADDRESS:]PORT\n"
        "                open the SCPI automation port (raw socket, 5025 by convention)\n"
        "                for scripts, e.g. PyVISA's TCPIP0::host::5025::SOCKET. Without\n"
        "                an address it binds the loopback only; an address other than\n"
        "                the loopback prints a warning.\n"
        "  --allow CIDR  let clients from this network in (192.168.1.0/24, 10.0.0.7);\n"
        "                repeatable. The loopback is always let in, nobody else without.\n"
        "                It applies to --listen and --metrics alike.\n"
        "  --sequence FILE  open the sequence FILE (CSV) in the sequence window.\n"
        "  --run         start that sequence once the link is confirmed (with --connect).\n"
        "  --exit-after-run  end the program when the run ends, unattended: a hold\n"
        "                (trip, link, hand setting) ends the run with its end state.\n"
        "                Exit status: 0 completed, 3 aborted, 4 held by a protection\n"
        "                trip, 5 held by the link, 6 not started (refused by its\n"
        "                checks), 2 bad command line or sequence file.\n"
        "  --big         open the big read-out: voltage, current and power in digits\n"
        "                that grow with the window, to read across the bench.\n"
        "  --metrics [ADDRESS:]PORT\n"
        "                serve Prometheus metrics over HTTP at /metrics (9100-9999 is\n"
        "                the usual range). Without an address it binds the loopback only.\n"
        "  --max-voltage V  the highest voltage for the board on the bench: a higher\n"
        "                setpoint is refused, whoever asks (Set, presets, a sequence,\n"
        "                a script). Also in the Limits dialog.\n"
        "  --max-current A  the same for the current.\n"
        "  --alarm RULE  an alarm on a measured value, raised when it holds on two\n"
        "                polling cycles in a row: V, I or P, > or <, a threshold, and\n"
        "                :off to switch the output off, e.g. --alarm 'I>0.4:off'.\n"
        "                Repeatable. Also in the Alarms dialog.\n"
        "  --version     print the program's version and exit.\n"
        "  -h, --help    show this text and exit.\n"
        "\n"
        "The toolkit's own options are passed on to it, among them -platform NAME,\n"
        "-display DISPLAY, -geometry GEOMETRY (or -qwindowgeometry), -style STYLE,\n"
        "-stylesheet FILE and -reverse.\n");
}
