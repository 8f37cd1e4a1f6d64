#pragma once
// A sequence as a CSV file, the same in every locale:
//
//   # comment lines start with '#'; blank lines are skipped
//   repeat,3                       times through the steps, or "forever"
//   end,off                        the end state: "off" or "keep"
//   voltage_V,current_A,dwell_s,ramp,output,until
//   5,0.5,2,step,on,
//   4.2,1,3600,step,unchanged,I < 0.05
//
// The two option lines are optional (repeat 1, end off) and come before the header line;
// each row after it is one step: numbers with a point as decimal separator, ramp "step" or
// "linear", output "on", "off" or "unchanged", and an optional stop condition. A file is
// read whole or not at all: the first error is reported with its line and column, and
// nothing of the file is used.

#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

#include "sequence/SequencePlan.h"

namespace sequence {

inline constexpr const char* kHeaderLine = "voltage_V,current_A,dwell_s,ramp,output,until";

struct FileError {
    int line = 0;    // from 1
    int column = 0;  // from 1: the first character of the field in error
    QString message;
    // "line 4, column 9: ..."
    QString Text() const;
};

// The fields of one step, in the file's order (the last, the condition, may be missing):
// empty when they were read into step, else the first bad field's index and why.
struct FieldError {
    int field = 0;
    QString message;
};
std::optional<FieldError> ReadStepFields(const QStringList& fields, Step& step);
// The same fields as text, as a row of the file holds them.
QStringList StepFields(const Step& step);

std::variant<Plan, FileError> ReadSequence(const QString& text);
QString WriteSequence(const Plan& plan);

// Reads and writes the file itself; an error that is not in the text (a file that cannot be
// opened) has line 0.
std::variant<Plan, FileError> LoadSequenceFile(const QString& path);
// Writes the whole text to a new file and renames it over the old one, so a failed save
// leaves the old file as it was. Returns an empty text, or why it failed.
QString SaveSequenceFile(const QString& path, const Plan& plan);

}  // namespace sequence
