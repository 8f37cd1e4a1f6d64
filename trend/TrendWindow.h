#pragma once
// The trend window: the chart of voltage, current and power since the panel started, its
// span and follow controls, the counters, and export of the chart as a picture (under a title
// naming the instrument and the date) and of the history as a CSV file in a recording's
// format. It keeps its history while hidden, so the application keeps one alive and shows it
// when asked. It does not record: its Record button asks whoever does.

#include <QWidget>

#include "session/MeasurementSamples.h"
#include "trend/EnergyCounters.h"
#include "trend/MarkerLog.h"
#include "trend/SampleFeed.h"
#include "trend/SampleStore.h"

class QButtonGroup;
class QLabel;
class QPushButton;

namespace trend {

class CounterPanel;
class TrendChart;

class TrendWindow : public QWidget {
    Q_OBJECT
  public:
    // Observes the publisher from now until the window goes.
    explicit TrendWindow(samples::SamplePublisher& publisher, QWidget* parent = nullptr);
    ~TrendWindow() override;

    TrendChart& Chart() { return *chart_; }
    const SampleStore& Store() const { return store_; }
    const EnergyCounters& Counters() const { return counters_; }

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

  signals:
    // The operator pressed Record (to start) or Stop recording.
    void recordClicked();
    // The operator pressed "Sequence...": the panel shows its sequence window.
    void sequenceClicked();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void HistoryChanged();
    void ShowSpanStatistics();
    void ShowSpanChoice();
    void ChooseAndExportPng();
    void ChooseAndExportCsv();

    samples::SamplePublisher& publisher_;
    SampleStore store_;
    EnergyCounters counters_;
    MarkerLog markers_;
    SampleFeed feed_;
    TrendChart* chart_ = nullptr;
    CounterPanel* counterPanel_ = nullptr;
    QButtonGroup* spans_ = nullptr;
    QPushButton* follow_ = nullptr;
    QPushButton* record_ = nullptr;
    QLabel* recordingFile_ = nullptr;
    QString instrument_;
    bool updatePending_ = false;  // a queued HistoryChanged has not run yet
};

}  // namespace trend
