#pragma once
// The trend chart's look, in one place: a black plot like the read-outs', each quantity in
// one colour everywhere (trace, axis, legend, cursor read-out, counters panel).

#include <QColor>

#include "widgets/MeasurementReadout.h"
#include "widgets/PanelLamps.h"

namespace trend::style {

inline constexpr QRgb kPlotBackground = qRgb(0, 0, 0);
inline constexpr QRgb kChartBackground = qRgb(28, 28, 30);
inline constexpr QRgb kGrid = qRgb(58, 58, 62);
inline constexpr QRgb kAxisText = qRgb(215, 215, 215);

// The read-outs' green, brightened: a one-pixel line of it on black reads as dark grey.
inline constexpr QRgb kVoltage = qRgb(0, 215, 0);
// Far from both green and yellow, so the current never passes for either at a glance.
inline constexpr QRgb kCurrent = qRgb(0, 175, 255);
inline constexpr QRgb kPower = widgets::kPowerReadout.segmentColour;

inline constexpr QRgb kTripMarker = widgets::kTripLampTrippedColour;
inline constexpr QRgb kOutputMarker = qRgb(235, 235, 235);
inline constexpr QRgb kGapShade = qRgba(120, 120, 130, 60);

inline constexpr double kTraceWidth = 1.5;

}  // namespace trend::style
