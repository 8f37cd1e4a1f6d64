/*
 * Builds the trend window around a TrendChart that reads the history model's store and markers: a
 * bar of span buttons, Power and Follow, then the feature home, the chart and a column with the
 * regulation label and counters, then a line naming the recording file. Buttons drive the chart,
 * and the chart's followingChanged and visibleRangeChanged signals set the buttons and span
 * statistics back. The history's cycle, gap and marker signals are merged into one queued
 * HistoryChanged, which always updates the counters but redraws the chart only while the window is
 * visible; showEvent catches up on what a hidden window missed. Export writes the grabbed chart
 * under a title line as PNG, or the whole store as CSV.
 */
#include "trend/TrendWindow.h"

#include <QAction>
#include <QButtonGroup>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "trend/CounterPanel.h"
#include "trend/CsvExport.h"
#include "trend/TrendChart.h"
#include "trend/TrendStyle.h"

namespace trend {

namespace {

struct SpanChoice {
    TrendSpan span;
    const char* text;
};
// The index of each entry is also its button's id in spans_, so idClicked maps straight back to a
// span and the buttons appear in this order.
constexpr std::array<SpanChoice, 4> kSpanChoices{{{TrendSpan::OneMinute, "1 min"},
                                                  {TrendSpan::TenMinutes, "10 min"},
                                                  {TrendSpan::OneHour, "1 h"},
                                                  {TrendSpan::All, "All"}}};

}  // namespace

TrendWindow::TrendWindow(history::HistoryModel& history, QWidget* parent)
    : QWidget(parent, Qt::Window), history_(history) {
    setWindowTitle(tr("Trend"));
    setObjectName(QStringLiteral("trendWindow"));

    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout();
    layout->addLayout(bar);

    bar->addWidget(new QLabel(tr("Span:"), this));
    spans_ = new QButtonGroup(this);
    for (std::size_t i = 0; i < kSpanChoices.size(); ++i) {
        auto* button = new QToolButton(this);
        button->setText(QString::fromLatin1(kSpanChoices[i].text));
        button->setCheckable(true);
        button->setAutoRaise(false);
        spans_->addButton(button, static_cast<int>(i));
        bar->addWidget(button);
    }
    power_ = new QPushButton(tr("Power"), this);
    power_->setCheckable(true);
    power_->setToolTip(tr("Show the power with its own axis"));
    bar->addWidget(power_);
    follow_ = new QPushButton(tr("Follow"), this);
    follow_->setCheckable(true);
    follow_->setToolTip(tr("Keep the newest sample in view (or double-click the chart)"));
    bar->addWidget(follow_);
    bar->addStretch(1);

    // Its text is set by showRecording, which the constructor calls below with no recording
    // running.
    record_ = new QAction(this);
    record_->setToolTip(tr("Write one CSV row per polling cycle"));
    exportPng_ = new QAction(tr("Export PNG..."), this);
    exportPng_->setToolTip(tr("Save the chart as a picture, under a title line"));
    exportCsv_ = new QAction(tr("Export CSV..."), this);
    exportCsv_->setToolTip(tr("Save the history held as a recording's rows"));

    auto* middle = new QHBoxLayout();
    layout->addLayout(middle, 1);
    home_ = new FeatureHome(this);
    home_->Add(FeatureSection::Recording, record_);
    home_->Add(FeatureSection::Export, exportPng_);
    home_->Add(FeatureSection::Export, exportCsv_);
    middle->addWidget(home_);
    chart_ = new TrendChart(history_.Store(), history_.Markers(), this);
    middle->addWidget(chart_, 1);
    auto* side = new QVBoxLayout();
    middle->addLayout(side);
    regulation_ = new QLabel(this);
    regulation_->setObjectName(QStringLiteral("regulation"));
    regulation_->setAlignment(Qt::AlignCenter);
    QFont large = regulation_->font();
    large.setPixelSize(22);
    large.setBold(true);
    regulation_->setFont(large);
    regulation_->setToolTip(tr("Whether the supply regulates its voltage (CV) or current (CC)"));
    side->addWidget(regulation_);
    counterPanel_ = new CounterPanel(this);
    side->addWidget(counterPanel_, 1);

    recordingFile_ = new QLabel(this);
    recordingFile_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(recordingFile_);
    // Starts as not recording and with no file: the action reads "Record..." and the empty file
    // label is hidden.
    showRecording(false, QString());

    connect(spans_, &QButtonGroup::idClicked, this,
            [this](int id) { chart_->SetSpan(kSpanChoices[static_cast<std::size_t>(id)].span); });
    // ShowViewChoice relies on this link: checking the button is what shows or hides the power.
    connect(power_, &QPushButton::toggled, chart_, &TrendChart::SetPowerVisible);
    // Clicking a checked Follow button would uncheck it, so it is checked again; the chart follows
    // in either case.
    connect(follow_, &QPushButton::clicked, this, [this] {
        chart_->Follow();
        follow_->setChecked(true);
    });
    // A drag or wheel zoom that leaves following unchecks the button here.
    connect(chart_, &TrendChart::followingChanged, follow_, &QPushButton::setChecked);
    // Emitted only for ranges the operator moved or resized, so following new samples does not
    // touch the span buttons.
    connect(chart_, &TrendChart::visibleRangeChanged, this, [this] {
        ShowSpanChoice();
        ShowSpanStatistics();
    });
    connect(record_, &QAction::triggered, this, &TrendWindow::recordClicked);
    connect(exportPng_, &QAction::triggered, this, &TrendWindow::ChooseAndExportPng);
    connect(exportCsv_, &QAction::triggered, this, &TrendWindow::ChooseAndExportCsv);
    // The counters are the history's: reset there, for whoever else shows them too.
    connect(counterPanel_, &CounterPanel::resetClicked, &history_,
            &history::HistoryModel::ResetCounters);
    connect(&history_, &history::HistoryModel::countersReset, this,
            [this] { counterPanel_->ShowCounters(history_.Counters()); });
    // All three go through ScheduleUpdate, so a burst of them costs one redraw.
    connect(&history_, &history::HistoryModel::cycleCompleted, this, &TrendWindow::ScheduleUpdate);
    connect(&history_, &history::HistoryModel::gapMarked, this, &TrendWindow::ScheduleUpdate);
    connect(&history_, &history::HistoryModel::markerAdded, this, &TrendWindow::ScheduleUpdate);

    // ShowSpanChoice is called directly so the 10 min button is checked from the start.
    chart_->SetSpan(TrendSpan::TenMinutes);
    follow_->setChecked(chart_->Following());
    ShowSpanChoice();
    counterPanel_->ShowCounters(history_.Counters());
    resize(1100, 560);
}

void TrendWindow::AddFeature(FeatureSection section, QAction* action, const QString& label) {
    home_->Add(section, action, label);
}

void TrendWindow::ShowRegulation(const QString& text) {
    regulation_->setText(text);
}

QString TrendWindow::RegulationShown() const {
    return regulation_->text();
}

void TrendWindow::ScheduleUpdate() {
    // The history changes inside the reply dispatcher, which sends the next command once it
    // returns; the window shows the change after that, never between a reply and the next
    // line, and once for however many changes came meanwhile.
    if (!updatePending_) {
        updatePending_ = true;
        // Queued, it runs once control is back in the event loop, after the dispatcher has
        // returned.
        QMetaObject::invokeMethod(this, &TrendWindow::HistoryChanged, Qt::QueuedConnection);
    }
}

void TrendWindow::HistoryChanged() {
    // Cleared before the work, so a change arriving during this call schedules another update
    // rather than being lost.
    updatePending_ = false;
    counterPanel_->ShowCounters(history_.Counters());
    // Hidden, the history still grows; the chart draws it when it is shown again.
    if (!isVisible()) {
        return;
    }
    chart_->Refresh();
    ShowSpanStatistics();
}

// Redraws everything the hidden window skipped in HistoryChanged.
void TrendWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    chart_->Refresh();
    ShowSpanStatistics();
    counterPanel_->ShowCounters(history_.Counters());
}

TrendViewChoice TrendWindow::ViewChoice() const {
    // Uses lastSpan_, not the chart's span, so after a wheel zoom the choice is still the span
    // chosen last.
    return {lastSpan_, chart_->PowerVisible()};
}

void TrendWindow::ShowViewChoice(const TrendViewChoice& choice) {
    chart_->SetSpan(choice.span);
    power_->setChecked(choice.power);  // the chart follows the button
}

void TrendWindow::ShowSpanStatistics() {
    counterPanel_->ShowSpan(history_.Store(), chart_->VisibleRange());
}

void TrendWindow::ShowSpanChoice() {
    const auto span = chart_->Span();
    // After a wheel zoom Span() is empty and lastSpan_ keeps its value: choose 1 h, then zoom, and
    // lastSpan_ stays OneHour while no button is checked.
    lastSpan_ = span.value_or(lastSpan_);
    // Not exclusive for a moment: after a zoom of the wheel no span is the one on screen.
    spans_->setExclusive(false);
    for (std::size_t i = 0; i < kSpanChoices.size(); ++i) {
        // An empty span compares unequal to every choice, so after a zoom all buttons end up
        // unchecked.
        spans_->button(static_cast<int>(i))->setChecked(span == kSpanChoices[i].span);
    }
    spans_->setExclusive(true);
}

void TrendWindow::showRecording(bool recording, const QString& file) {
    record_->setText(recording ? tr("Stop recording") : tr("Record..."));
    if (file.isEmpty()) {
        recordingFile_->setText(recording ? tr("Recording") : QString());
    } else {
        recordingFile_->setText(recording ? tr("Recording to %1").arg(file)
                                          : tr("Last recording: %1").arg(file));
    }
    // Hidden whenever the text is empty, that is when not recording and no file is known.
    recordingFile_->setVisible(!recordingFile_->text().isEmpty());
}

void TrendWindow::SetInstrument(const QString& identification) {
    instrument_ = identification.trimmed();
}

QString TrendWindow::ExportTitle() const {
    // The time axis shows the time of day only: the title says which day the samples on
    // screen are from.
    const TimeRange range = chart_->VisibleRange();
    const history::SampleStore& store = history_.Store();
    const auto day = [&store](std::int64_t steadyMs) {
        return QDateTime::fromMSecsSinceEpoch(store.WallAt(steadyMs))
            .toString(QStringLiteral("yyyy-MM-dd"));
    };
    // Clamped to the first sample, so a range reaching back before any sample (All, or early in a
    // session) is dated by the first sample rather than by empty time.
    const std::int64_t from = std::max(range.fromMs, store.FirstTime().value_or(range.fromMs));
    QString date = day(from);
    // A range crossing midnight reads as the first day, " to ", then the last day.
    if (day(range.toMs) != date) {
        date += QStringLiteral(" to ") + day(range.toMs);
    }
    // Without an identification the title is the date alone.
    return instrument_.isEmpty() ? date : instrument_ + QStringLiteral("    ") + date;
}

bool TrendWindow::ExportPng(const QString& path) const {
    const QPixmap chart = chart_->grab();
    QFont font;
    font.setPointSize(10);
    font.setBold(true);
    // The title band is one line of the bold 10 pt font plus 12 pixels of margin.
    const int titleHeight = QFontMetrics(font).height() + 12;
    // The picture is allocated in device pixels and tagged with the chart's ratio: at ratio 2 a
    // 1100 by 560 chart with a 30 pixel title becomes a 2200 by 1180 image, still drawn in logical
    // coordinates.
    const qreal ratio = chart.devicePixelRatio();
    const QSize size(chart_->width(), chart_->height() + titleHeight);
    QPixmap picture(size * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(QColor::fromRgb(style::kChartBackground));
    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(QColor::fromRgb(style::kAxisText));
    painter.drawText(QRect(10, 0, size.width() - 20, titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     ExportTitle());
    // The chart is drawn below the title band, at full width.
    painter.drawPixmap(0, titleHeight, chart);
    painter.end();
    return picture.save(path, "PNG");
}

bool TrendWindow::ExportCsv(const QString& path) const {
    QFile file(path);
    // Truncate overwrites an existing file instead of leaving old bytes past the new end.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    const std::string text = TrendCsv(history_.Store());
    // Succeeds only when every byte was written and the flush succeeded; the file closes when it
    // goes out of scope.
    return file.write(text.data(), static_cast<qint64>(text.size())) ==
               static_cast<qint64>(text.size()) &&
           file.flush();
}

void TrendWindow::ChooseAndExportPng() {
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Export chart as PNG"), QStringLiteral("trend.png"), tr("PNG image (*.png)"));
    // An empty path means the dialog was cancelled, and no warning is shown.
    if (!path.isEmpty() && !ExportPng(path)) {
        QMessageBox::warning(this, tr("Export PNG"), tr("Could not write %1.").arg(path));
    }
}

void TrendWindow::ChooseAndExportCsv() {
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Export the history as CSV"), QStringLiteral("trend.csv"), tr("CSV file (*.csv)"));
    if (!path.isEmpty() && !ExportCsv(path)) {
        QMessageBox::warning(this, tr("Export CSV"), tr("Could not write %1.").arg(path));
    }
}

}  // namespace trend
