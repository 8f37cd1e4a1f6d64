/*
 * Owns at most one CsvRecorder and registers it as a publisher observer while it runs. Start stops
 * any earlier recording, opens the new file, seeds it with known states and setpoints, and then
 * attaches it. Stop detaches, closes and reports. A recorder whose write failed is parked in
 * failed_ and deleted on a later event-loop turn. The step is kept so that each new recorder
 * starts with it.
 */
#include "recording/RecordingController.h"

#include <QFile>
#include <QTimer>

#include "platform/Clock.h"
#include "recording/CsvRecorder.h"

namespace recording {

namespace {

QString FromSystemText(const std::string& text) {
    // The recorder's messages carry the path in the encoding produced by encodeName; decodeName
    // turns them back into a QString.
    return QFile::decodeName(QByteArray::fromStdString(text));
}

}  // namespace

RecordingController::RecordingController(samples::SamplePublisher& publisher, QObject* parent)
    : QObject(parent), publisher_(publisher) {}

RecordingController::~RecordingController() {
    // Detaches the running recorder so the publisher is not left holding a pointer to a destroyed
    // object.
    if (recorder_) {
        publisher_.RemoveObserver(recorder_.get());
    }
}

bool RecordingController::Start(const QString& path, QString* error) {
    // Stopping first means the old recording's recordingChanged(false) is emitted before the new
    // one's true.
    Stop();
    auto recorder =
        std::make_unique<CsvRecorder>(QFile::encodeName(path).toStdString(), publisher_.Now());
    std::string message;
    if (!recorder->Open(&message)) {
        if (error != nullptr) {
            *error = FromSystemText(message);
        }
        // The unopened recorder is destroyed on return, and nothing was attached to the publisher.
        return false;
    }
    // Setpoints are only published at synchronisation and when the operator changes them:
    // a recording started later begins from what the panel already knows.
    for (std::size_t i = 0; i < samples::kQuantityCount; ++i) {
        const auto quantity = static_cast<samples::Quantity>(i);
        const std::optional<double> latest = publisher_.Latest(quantity);
        // Measurements are skipped because they count only for the cycle they were taken in.
        if (!samples::IsMeasurement(quantity) && latest) {
            recorder->OnSample({quantity, *latest, {}});
        }
    }
    recorder->SetStep(step_);
    recorder->SetFailureHandler([this](const std::string& text) { OnWriteFailed(text); });
    publisher_.AddObserver(recorder.get());
    recorder_ = std::move(recorder);
    file_ = path;
    emit recordingChanged(true, file_);
    return true;
}

void RecordingController::Stop() {
    if (!recorder_) {
        return;
    }
    publisher_.RemoveObserver(recorder_.get());
    std::string message;
    const bool closed = recorder_->Close(&message);
    recorder_.reset();
    // file_ is cleared before emitting, so File() is already empty inside slots connected to
    // recordingChanged.
    const QString file = std::exchange(file_, QString());
    emit recordingChanged(false, file);
    if (!closed) {
        // The close error is reported after the recording has ended, and the recorder is already
        // gone.
        emit recordingFailed(FromSystemText(message));
    }
}

bool RecordingController::Recording() const {
    return recorder_ != nullptr;
}

QString RecordingController::File() const {
    return file_;
}

void RecordingController::SetStep(std::optional<int> step) {
    step_ = step;
    if (recorder_) {
        recorder_->SetStep(step);
    }
}

void RecordingController::AddComment(const QString& text) {
    if (recorder_) {
        recorder_->WriteComment(platform::WallClockMs(), text.toStdString());
    }
}

void RecordingController::OnWriteFailed(const std::string& message) {
    // Called from inside the recorder: it is parked, not destroyed, until control has left
    // it; a slot below may already start the next recording.
    publisher_.RemoveObserver(recorder_.get());
    failed_ = std::move(recorder_);
    QTimer::singleShot(0, this, [this] { failed_.reset(); });
    // As in Stop, the file name is cleared before the signals are emitted.
    const QString file = std::exchange(file_, QString());
    emit recordingChanged(false, file);
    emit recordingFailed(FromSystemText(message));
}

}  // namespace recording
