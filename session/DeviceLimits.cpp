#include "session/DeviceLimits.h"

#include <QStringList>

#include "scpi/NumberText.h"

namespace {

// A setpoint counts as above its limit only beyond what the instrument's three decimals can
// tell apart, so a limit of 5 V takes "5.000" however it was typed.
constexpr double kMargin = 5e-4;

std::optional<QString> Breach(std::optional<double> value, std::optional<double> limit,
                              const char* unit) {
    if (!value || !limit || *value <= *limit + kMargin) {
        return std::nullopt;
    }
    return QStringLiteral("%1 %3 is above the board's limit of %2 %3")
        .arg(NumberText(*value), NumberText(*limit), QLatin1String(unit));
}

}  // namespace

std::optional<QString> SetpointBreach(const DeviceLimits& limits, std::optional<double> voltage,
                                      std::optional<double> current) {
    if (auto breach = Breach(voltage, limits.voltage, "V")) {
        return breach;
    }
    return Breach(current, limits.current, "A");
}

std::optional<QString> CommandBreach(const DeviceLimits& limits, CommandId id,
                                     const QString& argument) {
    if (id != cmd::Apply || !limits.Any()) {
        return std::nullopt;
    }
    const QStringList fields = argument.split(QLatin1Char(','));
    const auto number = [&fields](qsizetype index) -> std::optional<double> {
        bool ok = false;
        const double value = index < fields.size() ? fields[index].trimmed().toDouble(&ok) : 0;
        return ok ? std::optional<double>(value) : std::nullopt;
    };
    // A field that does not read as a number is the instrument's to refuse, not a limit's.
    return SetpointBreach(limits, number(0), number(1));
}

QString RefusalText(const QString& breach) {
    return QStringLiteral("refused: ") + breach;
}

QString LimitsText(const DeviceLimits& limits) {
    if (!limits.Any()) {
        return QStringLiteral("none");
    }
    const QString voltage = limits.voltage ? NumberText(*limits.voltage) + QStringLiteral(" V")
                                           : QStringLiteral("no voltage limit");
    const QString current = limits.current ? NumberText(*limits.current) + QStringLiteral(" A")
                                           : QStringLiteral("no current limit");
    return voltage + QStringLiteral(", ") + current;
}
