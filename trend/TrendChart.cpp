#include "trend/TrendChart.h"

#include <QCategoryAxis>
#include <QDateTime>
#include <QFontMetricsF>
#include <QLegendMarker>
#include <QMouseEvent>
#include <QPainter>
#include <QValueAxis>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <memory>

#include "trend/AxisScale.h"
#include "trend/MarkerLayout.h"
#include "trend/TrendStyle.h"

namespace trend {

namespace {

constexpr std::int64_t kMinute = std::int64_t{60} * 1000;
constexpr std::int64_t kHour = 60 * kMinute;
// Zooming in stops at a few polling cycles on screen.
constexpr std::int64_t kMinWidthMs = 5000;
// One notch of the wheel narrows or widens the range by this factor.
constexpr double kZoomPerNotch = 1.25;
// A press that moves less than this is a click, not a pan.
constexpr double kDragThresholdPx = 3;
// The read-out at the live end shows the newest value for this long after it came.
constexpr std::int64_t kNewestValueHoldMs = 3000;

// The series in the order they are stacked, bottom first.
struct SeriesLook {
    const char* name;
    const char* axisTitle;
    QRgb colour;
    const char* unit;
    double width;
    Qt::PenStyle pen;
};

constexpr std::array<SeriesLook, history::kSeriesCount> kLooks{{
    {"Voltage", "Voltage (V)", style::kVoltage, "V", style::kVoltageTraceWidth, Qt::SolidLine},
    {"Current", "Current (A)", style::kCurrent, "A", style::kCurrentTraceWidth, Qt::SolidLine},
    {"Power", "Power (W)", style::kPower, "W", style::kPowerTraceWidth, Qt::SolidLine},
}};

const SeriesLook& LookOf(history::Series series) {
    return kLooks[IndexOf(series)];
}

QFont SmallFont(int points, bool bold = false) {
    QFont font;
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

void StyleValueAxis(QValueAxis& axis, const SeriesLook& look) {
    const QColor colour = QColor::fromRgb(look.colour);
    axis.setTitleText(QString::fromLatin1(look.axisTitle));
    axis.setTitleBrush(colour);
    axis.setTitleFont(SmallFont(9, true));
    axis.setLabelsBrush(colour);
    axis.setLabelsFont(SmallFont(9));
    axis.setLinePenColor(colour);
    axis.setGridLineColor(QColor::fromRgb(style::kGrid));
    axis.setMinorGridLineVisible(false);
    axis.setLabelFormat(QStringLiteral("%.4g"));
}

QString ValueText(float value, int decimals) {
    return QString::number(static_cast<double>(value), 'f', decimals);
}

}  // namespace

std::optional<std::int64_t> SpanWidthMs(TrendSpan span) {
    switch (span) {
        case TrendSpan::OneMinute:
            return kMinute;
        case TrendSpan::TenMinutes:
            return 10 * kMinute;
        case TrendSpan::OneHour:
            return kHour;
        case TrendSpan::All:
            break;
    }
    return std::nullopt;
}

TrendChart::TrendChart(const history::SampleStore& store, const history::MarkerLog& markers,
                       QWidget* parent)
    : QChartView(new QChart(), parent), store_(store), markers_(markers) {
    QChart* plot = chart();
    plot->setBackgroundBrush(QColor::fromRgb(style::kChartBackground));
    plot->setBackgroundRoundness(0);
    plot->setPlotAreaBackgroundBrush(QColor::fromRgb(style::kPlotBackground));
    plot->setPlotAreaBackgroundVisible(true);
    plot->setMargins(QMargins(6, 4, 6, 4));
    plot->legend()->setAlignment(Qt::AlignTop);
    plot->legend()->setLabelColor(QColor::fromRgb(style::kAxisText));
    plot->legend()->setFont(SmallFont(9, true));
    plot->setAnimationOptions(QChart::NoAnimation);

    timeAxis_ = new QCategoryAxis(plot);
    // Labels on round local times, each at its own tick.
    timeAxis_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    timeAxis_->setTitleText(QStringLiteral("Time (local)"));
    timeAxis_->setTitleBrush(QColor::fromRgb(style::kAxisText));
    timeAxis_->setTitleFont(SmallFont(9, true));
    timeAxis_->setLabelsBrush(QColor::fromRgb(style::kAxisText));
    timeAxis_->setLabelsFont(SmallFont(9));
    timeAxis_->setGridLineColor(QColor::fromRgb(style::kGrid));
    timeAxis_->setLinePenColor(QColor::fromRgb(style::kAxisText));
    plot->addAxis(timeAxis_, Qt::AlignBottom);
    for (history::Series series : history::kAllSeries) {
        auto* axis = new QValueAxis(plot);
        StyleValueAxis(*axis, LookOf(series));
        plot->addAxis(axis, series == history::Series::Voltage ? Qt::AlignLeft : Qt::AlignRight);
        valueAxes_[IndexOf(series)] = axis;
        axisScales_[IndexOf(series)] = {0, 0, 0};  // none yet: the first refresh sets it
        Trace(series, 0);
    }
    // Only the voltage axis draws a grid: three grids at once read as noise.
    valueAxes_[IndexOf(history::Series::Current)]->setGridLineVisible(false);
    valueAxes_[IndexOf(history::Series::Power)]->setGridLineVisible(false);
    SetPowerVisible(false);

    setRenderHint(QPainter::Antialiasing, true);
    setMouseTracking(true);
    setMinimumSize(480, 280);
    // The plot's width is the envelope's column count: draw again when it changes, once the
    // layout settled. Setting the axes moves the plot's edges several times while drawing, as
    // the labels change, so only the width at the end counts.
    connect(plot, &QChart::plotAreaChanged, this, [this] {
        if (widthCheckPending_) {
            return;
        }
        widthCheckPending_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                widthCheckPending_ = false;
                if (static_cast<int>(chart()->plotArea().width()) != drawnColumns_) {
                    Refresh();
                }
            },
            Qt::QueuedConnection);
    });
    Refresh();
}

QLineSeries* TrendChart::Trace(history::Series series, std::size_t piece) {
    auto& pieces = traces_[IndexOf(series)];
    if (pieces.size() > piece) {
        return pieces[piece];
    }
    while (pieces.size() <= piece) {
        auto* line = new QLineSeries();
        const SeriesLook& look = LookOf(series);
        line->setName(QString::fromLatin1(look.name));
        QPen pen(QColor::fromRgb(look.colour));
        pen.setWidthF(look.width);
        pen.setStyle(look.pen);
        line->setPen(pen);
        line->setVisible(series != history::Series::Power || powerVisible_);
        chart()->addSeries(line);  // the chart owns it from here
        pieces.push_back(line);
    }
    Restack();
    return pieces[piece];
}

void TrendChart::Restack() {
    // A chart stacks its lines in the order they were added, later ones on top: add them all
    // again, series by series, so a new piece of the voltage never covers the current.
    QChart* plot = chart();
    for (const auto& pieces : traces_) {
        for (QLineSeries* line : pieces) {
            plot->removeSeries(line);
        }
    }
    for (history::Series series : history::kAllSeries) {
        const auto& pieces = traces_[IndexOf(series)];
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            QLineSeries* line = pieces[i];
            plot->addSeries(line);  // owned by the chart again
            line->attachAxis(timeAxis_);
            line->attachAxis(AxisOf(series));
            // One legend entry a quantity, however many pieces gaps cut its line into.
            for (QLegendMarker* marker : plot->legend()->markers(line)) {
                marker->setVisible(i == 0 && line->isVisible());
            }
        }
    }
}

QValueAxis* TrendChart::AxisOf(history::Series series) const {
    return valueAxes_[IndexOf(series)];
}

void TrendChart::SetSpan(TrendSpan span) {
    span_ = span;
    if (const auto width = SpanWidthMs(span)) {
        widthMs_ = *width;
    }
    SetFollowing(true);
    Refresh();
    emit visibleRangeChanged();
}

void TrendChart::SetPowerVisible(bool visible) {
    powerVisible_ = visible;
    AxisOf(history::Series::Power)->setVisible(visible);
    const auto& pieces = traces_[IndexOf(history::Series::Power)];
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        pieces[i]->setVisible(visible);
        for (QLegendMarker* marker : chart()->legend()->markers(pieces[i])) {
            marker->setVisible(visible && i == 0);
        }
    }
    Refresh();
}

void TrendChart::Follow() {
    SetFollowing(true);
    Refresh();
    emit visibleRangeChanged();
}

void TrendChart::SetFollowing(bool following) {
    if (following_ == following) {
        return;
    }
    following_ = following;
    emit followingChanged(following);
}

void TrendChart::ShowRange(std::int64_t endMs, std::int64_t widthMs) {
    // Never wider than the whole history with some room, so the wheel cannot lose the data.
    const auto first = store_.FirstTime().value_or(0);
    const std::int64_t historyMs = std::max(NewestMs() - first, kHour);
    widthMs_ = std::clamp(widthMs, kMinWidthMs, historyMs * 2);
    endMs_ = endMs;
    if (!span_ || SpanWidthMs(*span_) != widthMs_) {
        span_.reset();
    }
    SetFollowing(false);
    Refresh();
    emit visibleRangeChanged();
}

std::int64_t TrendChart::NewestMs() const {
    // A link lost after the newest sample is the newest moment: following shows where it went.
    // So is a marker another feature added since, such as a step begun while the link is down.
    std::int64_t last = store_.LastTime().value_or(0);
    if (!store_.Gaps().empty()) {
        last = std::max(last, store_.Gaps().back().steadyMs);
    }
    if (!markers_.Markers().empty()) {
        last = std::max(last, markers_.Markers().back().steadyMs);
    }
    return last;
}

TimeRange TrendChart::VisibleRange() const {
    if (following_ && span_ == TrendSpan::All) {
        // The whole history, and at least a minute so the first samples do not fill it.
        const std::int64_t first = store_.FirstTime().value_or(NewestMs());
        return {first, std::max(NewestMs(), first + kMinute)};
    }
    const std::int64_t end = following_ ? NewestMs() : endMs_;
    return {end - widthMs_, end};
}

void TrendChart::Refresh() {
    const TimeRange range = VisibleRange();
    const int columns = std::max(static_cast<int>(chart()->plotArea().width()), 1);
    std::array<std::optional<SeriesLines>, history::kSeriesCount> lines;
    for (history::Series series : history::kAllSeries) {
        if (series != history::Series::Power || powerVisible_) {
            lines[IndexOf(series)] = LinesOf(series, range, columns);
        }
    }
    // Every change of an axis lays out each line again, point by point: empty the lines
    // first, set the axes, then give each line its points once.
    for (auto& pieces : traces_) {
        for (QLineSeries* piece : pieces) {
            if (piece->count() > 0) {
                piece->clear();
            }
        }
    }
    const std::int64_t fromWallMs = store_.WallAt(range.fromMs);
    const std::int64_t toWallMs = store_.WallAt(range.toMs);
    timeAxis_->setRange(static_cast<double>(fromWallMs), static_cast<double>(toWallMs));
    ShowTimeTicks(RoundTimeTicks(fromWallMs, toWallMs));
    for (history::Series series : history::kAllSeries) {
        if (const auto& drawn = lines[IndexOf(series)]) {
            const AxisScale scale = ScaleFor(drawn->extent);
            AxisScale& shown = axisScales_[IndexOf(series)];
            if (scale != shown) {
                AxisOf(series)->setTickCount(scale.tickCount);
                AxisOf(series)->setRange(scale.low, scale.high);
                shown = scale;
            }
        }
    }
    // New axis labels may have moved the plot's edges by a few pixels; the lines were cut
    // for the width before. Drawing again for the width after is left to the next refresh,
    // or the two widths could take turns for ever.
    drawnColumns_ = static_cast<int>(chart()->plotArea().width());
    for (history::Series series : history::kAllSeries) {
        if (const auto& drawn = lines[IndexOf(series)]) {
            for (std::size_t i = 0; i < drawn->pieces.size(); ++i) {
                Trace(series, i)->replace(drawn->pieces[i]);
            }
        }
        const auto& drawn = lines[IndexOf(series)];
        DropPiecesBeyond(series, drawn ? drawn->pieces.size() : 0);
    }
    viewport()->update();
}

void TrendChart::DropPiecesBeyond(history::Series series, std::size_t count) {
    // Every gap on screen takes a line of its own, with its chart item and legend entry
    // (some 20 kB each): the ones no longer drawn go, or every reconnect of a long session
    // would cost three of them for good. The first stays: it holds the legend entry and
    // maps between values and the screen.
    auto& pieces = traces_[IndexOf(series)];
    while (pieces.size() > std::max<std::size_t>(count, 1)) {
        std::unique_ptr<QLineSeries> unused(pieces.back());
        pieces.pop_back();
        chart()->removeSeries(unused.get());  // hands it back to us
    }
}

void TrendChart::ShowTimeTicks(const TimeTicks& ticks) {
    // While following, the ticks change only when a new one comes into view.
    if (ticks.wallMs == shownTimeTicks_) {
        return;
    }
    for (const QString& label : timeAxis_->categoriesLabels()) {
        timeAxis_->remove(label);
    }
    if (!ticks.wallMs.empty()) {
        timeAxis_->setStartValue(static_cast<double>(ticks.wallMs.front() - ticks.intervalMs));
        for (const std::int64_t tick : ticks.wallMs) {
            timeAxis_->append(QDateTime::fromMSecsSinceEpoch(tick).toString(ticks.format),
                              static_cast<double>(tick));
        }
    }
    shownTimeTicks_ = ticks.wallMs;
}

TrendChart::SeriesLines TrendChart::LinesOf(history::Series series, TimeRange range,
                                            int columns) const {
    const Envelope envelope = ComputeEnvelope(store_.Of(series), range, columns);
    const double columnMs = static_cast<double>(range.toMs - range.fromMs) / columns;
    const auto wallX = [this](double steadyMs) {
        return static_cast<double>(store_.WallAt(static_cast<std::int64_t>(steadyMs))) +
               (steadyMs - std::floor(steadyMs));
    };
    SeriesLines lines;
    std::vector<QList<QPointF>>& pieces = lines.pieces;
    std::optional<std::pair<double, double>>& extent = lines.extent;
    const auto widen = [&extent](double low, double high) {
        extent = extent ? std::pair{std::min(extent->first, low), std::max(extent->second, high)}
                        : std::pair{low, high};
    };
    // The last point given to the piece being drawn (steady time and value), and the time of
    // the latest value, which may have repeated it.
    std::optional<std::pair<double, double>> last;
    double latestMs = 0;
    // A polled value holds from its reading until the next one: the line stays level while
    // the value repeats and steps where a new one was read. Between neighbouring columns a
    // step and a slope are the same pixels, so a dense stretch keeps its two points a column.
    const auto add = [&](double steadyMs, double value) {
        latestMs = steadyMs;
        if (last && last->second == value) {
            return;
        }
        if (last && steadyMs - last->first > 1.5 * columnMs) {
            pieces.back().append({wallX(steadyMs), last->second});
        }
        pieces.back().append({wallX(steadyMs), value});
        last = {steadyMs, value};
    };
    const auto holdUntil = [&](double endMs) {
        if (last && endMs > last->first) {
            pieces.back().append({wallX(endMs), last->second});
            last->first = endMs;
        }
    };
    pieces.emplace_back();
    if (envelope.before) {
        add(static_cast<double>(envelope.before->steadyMs), envelope.before->value);
        widen(envelope.before->value, envelope.before->value);
    }
    for (const EnvelopeColumn& column : envelope.columns) {
        if (column.startsRun && !pieces.back().isEmpty()) {
            holdUntil(latestMs);
            pieces.emplace_back();
            last.reset();
        }
        if (column.count == 1 || column.min == column.max) {
            add(static_cast<double>(column.firstMs), column.min);
        } else {
            // Two points a column, in the order the extremes came, for the vertical stroke
            // the column's samples make at this width.
            const double x = static_cast<double>(range.fromMs) + (column.column + 0.5) * columnMs;
            add(x, column.minFirst ? column.min : column.max);
            add(x, column.minFirst ? column.max : column.min);
        }
        widen(column.min, column.max);
        if (column.runEndMs) {
            holdUntil(std::max(latestMs, static_cast<double>(*column.runEndMs)));
        }
    }
    if (envelope.after) {
        add(static_cast<double>(envelope.after->steadyMs), envelope.after->value);
    } else if (!envelope.columns.empty() && !envelope.columns.back().runEndMs) {
        // The run in progress: its newest value holds up to the newest moment of the history,
        // where the line of each quantity ends alike.
        latestMs = std::max(latestMs, static_cast<double>(NewestMs()));
    }
    holdUntil(latestMs);
    return lines;
}

QList<QList<QPointF>> TrendChart::DrawnTraces(history::Series series) const {
    QList<QList<QPointF>> drawn;
    for (const QLineSeries* line : traces_[IndexOf(series)]) {
        if (line->isVisible() && line->count() > 0) {
            drawn.append(line->points());
        }
    }
    return drawn;
}

double TrendChart::XOf(std::int64_t steadyMs) const {
    const QPointF value(static_cast<double>(store_.WallAt(steadyMs)), 0);
    return chart()->mapToPosition(value, traces_[0].front()).x();
}

std::int64_t TrendChart::SteadyAtX(double sceneX) const {
    const QPointF value = chart()->mapToValue(QPointF(sceneX, 0), traces_[0].front());
    return store_.WallMap().SteadyAt(static_cast<std::int64_t>(std::llround(value.x())));
}

void TrendChart::wheelEvent(QWheelEvent* event) {
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0) {
        return;
    }
    const TimeRange range = VisibleRange();
    const QRectF plot = chart()->plotArea();
    const double sceneX = mapToScene(event->position().toPoint()).x();
    const double fraction = std::clamp((sceneX - plot.left()) / plot.width(), 0.0, 1.0);
    const auto oldWidth = static_cast<double>(range.toMs - range.fromMs);
    const double newWidth = oldWidth / std::pow(kZoomPerNotch, notches);
    // The time under the pointer stays under it.
    const double pinned = static_cast<double>(range.fromMs) + fraction * oldWidth;
    const double newEnd = pinned + (1.0 - fraction) * newWidth;
    ShowRange(static_cast<std::int64_t>(std::llround(newEnd)),
              static_cast<std::int64_t>(std::llround(newWidth)));
    event->accept();
}

void TrendChart::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        dragFrom_ = event->position();
        dragEndMs_ = VisibleRange().toMs;
        event->accept();
        return;
    }
    QChartView::mousePressEvent(event);
}

void TrendChart::mouseMoveEvent(QMouseEvent* event) {
    pointer_ = mapToScene(event->position().toPoint());
    if (dragFrom_ && (event->buttons() & Qt::LeftButton)) {
        const double dx = event->position().x() - dragFrom_->x();
        if (!following_ || std::abs(dx) >= kDragThresholdPx) {
            const TimeRange range = VisibleRange();
            const double msPerPx =
                static_cast<double>(range.toMs - range.fromMs) / chart()->plotArea().width();
            ShowRange(dragEndMs_ - static_cast<std::int64_t>(std::llround(dx * msPerPx)),
                      range.toMs - range.fromMs);
        }
    }
    viewport()->update();
    event->accept();
}

void TrendChart::mouseReleaseEvent(QMouseEvent* event) {
    dragFrom_.reset();
    event->accept();
}

void TrendChart::mouseDoubleClickEvent(QMouseEvent* event) {
    dragFrom_.reset();
    Follow();
    event->accept();
}

void TrendChart::leaveEvent(QEvent* event) {
    pointer_.reset();
    viewport()->update();
    QChartView::leaveEvent(event);
}

std::optional<float> TrendChart::ValueAt(history::Series series, std::int64_t steadyMs) const {
    // The reading at or before the time, held as the line draws it: until the next reading,
    // or the end of its run, or a while past the newest one.
    const history::SeriesStore& points = store_.Of(series);
    const std::size_t next = points.LowerBound(steadyMs);
    if (next < points.Size() && points.At(next).steadyMs == steadyMs) {
        return points.At(next).value;
    }
    if (next == 0) {
        return std::nullopt;
    }
    const history::StoredPoint before = points.At(next - 1);
    if (next < points.Size() && !points.At(next).startsRun) {
        return before.value;
    }
    if (const auto end = points.RunEndOf(next - 1)) {
        return steadyMs <= *end ? std::optional(before.value) : std::nullopt;
    }
    return steadyMs - before.steadyMs <= kNewestValueHoldMs ? std::optional(before.value)
                                                            : std::nullopt;
}

void TrendChart::drawForeground(QPainter* painter, const QRectF& rect) {
    QChartView::drawForeground(painter, rect);
    const TimeRange range = VisibleRange();
    painter->save();
    painter->setClipRect(chart()->plotArea());
    DrawGaps(*painter, range);
    DrawMarkers(*painter, range);
    painter->restore();
    DrawCursor(*painter);
}

void TrendChart::DrawGaps(QPainter& painter, TimeRange range) const {
    const QRectF plot = chart()->plotArea();
    for (const history::Gap& gap : store_.Gaps()) {
        if (gap.steadyMs > range.toMs) {
            break;
        }
        // The gap lasts until the first sample after it, or up to now on screen.
        std::int64_t endMs = range.toMs;
        for (history::Series series : history::kAllSeries) {
            const history::SeriesStore& points = store_.Of(series);
            const std::size_t next = points.LowerBound(gap.steadyMs);
            if (next < points.Size()) {
                endMs = std::min(endMs, points.At(next).steadyMs);
            }
        }
        if (endMs < range.fromMs) {
            continue;
        }
        const double left = std::max(XOf(gap.steadyMs), plot.left());
        const double right = std::min(XOf(endMs), plot.right());
        const QRectF band(left, plot.top(), std::max(right - left, 1.0), plot.height());
        painter.fillRect(band, QColor::fromRgba(style::kGapShade));
        painter.fillRect(band, QBrush(QColor(150, 150, 160, 60), Qt::BDiagPattern));
    }
}

QFont TrendChart::MarkerFont() {
    return SmallFont(8, true);
}

std::vector<PlacedMarkerLabel> TrendChart::MarkerLabels() const {
    const TimeRange range = VisibleRange();
    std::vector<MarkerLabelRequest> requests;
    for (const history::Marker& marker : markers_.Markers()) {
        if (marker.steadyMs >= range.fromMs && marker.steadyMs <= range.toMs) {
            const std::string_view text = history::MarkerText(marker);
            requests.push_back(
                {XOf(marker.steadyMs),
                 QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                 history::IsTrip(marker.kind) ? MarkerTone::Trip : MarkerTone::Operation});
        }
    }
    // A gap's reason is labelled with the markers, so its label never covers theirs.
    for (const history::Gap& gap : store_.Gaps()) {
        if (gap.steadyMs >= range.fromMs && gap.steadyMs <= range.toMs) {
            const std::string_view reason = samples::GapReasonText(gap.reason);
            requests.push_back(
                {XOf(gap.steadyMs),
                 QStringLiteral("No link: ") +
                     QString::fromLatin1(reason.data(), static_cast<qsizetype>(reason.size())),
                 MarkerTone::Gap});
        }
    }
    const QFontMetricsF metrics(MarkerFont());
    MarkerLayoutStyle layout;
    layout.rightEdge = chart()->plotArea().right();
    return LayoutMarkerLabels(
        requests, [&](const QString& text) { return metrics.horizontalAdvance(text) + 6; }, layout);
}

void TrendChart::DrawMarkers(QPainter& painter, TimeRange range) const {
    const QRectF plot = chart()->plotArea();
    for (const history::Marker& marker : markers_.Markers()) {
        if (marker.steadyMs < range.fromMs || marker.steadyMs > range.toMs) {
            continue;
        }
        const double x = XOf(marker.steadyMs);
        const bool trip = history::IsTrip(marker.kind);
        QPen pen(QColor::fromRgb(trip ? style::kTripMarker : style::kOutputMarker));
        pen.setStyle(trip ? Qt::SolidLine : Qt::DashLine);
        pen.setWidthF(trip ? 1.5 : 1.0);
        painter.setPen(pen);
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    }
    const QFont font = MarkerFont();
    painter.setFont(font);
    const double rowHeight = QFontMetricsF(font).height() + 2;
    for (const PlacedMarkerLabel& label : MarkerLabels()) {
        const bool trip = label.tone == MarkerTone::Trip;
        const bool gap = label.tone == MarkerTone::Gap;
        const QRectF box(label.x, plot.top() + 2 + label.row * rowHeight, label.width,
                         rowHeight - 1);
        painter.fillRect(box, QColor(0, 0, 0, 210));
        painter.setPen(trip  ? QColor::fromRgb(style::kTripMarker)
                       : gap ? QColor(170, 170, 180)
                             : QColor::fromRgb(style::kOutputMarker));
        painter.drawRect(box);
        painter.drawText(box, Qt::AlignCenter, label.text);
    }
}

void TrendChart::DrawCursor(QPainter& painter) const {
    const QRectF plot = chart()->plotArea();
    if (!pointer_ || !plot.contains(*pointer_) || store_.Empty()) {
        return;
    }
    const std::int64_t steady = SteadyAtX(pointer_->x());
    painter.setPen(QPen(QColor(200, 200, 200, 160), 1, Qt::DotLine));
    painter.drawLine(QPointF(pointer_->x(), plot.top()), QPointF(pointer_->x(), plot.bottom()));

    struct Line {
        QString text;
        QColor colour;
    };
    std::vector<Line> lines;
    lines.push_back({QDateTime::fromMSecsSinceEpoch(store_.WallAt(steady))
                         .toString(QStringLiteral("HH:mm:ss.zzz")),
                     QColor::fromRgb(style::kAxisText)});
    constexpr std::array<int, history::kSeriesCount> kDecimals{3, 3, 2};
    for (history::Series series : history::kAllSeries) {
        if (series == history::Series::Power && !powerVisible_) {
            continue;
        }
        const auto value = ValueAt(series, steady);
        const SeriesLook& look = LookOf(series);
        lines.push_back({QString::fromLatin1(look.name) + QStringLiteral("  ") +
                             (value ? ValueText(*value, kDecimals[IndexOf(series)]) + ' ' +
                                          QString::fromLatin1(look.unit)
                                    : QStringLiteral("no value")),
                         QColor::fromRgb(look.colour)});
    }
    const QFont font = SmallFont(9, true);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    double width = 0;
    for (const Line& line : lines) {
        width = std::max(width, metrics.horizontalAdvance(line.text));
    }
    const double lineHeight = metrics.height();
    QRectF box(0, 0, width + 12, lineHeight * static_cast<double>(lines.size()) + 8);
    // Beside the pointer, on whichever side has room.
    QPointF corner = *pointer_ + QPointF(12, 12);
    if (corner.x() + box.width() > plot.right()) {
        corner.setX(pointer_->x() - 12 - box.width());
    }
    if (corner.y() + box.height() > plot.bottom()) {
        corner.setY(plot.bottom() - box.height());
    }
    box.moveTopLeft(corner);
    painter.fillRect(box, QColor(0, 0, 0, 225));
    painter.setPen(QColor(120, 120, 120));
    painter.drawRect(box);
    double y = box.top() + 4;
    for (const Line& line : lines) {
        painter.setPen(line.colour);
        painter.drawText(QRectF(box.left() + 6, y, width, lineHeight), Qt::AlignLeft, line.text);
        y += lineHeight;
    }
}

}  // namespace trend
