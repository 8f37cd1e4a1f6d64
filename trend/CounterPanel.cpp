/*
 * Builds the panel's two group boxes of black, coloured value labels: charge, energy and live time
 * with a Reset button, and a grid of least, greatest and mean per series. The constructor creates
 * every label once and keeps pointers to them. ShowCounters and ShowSpan only replace label text,
 * so they may be called at any rate and in either order after construction. A Reset click is
 * passed on through resetClicked; nothing is cleared here.
 */
#include "trend/CounterPanel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "trend/SpanStatistics.h"
#include "trend/TrendStyle.h"

namespace trend {

namespace {

// One row of the span grid: its heading name and unit, the decimals its values are written with,
// and its text colour.
struct RowLook {
    const char* name;
    const char* unit;
    int decimals;
    QRgb colour;
};

// ShowSpan pairs kRows[s] with history::kAllSeries[s], so these rows must follow that array's
// order.
constexpr std::array<RowLook, history::kSeriesCount> kRows{{
    {"V", "V", 3, style::kVoltage},
    {"I", "A", 3, style::kCurrent},
    {"P", "W", 2, style::kPower},
}};

QLabel* ValueLabel(QWidget* parent, const QString& objectName, QRgb colour) {
    // Every value label reads "-" until a Show call sets its text.
    auto* label = new QLabel(QStringLiteral("-"), parent);
    label->setObjectName(objectName);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont font = label->font();
    font.setFamily(QStringLiteral("monospace"));
    font.setStyleHint(QFont::Monospace);
    font.setBold(true);
    label->setFont(font);
    label->setStyleSheet(
        QStringLiteral("QLabel { background: black; color: %1; padding: 1px 4px; }")
            .arg(QColor::fromRgb(colour).name()));
    return label;
}

}  // namespace

// Example: 7387500 ms is 7387 s, giving 2 hours, 123 % 60 = 3 minutes and 7 seconds, so "2:03:07".
// Minutes and seconds are padded to two digits; hours are not padded or wrapped.
QString ElapsedText(std::int64_t ms) {
    const std::int64_t seconds = ms / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

CounterPanel::CounterPanel(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* totals = new QGroupBox(tr("Since reset"), this);
    auto* totalsGrid = new QGridLayout(totals);
    const QRgb text = style::kAxisText;
    charge_ = ValueLabel(totals, QStringLiteral("chargeValue"), style::kCurrent);
    energy_ = ValueLabel(totals, QStringLiteral("energyValue"), style::kPower);
    elapsed_ = ValueLabel(totals, QStringLiteral("elapsedValue"), text);
    totalsGrid->addWidget(new QLabel(tr("Charge"), totals), 0, 0);
    totalsGrid->addWidget(charge_, 0, 1);
    totalsGrid->addWidget(new QLabel(tr("Energy"), totals), 1, 0);
    totalsGrid->addWidget(energy_, 1, 1);
    totalsGrid->addWidget(new QLabel(tr("Live time"), totals), 2, 0);
    totalsGrid->addWidget(elapsed_, 2, 1);
    auto* reset = new QPushButton(tr("Reset"), totals);
    reset->setToolTip(tr("Start charge, energy and live time again from zero"));
    totalsGrid->addWidget(reset, 3, 0, 1, 2);
    // The click is only forwarded; resetting the counters is left to whoever listens.
    connect(reset, &QPushButton::clicked, this, &CounterPanel::resetClicked);
    layout->addWidget(totals);

    auto* span = new QGroupBox(tr("Span on screen"), this);
    auto* spanGrid = new QGridLayout(span);
    spanGrid->setHorizontalSpacing(4);
    const std::array<QString, 3> headings{tr("min"), tr("max"), tr("mean")};
    for (std::size_t c = 0; c < headings.size(); ++c) {
        auto* heading = new QLabel(headings[c], span);
        heading->setAlignment(Qt::AlignCenter);
        spanGrid->addWidget(heading, 0, static_cast<int>(c) + 1);
    }
    // The shown headings are translated, but object names use these fixed words, giving names such
    // as "Vmin" or "Pmean".
    const std::array<const char*, 3> statNames{"min", "max", "mean"};
    for (std::size_t s = 0; s < history::kSeriesCount; ++s) {
        auto* name = new QLabel(QString::fromLatin1(kRows[s].name) + QStringLiteral(" (") +
                                    QString::fromLatin1(kRows[s].unit) + ')',
                                span);
        spanGrid->addWidget(name, static_cast<int>(s) + 1, 0);
        for (std::size_t c = 0; c < 3; ++c) {
            span_[s][c] = ValueLabel(
                span, QString::fromLatin1(kRows[s].name) + QString::fromLatin1(statNames[c]),
                kRows[s].colour);
            spanGrid->addWidget(span_[s][c], static_cast<int>(s) + 1, static_cast<int>(c) + 1);
        }
    }
    layout->addWidget(span);
    // The stretch keeps both boxes at the top when the panel is taller than they need.
    layout->addStretch(1);
}

void CounterPanel::ShowCounters(const history::EnergyCounters& counters) {
    // Charge is written with 4 decimals and energy with 3, whatever the series decimals in kRows.
    charge_->setText(QString::number(counters.ChargeAh(), 'f', 4) + QStringLiteral(" Ah"));
    energy_->setText(QString::number(counters.EnergyWh(), 'f', 3) + QStringLiteral(" Wh"));
    elapsed_->setText(ElapsedText(counters.ElapsedMs()));
}

void CounterPanel::ShowSpan(const history::SampleStore& store, TimeRange range) {
    for (std::size_t s = 0; s < history::kSeriesCount; ++s) {
        const auto stats = ComputeSpanStatistics(store.Of(history::kAllSeries[s]), range);
        const int decimals = kRows[s].decimals;
        // With no statistics for the range, every label shows "-", so the zeros here are never
        // displayed.
        const std::array<double, 3> values =
            stats ? std::array{stats->min, stats->max, stats->mean} : std::array{0.0, 0.0, 0.0};
        for (std::size_t c = 0; c < 3; ++c) {
            span_[s][c]->setText(stats ? QString::number(values[c], 'f', decimals)
                                       : QStringLiteral("-"));
        }
    }
}

}  // namespace trend
