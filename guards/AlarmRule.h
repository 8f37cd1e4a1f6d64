#pragma once
// An alarm as the operator writes it: a condition on a measured quantity and what it does.
//
//   I>0.4        current above 0.4 A: tell
//   V<3.0:off    voltage below 3 V: tell and switch the output off
//   P > 10       power above 10 W (blanks are allowed around the parts)
//
// The quantity is V, I or P (either case), the comparison > or <, the threshold a number in
// volts, amperes or watts with a point for decimals, and ":off" (either case) asks for the
// output to be switched off. The same text in the alarms dialog (one a line) and in
// --alarm at start-up.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace guards {

enum class AlarmQuantity { Voltage, Current, Power };
enum class AlarmComparison { Above, Below };

struct AlarmRule {
    AlarmQuantity quantity = AlarmQuantity::Current;
    AlarmComparison comparison = AlarmComparison::Above;
    double threshold = 0;
    bool switchOff = false;

    // Whether a reading meets the condition; strictly above or below the threshold.
    bool Holds(double reading) const;
    // The condition in its short form, e.g. "I>0.4": stable, for labels and metrics.
    QString Label() const;
    // The rule as it is written back: the label, then ":off" when it switches the output off.
    QString Text() const;
    friend bool operator==(const AlarmRule&, const AlarmRule&) = default;
};

// Reads one rule; nullopt with error (when given) saying what is wrong.
std::optional<AlarmRule> ParseAlarmRule(const QString& text, QString* error);
// Reads one rule a line, skipping blank lines; nullopt with the first error, its line named.
std::optional<std::vector<AlarmRule>> ParseAlarmRules(const QStringList& lines, QString* error);

// "V", "I" or "P", and the unit: "V", "A" or "W".
QString QuantitySymbol(AlarmQuantity quantity);
QString QuantityUnit(AlarmQuantity quantity);

}  // namespace guards
