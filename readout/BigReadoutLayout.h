#pragma once
// Where the big read-out puts its parts for a window size, as a plain function: one scale
// (the seven-segment read-outs' segment size) sets everything, the largest that fits, so
// the digits grow with the window and keep their shape.

#include <QRect>
#include <QSize>
#include <array>

namespace readout {

// The rows, top to bottom.
enum class Quantity { Voltage, Current, Power };
inline constexpr int kQuantities = 3;

struct BigReadoutLayout {
    int segmentSize = 0;  // the read-outs' segment size; every other measure follows it
    int segmentMargin = 0;
    int digitSpacing = 0;
    std::array<QRect, kQuantities> digits;  // each read-out at its own auto size
    std::array<QRect, kQuantities> units;   // "V", "A", "W" beside them
    QRect output;                           // the output's state
    QRect regulation;                       // CV or CC
    QRect link;                             // why the values are not live, when they are not
    int unitFontPixels = 0;
    int statusFontPixels = 0;
    int linkFontPixels = 0;
};

// The least segment size: the main window's read-outs, which a small window still shows.
inline constexpr int kSmallestSegmentSize = 2;

// Each row's count of digits; the widest row sets the digit column, the others sit at its
// right edge, so the units line up.
using DigitCounts = std::array<int, kQuantities>;

BigReadoutLayout LayOutBigReadout(QSize area, const DigitCounts& digitCounts);

// The smallest window that shows everything at the smallest segment size.
QSize SmallestBigReadoutSize(const DigitCounts& digitCounts);

}  // namespace readout
