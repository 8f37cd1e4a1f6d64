/*
 * Builds the sequence editor and the run display. The top bar and the step table sit inside one
 * container that is disabled while a run is active; below them are a chart previewing one pass of
 * the table's plan, the run buttons, the progress line and the log. Each table edit goes through
 * TablePlan, which turns the cells into a Plan or names the first bad cell, and UpdatePreview
 * redraws the chart from that. Bulk edits block the table's signals and refresh the preview once.
 * The buttons call the SequenceRun, and its signals, together with a 200 ms timer during a run,
 * refresh the progress line, the selected row and the chart's dashed now line.
 */
#include "sequence/SequenceWindow.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineSeries>
#include <QMessageBox>
#include <QPen>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "sequence/PlanPreview.h"
#include "sequence/SequenceFile.h"
#include "sequence/SequenceRun.h"

namespace sequence {

namespace {

// One title per table column, in the column order that TablePlan and InsertRow use.
const char* const kColumnTitles[] = {"Voltage (V)", "Current (A)", "Dwell (s)",
                                     "Ramp",        "Output",      "Until"};
// Indexed by the field number of a step-reading error to name the bad cell, so its order must
// follow the columns.
const char* const kFieldNames[] = {"voltage", "current", "dwell", "ramp", "output", "until"};
// Must equal the length of both arrays above; the loops over cells and the indexing by field
// number depend on it.
constexpr int kColumns = 6;
// The preview's lines: the voltage wide under the current, so both show where they meet.
constexpr QRgb kVoltageColour = qRgb(0, 150, 0);
constexpr QRgb kCurrentColour = qRgb(0, 110, 220);
// The progress line's refresh while a run goes.
constexpr int kProgressIntervalMs = 200;

// A step of 1, 2 or 5 times a power of ten giving about five ticks over span.
double RoundStep(double span) {
    // The span is clamped to a small positive value so that log10 never sees zero. Example: span
    // 13.2 gives rough 2.64 and power 1; factors 1 and 2 fall short, so 5 is returned and the
    // ticks fall at 0, 5 and 10.
    const double rough = std::max(span, 1e-9) / 5;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 5.0}) {
        if (factor * power >= rough) {
            return factor * power;
        }
    }
    // Reached when rough lies above five times its power of ten; for example span 37 gives rough
    // 7.4, so the step is 10.
    return 10 * power;
}

QString SecondsText(std::int64_t ms) {
    // Milliseconds shown as seconds with one decimal, e.g. 12345 gives "12.3".
    return QString::number(static_cast<double>(ms) / 1000.0, 'f', 1);
}

}  // namespace

QString ProgressText(const Progress& progress) {
    if (progress.phase == RunPhase::Idle) {
        return QStringLiteral("Not running");
    }
    // Steps are shown from 1, so progress.step 1 of 3 reads "Step 2 of 3".
    QString text =
        QStringLiteral("Step %1 of %2 \u00b7 ").arg(progress.step + 1).arg(progress.stepCount);
    text += progress.repeatCount == kRepeatUntilStopped
                ? QStringLiteral("repeat %1 (until stopped)").arg(progress.repeat)
                : QStringLiteral("repeat %1 of %2").arg(progress.repeat).arg(progress.repeatCount);
    if (progress.phase == RunPhase::Ended) {
        return text + QStringLiteral(" \u00b7 ended");
    }
    // A held run shows its reason and which step Resume will apply again in place of the times
    // left.
    if (progress.phase == RunPhase::Held) {
        return text + QStringLiteral(
                          " \u00b7 HELD: %1. Resume applies step %2 again; Abort ends "
                          "the run.")
                          .arg(progress.heldReason)
                          .arg(progress.step + 1);
    }
    text += QStringLiteral(" \u00b7 %1 s left in the step").arg(SecondsText(progress.stepLeftMs));
    // The time left in the run is added only when the progress carries one.
    if (progress.runLeftMs) {
        text +=
            QStringLiteral(" \u00b7 %1 s left in the run").arg(SecondsText(*progress.runLeftMs));
    }
    return text + QStringLiteral(" \u00b7 ") + PhaseText(progress.phase);
}

SequenceWindow::SequenceWindow(SequenceRun& run, QWidget* parent)
    : QWidget(parent, Qt::Window), run_(run), progressTimer_(new QTimer(this)) {
    setObjectName(QStringLiteral("sequenceWindow"));
    setWindowTitle(QStringLiteral("Sequence"));
    resize(720, 720);
    auto* layout = new QVBoxLayout(this);
    // Everything that edits the plan goes into editors_, so UpdateRunState can lock it all with a
    // single setEnabled call.
    editors_ = new QWidget(this);
    auto* editorLayout = new QVBoxLayout(editors_);
    editorLayout->setContentsMargins(0, 0, 0, 0);
    BuildTopBar(editorLayout);
    BuildTable(editorLayout);
    layout->addWidget(editors_, 2);

    auto* chart = new QChart();
    // Each axis title in its line's colour says which line is which; no legend takes room.
    chart->legend()->hide();
    chart->setMargins(QMargins(4, 4, 4, 4));
    voltageSeries_ = new QLineSeries(chart);
    voltageSeries_->setPen(QPen(QColor(kVoltageColour), 4));
    currentSeries_ = new QLineSeries(chart);
    currentSeries_->setPen(QPen(QColor(kCurrentColour), 2));
    // Where the run stands in its pass, while one goes.
    nowLine_ = new QLineSeries(chart);
    QPen nowPen(QColor(200, 0, 0), 2, Qt::DashLine);
    // The now line is drawn on the voltage axis; UpdateRunState sizes it to that axis's top.
    nowLine_->setPen(nowPen);
    chart->addSeries(voltageSeries_);
    chart->addSeries(currentSeries_);
    chart->addSeries(nowLine_);
    auto* time = new QValueAxis(chart);
    time->setTitleText(QStringLiteral("planned time (s), one pass"));
    time->setLabelFormat(QStringLiteral("%g"));
    auto* volts = new QValueAxis(chart);
    voltageAxis_ = volts;
    volts->setTitleText(QStringLiteral("voltage (V)"));
    volts->setTitleBrush(QColor(kVoltageColour));
    volts->setLabelFormat(QStringLiteral("%g"));
    auto* amps = new QValueAxis(chart);
    amps->setTitleText(QStringLiteral("current (A)"));
    amps->setTitleBrush(QColor(kCurrentColour));
    amps->setLabelFormat(QStringLiteral("%g"));
    chart->addAxis(time, Qt::AlignBottom);
    chart->addAxis(volts, Qt::AlignLeft);
    chart->addAxis(amps, Qt::AlignRight);
    voltageSeries_->attachAxis(time);
    voltageSeries_->attachAxis(volts);
    currentSeries_->attachAxis(time);
    currentSeries_->attachAxis(amps);
    nowLine_->attachAxis(time);
    nowLine_->attachAxis(volts);
    chartView_ = new QChartView(chart, this);  // the view owns the chart
    chartView_->setRenderHint(QPainter::Antialiasing);
    chartView_->setMinimumHeight(220);
    layout->addWidget(chartView_, 2);

    BuildRunControls(layout);

    progressTimer_->setInterval(kProgressIntervalMs);
    connect(progressTimer_, &QTimer::timeout, this, &SequenceWindow::UpdateRunState);
    connect(&run_, &SequenceRun::started, this, [this] {
        // The log is cleared here, before SequenceRun logs the check warnings, so those warnings
        // stay visible for the new run.
        log_->clear();
        progressTimer_->start();
        UpdateRunState();
    });
    connect(&run_, &SequenceRun::logged, this,
            [this](const QString& line) { log_->appendPlainText(line); });
    connect(&run_, &SequenceRun::stepStarted, this, [this](int step, int) {
        // The signal carries the step counted from 1, and table rows count from 0.
        table_->selectRow(step - 1);
        UpdateRunState();
    });
    connect(&run_, &SequenceRun::ended, this, [this](RunOutcome outcome, const QString& reason) {
        progressTimer_->stop();
        log_->appendPlainText(QStringLiteral("Run %1: %2").arg(OutcomeText(outcome), reason));
        UpdateRunState();
    });
    // Sets the buttons and the progress line for the state before any run.
    UpdateRunState();
}

void SequenceWindow::BuildTopBar(QVBoxLayout* layout) {
    auto* bar = new QHBoxLayout();
    layout->addLayout(bar);
    auto* open = new QPushButton(QStringLiteral("Open..."), editors_);
    auto* save = new QPushButton(QStringLiteral("Save..."), editors_);
    bar->addWidget(open);
    bar->addWidget(save);
    bar->addSpacing(16);
    bar->addWidget(new QLabel(QStringLiteral("Repeat:"), editors_));
    repeat_ = new QSpinBox(editors_);
    // Value 0 shows as "until stopped"; TablePlan passes the spin value straight into plan.repeat.
    repeat_->setRange(0, 1000000);
    repeat_->setSpecialValueText(QStringLiteral("until stopped"));
    repeat_->setValue(1);
    repeat_->setSuffix(QStringLiteral(" times"));
    bar->addWidget(repeat_);
    bar->addWidget(new QLabel(QStringLiteral("At the end:"), editors_));
    end_ = new QComboBox(editors_);
    // The item order matters: TablePlan and SetPlan map index 0 to OutputOff and index 1 to
    // KeepLast.
    end_->addItem(QStringLiteral("output off"));
    end_->addItem(QStringLiteral("keep the last step's values"));
    bar->addWidget(end_);
    bar->addStretch(1);
    connect(open, &QPushButton::clicked, this, &SequenceWindow::ChooseAndOpen);
    connect(save, &QPushButton::clicked, this, &SequenceWindow::ChooseAndSave);
}

void SequenceWindow::BuildTable(QVBoxLayout* layout) {
    auto* row = new QHBoxLayout();
    layout->addLayout(row, 1);
    table_ = new QTableWidget(0, kColumns, editors_);
    QStringList titles;
    for (const char* title : kColumnTitles) {
        titles << QString::fromLatin1(title);
    }
    table_->setHorizontalHeaderLabels(titles);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table_->setMinimumHeight(150);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setToolTip(QStringLiteral(
        "Ramp: step or linear. Output: on, off or unchanged. Until: e.g. I < 0.05, "
        "V > 4.1, P < 0.2, Ah >= 1.5, Wh >= 10 (the dwell is then its time limit)."));
    row->addWidget(table_, 1);
    auto* buttons = new QVBoxLayout();
    row->addLayout(buttons);
    auto* insert = new QPushButton(QStringLiteral("Insert"), editors_);
    auto* remove = new QPushButton(QStringLiteral("Delete"), editors_);
    auto* up = new QPushButton(QStringLiteral("Up"), editors_);
    auto* down = new QPushButton(QStringLiteral("Down"), editors_);
    for (QPushButton* button : {insert, remove, up, down}) {
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    connect(insert, &QPushButton::clicked, this, [this] {
        // The new row goes below the current row, or at the end when there is none.
        const int at = table_->currentRow() < 0 ? table_->rowCount() : table_->currentRow() + 1;
        InsertRow(at, {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"),
                       QStringLiteral("step"), QStringLiteral("unchanged"), QString()});
        // Selects the new row so that a second Insert puts its row below this one.
        table_->setCurrentCell(at, 0);
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        if (table_->currentRow() >= 0) {
            table_->removeRow(table_->currentRow());
            UpdatePreview();
        }
    });
    connect(up, &QPushButton::clicked, this, [this] { MoveRow(-1); });
    connect(down, &QPushButton::clicked, this, [this] { MoveRow(1); });
    auto* paste = new QShortcut(QKeySequence::Paste, table_);
    // Active while the focus is anywhere in the table, its children included.
    paste->setContext(Qt::WidgetWithChildrenShortcut);
    connect(paste, &QShortcut::activated, this,
            [this] { PasteRows(QApplication::clipboard()->text()); });
    auto* removeKey = new QShortcut(QKeySequence::Delete, table_);
    // Only while the table itself has focus, so Delete typed inside a cell editor edits the text
    // rather than removing the row.
    removeKey->setContext(Qt::WidgetShortcut);
    connect(removeKey, &QShortcut::activated, remove, &QPushButton::click);
    // Every cell edit redraws the preview. InsertRow, MoveRow and SetPlan block this signal and
    // refresh the preview once themselves.
    connect(table_, &QTableWidget::itemChanged, this, &SequenceWindow::UpdatePreview);
}

void SequenceWindow::BuildRunControls(QVBoxLayout* layout) {
    auto* bar = new QHBoxLayout();
    layout->addLayout(bar);
    start_ = new QPushButton(QStringLiteral("Start"), this);
    hold_ = new QPushButton(QStringLiteral("Hold"), this);
    skip_ = new QPushButton(QStringLiteral("Skip step"), this);
    abort_ = new QPushButton(QStringLiteral("Abort"), this);
    for (QPushButton* button : {start_, hold_, skip_, abort_}) {
        bar->addWidget(button);
    }
    bar->addStretch(1);
    progress_ = new QLabel(this);
    progress_->setObjectName(QStringLiteral("sequenceProgress"));
    QFont bold = progress_->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    progress_->setFont(bold);
    progress_->setWordWrap(true);
    layout->addWidget(progress_);
    log_ = new QPlainTextEdit(this);
    log_->setReadOnly(true);
    // Once 2000 lines are reached, the oldest lines are dropped.
    log_->setMaximumBlockCount(2000);
    log_->setMaximumHeight(120);
    layout->addWidget(log_, 1);

    connect(start_, &QPushButton::clicked, this, &SequenceWindow::StartClicked);
    connect(hold_, &QPushButton::clicked, this, [this] {
        // The same button holds a running run and resumes a held one; its label follows the phase
        // in UpdateRunState.
        if (run_.CurrentProgress().phase == RunPhase::Held) {
            if (!run_.Resume()) {
                QMessageBox::warning(
                    this, windowTitle(),
                    QStringLiteral("The run resumes only while the link is live."));
            }
        } else {
            run_.Hold();
        }
        UpdateRunState();
    });
    connect(skip_, &QPushButton::clicked, this, [this] {
        run_.Skip();
        UpdateRunState();
    });
    connect(abort_, &QPushButton::clicked, this, [this] {
        run_.Abort();
        UpdateRunState();
    });
}

void SequenceWindow::InsertRow(int row, const QStringList& fields) {
    // Blocks itemChanged so that filling six cells does not redraw the preview six times.
    const QSignalBlocker block(table_);
    table_->insertRow(row);
    for (int column = 0; column < kColumns; ++column) {
        table_->setItem(
            row, column,
            new QTableWidgetItem(column < fields.size() ? fields[column].trimmed() : QString()));
    }
    UpdatePreview();
}

void SequenceWindow::MoveRow(int by) {
    const int from = table_->currentRow();
    const int to = from + by;
    // With no current row, or with Up on the first row or Down on the last, nothing happens.
    if (from < 0 || to < 0 || to >= table_->rowCount()) {
        return;
    }
    const QSignalBlocker block(table_);
    for (int column = 0; column < kColumns; ++column) {
        // Both items are taken out before either is put back, so each one moves without being
        // deleted.
        QTableWidgetItem* a = table_->takeItem(from, column);
        QTableWidgetItem* b = table_->takeItem(to, column);
        table_->setItem(from, column, b);
        table_->setItem(to, column, a);
    }
    // The selection follows the moved row, so repeated Up or Down presses keep moving the same
    // row.
    table_->setCurrentCell(to, table_->currentColumn());
    UpdatePreview();
}

void SequenceWindow::PasteRows(const QString& text) {
    int at = table_->currentRow() < 0 ? table_->rowCount() : table_->currentRow() + 1;
    for (QString line : text.split(u'\n')) {
        // Strips the carriage return from Windows line endings, which split on '\n' leaves behind.
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
        if (line.trimmed().isEmpty()) {
            continue;
        }
        // A spreadsheet copies cells separated by tabs; a text editor's CSV has commas.
        InsertRow(at++, line.contains(u'\t') ? line.split(u'\t') : line.split(u','));
    }
}

void SequenceWindow::SetPlan(const Plan& plan) {
    {
        const QSignalBlocker block(table_);
        // The blocker covers only the clearing; each InsertRow then blocks and previews on its
        // own.
        table_->setRowCount(0);
    }
    for (const Step& step : plan.steps) {
        InsertRow(table_->rowCount(), StepFields(step));
    }
    // The options are set after the rows, and the final preview covers them.
    repeat_->setValue(plan.repeat);
    end_->setCurrentIndex(plan.end == EndState::KeepLast ? 1 : 0);
    UpdatePreview();
}

std::variant<Plan, QString> SequenceWindow::TablePlan() const {
    Plan plan;
    plan.repeat = repeat_->value();
    plan.end = end_->currentIndex() == 1 ? EndState::KeepLast : EndState::OutputOff;
    for (int row = 0; row < table_->rowCount(); ++row) {
        QStringList fields;
        for (int column = 0; column < kColumns; ++column) {
            const QTableWidgetItem* item = table_->item(row, column);
            // A cell without an item is read as empty text.
            fields << (item != nullptr ? item->text() : QString());
        }
        Step step;
        if (const auto error = ReadStepFields(fields, step)) {
            // Stops at the first bad row, reported from 1, e.g. "row 3, dwell: ...".
            return QStringLiteral("row %1, %2: %3")
                .arg(row + 1)
                .arg(QLatin1String(kFieldNames[error->field]), error->message);
        }
        plan.steps.push_back(step);
    }
    return plan;
}

bool SequenceWindow::OpenFile(const QString& path, QString* error) {
    const auto result = LoadSequenceFile(path);
    if (const auto* failure = std::get_if<FileError>(&result)) {
        if (error != nullptr) {
            *error = failure->line == 0 ? failure->message
                                        : QStringLiteral("%1: %2").arg(path, failure->Text());
        }
        return false;
    }
    // SetPlan runs only on success, so a failed open leaves the table as it was.
    SetPlan(std::get<Plan>(result));
    return true;
}

bool SequenceWindow::SaveFile(const QString& path, QString* error) const {
    const auto plan = TablePlan();
    if (const auto* failure = std::get_if<QString>(&plan)) {
        if (error != nullptr) {
            *error = *failure;
        }
        // A table that does not read as a plan is never written.
        return false;
    }
    const QString failure = SaveSequenceFile(path, std::get<Plan>(plan));
    if (error != nullptr) {
        *error = failure;
    }
    // An empty message means the save succeeded; error is set even then, to that empty text.
    return failure.isEmpty();
}

void SequenceWindow::ChooseAndOpen() {
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Open sequence"), {},
                                                      QStringLiteral("Sequences (*.csv)"));
    QString error;
    // An empty path means the dialog was cancelled, so no error is shown.
    if (!path.isEmpty() && !OpenFile(path, &error)) {
        QMessageBox::warning(this, QStringLiteral("Open sequence"), error);
    }
}

void SequenceWindow::ChooseAndSave() {
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save sequence"), {},
                                                      QStringLiteral("Sequences (*.csv)"));
    QString error;
    if (!path.isEmpty() && !SaveFile(path, &error)) {
        QMessageBox::warning(this, QStringLiteral("Save sequence"), error);
    }
}

void SequenceWindow::StartClicked() {
    const auto plan = TablePlan();
    if (const auto* failure = std::get_if<QString>(&plan)) {
        QMessageBox::warning(this, QStringLiteral("Start sequence"), *failure);
        return;
    }
    // Checks first so the refusal or the warnings can be shown before anything starts; Start
    // checks the plan again.
    const CheckResult check = run_.Check(std::get<Plan>(plan));
    if (!check.Allowed()) {
        QMessageBox::warning(this, QStringLiteral("Start sequence"),
                             QStringLiteral("Not started: %1").arg(check.refusal));
        return;
    }
    if (!check.warnings.isEmpty() &&
        QMessageBox::question(this, QStringLiteral("Start sequence"),
                              check.warnings.join(u'\n') + QStringLiteral("\n\nStart anyway?")) !=
            QMessageBox::Yes) {
        return;
    }
    QString refusal;
    // Started attended (unattended false). A refusal can still come back here if a run became
    // active or the instrument's state changed while the question was open.
    if (!run_.Start(std::get<Plan>(plan), false, &refusal)) {
        QMessageBox::warning(this, QStringLiteral("Start sequence"),
                             QStringLiteral("Not started: %1").arg(refusal));
    }
}

void SequenceWindow::UpdatePreview() {
    const auto plan = TablePlan();
    QList<QPointF> volts;
    QList<QPointF> amps;
    // These minimums set the axes when the table has no valid plan or no points; the series are
    // then cleared.
    double maxSeconds = 1;
    double maxVolts = 1;
    double maxAmps = 0.1;
    if (const auto* good = std::get_if<Plan>(&plan)) {
        for (const PreviewPoint& point : PreviewPoints(*good)) {
            volts.append({point.seconds, point.volts});
            amps.append({point.seconds, point.amps});
            maxSeconds = std::max(maxSeconds, point.seconds);
            maxVolts = std::max(maxVolts, point.volts);
            maxAmps = std::max(maxAmps, point.amps);
        }
    }
    voltageSeries_->replace(volts);
    currentSeries_->replace(amps);
    QChart* chart = chartView_->chart();
    // The time axis is the only horizontal axis.
    chart->axes(Qt::Horizontal).front()->setRange(0, maxSeconds);
    const QList<QAbstractAxis*> vertical = chart->axes(Qt::Vertical);
    for (QAbstractAxis* axis : vertical) {
        // The two vertical axes are told apart by their side, and each gets 10% headroom: a 12 V
        // peak gives 0 to 13.2 V.
        axis->setRange(0, (axis->alignment() == Qt::AlignLeft ? maxVolts : maxAmps) * 1.1);
    }
    // Ticks at round steps from zero, the range kept to the plan.
    for (QAbstractAxis* axis : chart->axes()) {
        if (auto* values = qobject_cast<QValueAxis*>(axis)) {
            values->setTickType(QValueAxis::TicksDynamic);
            values->setTickAnchor(0);
            values->setTickInterval(RoundStep(values->max() - values->min()));
        }
    }
}

void SequenceWindow::UpdateRunState() {
    const Progress progress = run_.CurrentProgress();
    const bool active = run_.Active();
    const bool held = progress.phase == RunPhase::Held;
    editors_->setEnabled(!active);
    start_->setEnabled(!active);
    // While the run is Ending, Hold, Skip and Abort are all disabled.
    hold_->setEnabled(active && progress.phase != RunPhase::Ending);
    hold_->setText(held ? QStringLiteral("Resume") : QStringLiteral("Hold"));
    skip_->setEnabled(active && progress.phase != RunPhase::Ending);
    abort_->setEnabled(active && progress.phase != RunPhase::Ending);
    progress_->setText(ProgressText(progress));
    QList<QPointF> now;
    const Plan* running = run_.CurrentPlan();
    // The index guard keeps the plan lookups below within range.
    if (active && running != nullptr && progress.step < static_cast<int>(running->steps.size())) {
        const Plan& plan = *running;
        std::int64_t ms = 0;
        for (int i = 0; i < progress.step; ++i) {
            ms += DwellMs(plan.steps[static_cast<std::size_t>(i)]);
        }
        // Time into the pass is the sum of the earlier dwells plus the time spent in this step.
        // Example: dwells of 10 s and 5 s, at step 1 with 2000 ms left, give 10000 + 5000 - 2000 =
        // 13000 ms, so the line sits at 13.0 s.
        ms += DwellMs(plan.steps[static_cast<std::size_t>(progress.step)]) - progress.stepLeftMs;
        const double seconds = static_cast<double>(ms) / 1000.0;
        // A vertical segment from 0 to the top of the voltage axis.
        now = {{seconds, 0}, {seconds, voltageAxis_->max()}};
    }
    // When no run is active the list is empty, which clears the line.
    nowLine_->replace(now);
    progress_->setStyleSheet(held ? QStringLiteral("color: #b00000;") : QString());
}

}  // namespace sequence
