#pragma once
// The numbers beside the chart: charge, energy and live time since the last reset, and the
// least, greatest and mean voltage, current and power over the span on screen.

#include <QWidget>
#include <array>
#include <cstdint>

#include "history/EnergyCounters.h"
#include "history/SampleStore.h"
#include "trend/Envelope.h"

class QLabel;

namespace trend {

// "2:03:07": hours, minutes and seconds of live time; hours go past 24.
QString ElapsedText(std::int64_t ms);

class CounterPanel : public QWidget {
    Q_OBJECT
  public:
    explicit CounterPanel(QWidget* parent = nullptr);

    void ShowCounters(const history::EnergyCounters& counters);
    void ShowSpan(const history::SampleStore& store, TimeRange range);

  signals:
    void resetClicked();

  private:
    QLabel* charge_ = nullptr;
    QLabel* energy_ = nullptr;
    QLabel* elapsed_ = nullptr;
    // Per series: least, greatest, mean.
    std::array<std::array<QLabel*, 3>, history::kSeriesCount> span_{};
};

}  // namespace trend
