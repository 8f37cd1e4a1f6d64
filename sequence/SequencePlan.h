#pragma once
// A test sequence as plain values: the steps, each with its setpoints, its dwell, how it gets
// there and when it may end early, and the run's options. The file reader, the checks, the
// step runner and the window all share these; none of them holds a widget.

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace sequence {

// How a step reaches its setpoints: at once, or along a straight line from the previous
// step's values over its dwell.
enum class Ramp : std::uint8_t { Step, Linear };

// What a step does with the output switch.
enum class OutputChange : std::uint8_t { Unchanged, On, Off };

// What a stop condition compares: a measured value, or the run's charge or energy so far.
enum class Measure : std::uint8_t { Voltage, Current, Power, Charge, Energy };

enum class Comparison : std::uint8_t { Less, LessOrEqual, Greater, GreaterOrEqual };

struct Condition {
    Measure measure = Measure::Current;
    Comparison comparison = Comparison::Less;
    double threshold = 0;

    bool HoldsFor(double value) const;
    // "I < 0.05", "Ah >= 1.5": the form a sequence file and the window use.
    QString Text() const;
    friend bool operator==(const Condition&, const Condition&) = default;
};

// Reads a condition's text ("I < 0.05", "Wh>=10"; blanks optional); empty when it is none.
// error, when given, receives why.
std::optional<Condition> ParseCondition(const QString& text, QString* error = nullptr);

struct Step {
    double voltage = 0;  // volts
    double current = 0;  // amperes
    double dwellS = 1;   // seconds; with a condition, its time limit
    Ramp ramp = Ramp::Step;
    OutputChange output = OutputChange::Unchanged;
    std::optional<Condition> until;
    friend bool operator==(const Step&, const Step&) = default;
};

// What the run leaves behind when it ends or is aborted.
enum class EndState : std::uint8_t { OutputOff, KeepLast };

inline constexpr int kRepeatUntilStopped = 0;
inline constexpr std::size_t kMaxSteps = 10000;

struct Plan {
    std::vector<Step> steps;
    int repeat = 1;  // times through the steps; kRepeatUntilStopped for no limit
    EndState end = EndState::OutputOff;
    friend bool operator==(const Plan&, const Plan&) = default;
};

// The sum of the steps' dwells in milliseconds: one pass through the steps when no
// condition ends a step early.
std::int64_t PassDurationMs(const Plan& plan);
std::int64_t DwellMs(const Step& step);

// "V", "I", "P", "Ah", "Wh".
QString MeasureSymbol(Measure measure);

}  // namespace sequence
