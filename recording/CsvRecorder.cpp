/*
 * Writes a recording's CSV through a RecordingFile. Open writes the header. OnSample gathers
 * values into the current cycle, and OnCycleComplete turns that cycle into one row with step and
 * mode appended. OnGap writes a comment row. Every write passes through Write, which on the first
 * failure closes the file and calls the failure handler; later writes then return early because
 * the file is no longer open.
 */
#include "recording/CsvRecorder.h"

#include <utility>

#include "cycles/CsvRow.h"
#include "session/RegulationMode.h"
#include "session/SampleText.h"

namespace recording {

std::string StoppedMessage(const std::string& path, int error) {
    return "Recording to " + path + " stopped: " + ErrorText(error);
}

std::string WithStepAndMode(std::string row, std::optional<int> step,
                            const QuantityValues& values) {
    // The row ends in its line feed; step and mode go before it.
    row.pop_back();
    row += ',';
    // An empty step leaves the field empty: a row "...,5.0\n" with step 2 becomes "...,5.0,2,"
    // followed by the mode word; without a step it becomes "...,5.0,,".
    if (step) {
        row += std::to_string(*step);
    }
    const auto value = [&values](samples::Quantity quantity) {
        return values[samples::IndexOf(quantity)];
    };
    const std::optional<double> output = value(samples::Quantity::OutputOn);
    // The output state is carried as a double; any nonzero value counts as on, and an absent one
    // stays unknown for the judgement.
    const RegulationMode mode = JudgeRegulation(RegulationInputs{
        output ? std::optional<bool>(*output != 0) : std::nullopt,
        value(samples::Quantity::Voltage), value(samples::Quantity::Current),
        value(samples::Quantity::VoltageSetpoint), value(samples::Quantity::CurrentSetpoint)});
    row += ',';
    row += RegulationWord(mode);
    row += '\n';
    return row;
}

std::string RecordingHeader() {
    std::string header = cycles::CsvHeader();
    // Drops the header's line feed so the two extra column names line up with what WithStepAndMode
    // appends to each row.
    header.pop_back();
    return header + ",step,mode\n";
}

CsvRecorder::CsvRecorder(std::string path, samples::SampleTime start)
    : path_(std::move(path)), start_(start) {}

bool CsvRecorder::Open(std::string* message) {
    int error = file_.Open(path_);
    if (error == 0) {
        error = file_.Write(RecordingHeader());
        if (error != 0) {
            // A failed header write closes the file, so Active reports false and no rows follow.
            file_.Close();
        }
    }
    if (error != 0 && message != nullptr) {
        *message = "Cannot record to " + path_ + ": " + ErrorText(error);
    }
    return error == 0;
}

bool CsvRecorder::Close(std::string* message) {
    // A recorder that was never opened, or whose file a failed write already closed, closes
    // without error or message.
    if (!file_.IsOpen()) {
        return true;
    }
    const int error = file_.Close();
    if (error != 0 && message != nullptr) {
        *message = StoppedMessage(path_, error);
    }
    return error == 0;
}

void CsvRecorder::OnSample(const samples::Sample& sample) {
    cycle_.Take(sample);
}

void CsvRecorder::OnGap(samples::GapReason reason, samples::SampleTime time) {
    // The gap resets the cycle's values before the comment row is written.
    cycle_.Gap();
    Write(cycles::GapRow(time.wallMs, reason));
}

void CsvRecorder::OnCycleComplete(samples::SampleTime time) {
    // A quantity the instrument could not measure this cycle is an empty field; it never
    // takes the last cycle's value, nor hides the quantities that were read. A cycle with
    // no measurement at all writes nothing.
    if (cycles::HasAnyMeasurement(cycle_.Values())) {
        Write(WithStepAndMode(
            cycles::CycleRow(time.wallMs, time.steadyMs - start_.steadyMs, cycle_.Values()), step_,
            cycle_.Values()));
    }
    // The cycle ends even when no row was written, so this cycle's measurements do not reach the
    // next one.
    cycle_.EndCycle();
}

void CsvRecorder::WriteComment(std::int64_t wallMs, const std::string& text) {
    // Goes through Write, so a failing comment ends the recording just as a failing row does.
    Write("# " + samples::WallTimeText(wallMs) + ' ' + text + '\n');
}

void CsvRecorder::Write(const std::string& text) {
    if (!file_.IsOpen()) {
        return;
    }
    const int error = file_.Write(text);
    if (error == 0) {
        return;
    }
    // Closing before calling the handler makes Active false inside it, so any write the handler
    // triggers is dropped. Any error from this close is ignored.
    file_.Close();
    if (onFailure_) {
        onFailure_(StoppedMessage(path_, error));
    }
}

}  // namespace recording
