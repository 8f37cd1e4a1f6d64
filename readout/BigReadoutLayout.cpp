#include "readout/BigReadoutLayout.h"

#include <algorithm>

namespace readout {

namespace {

// Every measure in segment sizes. A cell is 10 wide and 18 high (widgets/SevenSegmentLayout),
// spaced 6 apart inside a margin of 3, as the main window's read-outs are drawn.
constexpr int kMargin = 3;
constexpr int kSpacing = 6;
constexpr int kCellPitch = 10 + kSpacing;
constexpr int kReadoutHeight = 18 + 2 * kMargin;
constexpr int kBorder = 2;      // around the whole block
constexpr int kUnitGap = 2;     // between the digits and their unit
constexpr int kUnitWidth = 16;  // one letter at two thirds of the digits' height
constexpr int kRowGap = 2;
constexpr int kStatusGap = 2;
constexpr int kStatusHeight = 12;
constexpr int kOutputWidth = 54;  // "OUTPUT OFF" in bold at 7
constexpr int kRegulationWidth = 14;

int DigitsWidth(int digitCount) {
    return kCellPitch * digitCount + 2 * kMargin - kSpacing;
}

int Widest(const DigitCounts& digitCounts) {
    return *std::max_element(digitCounts.begin(), digitCounts.end());
}

int BlockWidth(const DigitCounts& digitCounts) {
    return 2 * kBorder + DigitsWidth(Widest(digitCounts)) + kUnitGap + kUnitWidth;
}

constexpr int kBlockHeight =
    2 * kBorder + 3 * kReadoutHeight + 2 * kRowGap + kStatusGap + kStatusHeight;

}  // namespace

QSize SmallestBigReadoutSize(const DigitCounts& digitCounts) {
    return {BlockWidth(digitCounts) * kSmallestSegmentSize, kBlockHeight * kSmallestSegmentSize};
}

BigReadoutLayout LayOutBigReadout(QSize area, const DigitCounts& digitCounts) {
    const int s = std::max(kSmallestSegmentSize, std::min(area.width() / BlockWidth(digitCounts),
                                                          area.height() / kBlockHeight));
    BigReadoutLayout layout;
    layout.segmentSize = s;
    layout.segmentMargin = kMargin * s;
    layout.digitSpacing = kSpacing * s;

    // The block is centred; what is left over of the window stays black around it.
    const int width = BlockWidth(digitCounts) * s;
    const int left = std::max(0, (area.width() - width) / 2) + kBorder * s;
    int top = std::max(0, (area.height() - kBlockHeight * s) / 2) + kBorder * s;
    const int digitsWidth = DigitsWidth(Widest(digitCounts)) * s;
    for (std::size_t row = 0; row < layout.digits.size(); ++row) {
        const int rowWidth = DigitsWidth(digitCounts[row]) * s;
        layout.digits[row] =
            QRect(left + digitsWidth - rowWidth, top, rowWidth, kReadoutHeight * s);
        layout.units[row] =
            QRect(left + digitsWidth + kUnitGap * s, top, kUnitWidth * s, kReadoutHeight * s);
        top += (kReadoutHeight + kRowGap) * s;
    }
    top += (kStatusGap - kRowGap) * s;
    layout.output = QRect(left, top, kOutputWidth * s, kStatusHeight * s);
    layout.regulation =
        QRect(layout.output.right() + 1, top, kRegulationWidth * s, kStatusHeight * s);
    const int linkLeft = layout.regulation.right() + 1 + s;
    layout.link =
        QRect(linkLeft, top, left + width - 2 * kBorder * s - linkLeft, kStatusHeight * s);
    layout.unitFontPixels = 12 * s;
    layout.statusFontPixels = 7 * s;
    layout.linkFontPixels = 4 * s;
    return layout;
}

}  // namespace readout
