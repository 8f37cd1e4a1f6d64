/*
 * Turns the operator's alarm text into AlarmRule values and builds the written form back from
 * them. ParseAlarmRule first removes an optional action after a colon. It then reads the quantity
 * letter, the comparison sign and the threshold, and fails with a message at the first part that
 * does not fit. ParseAlarmRules applies it line by line and stops at the first bad line.
 * QuantitySymbol and QuantityUnit read the same table, so each symbol stays paired with its unit.
 */
#include "guards/AlarmRule.h"

#include <cmath>

#include "scpi/NumberText.h"

namespace guards {

namespace {

// toUpper lets "i>0.4" read like "I>0.4". Any other first character, a digit or a sign included,
// gives nullopt.
std::optional<AlarmQuantity> QuantityOf(QChar symbol) {
    switch (symbol.toUpper().unicode()) {
        case 'V':
            return AlarmQuantity::Voltage;
        case 'I':
            return AlarmQuantity::Current;
        case 'P':
            return AlarmQuantity::Power;
        default:
            return std::nullopt;
    }
}

}  // namespace

bool AlarmRule::Holds(double reading) const {
    // The test is strict both ways: a reading equal to the threshold never holds, so I>0.4 stays
    // quiet at exactly 0.4 A.
    return comparison == AlarmComparison::Above ? reading > threshold : reading < threshold;
}

QString AlarmRule::Label() const {
    return QuantitySymbol(quantity) +
           (comparison == AlarmComparison::Above ? QLatin1Char('>') : QLatin1Char('<')) +
           NumberText(threshold);
}

QString AlarmRule::Text() const {
    return switchOff ? Label() + QStringLiteral(":off") : Label();
}

std::optional<AlarmRule> ParseAlarmRule(const QString& text, QString* error) {
    const auto fail = [error, &text](const QString& why) -> std::optional<AlarmRule> {
        if (error != nullptr) {
            *error = QStringLiteral("\"%1\": %2").arg(text.trimmed(), why);
        }
        return std::nullopt;
    };
    QString rest = text.trimmed();
    AlarmRule rule;
    // The first colon separates the condition from the action. "I>0.4:off:off" fails because the
    // rest after that colon, "off:off", is not "off".
    const qsizetype colon = rest.indexOf(QLatin1Char(':'));
    if (colon >= 0) {
        if (rest.mid(colon + 1).trimmed().compare(QLatin1String("off"), Qt::CaseInsensitive) != 0) {
            return fail(QStringLiteral("the only action after ':' is off"));
        }
        rule.switchOff = true;
        rest = rest.left(colon).trimmed();
    }
    // This also catches ":off" on its own, which leaves an empty condition.
    if (rest.isEmpty()) {
        return fail(QStringLiteral("a condition such as I>0.4 expected"));
    }
    const std::optional<AlarmQuantity> quantity = QuantityOf(rest.front());
    if (!quantity) {
        return fail(QStringLiteral("the quantity is V, I or P"));
    }
    rule.quantity = *quantity;
    // Blanks are trimmed after the letter and again after the sign, which is what lets "P > 10"
    // read like "P>10".
    rest = rest.mid(1).trimmed();
    if (rest.startsWith(QLatin1Char('>'))) {
        rule.comparison = AlarmComparison::Above;
    } else if (rest.startsWith(QLatin1Char('<'))) {
        rule.comparison = AlarmComparison::Below;
    } else {
        return fail(QStringLiteral("the comparison is > or <"));
    }
    bool isNumber = false;
    // QString::toDouble reads a point as the decimal separator in every locale.
    rule.threshold = rest.mid(1).trimmed().toDouble(&isNumber);
    if (!isNumber || !std::isfinite(rule.threshold) || rule.threshold < 0) {
        return fail(QStringLiteral("the threshold is a number from 0 up, with a point"));
    }
    return rule;
}

std::optional<std::vector<AlarmRule>> ParseAlarmRules(const QStringList& lines, QString* error) {
    std::vector<AlarmRule> rules;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed().isEmpty()) {
            continue;
        }
        QString why;
        const std::optional<AlarmRule> rule = ParseAlarmRule(lines[i], &why);
        if (!rule) {
            if (error != nullptr) {
                *error = QStringLiteral("line %1: %2").arg(i + 1).arg(why);
            }
            return std::nullopt;
        }
        rules.push_back(*rule);
    }
    return rules;
}

namespace {

struct QuantityWords {
    const char* symbol;
    const char* unit;
};

QuantityWords WordsFor(AlarmQuantity quantity) {
    switch (quantity) {
        case AlarmQuantity::Voltage:
            return {"V", "V"};
        case AlarmQuantity::Current:
            return {"I", "A"};
        case AlarmQuantity::Power:
            break;
    }
    // Power is reached after the switch, as in ReadingFor.
    return {"P", "W"};
}

}  // namespace

QString QuantitySymbol(AlarmQuantity quantity) {
    return QLatin1String(WordsFor(quantity).symbol);
}

QString QuantityUnit(AlarmQuantity quantity) {
    return QLatin1String(WordsFor(quantity).unit);
}

}  // namespace guards
