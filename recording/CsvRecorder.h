#pragma once
// Records the session's samples to a CSV file: the header when it opens, one row for each
// polling cycle in which at least one of voltage, current and power was measured (a missing
// one is an empty field), and a comment row for each gap in the link. States and setpoints
// carry over from cycle to cycle and across gaps; measurements only count for the cycle
// they were taken in, and only when they are readings (cycles/CycleValues.h). Two columns
// follow the cycle's: step, the number of the sequence step that was running (empty outside
// a run), and last mode, CV or CC as the cycle's readings show (session/RegulationMode.h;
// empty with the output off).
//
// A write that fails (disk full, drive removed, file too large) ends the recording: the
// file is closed, later samples are ignored, and the failure handler gets a message naming
// the file and the system's error text. Plain C++ on the GUI thread, without Qt, so a test
// can run it in a forked child.

#include <functional>
#include <optional>
#include <string>

#include "cycles/CycleValues.h"
#include "recording/RecordingFile.h"
#include "session/MeasurementSamples.h"

namespace recording {

using samples::QuantityValues;

class CsvRecorder final : public samples::SampleObserver {
  public:
    using FailureHandler = std::function<void(const std::string& message)>;

    // start: when the recording began, on the publisher's clock (the elapsed column's zero).
    CsvRecorder(std::string path, samples::SampleTime start);

    // Creates or empties the file and writes the header. On failure, message (when given)
    // says why, naming the file; the recorder stays inactive.
    bool Open(std::string* message);
    // Ends the recording. False, with message, when the system reported an error on close.
    bool Close(std::string* message);
    // Whether rows are being written: opened, not closed, no write failed.
    bool Active() const { return file_.IsOpen(); }
    const std::string& Path() const { return path_; }

    // Called once, from within OnSample/OnGap/OnCycleComplete, when a write failed. It must
    // not destroy the recorder.
    void SetFailureHandler(FailureHandler handler) { onFailure_ = std::move(handler); }

    // The sequence step the next rows belong to, from 1; empty outside a run.
    void SetStep(std::optional<int> step) { step_ = step; }
    // A comment row, "# <time> <text>", e.g. why an unattended run ended.
    void WriteComment(std::int64_t wallMs, const std::string& text);

    void OnSample(const samples::Sample& sample) override;
    void OnGap(samples::GapReason reason, samples::SampleTime time) override;
    void OnCycleComplete(samples::SampleTime time) override;

  private:
    void Write(const std::string& text);

    std::string path_;
    samples::SampleTime start_;
    RecordingFile file_;
    cycles::CycleValues cycle_;
    FailureHandler onFailure_;
    std::optional<int> step_;
};

// The recording's header and rows: the cycle's columns, then step and mode.
std::string RecordingHeader();
std::string WithStepAndMode(std::string row, std::optional<int> step, const QuantityValues& values);

// "Recording to /path/out.csv stopped: No space left on device"
std::string StoppedMessage(const std::string& path, int error);

}  // namespace recording
