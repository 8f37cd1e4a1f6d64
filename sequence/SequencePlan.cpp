/*
 * Handles the text form of stop conditions and the dwell arithmetic of plans. ParseCondition
 * matches a measure symbol, then a comparison symbol, each by prefix against the kMeasures and
 * kComparisons tables, and reads the rest as a C-locale number. Condition::Text writes the same
 * three parts back with single blanks. DwellMs and PassDurationMs turn dwells in seconds into
 * whole milliseconds.
 */
#include "sequence/SequencePlan.h"

#include <QLocale>
#include <array>
#include <cmath>
#include <utility>

#include "scpi/NumberText.h"

namespace sequence {

namespace {

struct MeasureName {
    Measure measure;
    const char* symbol;
};
// Longest first, so "Ah" is not read as something shorter.
constexpr std::array<MeasureName, 5> kMeasures{{
    {Measure::Charge, "Ah"},
    {Measure::Energy, "Wh"},
    {Measure::Voltage, "V"},
    {Measure::Current, "I"},
    {Measure::Power, "P"},
}};

struct ComparisonName {
    Comparison comparison;
    const char* symbol;
};
// Two-character symbols come first, because the tables are searched in order: "<=" would otherwise
// be read as "<" and leave "= 5", which fails as a number.
constexpr std::array<ComparisonName, 4> kComparisons{{
    {Comparison::LessOrEqual, "<="},
    {Comparison::GreaterOrEqual, ">="},
    {Comparison::Less, "<"},
    {Comparison::Greater, ">"},
}};

}  // namespace

// With Less and threshold 0.05, 0.049 holds and 0.05 does not; a NaN value holds for no
// comparison.
bool Condition::HoldsFor(double value) const {
    switch (comparison) {
        case Comparison::Less:
            return value < threshold;
        case Comparison::LessOrEqual:
            return value <= threshold;
        case Comparison::Greater:
            return value > threshold;
        case Comparison::GreaterOrEqual:
            return value >= threshold;
    }
    return false;
}

// Gives empty text for a measure that is not in kMeasures.
QString MeasureSymbol(Measure measure) {
    for (const MeasureName& name : kMeasures) {
        if (name.measure == measure) {
            return QString::fromLatin1(name.symbol);
        }
    }
    return {};
}

QString Condition::Text() const {
    QString symbol;
    for (const ComparisonName& name : kComparisons) {
        if (name.comparison == comparison) {
            symbol = QString::fromLatin1(name.symbol);
        }
    }
    return MeasureSymbol(measure) + u' ' + symbol + u' ' + NumberText(threshold);
}

std::optional<Condition> ParseCondition(const QString& text, QString* error) {
    const auto fail = [error](const QString& why) -> std::optional<Condition> {
        if (error != nullptr) {
            *error = why;
        }
        return std::nullopt;
    };
    // The prefix match is case-sensitive, so "i < 1" is refused; trimming after each part makes
    // the blanks optional.
    QString rest = text.trimmed();
    Condition condition;
    bool found = false;
    for (const MeasureName& name : kMeasures) {
        if (rest.startsWith(QLatin1String(name.symbol))) {
            condition.measure = name.measure;
            rest = rest.mid(static_cast<qsizetype>(std::char_traits<char>::length(name.symbol)))
                       .trimmed();
            found = true;
            break;
        }
    }
    if (!found) {
        return fail(QStringLiteral("a condition starts with V, I, P, Ah or Wh"));
    }
    found = false;
    for (const ComparisonName& name : kComparisons) {
        if (rest.startsWith(QLatin1String(name.symbol))) {
            condition.comparison = name.comparison;
            rest = rest.mid(static_cast<qsizetype>(std::char_traits<char>::length(name.symbol)))
                       .trimmed();
            found = true;
            break;
        }
    }
    if (!found) {
        return fail(QStringLiteral("a condition compares with <, <=, > or >="));
    }
    bool ok = false;
    // The whole remainder must be the number, so "0.05 A" fails; negative thresholds are accepted.
    condition.threshold = QLocale::c().toDouble(rest, &ok);
    if (!ok || !std::isfinite(condition.threshold)) {
        return fail(
            QStringLiteral("\"%1\" is not a number with a point as decimal separator").arg(rest));
    }
    return condition;
}

// llround goes to the nearest millisecond: 1.2344 s gives 1234.
std::int64_t DwellMs(const Step& step) {
    return std::llround(step.dwellS * 1000.0);
}

// Adds every step's full dwell, so a condition that would end a step early does not shorten the
// total.
std::int64_t PassDurationMs(const Plan& plan) {
    std::int64_t total = 0;
    for (const Step& step : plan.steps) {
        total += DwellMs(step);
    }
    return total;
}

}  // namespace sequence
