#pragma once
// The sequence window: an editable table of steps with the run's options, a preview chart
// of the planned voltage and current, the run controls and the progress line with the run's
// log. It edits plans and drives a SequenceRun; what the run does comes back through the
// run's signals.

#include <QString>
#include <QWidget>
#include <variant>

#include "sequence/SequencePlan.h"
#include "sequence/StepRunner.h"

class QChartView;
class QComboBox;
class QLabel;
class QLineSeries;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTimer;
class QValueAxis;
class QVBoxLayout;

namespace sequence {

class SequenceRun;

class SequenceWindow : public QWidget {
    Q_OBJECT

  public:
    // run must outlive the window.
    explicit SequenceWindow(SequenceRun& run, QWidget* parent = nullptr);

    void SetPlan(const Plan& plan);
    // The table and the options as a plan, or the first bad cell ("row 3, dwell: ...").
    std::variant<Plan, QString> TablePlan() const;

    // Reads a file into the table; false with the error (line and column), the table as it
    // was.
    bool OpenFile(const QString& path, QString* error);
    bool SaveFile(const QString& path, QString* error) const;

    // The Start button: checks, asks about warnings, starts; a refusal is shown.
    void StartClicked();
    // Pastes rows copied from a spreadsheet (tab- or comma-separated) below the current row.
    void PasteRows(const QString& text);

    QTableWidget* Table() const { return table_; }
    QLabel* ProgressLine() const { return progress_; }
    QPlainTextEdit* Log() const { return log_; }
    QPushButton* StartButton() const { return start_; }
    QPushButton* HoldButton() const { return hold_; }
    QPushButton* SkipButton() const { return skip_; }
    QPushButton* AbortButton() const { return abort_; }

  private:
    void BuildTopBar(QVBoxLayout* layout);
    void BuildTable(QVBoxLayout* layout);
    void BuildRunControls(QVBoxLayout* layout);
    void InsertRow(int row, const QStringList& fields);
    void MoveRow(int by);
    void UpdatePreview();
    void UpdateRunState();
    void ChooseAndOpen();
    void ChooseAndSave();

    SequenceRun& run_;
    QSpinBox* repeat_;
    QComboBox* end_;
    QTableWidget* table_;
    QLineSeries* voltageSeries_;
    QLineSeries* currentSeries_;
    QLineSeries* nowLine_;
    QValueAxis* voltageAxis_;
    QChartView* chartView_;
    QPushButton* start_;
    QPushButton* hold_;
    QPushButton* skip_;
    QPushButton* abort_;
    QLabel* progress_;
    QPlainTextEdit* log_;
    QTimer* progressTimer_;
    QWidget* editors_;  // what is locked while a run goes
};

// "Step 2 of 3 · repeat 1 of 2 · 4.0 s left in the step · 12.0 s left in the run · dwelling"
QString ProgressText(const Progress& progress);

}  // namespace sequence
