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

    // Shows the trend window, raised and active; the first time beside the main window
    // (app/WindowPlacement.h), afterwards where the operator left it.
    void ShowTrend();
    // The same as the panel opens (--trend): the two windows are placed together, the main
    // window moved where the trend window would not fit beside it where it stands.
    void ShowTrendAtStartUp();
    // The connected instrument's identification, its answer to "*IDN?", for the trend
    // window's exported picture.
    void SetInstrument(const QString& identification);
    // Starts recording to file, as --record asks; false with the reason when it cannot.
    bool StartRecording(const QString& file, QString* error);

    trend::TrendWindow& Trend() const { return *trend_; }
    recording::RecordingController& Recorder() const { return *recorder_; }

  private:
    // Places the trend window beside the main window, moving the main window too if allowed.
    void PlaceTrend(bool moveMainWindow);

    QWidget* window_;
    recording::RecordingController* recorder_;  // child of this object
    recording::RecordingStatusPanel* statusPanel_;
    std::unique_ptr<trend::TrendWindow> trend_;  // a window of its own, hidden until asked for
    bool trendPlaced_ = false;
};
