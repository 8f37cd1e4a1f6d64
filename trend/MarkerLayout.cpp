#include "trend/MarkerLayout.h"

#include <QStringList>
#include <algorithm>

namespace trend {

namespace {

constexpr QLatin1StringView kJoiner(" / ");

// A label reads to the right of its line unless that crosses the right edge; then it ends
// at its line.
double LeftEnd(double lineX, double width, const MarkerLayoutStyle& style) {
    return lineX + width <= style.rightEdge ? lineX : lineX - width;
}

}  // namespace

std::vector<PlacedMarkerLabel> LayoutMarkerLabels(
    std::vector<MarkerLabelRequest> requests,
    const std::function<double(const QString&)>& textWidth, MarkerLayoutStyle style) {
    std::stable_sort(
        requests.begin(), requests.end(),
        [](const MarkerLabelRequest& a, const MarkerLabelRequest& b) { return a.x < b.x; });
    std::vector<PlacedMarkerLabel> placed;
    std::vector<double> lines;  // the line each placed label belongs to
    const int rows = std::max(style.maxRows, 1);
    std::vector<double> rowEnds(static_cast<std::size_t>(rows), -1e300);
    // Says text in the label placed last too, keeping it on its side of its line.
    const auto join = [&](const MarkerLabelRequest& request) {
        PlacedMarkerLabel& label = placed.back();
        if (request.tone == MarkerTone::Trip) {
            label.tone = MarkerTone::Trip;
        }
        const QString& text = request.text;
        if (label.text.split(kJoiner).contains(text)) {
            return;
        }
        label.text += kJoiner + text;
        label.width = textWidth(label.text);
        label.x = LeftEnd(lines.back(), label.width, style);
        rowEnds[static_cast<std::size_t>(label.row)] = label.x + label.width;
    };
    double groupX = -1e300;
    for (const MarkerLabelRequest& request : requests) {
        if (!placed.empty() && request.x - groupX < style.mergeDistancePx) {
            join(request);
            continue;
        }
        groupX = request.x;
        const double width = textWidth(request.text);
        const double left = LeftEnd(request.x, width, style);
        int row = 0;
        while (row < rows && rowEnds[static_cast<std::size_t>(row)] + style.gapPx > left) {
            ++row;
        }
        if (row == rows) {
            // Every row is taken here: the nearest label to the left says this one too.
            join(request);
            continue;
        }
        placed.push_back({left, width, row, request.text, request.tone});
        lines.push_back(request.x);
        rowEnds[static_cast<std::size_t>(row)] = left + width;
    }
    return placed;
}

}  // namespace trend
