#include "trend/CsvExport.h"

#include <QDateTime>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace trend {

namespace {

constexpr std::string_view kHeader = "time,voltage_V,current_A,power_W,event\n";

void AppendFloat(std::string& out, float value) {
    std::array<char, 32> text{};
    // The shortest text that reads back as the same float: the value the store holds, no
    // more digits than it has, and never the locale's comma.
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    out.append(text.data(), result.ptr);
}

void AppendTime(std::string& out, std::int64_t wallMs) {
    out += IsoLocalTime(wallMs);
}

}  // namespace

std::string IsoLocalTime(std::int64_t wallMs) {
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(wallMs);
    const QDate date = local.date();
    const QTime time = local.time();
    const int offsetMinutes = local.offsetFromUtc() / 60;
    const int absOffset = std::abs(offsetMinutes);
    // Integers only, so the locale has nothing to change.
    std::array<char, 40> text{};
    const int length = std::snprintf(
        text.data(), text.size(), "%04d-%02d-%02dT%02d:%02d:%02d.%03d%c%02d:%02d", date.year(),
        date.month(), date.day(), time.hour(), time.minute(), time.second(), time.msec(),
        offsetMinutes < 0 ? '-' : '+', absOffset / 60, absOffset % 60);
    return {text.data(), static_cast<std::size_t>(std::max(length, 0))};
}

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
            AppendFloat(out, point.value);
            out.append(kSeriesCount - *series, ',');
            out += '\n';
        } else {
            break;
        }
    }
    return out;
}

}  // namespace trend
