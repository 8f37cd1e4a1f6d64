/*
 * Writes the recording header, then walks the store's cycle log in order, emitting a comment row
 * for each gap entry and a value row for every other cycle that has any measurement. A value row
 * starts from the states and setpoints logged for that cycle and overwrites each series' quantity
 * with the cycle's last point still held.
 */
#include "trend/CsvExport.h"

#include "cycles/CsvRow.h"
#include "cycles/CycleValues.h"

namespace trend {

std::string TrendCsv(const history::SampleStore& store) {
    std::string out = cycles::CsvHeader();
    // Elapsed time counts from the oldest sample held; with none, the first written cycle's time
    // becomes zero.
    std::optional<std::int64_t> zeroMs = store.FirstTime();
    store.Cycles().ForEach([&](const history::CycleLog::Entry& entry,
                               const std::array<std::size_t, history::kLoggedSeries>& firstSerial,
                               const samples::QuantityValues& states) {
        const std::int64_t wallMs = store.WallAt(entry.steadyMs);
        if (entry.gap) {
            out += cycles::GapRow(wallMs, entry.reason);
            return;
        }
        samples::QuantityValues values = states;
        for (history::Series series : history::kAllSeries) {
            const std::size_t s = IndexOf(series);
            const history::SeriesStore& points = store.Of(series);
            // The cycle's reading: its last point, should it have taken more than one.
            const std::size_t last = firstSerial[s] + entry.points[s];
            // Serials count every point ever stored, so Dropped() is subtracted to index what is
            // held. Example: firstSerial 100, 2 points, 90 dropped reads At(11). A dropped point
            // leaves the logged state value.
            if (entry.points[s] > 0 && last - 1 >= points.Dropped()) {
                values[samples::IndexOf(history::QuantityOf(series))] =
                    points.At(last - 1 - points.Dropped()).value;
            }
        }
        if (cycles::HasAnyMeasurement(values)) {
            zeroMs = zeroMs.value_or(entry.steadyMs);
            out += cycles::CycleRow(wallMs, entry.steadyMs - *zeroMs, values);
        }
    });
    return out;
}

}  // namespace trend
