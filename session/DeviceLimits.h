#pragma once
// The highest voltage and current the board on the bench may be given, set by the operator
// (or at start-up) and held by the session. One check for every origin: the operator's Set
// and presets, a sequence before its run, a remote client and the session's own Submit ask
// the same function, so a setting refused in one place is refused in all of them.
//
// Which settings a limit covers: the voltage and current setpoints (":APPL v,i", the only
// setting of either that the panel sends). Protection levels (OVP, OCP) are not covered: a
// protection only ever switches the output off, so a level above the board's limit puts no
// more on the board than its setpoint does, and refusing it would stop an operator who keeps
// the instrument's protections at their usual levels from touching them at all.

#include <QString>
#include <optional>

#include "scpi/CommandId.h"

struct DeviceLimits {
    std::optional<double> voltage;  // volts; none: no limit
    std::optional<double> current;  // amperes; none: no limit

    bool Any() const { return voltage.has_value() || current.has_value(); }
    friend bool operator==(const DeviceLimits&, const DeviceLimits&) = default;
};

// Why setpoints of voltage and current (either may be absent: not being set) exceed the
// limits, e.g. "24 V is above the board's limit of 5 V"; nullopt when they are within.
std::optional<QString> SetpointBreach(const DeviceLimits& limits, std::optional<double> voltage,
                                      std::optional<double> current);

// The same for a catalogued command with its argument as it would be sent (":APPL" takes
// "v,i"); nullopt for a command no limit covers.
std::optional<QString> CommandBreach(const DeviceLimits& limits, CommandId id,
                                     const QString& argument);

// The status of a refusal: "refused: " and the breach.
QString RefusalText(const QString& breach);

// The limits in a few words, e.g. "5 V, 1 A", "5 V, no current limit", "none".
QString LimitsText(const DeviceLimits& limits);
