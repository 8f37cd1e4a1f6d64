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

// With a resistive load the voltage and current lines lie exactly on each other (both axes
// start at zero and I = V / R), and so may power and current at a constant voltage. So each
// is drawn to show through the others: the voltage wide at the bottom, the current narrow
// narrower on top of it (a line of both is blue with green edges), the power narrowest on top
// (a line of power and current is yellow with blue edges). Solid lines all: a dashed pen
// costs a day-long trace more than half again its drawing time.
inline constexpr double kVoltageTraceWidth = 5.0;
inline constexpr double kCurrentTraceWidth = 2.5;
inline constexpr double kPowerTraceWidth = 1.0;

}  // namespace trend::style
