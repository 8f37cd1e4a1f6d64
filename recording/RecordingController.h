#pragma once
// Starts and stops the recording of the session's samples to a CSV file, for the command
// line (--record FILE), the trend window's Record button and the status bar. One recording
// at a time; it observes the publisher while it runs.

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "session/MeasurementSamples.h"

namespace recording {

class CsvRecorder;

class RecordingController : public QObject {
    Q_OBJECT

  public:
    // The publisher must outlive the controller.
    explicit RecordingController(samples::SamplePublisher& publisher, QObject* parent = nullptr);
    ~RecordingController() override;

    // Ends a running recording, then creates or empties path and records to it, starting
    // with the states and setpoints the panel already knows. On failure, error (when given)
    // names the file and the system's reason, and nothing records.
    bool Start(const QString& path, QString* error);
    // Ends the recording; does nothing when none runs.
    void Stop();
    bool Recording() const;
    // The file being recorded to; empty when none.
    QString File() const;
    // The sequence step the rows from now on belong to (the step column), from 1; empty
    // outside a run. Kept for a recording started later.
    void SetStep(std::optional<int> step);
    // Writes a comment row with the time, e.g. why a run ended; nothing when not recording.
    void AddComment(const QString& text);

  signals:
    // A recording began (true) or ended (false), by Start, Stop or a failed write.
    void recordingChanged(bool recording, const QString& file);
    // A write failed and the recording stopped, e.g. "Recording to /path/out.csv stopped:
    // No space left on device"; recordingChanged(false, ...) comes first.
    void recordingFailed(const QString& message);

  private:
    void OnWriteFailed(const std::string& message);

    samples::SamplePublisher& publisher_;
    std::unique_ptr<CsvRecorder> recorder_;
    // A recorder whose write failed, kept until its failure handler has returned.
    std::unique_ptr<CsvRecorder> failed_;
    QString file_;
    std::optional<int> step_;
};

}  // namespace recording
