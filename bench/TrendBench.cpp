// Cost of the trend window: one redraw and paint of the chart with a day of samples at the
// polling rate, over the whole day and over the last minute; the memory a day of every
// series takes; and the history taking in one sample.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <memory>

#include "history/HistoryModel.h"
#include "platform/Clock.h"
#include "session/MeasurementSamples.h"
#include "tests/support/SyntheticTrendSession.h"
#include "trend/TrendChart.h"
#include "trend/TrendWindow.h"

namespace {

constexpr std::int64_t kDayMs = 24LL * 3600 * 1000;

// A day of a session in a window, filled once for every benchmark that needs it.
struct DayOfSamples {
    DayOfSamples() {
        publisher.LinkStateChanged(LinkState::Live);
        session.State(samples::Quantity::OutputOn, 1);
        // Hours at a few operating points, with one outage in the middle.
        session.Hold(12, 0.5, kDayMs / 2);
        session.Outage(LinkState::Lost, 60'000);
        session.Hold(15, 0.8, kDayMs / 2 - 60'000);
        window.show();
        QApplication::processEvents();
    }
    platform::VirtualClock clock;
    platform::ScopedClockOverride useClock{clock};
    samples::SamplePublisher publisher;
    history::HistoryModel history{publisher};
    trend::TrendWindow window{history};
    test_support::SyntheticTrendSession session{publisher, clock};
};

// Made on first use and gone before the application: widgets must not outlive it.
std::unique_ptr<DayOfSamples>& DayHolder() {
    static std::unique_ptr<DayOfSamples> day;
    return day;
}

DayOfSamples& Day() {
    if (!DayHolder()) {
        DayHolder() = std::make_unique<DayOfSamples>();
    }
    return *DayHolder();
}

enum class Part { Both, DrawOnly, PaintOnly };

void Repaint(benchmark::State& state, trend::TrendSpan span, Part part = Part::Both) {
    DayOfSamples& day = Day();
    trend::TrendChart& chart = day.window.Chart();
    chart.SetSpan(span);
    chart.SetPowerVisible(true);
    QApplication::processEvents();
    QImage target(chart.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // What a new polling cycle costs: the envelope drawn again, then the paint.
        if (part != Part::PaintOnly) {
            // A new polling cycle: the window draws the envelope again and updates its
            // counters, as it does for every cycle while shown, once the event loop runs.
            day.session.Cycle(15, 0.8);
            QApplication::processEvents();
        }
        if (part != Part::DrawOnly) {
            QPainter painter(&target);
            chart.render(&painter);
        }
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["points_per_series"] =
        static_cast<double>(day.history.Store().Of(history::Series::Voltage).Size());
    state.counters["width"] = chart.width();
    state.counters["height"] = chart.height();
}

void BM_RepaintDayAll(benchmark::State& state) {
    Repaint(state, trend::TrendSpan::All);
}
BENCHMARK(BM_RepaintDayAll)->Unit(benchmark::kMillisecond);

void BM_RepaintDayLastMinute(benchmark::State& state) {
    Repaint(state, trend::TrendSpan::OneMinute);
}
BENCHMARK(BM_RepaintDayLastMinute)->Unit(benchmark::kMillisecond);

// The two halves of a repaint apart: a cycle taken in and drawn into the chart's series (with
// the counters panel), and the paint.
void BM_DrawDayAll(benchmark::State& state) {
    Repaint(state, trend::TrendSpan::All, Part::DrawOnly);
}
BENCHMARK(BM_DrawDayAll)->Unit(benchmark::kMillisecond);

void BM_PaintDayAll(benchmark::State& state) {
    Repaint(state, trend::TrendSpan::All, Part::PaintOnly);
}
BENCHMARK(BM_PaintDayAll)->Unit(benchmark::kMillisecond);

void BM_PaintDayLastMinute(benchmark::State& state) {
    Repaint(state, trend::TrendSpan::OneMinute, Part::PaintOnly);
}
BENCHMARK(BM_PaintDayLastMinute)->Unit(benchmark::kMillisecond);

void BM_MemoryOfADay(benchmark::State& state) {
    // A bare store with a day of each series at one sample a second: the heap it holds.
    std::size_t bytes = 0;
    for (auto _ : state) {
        history::SampleStore store;
        for (std::int64_t t = 0; t < kDayMs; t += 1000) {
            for (history::Series series : history::kAllSeries) {
                store.Append(series, {t, t + 1'767'225'600'000}, 12.0f);
            }
        }
        bytes = store.ByteSize();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["bytes_in_day_window"] = static_cast<double>(Day().history.Store().ByteSize());
}
BENCHMARK(BM_MemoryOfADay)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_AppendOneSample(benchmark::State& state) {
    // Through the publisher into the history, as the dispatcher hands a value over; no cycle
    // end (and no redraw) comes with it.
    platform::VirtualClock clock;
    platform::ScopedClockOverride useClock(clock);
    samples::SamplePublisher publisher;
    history::HistoryModel history(publisher);
    publisher.LinkStateChanged(LinkState::Live);
    double value = 12;
    for (auto _ : state) {
        clock.advance(1);
        value = value > 13 ? 12 : value + 0.001;
        publisher.Publish(samples::Quantity::Current, value);
    }
}
BENCHMARK(BM_AppendOneSample)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DayHolder().reset();
    return 0;
}
