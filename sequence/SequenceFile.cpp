/*
 * Reads and writes the sequence CSV. ReadSequence walks the lines in order: before the header line
 * only option lines are read (ReadOption), and after it each line is a step (ReadStep). ReadStep
 * checks the field count, lets ReadStepFields fill the step, and turns the bad field's index into
 * a column through Split's start positions. The first error is returned and the partly built plan
 * is dropped. WriteSequence writes both option lines, the header and one StepFields row per step.
 * LoadSequenceFile and SaveSequenceFile add file access in UTF-8.
 */
#include "sequence/SequenceFile.h"

#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QStringList>
#include <cmath>

#include "scpi/NumberText.h"

namespace sequence {

namespace {

// Indices follow the header line's field order; kColumnCount is the number of fields, 6, and
// kUntil is the only one that may be left out.
enum Column { kVoltage, kCurrent, kDwell, kRamp, kOutput, kUntil, kColumnCount };

// A line cut at its commas, with where each field starts.
struct Fields {
    QStringList texts;
    std::vector<int> columns;  // from 1
};

// Commas are never quoted, so every comma splits; n commas give n+1 fields, the last possibly
// empty. Columns are 1-based character offsets: "5,0.5" gives "5" at 1 and "0.5" at 3.
Fields Split(const QString& line) {
    Fields fields;
    int start = 0;
    for (int i = 0; i <= line.size(); ++i) {
        if (i == line.size() || line[i] == u',') {
            fields.texts << line.mid(start, i - start);
            fields.columns.push_back(start + 1);
            start = i + 1;
        }
    }
    return fields;
}

// index must name a field Split produced, else columns is read out of range.
FileError ErrorAt(int line, const Fields& fields, int index, const QString& message) {
    return {line, fields.columns[static_cast<std::size_t>(index)], message};
}

// The C locale keeps the point as decimal separator on any system, and trimming allows blanks
// around the commas. Zero is accepted; only values below 0 are refused.
std::optional<FieldError> ReadNumber(const QStringList& fields, int index, const char* what,
                                     double& value) {
    bool ok = false;
    const QString text = fields[index].trimmed();
    value = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(value)) {
        return FieldError{index, QStringLiteral("%1 \"%2\" is not a number with a point as decimal "
                                                "separator")
                                     .arg(QLatin1String(what), text)};
    }
    if (value < 0) {
        return FieldError{index, QStringLiteral("%1 %2 is below 0").arg(QLatin1String(what), text)};
    }
    return std::nullopt;
}

// Called only before the header line. The name is checked first, so a mistyped header line is
// reported as such, with the expected header in the message.
std::optional<FileError> ReadOption(int lineNumber, const Fields& fields, Plan& plan) {
    const auto error = [&](int index, const QString& message) {
        return ErrorAt(lineNumber, fields, index, message);
    };
    const QString name = fields.texts[0].trimmed();
    if (name != u"repeat" && name != u"end") {
        return error(0, QStringLiteral("expected repeat, end or the header line \"%1\"")
                            .arg(QLatin1String(kHeaderLine)));
    }
    if (fields.texts.size() != 2) {
        return error(0, QStringLiteral("an option line holds a name and a value"));
    }
    const QString value = fields.texts[1].trimmed();
    if (name == u"repeat") {
        // "forever" stores kRepeatUntilStopped (0), a value the numeric branch cannot give, since
        // it refuses anything below 1.
        if (value == u"forever") {
            plan.repeat = kRepeatUntilStopped;
            return std::nullopt;
        }
        bool ok = false;
        // Each option line assigns plan directly, so when one appears twice the later line wins.
        // Text that is not a whole number, such as "3.0", is refused.
        const int times = value.toInt(&ok);
        if (!ok || times < 1) {
            return error(1, QStringLiteral("repeat is a whole number from 1, or forever"));
        }
        plan.repeat = times;
        return std::nullopt;
    }
    if (name == u"end") {
        if (value == u"off") {
            plan.end = EndState::OutputOff;
        } else if (value == u"keep") {
            plan.end = EndState::KeepLast;
        } else {
            return error(1, QStringLiteral("end is off or keep"));
        }
        return std::nullopt;
    }
    return error(0, QStringLiteral("expected repeat, end or the header line \"%1\"")
                        .arg(QLatin1String(kHeaderLine)));
}

QString RampText(Ramp ramp) {
    return ramp == Ramp::Linear ? QStringLiteral("linear") : QStringLiteral("step");
}

QString OutputText(OutputChange output) {
    switch (output) {
        case OutputChange::On:
            return QStringLiteral("on");
        case OutputChange::Off:
            return QStringLiteral("off");
        case OutputChange::Unchanged:
            break;
    }
    return QStringLiteral("unchanged");
}

std::optional<FileError> ReadStep(int lineNumber, const Fields& fields, Step& step) {
    // A step row has 6 fields, or 5 when the trailing condition and its comma are left out:
    // "5,0.5,2,step,on" is accepted.
    if (fields.texts.size() != kColumnCount && fields.texts.size() != kColumnCount - 1) {
        return ErrorAt(lineNumber, fields, 0,
                       QStringLiteral("a step has %1 fields, this line %2")
                           .arg(kColumnCount)
                           .arg(fields.texts.size()));
    }
    if (auto error = ReadStepFields(fields.texts, step)) {
        return ErrorAt(lineNumber, fields, error->field, error->message);
    }
    return std::nullopt;
}

}  // namespace

// Fields are read in column order, and the first bad one stops the reading, so step may already
// hold the earlier fields' values. With fewer than 5 fields the error names index fields.size(),
// the first one missing.
std::optional<FieldError> ReadStepFields(const QStringList& fields, Step& step) {
    if (fields.size() < kColumnCount - 1) {
        return FieldError{static_cast<int>(fields.size()), QStringLiteral("a field is missing")};
    }
    if (auto error = ReadNumber(fields, kVoltage, "voltage", step.voltage)) {
        return error;
    }
    if (auto error = ReadNumber(fields, kCurrent, "current", step.current)) {
        return error;
    }
    if (auto error = ReadNumber(fields, kDwell, "dwell", step.dwellS)) {
        return error;
    }
    // The ramp and output words are case-sensitive: "Step" is refused.
    const QString ramp = fields[kRamp].trimmed();
    if (ramp == u"step") {
        step.ramp = Ramp::Step;
    } else if (ramp == u"linear") {
        step.ramp = Ramp::Linear;
    } else {
        return FieldError{kRamp, QStringLiteral("ramp is step or linear")};
    }
    const QString output = fields[kOutput].trimmed();
    if (output == u"on") {
        step.output = OutputChange::On;
    } else if (output == u"off") {
        step.output = OutputChange::Off;
    } else if (output == u"unchanged") {
        step.output = OutputChange::Unchanged;
    } else {
        return FieldError{kOutput, QStringLiteral("output is on, off or unchanged")};
    }
    const QString until = fields.size() > kUntil ? fields[kUntil].trimmed() : QString();
    // Reset first, so a step object that is reused does not keep an old condition when the field
    // is blank.
    step.until.reset();
    if (!until.isEmpty()) {
        QString why;
        step.until = ParseCondition(until, &why);
        if (!step.until) {
            return FieldError{kUntil, why};
        }
    }
    return std::nullopt;
}

// Six texts in column order; a step without a condition gives an empty last text, so its row ends
// with a comma.
QStringList StepFields(const Step& step) {
    return {NumberText(step.voltage), NumberText(step.current),
            NumberText(step.dwellS),  RampText(step.ramp),
            OutputText(step.output),  step.until ? step.until->Text() : QString()};
}

QString FileError::Text() const {
    if (line == 0) {
        return message;
    }
    return QStringLiteral("line %1, column %2: %3").arg(line).arg(column).arg(message);
}

std::variant<Plan, FileError> ReadSequence(const QString& text) {
    Plan plan;
    bool headerSeen = false;
    // Split at '\n' only, so a "\r\n" line keeps its '\r' until it is chopped below. A final
    // newline gives one last empty piece, skipped as blank.
    const QStringList lines = text.split(u'\n');
    for (int index = 0; index < lines.size(); ++index) {
        const int lineNumber = index + 1;
        QString line = lines[index];
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
        // A comment needs '#' as its first non-blank character; a '#' later in a line is part of a
        // field.
        if (line.trimmed().isEmpty() || line.trimmed().startsWith(u'#')) {
            continue;
        }
        const Fields fields = Split(line);
        // Before the header, any line that is not exactly the header text (after trimming, same
        // case) is read as an option line.
        if (!headerSeen) {
            if (line.trimmed() == QLatin1String(kHeaderLine)) {
                headerSeen = true;
                continue;
            }
            if (auto error = ReadOption(lineNumber, fields, plan)) {
                return *error;
            }
            continue;
        }
        // Checked before adding, so kMaxSteps rows are accepted and the next row is the error.
        if (plan.steps.size() == kMaxSteps) {
            return FileError{lineNumber, 1,
                             QStringLiteral("a sequence has at most %1 steps").arg(kMaxSteps)};
        }
        Step step;
        if (auto error = ReadStep(lineNumber, fields, step)) {
            return *error;
        }
        plan.steps.push_back(step);
    }
    if (!headerSeen) {
        return FileError{static_cast<int>(lines.size()), 1,
                         QStringLiteral("no header line \"%1\"").arg(QLatin1String(kHeaderLine))};
    }
    if (plan.steps.empty()) {
        return FileError{static_cast<int>(lines.size()), 1, QStringLiteral("no steps")};
    }
    return plan;
}

QString WriteSequence(const Plan& plan) {
    QString text;
    // Both option lines are always written, even at their defaults repeat 1 and end off.
    text += QStringLiteral("repeat,%1\n")
                .arg(plan.repeat == kRepeatUntilStopped ? QStringLiteral("forever")
                                                        : QString::number(plan.repeat));
    text +=
        QStringLiteral("end,%1\n")
            .arg(plan.end == EndState::KeepLast ? QStringLiteral("keep") : QStringLiteral("off"));
    text += QLatin1String(kHeaderLine) + u'\n';
    for (const Step& step : plan.steps) {
        text += StepFields(step).join(u',') + u'\n';
    }
    return text;
}

std::variant<Plan, FileError> LoadSequenceFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return FileError{0, 0, QStringLiteral("%1: %2").arg(path, file.errorString())};
    }
    const QString text = QString::fromUtf8(file.readAll());
    return ReadSequence(text);
}

QString SaveSequenceFile(const QString& path, const Plan& plan) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return QStringLiteral("%1: %2").arg(path, file.errorString());
    }
    const QByteArray bytes = WriteSequence(plan).toUtf8();
    // A short write or a failed commit leaves the old file as it was, since QSaveFile replaces it
    // only on commit.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        return QStringLiteral("%1: %2").arg(path, file.errorString());
    }
    return {};
}

}  // namespace sequence
