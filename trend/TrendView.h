#pragma once
// The spans the trend chart offers, and what the operator chose to see in the trend window,
// kept by whoever makes the window again after one was closed (without the chart's weight).

namespace trend {

enum class TrendSpan { OneMinute, TenMinutes, OneHour, All };

// A width the wheel set is not kept: the window comes back on the span chosen last.
struct TrendViewChoice {
    TrendSpan span = TrendSpan::TenMinutes;
    bool power = false;
};

}  // namespace trend
