#pragma once
// A status-bar panel reading "REC out.csv" while a recording runs, gone when it ends, so a
// bar shows nothing new while nothing records. The panel is added at the bar's end; a panel
// added after it moves down one index when it goes.

#include <QObject>
#include <QPointer>

class TStatusBar;

namespace recording {

class RecordingController;

class RecordingStatusPanel : public QObject {
    Q_OBJECT

  public:
    RecordingStatusPanel(TStatusBar* bar, RecordingController& controller,
                         QObject* parent = nullptr);
    ~RecordingStatusPanel() override;

    // The panel's index on the bar; -1 while no recording runs.
    int PanelIndex() const { return panel_; }

    // "REC out.csv" for /path/out.csv.
    static QString PanelText(const QString& file);

  private:
    void Show(bool recording, const QString& file);

    QPointer<TStatusBar> bar_;
    int panel_ = -1;
};

}  // namespace recording
