#include "trend/CsvExport.h"

#include <array>
#include <optional>

#include "session/SampleText.h"

namespace trend {

namespace {

constexpr std::string_view kHeader = "time,voltage_V,current_A,power_W,event\n";

void AppendTime(std::string& out, std::int64_t wallMs) {
    out += samples::WallTimeText(wallMs);
}

}  // namespace

std::string TrendCsv(const SampleStore& store, const MarkerLog& markers) {
    std::string out(kHeader);
    std::array<std::size_t, kSeriesCount> next{};
    std::size_t nextGap = 0;
    std::size_t nextMarker = 0;
    const auto& gaps = store.Gaps();
    const auto& marks = markers.Markers();
    // Markers and gaps from before the oldest point held belong to history no longer kept.
    if (const auto first = store.FirstTime()) {
        while (nextGap < gaps.size() && gaps[nextGap].steadyMs < *first) {
            ++nextGap;
        }
        while (nextMarker < marks.size() && marks[nextMarker].steadyMs < *first) {
            ++nextMarker;
        }
    }
    for (;;) {
        // The earliest of what is left; at equal times samples first, then markers, then the
        // gap, as they happened.
        std::optional<std::size_t> series;
        std::int64_t earliest = 0;
        for (std::size_t s = 0; s < kSeriesCount; ++s) {
            const SeriesStore& points = store.Of(kAllSeries[s]);
            if (next[s] < points.Size()) {
                const std::int64_t t = points.At(next[s]).steadyMs;
                if (!series || t < earliest) {
                    series = s;
                    earliest = t;
                }
            }
        }
        const bool markerFirst =
            nextMarker < marks.size() && (!series || marks[nextMarker].steadyMs < earliest);
        const bool markerBeatsGap =
            nextMarker < marks.size() &&
            (nextGap >= gaps.size() || marks[nextMarker].steadyMs <= gaps[nextGap].steadyMs);
        const bool gapFirst =
            nextGap < gaps.size() && (!series || gaps[nextGap].steadyMs < earliest);
        if (markerFirst && markerBeatsGap) {
            AppendTime(out, store.WallAt(marks[nextMarker].steadyMs));
            out += ",,,,";
            out += MarkerText(marks[nextMarker].kind);
            out += '\n';
            ++nextMarker;
        } else if (gapFirst) {
            AppendTime(out, store.WallAt(gaps[nextGap].steadyMs));
            out += ",,,,gap: ";
            out += samples::GapReasonText(gaps[nextGap].reason);
            out += '\n';
            ++nextGap;
        } else if (series) {
            const StoredPoint point = store.Of(kAllSeries[*series]).At(next[*series]++);
            AppendTime(out, store.WallAt(point.steadyMs));
            // The value goes in its own column; the others stay empty.
            out.append(1 + *series, ',');
            samples::AppendValueText(out, point.value);
            out.append(kSeriesCount - *series, ',');
            out += '\n';
        } else {
            break;
        }
    }
    return out;
}

}  // namespace trend
