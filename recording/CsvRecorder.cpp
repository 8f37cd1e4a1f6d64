#include "recording/CsvRecorder.h"

#include <utility>

namespace recording {

std::string StoppedMessage(const std::string& path, int error) {
    return "Recording to " + path + " stopped: " + ErrorText(error);
}

CsvRecorder::CsvRecorder(std::string path, samples::SampleTime start)
    : path_(std::move(path)), start_(start) {}

bool CsvRecorder::Open(std::string* message) {
    int error = file_.Open(path_);
    if (error == 0) {
        error = file_.Write(CsvHeader());
        if (error != 0) {
            file_.Close();
        }
    }
    if (error != 0 && message != nullptr) {
        *message = "Cannot record to " + path_ + ": " + ErrorText(error);
    }
    return error == 0;
}

bool CsvRecorder::Close(std::string* message) {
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
    values_[samples::IndexOf(sample.quantity)] = sample.value;
}

void CsvRecorder::OnGap(samples::GapReason reason, samples::SampleTime time) {
    // What was measured before the gap is not what the instrument measures after it.
    samples::ForgetMeasurements(values_);
    Write(GapRow(time.wallMs, reason));
}

void CsvRecorder::OnCycleComplete(samples::SampleTime time) {
    // A cycle whose reading failed part way writes nothing rather than pair this cycle's
    // voltage with the last cycle's current.
    if (HasAllMeasurements(values_)) {
        Write(CycleRow(time.wallMs, time.steadyMs - start_.steadyMs, values_));
    }
    samples::ForgetMeasurements(values_);
}

void CsvRecorder::Write(const std::string& text) {
    if (!file_.IsOpen()) {
        return;
    }
    const int error = file_.Write(text);
    if (error == 0) {
        return;
    }
    file_.Close();
    if (onFailure_) {
        onFailure_(StoppedMessage(path_, error));
    }
}

}  // namespace recording
