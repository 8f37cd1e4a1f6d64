/*
 * Builds the port's command table once, as a static vector of rows: the instrument commands first,
 * then the port's own. FindCommandRow scans it in that order. Queries answer from the
 * InstrumentState the hub holds, through helpers that queue a data-stale error when a value is
 * missing or old. Settings are range-checked and then queued on the client as lists of
 * SettingStep: a command followed by the queries that read its effect back. Some commands are
 * refused outright, and a few queries are forwarded to the instrument, pausing the client until
 * the answer comes.
 */
#include "remote/CommandTable.h"

#include <algorithm>
#include <cctype>
#include <type_traits>

#include "remote/RemoteClient.h"
#include "remote/RemoteHub.h"
#include "scpi/NumberText.h"
#include "scpisyntax/ScpiErrors.h"
#include "scpisyntax/ScpiValues.h"
#include "session/LinkHealth.h"
#include "session/RegulationMode.h"

namespace remote {

namespace {

using scpisyntax::formatFixed3;
using scpisyntax::HeaderPattern;
using Answer = std::optional<std::string>;

constexpr int kLastSlot = 9;  // the instrument's memory slots are 0 to 9

// A value the instrument reported, in its answer form: three decimals, or ON and OFF. A
// value not yet reported is the SCPI not-a-number; a value kept from before the link stopped
// being live comes with an error that says so.
template <typename Value>
std::string Reported(RemoteClient& c, const std::optional<Value>& value) {
    // A missing value answers the not-a-number text, with an error explaining it.
    if (!value) {
        c.PushError(scpisyntax::kDataStale, "not reported by the instrument yet");
        return RemoteClient::kNotANumber;
    }
    // A value kept from before the link stopped being live is still answered, but the error queue
    // flags it as stale.
    if (c.State().link != LinkState::Live) {
        c.PushError(scpisyntax::kDataStale, "the link is not live");
    }
    // The if constexpr picks ON or OFF for a bool; any other Value is formatted with three
    // decimals.
    if constexpr (std::is_same_v<Value, bool>) {
        return *value ? "ON" : "OFF";
    } else {
        return formatFixed3(*value);
    }
}

std::string ReportedText(RemoteClient& c, const std::optional<QString>& text) {
    if (!text) {
        c.PushError(scpisyntax::kDataStale, "not reported by the instrument yet");
        return RemoteClient::kNotANumber;
    }
    // Trimmed, so whitespace around the instrument's reply never reaches the script.
    return text->trimmed().toStdString();
}

// A measurement is answered only when it was read while the link is live: never the last
// value from before a gap.
std::string Measured(RemoteClient& c, CommandId query, const std::optional<MeasuredValue>& value) {
    // Freshness is checked before presence, so a value that is present but from before the link
    // came live is still refused.
    if (!c.Hub().Fresh(query)) {
        c.PushError(scpisyntax::kDataStale, "no measurement since the link became live");
        return RemoteClient::kNotANumber;
    }
    if (!value) {
        c.PushError(scpisyntax::kDataStale, "the instrument measured no number");
        return RemoteClient::kNotANumber;
    }
    return formatFixed3(value->value);
}

// A level from 0 to the instrument's reported maximum, or MIN, MAX, DEF. Nothing, with the
// error queued, for anything else: a value out of range is refused, never clamped.
std::optional<double> Level(RemoteClient& c, const std::string& text,
                            const std::optional<double>& maximum) {
    // Without a reported maximum there is nothing to check a level against, so the setting is
    // refused rather than sent unchecked.
    if (!maximum) {
        c.PushError(scpisyntax::kExecutionError, "the instrument has not reported its range");
        return std::nullopt;
    }
    const std::optional<double> value = scpisyntax::parseNumeric(text, {0.0, *maximum, 0.0});
    if (!value) {
        // The first character picks the error kind: "abc" is a data type error, while "-x" or
        // "1.2.3" look like a number and get a numeric data error.
        const bool numberLike =
            !text.empty() && (std::isdigit(static_cast<unsigned char>(text.front())) != 0 ||
                              text.front() == '+' || text.front() == '-' || text.front() == '.');
        c.PushError(numberLike ? scpisyntax::kNumericDataError : scpisyntax::kDataTypeError);
        return std::nullopt;
    }
    // The range check follows the parse. With a maximum of 30, "31" is refused with "31 outside 0
    // to 30.000", and nothing is queued.
    if (*value < 0 || *value > *maximum) {
        c.PushError(scpisyntax::kDataOutOfRange, text + " outside 0 to " + formatFixed3(*maximum));
        return std::nullopt;
    }
    return value;
}

// The setpoint, or its maximum with MAX (0 with MIN).
Answer LevelQuery(RemoteClient& c, const Params& p, const std::optional<double>& value,
                  const std::optional<double>& maximum) {
    // With no parameter the setpoint is answered. MAX answers the reported maximum under the same
    // stale rules. MIN answers "0.000" without consulting the state.
    if (p.empty()) {
        return Reported(c, value);
    }
    static const HeaderPattern maxWord("MAXimum");
    static const HeaderPattern minWord("MINimum");
    if (maxWord.matches(p[0])) {
        return Reported(c, maximum);
    }
    if (minWord.matches(p[0])) {
        return formatFixed3(0);
    }
    // Any word other than MIN or MAX is an illegal parameter, and no answer is added.
    c.PushError(scpisyntax::kIllegalParameterValue);
    return std::nullopt;
}

std::optional<QString> OnOff(RemoteClient& c, const std::string& text) {
    const std::optional<bool> on = scpisyntax::parseOnOff(text);
    if (!on) {
        c.PushError(scpisyntax::kIllegalParameterValue, "ON or OFF expected");
        return std::nullopt;
    }
    return *on ? QStringLiteral("ON") : QStringLiteral("OFF");
}

std::optional<long> Slot(RemoteClient& c, const std::string& text) {
    // "3.5" or "A" is a data type error, and "10" is out of range; only 0 to kLastSlot passes.
    const std::optional<long> slot = scpisyntax::parseWholeNumber(text);
    if (!slot) {
        c.PushError(scpisyntax::kDataTypeError, "a slot number expected");
        return std::nullopt;
    }
    if (*slot < 0 || *slot > kLastSlot) {
        c.PushError(scpisyntax::kDataOutOfRange, "slots are 0 to 9");
        return std::nullopt;
    }
    return slot;
}

// Voltage and current together, as ":APPL" sets them; a missing one keeps its setpoint.
Answer ApplyLevels(RemoteClient& c, const std::string* voltageText,
                   const std::string* currentText) {
    const InstrumentState& s = c.State();
    // Starting from the current setpoints lets VOLT or CURR change one side while Apply still
    // sends both.
    std::optional<double> voltage = s.voltageSetpoint;
    std::optional<double> current = s.currentSetpoint;
    if (voltageText != nullptr) {
        voltage = Level(c, *voltageText, s.voltageMaximum);
        // A bad voltage stops here, so nothing is queued even when the current text is valid.
        if (!voltage) {
            return std::nullopt;
        }
    }
    if (currentText != nullptr) {
        current = Level(c, *currentText, s.currentMaximum);
        if (!current) {
            return std::nullopt;
        }
    }
    // Apply always carries both numbers, so each must be known, either given or reported.
    if (!voltage || !current) {
        c.PushError(scpisyntax::kExecutionError, "the instrument has not reported its setpoints");
        return std::nullopt;
    }
    // The board's limits, checked as for the operator's Set: only what this line sets is
    // its doing.
    if (const std::optional<QString> breach =
            SetpointBreach(c.Hub().Limits(), voltageText != nullptr ? voltage : std::nullopt,
                           currentText != nullptr ? current : std::nullopt)) {
        // The breach text from SetpointBreach becomes the error detail, and nothing is queued.
        c.PushError(scpisyntax::kDataOutOfRange, breach->toStdString());
        return std::nullopt;
    }
    // A single Apply step carries both numbers, "V,I", in NumberText form.
    c.QueueSetting({{cmd::Apply, NumberText(*voltage) + "," + NumberText(*current)}});
    return std::nullopt;
}

// Refuse ignores its parameters; the rows that use it accept up to two, so the refusal, not a
// count error, is what the script sees.
Answer Refuse(RemoteClient& c, const Params& /*p*/) {
    c.PushError(scpisyntax::kCommandProtected, "the panel keeps this to itself");
    return std::nullopt;
}

// The state read back after a recall, as the panel reads it after the operator's.
std::vector<SettingStep> RecallSteps(const QString& slot) {
    // The recall and the thirteen read-back queries form one step list. A *WAI issued after *RCL
    // therefore waits until every query has come back.
    std::vector<SettingStep> steps = {{cmd::Recall, slot}};
    for (const CommandId query :
         {cmd::OutpQuery, cmd::ApplyQuery, cmd::VoltProtQuery, cmd::VoltProtStatQuery,
          cmd::VoltProtTripQuery, cmd::CurrProtQuery, cmd::CurrProtStatQuery,
          cmd::CurrProtTripQuery, cmd::VoltRangQuery, cmd::CurrMaxQuery, cmd::CurrProtMaxQuery,
          cmd::VoltMaxQuery, cmd::VoltProtMaxQuery}) {
        steps.push_back({query, QString()});
    }
    return steps;
}

// Fixed command ids that the forwarded HOTKey and STATus:OPERation queries put to the instrument.
constexpr CommandId kHotkeyQuery = 0x1401;
constexpr CommandId kOperationQuery = 0x2801;

// One side's protection: level, switch, trip and clear, on the voltage or the current.
struct Protection {
    const char* prefix;
    CommandId level, levelQuery, enable, enableQuery, clear;
    std::optional<double> InstrumentState::*value;
    std::optional<double> InstrumentState::*maximum;
    std::optional<bool> InstrumentState::*enabled;
    std::optional<bool> InstrumentState::*tripped;
};
constexpr Protection kOvp{"VOLTage",
                          cmd::VoltProt,
                          cmd::VoltProtQuery,
                          cmd::VoltProtStat,
                          cmd::VoltProtStatQuery,
                          cmd::VoltProtClear,
                          &InstrumentState::ovpLevel,
                          &InstrumentState::ovpMaximum,
                          &InstrumentState::ovpEnabled,
                          &InstrumentState::ovpTripped};
constexpr Protection kOcp{"CURRent",
                          cmd::CurrProt,
                          cmd::CurrProtQuery,
                          cmd::CurrProtStat,
                          cmd::CurrProtStatQuery,
                          cmd::CurrProtClear,
                          &InstrumentState::ocpLevel,
                          &InstrumentState::ocpMaximum,
                          &InstrumentState::ocpEnabled,
                          &InstrumentState::ocpTripped};

// P is a template parameter rather than a capture, so each lambda below stays captureless, still
// converts to the Handler function pointer, and reads its side's ids and members at compile time.
template <const Protection& P>
void AddProtection(std::vector<CommandRow>& t) {
    const std::string prefix = P.prefix;
    // Row fields in order: pattern, query form, fewest and most parameters, whether it is a
    // lock-checked setting, and the handler.
    t.push_back({HeaderPattern(prefix + ":PROTection"), false, 1, 1, true,
                 [](RemoteClient& c, const Params& p) -> Answer {
                     if (const auto level = Level(c, p[0], c.State().*P.maximum)) {
                         // The new level is read back right after it is set, so the state and a
                         // later query show what the instrument took.
                         c.QueueSetting({{P.level, NumberText(*level)}, {P.levelQuery, {}}});
                     }
                     return std::nullopt;
                 }});
    // The query form takes an optional MIN or MAX word, handled by LevelQuery.
    t.push_back({HeaderPattern(prefix + ":PROTection"), true, 0, 1, false,
                 [](RemoteClient& c, const Params& p) {
                     return LevelQuery(c, p, c.State().*P.value, c.State().*P.maximum);
                 }});
    t.push_back({HeaderPattern(prefix + ":PROTection:STATe"), false, 1, 1, true,
                 [](RemoteClient& c, const Params& p) -> Answer {
                     if (const auto word = OnOff(c, p[0])) {
                         c.QueueSetting({{P.enable, *word}, {P.enableQuery, {}}});
                     }
                     return std::nullopt;
                 }});
    t.push_back({HeaderPattern(prefix + ":PROTection:STATe"), true, 0, 0, false,
                 [](RemoteClient& c, const Params&) -> Answer {
                     return Reported(c, c.State().*P.enabled);
                 }});
    // The trip state has only a query form; it is cleared through CLEar below.
    t.push_back({HeaderPattern(prefix + ":PROTection:TRIP"), true, 0, 0, false,
                 [](RemoteClient& c, const Params&) -> Answer {
                     return Reported(c, c.State().*P.tripped);
                 }});
    // Clearing a trip changes the instrument, so it is a setting and the lock applies.
    t.push_back({HeaderPattern(prefix + ":PROTection:CLEar"), false, 0, 0, true,
                 [](RemoteClient& c, const Params&) -> Answer {
                     c.QueueSetting({{P.clear, {}}});
                     return std::nullopt;
                 }});
}

void AddInstrumentCommands(std::vector<CommandRow>& t) {
    // Every row added through this helper gets its pattern built from the text given.
    const auto add = [&t](const char* pattern, bool query, std::size_t minParams,
                          std::size_t maxParams, bool setting, Handler handler) {
        t.push_back({HeaderPattern(pattern), query, minParams, maxParams, setting, handler});
    };
    add("*IDN", true, 0, 0, false, [](RemoteClient& c, const Params&) -> Answer {
        return ReportedText(c, c.State().identification);
    });
    add("*SAV", false, 1, 1, true, [](RemoteClient& c, const Params& p) -> Answer {
        if (const auto slot = Slot(c, p[0])) {
            c.QueueSetting({{cmd::Save, QString::number(*slot)}});
        }
        return std::nullopt;
    });
    add("*RCL", false, 1, 1, true, [](RemoteClient& c, const Params& p) -> Answer {
        if (const auto slot = Slot(c, p[0])) {
            c.QueueSetting(RecallSteps(QString::number(*slot)));
        }
        return std::nullopt;
    });
    // APPLy takes a voltage alone or a voltage and a current; a missing current keeps its
    // setpoint.
    add("APPLy", false, 1, 2, true, [](RemoteClient& c, const Params& p) {
        return ApplyLevels(c, &p[0], p.size() == 2 ? &p[1] : nullptr);
    });
    add("APPLy", true, 0, 0, false, [](RemoteClient& c, const Params&) -> Answer {
        // The voltage is computed in its own statement so its stale error is queued before the
        // current's. Inside a single + expression, that order would not be fixed.
        const std::string voltage = Reported(c, c.State().voltageSetpoint);
        return voltage + "," + Reported(c, c.State().currentSetpoint);
    });
    add("VOLTage", false, 1, 1, true,
        [](RemoteClient& c, const Params& p) { return ApplyLevels(c, &p[0], nullptr); });
    add("VOLTage", true, 0, 1, false, [](RemoteClient& c, const Params& p) {
        return LevelQuery(c, p, c.State().voltageSetpoint, c.State().voltageMaximum);
    });
    add("CURRent", false, 1, 1, true,
        [](RemoteClient& c, const Params& p) { return ApplyLevels(c, nullptr, &p[0]); });
    add("CURRent", true, 0, 1, false, [](RemoteClient& c, const Params& p) {
        return LevelQuery(c, p, c.State().currentSetpoint, c.State().currentMaximum);
    });
    // The bracketed part is optional in the pattern, so "MEAS?" and "MEAS:VOLT?" reach the same
    // row.
    add("MEASure[:VOLTage]", true, 0, 0, false, [](RemoteClient& c, const Params&) -> Answer {
        return Measured(c, cmd::MeasQuery, c.State().voltage);
    });
    add("MEASure:CURRent", true, 0, 0, false, [](RemoteClient& c, const Params&) -> Answer {
        return Measured(c, cmd::MeasCurrQuery, c.State().current);
    });
    add("MEASure:POWer", true, 0, 0, false, [](RemoteClient& c, const Params&) -> Answer {
        return Measured(c, cmd::MeasPowQuery, c.State().power);
    });
    add("OUTPut", false, 1, 1, true, [](RemoteClient& c, const Params& p) -> Answer {
        if (const auto word = OnOff(c, p[0])) {
            c.QueueSetting({{cmd::Outp, *word}});
        }
        return std::nullopt;
    });
    add("OUTPut", true, 0, 0, false,
        [](RemoteClient& c, const Params&) -> Answer { return Reported(c, c.State().outputOn); });
    // How the supply regulates, judged from the last cycle's measurements: CV, CC, or NONE
    // (output off, or neither at its setpoint); NONE with an error while nothing is live.
    add("OUTPut:MODE", true, 0, 0, false, [](RemoteClient& c, const Params&) -> Answer {
        // The link is checked first, then the freshness of both measurements the judgement needs;
        // either failure answers NONE with its own error.
        if (c.State().link != LinkState::Live) {
            c.PushError(scpisyntax::kDataStale, "the link is not live");
            return "NONE";
        }
        if (!c.Hub().Fresh(cmd::MeasQuery) || !c.Hub().Fresh(cmd::MeasCurrQuery)) {
            c.PushError(scpisyntax::kDataStale, "no measurement since the link became live");
            return "NONE";
        }
        const QString mode = RegulationText(JudgeRegulation(c.State()));
        // An empty regulation text answers NONE.
        return mode.isEmpty() ? std::string("NONE") : mode.toStdString();
    });
    AddProtection<kOvp>(t);
    AddProtection<kOcp>(t);
    add("VOLTage:RANGe", false, 1, 1, true, [](RemoteClient& c, const Params& p) -> Answer {
        static const HeaderPattern low("LOW");
        static const HeaderPattern high("HIGH");
        // Only LOW and HIGH, in the forms HeaderPattern accepts, are taken; anything else leaves
        // word empty.
        const QString word = low.matches(p[0])    ? QStringLiteral("LOW")
                             : high.matches(p[0]) ? QStringLiteral("HIGH")
                                                  : QString();
        if (word.isEmpty()) {
            c.PushError(scpisyntax::kIllegalParameterValue, "LOW or HIGH expected");
            return std::nullopt;
        }
        // The maxima change with the range: read them back with the setpoints.
        c.QueueSetting({{cmd::VoltRang, word},
                        {cmd::CurrMaxQuery, {}},
                        {cmd::VoltMaxQuery, {}},
                        {cmd::ApplyQuery, {}}});
        return std::nullopt;
    });
    add("VOLTage:RANGe", true, 0, 0, false,
        [](RemoteClient& c, const Params&) -> Answer { return ReportedText(c, c.State().range); });
    add("SYSTem:VERSion", true, 0, 0, false, [](RemoteClient& c, const Params&) -> Answer {
        return ReportedText(c, c.State().scpiVersion);
    });
    add("SYSTem:MEMory", true, 0, 0, false, [](RemoteClient& c, const Params&) -> Answer {
        // A slot never reported answers not-a-number with a stale error; otherwise the slot is
        // answered as a whole number.
        if (!c.State().memorySlot) {
            c.PushError(scpisyntax::kDataStale, "not reported by the instrument yet");
            return RemoteClient::kNotANumber;
        }
        return std::to_string(*c.State().memorySlot);
    });
    // Not kept by the panel: asked of the instrument, behind the client's settings.
    add("HOTKey", true, 0, 0, false, [](RemoteClient& c, const Params&) -> Answer {
        // No answer is added here: AskInstrument pauses the client, and the reply joins the
        // message's answers when it arrives.
        c.AskInstrument(kHotkeyQuery);
        return std::nullopt;
    });
    add("STATus:OPERation[:EVENt]", true, 0, 0, false,
        [](RemoteClient& c, const Params&) -> Answer {
            c.AskInstrument(kOperationQuery);
            return std::nullopt;
        });
    // The panel owns remote mode and the instrument's reset; calibration is not for scripts.
    for (const char* pattern :
         {"*RST", "SYSTem:LOCal", "SYSTem:REMote", "SYSTem:RWLock", "CALibration:CURRent",
          "CALibration:CURRent:LEVel", "CALibration:SECure:CODE", "CALibration:SECure:STATe",
          "CALibration:VOLTage", "CALibration:VOLTage:LEVel"}) {
        // The refused commands are registered as non-settings, so a held lock never answers in
        // place of the refusal. They accept 0 to 2 parameters, so the count check lets the usual
        // forms through.
        add(pattern, false, 0, 2, false, Refuse);
    }
    // Two query forms are refused as well; the set-form loop above does not cover them.
    add("CALibration:COUNt", true, 0, 0, false, Refuse);
    add("CALibration:SECure:STATe", true, 0, 0, false, Refuse);
}

// The link state as the port answers it: LIVE, SILENT, UNREADABLE, LATE, LOST, DISCONNECTED.
std::string LinkWord(LinkState state) {
    // The state's name is uppercased character by character, whatever case LinkStateName gives.
    std::string word(LinkStateName(state));
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return word;
}

void AddPortCommands(std::vector<CommandRow>& t) {
    const auto add = [&t](const char* pattern, bool query, std::size_t minParams,
                          std::size_t maxParams, Handler handler) {
        // No port command is a setting, so the lock never blocks a script from waiting, reading
        // errors or managing the lock itself.
        t.push_back({HeaderPattern(pattern), query, minParams, maxParams, false, handler});
    };
    add("*CLS", false, 0, 0, [](RemoteClient& c, const Params&) -> Answer {
        c.Errors().clear();
        return std::nullopt;
    });
    // The set form of *OPC has nothing to do: the client runs commands in order anyway.
    add("*OPC", false, 0, 0, [](RemoteClient&, const Params&) -> Answer { return std::nullopt; });
    add("*OPC", true, 0, 0, [](RemoteClient& c, const Params&) -> Answer {
        // *OPC? waits for the settings and answers "1"; *WAI below waits the same way but adds no
        // answer.
        c.WaitForSettings(true);
        return std::nullopt;
    });
    add("*WAI", false, 0, 0, [](RemoteClient& c, const Params&) -> Answer {
        c.WaitForSettings(false);
        return std::nullopt;
    });
    add("SYSTem:ERRor[:NEXT]", true, 0, 0, [](RemoteClient& c, const Params&) -> Answer {
        const scpisyntax::ScpiError error = c.Errors().pop();
        // The answer is the code, a comma and the message in double quotes, as an instrument's
        // error query gives it.
        return std::to_string(error.code) + ",\"" + error.message + "\"";
    });
    add("SYSTem:ERRor:COUNt", true, 0, 0,
        [](RemoteClient& c, const Params&) -> Answer { return std::to_string(c.Errors().size()); });
    add("SYSTem:LINK", true, 0, 0,
        [](RemoteClient& c, const Params&) -> Answer { return LinkWord(c.State().link); });
    add("SYSTem:LOCK:REQuest", true, 0, 0, [](RemoteClient& c, const Params&) -> Answer {
        // The request is answered "1" or "0". The hub is told after every request, granted or not.
        const bool granted = c.Hub().Lock().Request(c.Id());
        c.Hub().LockChanged();
        return granted ? "1" : "0";
    });
    add("SYSTem:LOCK:RELease", false, 0, 0, [](RemoteClient& c, const Params&) -> Answer {
        // A release by a client that does not hold the lock changes nothing, but the hub is still
        // told.
        c.Hub().Lock().Release(c.Id());
        c.Hub().LockChanged();
        return std::nullopt;
    });
    add("SYSTem:LOCK:OWNer", true, 0, 0, [](RemoteClient& c, const Params&) -> Answer {
        const QString holder = c.Hub().ClientName(c.Hub().Lock().Holder());
        // An empty holder name is answered as "NONE" in quotes.
        return "\"" + (holder.isEmpty() ? std::string("NONE") : holder.toStdString()) + "\"";
    });
    add("SYSTem:WDOG", false, 1, 1, [](RemoteClient& c, const Params& p) -> Answer {
        const std::optional<long> seconds = scpisyntax::parseWholeNumber(p[0]);
        if (!seconds) {
            c.PushError(scpisyntax::kDataTypeError, "whole seconds expected");
        } else if (*seconds < 0 || *seconds > Watchdog::kLongestSeconds) {
            c.PushError(scpisyntax::kDataOutOfRange, "0 to 86400 seconds");
        } else {
            c.Dog().Arm(static_cast<int>(*seconds));
        }
        return std::nullopt;
    });
    add("SYSTem:WDOG", true, 0, 0,
        [](RemoteClient& c, const Params&) -> Answer { return std::to_string(c.Dog().Seconds()); });
}

const std::vector<CommandRow>& Rows() {
    // A function-local static is built once, on first use; C++ makes that initialisation safe
    // across threads.
    static const std::vector<CommandRow> rows = [] {
        std::vector<CommandRow> t;
        AddInstrumentCommands(t);
        AddPortCommands(t);
        return t;
    }();
    return rows;
}

}  // namespace

const CommandRow* FindCommandRow(std::string_view header, bool query) {
    // The first row that matches both the form and the header wins, so the rows' order decides
    // between overlapping patterns.
    for (const CommandRow& row : Rows()) {
        if (row.query == query && row.pattern.matches(header)) {
            return &row;
        }
    }
    return nullptr;
}

}  // namespace remote
