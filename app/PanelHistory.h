#pragma once
// The panel's history of what the instrument measured: the trend window, which keeps every
// sample from start-up so that opening it later still shows what happened, and the
// recording to a CSV file with its status-bar panel. Neither sends anything; unused, the
// main window shows nothing of them but the trend button.

#include <QObject>
#include <QString>
#include <memory>

class QWidget;
class TStatusBar;
namespace trend {
class TrendWindow;
}
namespace recording {
class RecordingController;
class RecordingStatusPanel;
}  // namespace recording
namespace samples {
class SamplePublisher;
}

class PanelHistory : public QObject {
    Q_OBJECT

  public:
    // publisher and statusBar must outlive this object; window is its parent and the parent
    // of its messages.
    PanelHistory(samples::SamplePublisher& publisher, TStatusBar& statusBar, QWidget* window);
    ~PanelHistory() override;

    // Shows the trend window, raised and active.
    void ShowTrend();
    // Starts recording to file, as --record asks; false with the reason when it cannot.
    bool StartRecording(const QString& file, QString* error);

    trend::TrendWindow& Trend() const { return *trend_; }
    recording::RecordingController& Recorder() const { return *recorder_; }

  private:
    QWidget* window_;
    recording::RecordingController* recorder_;  // child of this object
    recording::RecordingStatusPanel* statusPanel_;
    std::unique_ptr<trend::TrendWindow> trend_;  // a window of its own, hidden until asked for
};
