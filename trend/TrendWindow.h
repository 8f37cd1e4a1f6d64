#pragma once
// The trend window: the chart of the panel's history of voltage, current and power, its span
// and follow controls, the counters, and export of the chart as a picture (under a title
// naming the instrument and the date) and of the history as a CSV file in a recording's
// format. It holds no history of its own: it shows the history model, which goes on
// collecting without it, so the window may be closed, destroyed and made again. It does not
// record: its Record entry asks whoever does. Beside the chart is the home of the panel's
// own features (trend/FeatureHome): its own entries (record, export) and those the panel
// adds (a sequence, the automation port, the big read-out, ...).

#include <QWidget>

#include "history/HistoryModel.h"
#include "trend/FeatureHome.h"
#include "trend/TrendView.h"

class QAction;
class QButtonGroup;
class QLabel;
class QPushButton;

namespace trend {

class CounterPanel;
class TrendChart;

class TrendWindow : public QWidget {
    Q_OBJECT
  public:
    // Shows the history from now until the window goes; the history must outlive it.
    explicit TrendWindow(history::HistoryModel& history, QWidget* parent = nullptr);

    TrendChart& Chart() { return *chart_; }
    FeatureHome& Home() { return *home_; }
    // Adds a feature's entry to the home; see FeatureHome::Add.
    void AddFeature(FeatureSection section, QAction* action, const QString& label = {});
    // The window's own entries.
    QAction* RecordAction() const { return record_; }
    QAction* ExportPngAction() const { return exportPng_; }
    QAction* ExportCsvAction() const { return exportCsv_; }
    // The regulation shown beside the counters ("CV", "CC", or "" for none).
    QString RegulationShown() const;

    TrendViewChoice ViewChoice() const;
    void ShowViewChoice(const TrendViewChoice& choice);

    // The instrument's identification, as it answered "*IDN?", for the exported picture's
    // title; empty when not known.
    void SetInstrument(const QString& identification);
    // The exported picture's title: the instrument and the date(s) of the span on screen.
    QString ExportTitle() const;

    // What the Export buttons do once a file is chosen; false when it could not be written.
    bool ExportPng(const QString& path) const;
    bool ExportCsv(const QString& path) const;

  public slots:
    // Shows whether a recording runs and into which file.
    void showRecording(bool recording, const QString& file);
    // The regulation as judged elsewhere: "CV", "CC", or "" when there is none to show.
    void ShowRegulation(const QString& text);

  signals:
    // The operator chose Record (to start) or Stop recording.
    void recordClicked();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    // Shows the history's change once the reply dispatcher has returned.
    void ScheduleUpdate();
    void HistoryChanged();
    void ShowSpanStatistics();
    void ShowSpanChoice();
    void ChooseAndExportPng();
    void ChooseAndExportCsv();

    history::HistoryModel& history_;
    TrendChart* chart_ = nullptr;
    CounterPanel* counterPanel_ = nullptr;
    QButtonGroup* spans_ = nullptr;
    QPushButton* power_ = nullptr;
    QPushButton* follow_ = nullptr;
    FeatureHome* home_ = nullptr;
    QAction* record_ = nullptr;
    QAction* exportPng_ = nullptr;
    QAction* exportCsv_ = nullptr;
    QLabel* regulation_ = nullptr;
    QLabel* recordingFile_ = nullptr;
    QString instrument_;
    TrendSpan lastSpan_ = TrendSpan::TenMinutes;  // the span chosen last, kept past a zoom
    bool updatePending_ = false;                  // a queued HistoryChanged has not run yet
};

}  // namespace trend
