#pragma once
// Builds a series from a short list for the table tests: a point, or a gap before the next
// (the run before it ending where its last point is).

#include <cstdint>
#include <initializer_list>
#include <optional>

#include "history/SeriesStore.h"

namespace history::testing {

struct Step {
    std::int64_t steadyMs = 0;
    float value = 0;
    bool gapBefore = false;
};

inline SeriesStore MakeSeries(std::initializer_list<Step> steps, StoreLimits limits = {}) {
    SeriesStore series(limits);
    for (const Step& step : steps) {
        if (step.gapBefore) {
            series.EndRun(series.LastTime().value_or(0));
        }
        series.Append(step.steadyMs, step.value);
    }
    return series;
}

}  // namespace history::testing
