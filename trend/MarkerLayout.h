#pragma once
// Where the markers' labels go along the top of the plot, so labels of markers close in time
// do not overwrite each other: markers at the same pixel share one label, the others stack
// in rows, and when every row is taken a label joins the one before it. A label starts at its
// marker's line and reads to the right, or, where that would cross the plot's right edge,
// ends at its line.

#include <QString>
#include <functional>
#include <limits>
#include <vector>

namespace trend {

// How a label is drawn: from what it marks, not from its text, since a note's text is
// anyone's.
enum class MarkerTone { Operation, Trip, Gap };

struct MarkerLabelRequest {
    double x = 0;  // the marker's line, in pixels
    QString text;
    MarkerTone tone = MarkerTone::Operation;
};

struct PlacedMarkerLabel {
    double x = 0;  // the left end of the label
    double width = 0;
    int row = 0;  // 0 at the top
    QString text;
    // A label saying a trip is drawn as one, whatever else it says; otherwise as its first.
    MarkerTone tone = MarkerTone::Operation;
};

struct MarkerLayoutStyle {
    int maxRows = 3;
    double mergeDistancePx = 3;  // markers closer than this share a label
    double gapPx = 6;            // least space between labels in a row
    // No label reaches past this x (the plot's right edge).
    double rightEdge = std::numeric_limits<double>::infinity();
};

// Labels in the order of their line's x; textWidth measures a label in pixels.
std::vector<PlacedMarkerLabel> LayoutMarkerLabels(
    std::vector<MarkerLabelRequest> requests,
    const std::function<double(const QString&)>& textWidth, MarkerLayoutStyle style = {});

}  // namespace trend
