#pragma once
// The panel's history of what the instrument measured: the history model, which keeps the
// samples, counters and markers from start-up so that opening the trend window later still
// shows what happened; the trend window that shows it, made when it is opened and let go
// when it is closed; and the recording to a CSV file with its status-bar panel. None of them
// sends anything; unused, the main window shows nothing of them but the trend button.

#include <QObject>
#include <QRect>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "trend/FeatureHome.h"
#include "trend/TrendView.h"

class QAction;
class QWidget;
class TStatusBar;
namespace history {
class HistoryModel;
}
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
    // (app/WindowPlacement.h), afterwards where the operator left it, showing what it showed.
    void ShowTrend();
    // The same as the panel opens (--trend): the two windows are placed together, the main
    // window moved where the trend window would not fit beside it where it stands.
    void ShowTrendAtStartUp();
    // The connected instrument's identification, its answer to "*IDN?", for the trend
    // window's exported picture.
    void SetInstrument(const QString& identification);
    // A feature's entry in the trend window, in every trend window from now on; see
    // trend::FeatureHome::Add. action must outlive this object.
    void AddFeature(trend::FeatureSection section, QAction* action, const QString& label = {});
    // Starts recording to file, as --record asks; false with the reason when it cannot.
    bool StartRecording(const QString& file, QString* error);

    // The history, for the features that mark it or read it.
    history::HistoryModel& Model() const { return *model_; }
    // The trend window, made (hidden) when none is open, for tests and tools that look at it.
    trend::TrendWindow& Trend();
    bool TrendOpen() const { return trend_ != nullptr; }
    recording::RecordingController& Recorder() const { return *recorder_; }

  public slots:
    // The regulation ("CV", "CC" or "") shown beside the trend window's counters.
    void ShowRegulation(const QString& text);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void MakeTrend();
    // Places the trend window beside the main window, moving the main window too if allowed.
    void PlaceTrend(bool moveMainWindow);
    void OpenTrend(bool moveMainWindow);

    QWidget* window_;
    history::HistoryModel* model_;              // child of this object
    recording::RecordingController* recorder_;  // child of this object
    recording::RecordingStatusPanel* statusPanel_;
    // A window of its own; none until it is first opened, and none again once it was closed.
    std::unique_ptr<trend::TrendWindow> trend_;
    // The window just closed, until its close has been handled.
    std::unique_ptr<trend::TrendWindow> closedTrend_;
    // What a trend window made again shows as the one closed did: where the operator left it
    // (its frame's position and its size; none before the first), its view, the instrument
    // and the recording.
    std::optional<QRect> trendPlace_;
    trend::TrendViewChoice trendView_;
    QString instrument_;
    QString regulation_;
    struct Feature {
        trend::FeatureSection section;
        QAction* action;
        QString label;
    };
    std::vector<Feature> features_;
    bool recording_ = false;
    QString recordingFile_;
};
