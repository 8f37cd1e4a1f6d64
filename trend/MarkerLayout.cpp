#include "trend/MarkerLayout.h"

#include <QStringList>
#include <algorithm>

namespace trend {

namespace {

constexpr QLatin1StringView kJoiner(" / ");

void AppendText(PlacedMarkerLabel& label, const QString& text,
                const std::function<double(const QString&)>& textWidth) {
    if (label.text.split(kJoiner).contains(text)) {
        return;
    }
    label.text += kJoiner + text;
    label.width = textWidth(label.text);
}

}  // namespace

std::vector<PlacedMarkerLabel> LayoutMarkerLabels(
    std::vector<MarkerLabelRequest> requests,
    const std::function<double(const QString&)>& textWidth, MarkerLayoutStyle style) {
    std::stable_sort(
        requests.begin(), requests.end(),
        [](const MarkerLabelRequest& a, const MarkerLabelRequest& b) { return a.x < b.x; });
    std::vector<PlacedMarkerLabel> placed;
    const int rows = std::max(style.maxRows, 1);
    std::vector<double> rowEnds(static_cast<std::size_t>(rows), -1e300);
    double groupX = -1e300;
    for (const MarkerLabelRequest& request : requests) {
        if (!placed.empty() && request.x - groupX < style.mergeDistancePx) {
            PlacedMarkerLabel& label = placed.back();
            AppendText(label, request.text, textWidth);
            rowEnds[static_cast<std::size_t>(label.row)] = label.x + label.width;
            continue;
        }
        groupX = request.x;
        int row = 0;
        while (row < rows && rowEnds[static_cast<std::size_t>(row)] + style.gapPx > request.x) {
            ++row;
        }
        if (row == rows) {
            // Every row is taken here: the nearest label to the left says this one too.
            PlacedMarkerLabel& label = placed.back();
            AppendText(label, request.text, textWidth);
            rowEnds[static_cast<std::size_t>(label.row)] = label.x + label.width;
            continue;
        }
        placed.push_back({request.x, textWidth(request.text), row, request.text});
        rowEnds[static_cast<std::size_t>(row)] = request.x + placed.back().width;
    }
    return placed;
}

}  // namespace trend
