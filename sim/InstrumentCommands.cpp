// The command set of the simulated supply: one row per header and form, each with the
// number of parameters it takes and what it does.

#include <algorithm>
#include <chrono>

#include "sim/InstrumentModel.h"
#include "sim/ScpiSyntax.h"

namespace sim {

// One row of the command table: execute picks the first row whose form and header match, checks
// the parameter count, then calls the handler.
struct InstrumentModel::Command {
    HeaderPattern pattern;
    bool query;
    // The count bounds are checked before the handler runs, so a handler with minParams of 1 can
    // read p[0] without checking the size.
    std::size_t minParams;
    std::size_t maxParams;
    Handler handler;
};

namespace {
constexpr const char* kIdentity = "PSU-PANEL,SIMULATED DC SUPPLY,SIM0001,1.0";
constexpr const char* kScpiVersion = "1999.0";
constexpr int kEsrOperationComplete = 1;
// The step restored by DEF in a STEP command.
constexpr double kDefaultStep = 0.1;

// UP or DOWN, as +1 or -1.
std::optional<int> stepDirection(const std::string& text) {
    // Built once on the first call and reused, so UP and DOWN go through the same header matching
    // as commands.
    static const HeaderPattern up("UP");
    static const HeaderPattern down("DOWN");
    if (up.matches(text)) {
        return 1;
    }
    if (down.matches(text)) {
        return -1;
    }
    return std::nullopt;
}
}  // namespace

// Returns references into the live settings and state, so handlers that write through a SideRefs
// change the instrument itself; the limits come from the present range.
InstrumentModel::SideRefs InstrumentModel::side(Side which) {
    Settings& s = state_.settings;
    if (which == Side::Voltage) {
        return {s.voltage,         voltageStep_,        s.ovpLevel, s.ovpEnabled,
                state_.ovpTripped, maxVoltage(s.range), kOvpMax,    Settings{}.voltage};
    }
    return {s.current,         currentStep_,        s.ocpLevel, s.ocpEnabled,
            state_.ocpTripped, maxCurrent(s.range), kOcpMax,    Settings{}.current};
}

// Voltage and current have the same commands: setpoint, step, protection level, enable,
// trip state and clear.
template <InstrumentModel::Side S>
void InstrumentModel::addSideCommands(std::vector<Command>& t) {
    using M = InstrumentModel;
    using P = Params;
    // One template serves both sides; the header prefix and the SideRefs from side(S) are the only
    // things that differ.
    const std::string prefix = S == Side::Voltage ? "VOLTage" : "CURRent";
    const auto add = [&](const char* tail, bool query, std::size_t minParams, std::size_t maxParams,
                         Handler handler) {
        // Each tail is appended to the prefix, so the empty tail registers the bare VOLTage or
        // CURRent setpoint.
        t.push_back({HeaderPattern(prefix + tail), query, minParams, maxParams, handler});
    };
    // Ends the latch only: the trip left the output off, and it stays off until switched on.
    add(":PROTection:CLEar", false, 0, 0, [](M& m, const P&) -> Reply {
        m.side(S).tripped = false;
        return std::nullopt;
    });
    add(":PROTection:STATe", false, 1, 1,
        [](M& m, const P& p) { return m.onOffSetting(p, m.side(S).enabled); });
    add(":PROTection:STATe", true, 0, 0,
        [](M& m, const P&) -> Reply { return m.side(S).enabled ? "ON" : "OFF"; });
    add(":PROTection:TRIP", true, 0, 0,
        [](M& m, const P&) -> Reply { return m.side(S).tripped ? "ON" : "OFF"; });
    add(":PROTection", false, 1, 1, [](M& m, const P& p) -> Reply {
        const SideRefs side = m.side(S);
        // DEF sets the protection level to its maximum; any value above the maximum is cut to it
        // by numberParam.
        if (const auto level = m.numberParam(p[0], side.levelMax, side.levelMax)) {
            side.level = *level;
            // Recomputed at once, so lowering the level below the present output can trip the
            // protection immediately.
            m.updateOutput();
        }
        return std::nullopt;
    });
    add(":PROTection", true, 0, 1, [](M& m, const P& p) {
        const SideRefs side = m.side(S);
        return m.numberQuery(p, side.level, side.levelMax);
    });
    add(":STEP", false, 1, 1, [](M& m, const P& p) -> Reply {
        const SideRefs side = m.side(S);
        // A step may be as large as the side's full-scale setpoint.
        if (const auto step = m.numberParam(p[0], side.max, kDefaultStep)) {
            side.step = *step;
        }
        return std::nullopt;
    });
    // A keyword parameter on the query reports MIN, MAX or DEF of the step instead of the step
    // itself.
    add(":STEP", true, 0, 1, [](M& m, const P& p) {
        const SideRefs side = m.side(S);
        return m.numberQuery(p, side.step, side.max);
    });
    add("", false, 1, 1, [](M& m, const P& p) -> Reply {
        const SideRefs side = m.side(S);
        std::optional<double> value;
        if (const std::optional<int> direction = stepDirection(p[0])) {
            // UP and DOWN move by one step inside the range: with setpoint 0.05 and step 0.1, DOWN
            // gives 0, not -0.05.
            value = std::clamp(side.setpoint + *direction * side.step, 0.0, side.max);
        } else {
            // Any other text is a number or a keyword; failures push an error and leave value
            // empty.
            value = m.numberParam(p[0], side.max, side.def);
        }
        // Only a parsed value changes the setpoint and the output; an error leaves both as they
        // were.
        if (value) {
            side.setpoint = *value;
            m.updateOutput();
        }
        return std::nullopt;
    });
    add("", true, 0, 1, [](M& m, const P& p) {
        const SideRefs side = m.side(S);
        return m.numberQuery(p, side.setpoint, side.max);
    });
}

const std::vector<InstrumentModel::Command>& InstrumentModel::commands() {
    using M = InstrumentModel;
    using P = Params;
    // Built once on the first call of commands(); the initialisation of the static is thread-safe
    // under C++11 rules.
    static const std::vector<Command> table = [] {
        std::vector<Command> t;
        // Adds a setting row: no reply expected, with its own parameter bounds.
        const auto set = [&t](const char* pattern, std::size_t minParams, std::size_t maxParams,
                              Handler handler) {
            t.push_back({HeaderPattern(pattern), false, minParams, maxParams, handler});
        };
        // Adds a query row, which takes no mandatory parameters.
        const auto ask = [&t](const char* pattern, std::size_t maxParams, Handler handler) {
            t.push_back({HeaderPattern(pattern), true, 0, maxParams, handler});
        };

        // Common commands.
        set("*CLS", 0, 0, [](M& m, const P&) -> Reply {
            // Empties the error queue and the event register but keeps every enable register.
            m.errors_.clear();
            m.eventStatus_ = 0;
            return std::nullopt;
        });
        set("*ESE", 1, 1,
            [](M& m, const P& p) { return m.wholeSetting(p, 0, 255, m.eventEnable_); });
        // Only the enable mask is reported; it does not change the register.
        ask("*ESE", 0, [](M& m, const P&) -> Reply { return formatSigned(m.eventEnable_); });
        ask("*ESR", 0, [](M& m, const P&) -> Reply {
            const int value = m.eventStatus_;
            m.eventStatus_ = 0;  // reading the event register clears it
            return formatSigned(value);
        });
        ask("*IDN", 0, [](M&, const P&) -> Reply { return kIdentity; });
        set("*OPC", 0, 0, [](M& m, const P&) -> Reply {
            // Sets bit 0 of the event register, which shows in the status byte only when the same
            // bit is enabled by *ESE.
            m.eventStatus_ |= kEsrOperationComplete;
            return std::nullopt;
        });
        // Commands run to completion before execute returns, so the operation is always complete.
        ask("*OPC", 0, [](M&, const P&) -> Reply { return "1"; });
        set("*PSC", 1, 1, [](M& m, const P& p) { return m.onOffSetting(p, m.powerOnClear_); });
        ask("*PSC", 0, [](M& m, const P&) -> Reply { return m.powerOnClear_ ? "1" : "0"; });
        set("*RCL", 1, 1, [](M& m, const P& p) -> Reply {
            // slotParam has already pushed an error for a bad slot, so nothing is recalled then.
            if (const std::optional<int> slot = m.slotParam(p)) {
                m.recall(*slot);
            }
            return std::nullopt;
        });
        set("*RST", 0, 0, [](M& m, const P&) -> Reply {
            m.reset();
            return std::nullopt;
        });
        set("*SAV", 1, 1, [](M& m, const P& p) -> Reply {
            if (const std::optional<int> slot = m.slotParam(p)) {
                // The slot is within range here, so at() cannot throw; the whole settings block,
                // output state included, is stored.
                m.slots_.at(static_cast<std::size_t>(*slot)) = m.state_.settings;
                // SYSTem:MEMory reports this slot.
                m.state_.lastSlot = *slot;
            }
            return std::nullopt;
        });
        set("*SRE", 1, 1,
            [](M& m, const P& p) { return m.wholeSetting(p, 0, 255, m.serviceEnable_); });
        ask("*SRE", 0, [](M& m, const P&) -> Reply { return formatSigned(m.serviceEnable_); });
        ask("*STB", 0, [](M& m, const P&) -> Reply { return formatSigned(m.statusByte()); });

        // Voltage and current together.
        set("APPLy", 1, 2, [](M& m, const P& p) -> Reply {
            Settings& s = m.state_.settings;
            // Voltage is parsed first; if it fails, the current parameter is not read and nothing
            // changes.
            const auto volts = m.numberParam(p[0], maxVoltage(s.range), Settings{}.voltage);
            if (!volts) {
                return std::nullopt;
            }
            // With a single parameter the current setpoint stays as it is.
            std::optional<double> amps = s.current;
            if (p.size() == 2) {
                amps = m.numberParam(p[1], maxCurrent(s.range), Settings{}.current);
            }
            // Both setpoints change together or not at all: a bad current leaves the voltage
            // untouched too.
            if (amps) {
                s.voltage = *volts;
                s.current = *amps;
                m.updateOutput();
            }
            return std::nullopt;
        });
        ask("APPLy", 0, [](M& m, const P&) -> Reply {
            // Answers as voltage then current, comma-separated, each with three decimals.
            return formatFixed3(m.state_.settings.voltage) + "," +
                   formatFixed3(m.state_.settings.current);
        });

        // Calibration is always secured in the simulator.
        ask("CALibration:COUNt", 0, [](M&, const P&) -> Reply { return "0"; });
        ask("CALibration:SECure:STATe", 0, [](M&, const P&) -> Reply { return "ON"; });
        // Every calibration setting, including the secured state, is refused with the same error;
        // up to two parameters are accepted so that the count check does not report a different
        // error first.
        for (const char* pattern :
             {"CALibration:CURRent", "CALibration:CURRent:LEVel", "CALibration:SECure:CODE",
              "CALibration:SECure:STATe", "CALibration:VOLTage", "CALibration:VOLTage:LEVel"}) {
            set(pattern, 0, 2, [](M& m, const P&) -> Reply {
                m.pushError(kCommandProtected);
                return std::nullopt;
            });
        }

        set("HOTKey", 1, 1, [](M& m, const P& p) { return m.onOffSetting(p, m.hotkey_); });
        ask("HOTKey", 0, [](M& m, const P&) -> Reply { return m.hotkey_ ? "ON" : "OFF"; });

        // Measurements.
        ask("MEASure[:VOLTage]", 0, [](M& m, const P&) -> Reply {
            // Readings pass through measured, which may add noise to a non-zero value.
            return formatFixed3(m.measured(m.state_.outputVoltage));
        });
        ask("MEASure:CURRent", 0, [](M& m, const P&) -> Reply {
            return formatFixed3(m.measured(m.state_.outputCurrent));
        });
        ask("MEASure:POWer", 0, [](M& m, const P&) -> Reply {
            // Power is the product of the noiseless output voltage and current, with noise applied
            // once to the product.
            return formatFixed3(m.measured(m.state_.outputVoltage * m.state_.outputCurrent));
        });

        set("OUTPut", 1, 1, [](M& m, const P& p) { return m.outputSetting(p); });
        ask("OUTPut", 0,
            [](M& m, const P&) -> Reply { return m.state_.settings.output ? "ON" : "OFF"; });

        // Current rows come before voltage rows, and both before VOLTage:RANGe; execute tries rows
        // in this order.
        addSideCommands<Side::Current>(t);
        addSideCommands<Side::Voltage>(t);
        set("VOLTage:RANGe", 1, 1, [](M& m, const P& p) -> Reply {
            // The keywords are matched as headers, so they follow the same matching rules as
            // command headers.
            if (HeaderPattern("LOW").matches(p[0])) {
                m.state_.settings.range = VoltageRange::Low;
            } else if (HeaderPattern("HIGH").matches(p[0])) {
                m.state_.settings.range = VoltageRange::High;
            } else {
                m.pushError(kIllegalParameterValue);
                return std::nullopt;
            }
            // A smaller range can leave setpoints above its maximum; clamping pulls them back
            // before the output is recomputed.
            m.clampSetpoints();
            m.updateOutput();
            return std::nullopt;
        });
        ask("VOLTage:RANGe", 0, [](M& m, const P&) -> Reply {
            // The range is reported as a keyword, not a number.
            return m.state_.settings.range == VoltageRange::Low ? "LOW" : "HIGH";
        });

        // Status registers. The operation event register follows the trip states, so a
        // poll sees a trip until it is cleared.
        ask("STATus:OPERation:CONDition", 0,
            [](M& m, const P&) -> Reply { return formatSigned(m.operationCondition()); });
        set("STATus:OPERation:ENABle", 1, 1,
            [](M& m, const P& p) { return m.wholeSetting(p, 0, 65535, m.operEnable_); });
        ask("STATus:OPERation:ENABle", 0,
            [](M& m, const P&) -> Reply { return formatSigned(m.operEnable_); });
        // The event query returns the present condition and does not clear anything, so a trip is
        // reported until cleared.
        ask("STATus:OPERation[:EVENt]", 0,
            [](M& m, const P&) -> Reply { return formatSigned(m.operationCondition()); });
        set("STATus:PRESet", 0, 0, [](M& m, const P&) -> Reply {
            // Only the enable masks are reset; the conditions themselves are untouched.
            m.operEnable_ = 0;
            m.quesEnable_ = 0;
            return std::nullopt;
        });
        ask("STATus:QUEStionable:CONDition", 0,
            [](M& m, const P&) -> Reply { return formatSigned(m.questionableCondition()); });
        set("STATus:QUEStionable:ENABle", 1, 1,
            [](M& m, const P& p) { return m.wholeSetting(p, 0, 65535, m.quesEnable_); });
        ask("STATus:QUEStionable:ENABle", 0,
            [](M& m, const P&) -> Reply { return formatSigned(m.quesEnable_); });
        ask("STATus:QUEStionable[:EVENt]", 0,
            [](M& m, const P&) -> Reply { return formatSigned(m.questionableCondition()); });

        // The automatic sequence is stored and reported; the simulator does not run it.
        set("SYSTem:AUTO:CYCLe", 1, 1,
            [](M& m, const P& p) { return m.wholeSetting(p, 0, 9999, m.autoCycles_); });
        // The cycle count is an integer and is reported without decimals.
        ask("SYSTem:AUTO:CYCLe", 0,
            [](M& m, const P&) -> Reply { return std::to_string(m.autoCycles_); });
        set("SYSTem:AUTO:DELay", 1, 1, [](M& m, const P& p) -> Reply {
            // The delay accepts 0 to 99.9 seconds, with 1 second as DEF.
            if (const auto seconds = m.numberParam(p[0], 99.9, 1.0)) {
                m.autoDelay_ = *seconds;
            }
            return std::nullopt;
        });
        ask("SYSTem:AUTO:DELay", 0,
            [](M& m, const P&) -> Reply { return formatFixed3(m.autoDelay_); });
        set("SYSTem:AUTO:STARt", 1, 1,
            [](M& m, const P& p) { return m.wholeSetting(p, 0, kSlots - 1, m.autoStart_); });
        ask("SYSTem:AUTO:STARt", 0,
            [](M& m, const P&) -> Reply { return std::to_string(m.autoStart_); });
        set("SYSTem:AUTO:STOP", 1, 1,
            [](M& m, const P& p) { return m.wholeSetting(p, 0, kSlots - 1, m.autoStop_); });
        ask("SYSTem:AUTO:STOP", 0,
            [](M& m, const P&) -> Reply { return std::to_string(m.autoStop_); });
        set("SYSTem:AUTO", 1, 1,
            [](M& m, const P& p) { return m.onOffSetting(p, m.autoEnabled_); });
        ask("SYSTem:AUTO", 0,
            [](M& m, const P&) -> Reply { return m.autoEnabled_ ? "ON" : "OFF"; });

        // System.
        set("SYSTem:BEEPer:STATe", 1, 1,
            [](M& m, const P& p) { return m.onOffSetting(p, m.beepEnabled_); });
        ask("SYSTem:BEEPer:STATe", 0,
            [](M& m, const P&) -> Reply { return m.beepEnabled_ ? "ON" : "OFF"; });
        set("SYSTem:BEEPer", 0, 0, [](M& m, const P&) -> Reply {
            // A disabled beeper ignores the command without error; only enabled beeps are counted.
            if (m.beepEnabled_) {
                ++m.state_.beeps;
            }
            return std::nullopt;
        });
        // A new rate applies from the next answer on; the client must follow.
        set("SYSTem:COMMunicate:SERial:BAUD", 1, 1, [](M& m, const P& p) -> Reply {
            const std::optional<long> baud = parseWholeNumber(p[0]);
            // A rate that is not a whole number or not supported pushes the same error and leaves
            // the line rate as it was.
            if (!baud || !isSupportedBaud(static_cast<int>(*baud))) {
                m.pushError(kIllegalParameterValue);
            } else {
                m.state_.line.baud = static_cast<int>(*baud);
            }
            return std::nullopt;
        });
        ask("SYSTem:COMMunicate:SERial:BAUD", 0,
            [](M& m, const P&) -> Reply { return std::to_string(m.state_.line.baud); });
        ask("SYSTem:ERRor:COUNt", 0,
            [](M& m, const P&) -> Reply { return std::to_string(m.errors_.size()); });
        ask("SYSTem:ERRor[:NEXT]", 0, [](M& m, const P&) -> Reply {
            // Answers as code, then the message in double quotes; pop takes the oldest entry.
            const ScpiError error = m.errors_.pop();
            return std::to_string(error.code) + ",\"" + error.message + "\"";
        });
        set("SYSTem:LOCal", 0, 0, [](M& m, const P&) -> Reply {
            // The three remote commands only record the state; no command here is refused because
            // of it.
            m.state_.remote = RemoteState::Local;
            return std::nullopt;
        });
        ask("SYSTem:MEMory", 0,
            [](M& m, const P&) -> Reply { return std::to_string(m.state_.lastSlot); });
        set("SYSTem:REMote", 0, 0, [](M& m, const P&) -> Reply {
            m.state_.remote = RemoteState::Remote;
            return std::nullopt;
        });
        set("SYSTem:RWLock", 0, 0, [](M& m, const P&) -> Reply {
            m.state_.remote = RemoteState::RemoteLocked;
            return std::nullopt;
        });
        ask("SYSTem:VERSion", 0, [](M&, const P&) -> Reply { return kScpiVersion; });
        return t;
    }();
    return table;
}

std::optional<std::string> InstrumentModel::execute(std::string_view line) {
    if (battery_) {
        // The cell charges between commands; its time is the host's steady time.
        const double now =
            std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
                .count();
        // The first command only records the time, so charging starts from the second command on.
        if (lastExecuteSeconds_) {
            elapse(now - *lastExecuteSeconds_);
        }
        lastExecuteSeconds_ = now;
    }
    const ScpiLine parsed = splitScpiLine(line);
    // Only a line with no header, no query mark and no parameters counts as blank; it is silent
    // and pushes no error.
    if (parsed.header.empty() && !parsed.query && parsed.params.empty()) {
        return std::nullopt;  // a blank line is no command
    }
    for (const Command& command : commands()) {
        // A setting and a query with the same header are separate rows, so the query flag must
        // match as well as the header.
        if (command.query != parsed.query || !command.pattern.matches(parsed.header)) {
            continue;
        }
        // Too few and too many parameters give different errors, and the handler does not run in
        // either case.
        if (parsed.params.size() < command.minParams) {
            pushError(kMissingParameter);
            return std::nullopt;
        }
        if (parsed.params.size() > command.maxParams) {
            pushError(kParameterNotAllowed);
            return std::nullopt;
        }
        // Queries answer with text; settings return no reply.
        return command.handler(*this, parsed.params);
    }
    // No row matched either the header or its form.
    pushError(kUndefinedHeader);
    return std::nullopt;
}

}  // namespace sim
