#pragma once
// The trend chart: voltage (left axis) and current (right axis) over wall-clock time, power
// on demand with an axis of its own, markers where the output switched or a protection
// tripped, shaded gaps, and a read-out of the values at the pointer. It follows the newest
// sample until the operator drags (pan) or turns the wheel (zoom); a double-click or
// Follow() follows again. Each refresh draws the per-column envelope of the range on screen,
// so a day of samples costs what a minute does.

#include <QChartView>
#include <QLineSeries>
#include <QList>
#include <QPointF>
#include <array>
#include <optional>
#include <vector>

#include "history/MarkerLog.h"
#include "history/SampleStore.h"
#include "trend/AxisScale.h"
#include "trend/Envelope.h"
#include "trend/MarkerLayout.h"
#include "trend/TimeTicks.h"
#include "trend/TrendView.h"

class QCategoryAxis;
class QValueAxis;

namespace trend {

// The width of a fixed span; none for All.
std::optional<std::int64_t> SpanWidthMs(TrendSpan span);

class TrendChart : public QChartView {
    Q_OBJECT
  public:
    TrendChart(const history::SampleStore& store, const history::MarkerLog& markers,
               QWidget* parent = nullptr);

    // Shows the span up to the newest sample, and follows.
    void SetSpan(TrendSpan span);
    // The span chosen; none once the wheel set a width of its own.
    std::optional<TrendSpan> Span() const { return span_; }
    void SetPowerVisible(bool visible);
    bool PowerVisible() const { return powerVisible_; }
    // Follows the newest sample again, keeping the width on screen.
    void Follow();
    bool Following() const { return following_; }

    // The steady-time range on screen.
    TimeRange VisibleRange() const;
    // Draws again from the store: call when new samples came in.
    void Refresh();

    // The lines drawn for a series, one per stretch without a gap, in wall-clock
    // milliseconds and the series' unit (for tests and tools that check what is on screen).
    QList<QList<QPointF>> DrawnTraces(history::Series series) const;
    // The labels of the markers and gaps on screen, in scene pixels, as they are drawn.
    std::vector<PlacedMarkerLabel> MarkerLabels() const;

  signals:
    void followingChanged(bool following);
    // The range on screen moved or changed width (not when it just follows new samples in).
    void visibleRangeChanged();

  protected:
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void drawForeground(QPainter* painter, const QRectF& rect) override;

  private:
    QLineSeries* Trace(history::Series series, std::size_t piece);
    void Restack();
    static QFont MarkerFont();
    // Deletes the series' lines after the first count (keeping one).
    void DropPiecesBeyond(history::Series series, std::size_t count);
    QValueAxis* AxisOf(history::Series series) const;
    // A series' lines for the range on screen, one per stretch without a gap, and the least
    // and greatest value in them.
    struct SeriesLines {
        std::vector<QList<QPointF>> pieces;
        std::optional<std::pair<double, double>> extent;
    };
    SeriesLines LinesOf(history::Series series, TimeRange range, int columns) const;
    void SetFollowing(bool following);
    // Leaves following for a range the operator chose.
    void ShowRange(std::int64_t endMs, std::int64_t widthMs);
    std::int64_t NewestMs() const;
    double XOf(std::int64_t steadyMs) const;
    std::int64_t SteadyAtX(double sceneX) const;
    std::optional<float> ValueAt(history::Series series, std::int64_t steadyMs) const;
    void ShowTimeTicks(const TimeTicks& ticks);
    void DrawGaps(QPainter& painter, TimeRange range) const;
    void DrawMarkers(QPainter& painter, TimeRange range) const;
    void DrawCursor(QPainter& painter) const;

    const history::SampleStore& store_;
    const history::MarkerLog& markers_;
    QCategoryAxis* timeAxis_ = nullptr;
    std::vector<std::int64_t> shownTimeTicks_;
    std::array<QValueAxis*, history::kSeriesCount> valueAxes_{};
    // The scale each value axis shows, to leave an axis alone when it stays.
    std::array<AxisScale, history::kSeriesCount> axisScales_{};
    // Owned by the chart; the first of each is always there, for the legend.
    std::array<std::vector<QLineSeries*>, history::kSeriesCount> traces_;
    std::optional<TrendSpan> span_ = TrendSpan::TenMinutes;
    bool powerVisible_ = false;
    bool following_ = true;
    std::int64_t widthMs_ = 10 * 60 * 1000;
    std::int64_t endMs_ = 0;  // the right end while not following
    int drawnColumns_ = 0;
    bool widthCheckPending_ = false;
    // Dragging: where it began, and the right end then.
    std::optional<QPointF> dragFrom_;
    std::int64_t dragEndMs_ = 0;
    std::optional<QPointF> pointer_;  // scene position of the pointer over the plot
};

}  // namespace trend
