/*
 * Draws the read-out as the base class does while a value is held, and otherwise as a row of
 * dashes, one middle segment per cell, on the same cell grid and with the same dimming, so the
 * dashes sit where the digits would.
 */
#include "readout/BigDigits.h"

#include <QPainter>

#include "widgets/SevenSegmentGlyphs.h"
#include "widgets/SevenSegmentLayout.h"

namespace readout {

void BigDigits::ShowMeasurement(std::optional<double> value) {
    // Repaints here only when switching between a number and dashes.
    if (hasValue_ != value.has_value()) {
        hasValue_ = value.has_value();
        update();
    }
    if (value) {
        SetValue(*value);
    }
}

void BigDigits::paintReadout(QPainter& painter) const {
    if (hasValue_) {
        TiSevenSegmentAnalog::paintReadout(painter);
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(rect(), BackGroundColor());
    const widgets::CellGrid grid = widgets::ReadoutCellGrid(
        {DigitCount(), ShowSign(), SegmentSize(), SegmentMargin(), DigitSpacing()}, size());
    // A widget too small for one cell shows only the background.
    if (grid.cellWidth <= 0 || grid.cellHeight <= 0) {
        return;
    }
    // Dimmed as the read-out dims its digits: the segment colour at a third.
    const QColor lit = SegmentColor();
    const QColor colour = PowerOff() ? QColor(lit.red() / 3, lit.green() / 3, lit.blue() / 3) : lit;
    painter.setPen(colour);
    painter.setBrush(colour);
    const widgets::GlyphBox box{grid.cellWidth, grid.cellHeight, SegmentSeperation(),
                                SegmentSize()};
    const int middle = 6;  // segment g
    // The sign cell gets a dash too: four digits with a sign draw five dashes.
    for (int cell = 0; cell < DigitCount() + (ShowSign() ? 1 : 0); ++cell) {
        painter.drawPolygon(
            widgets::SegmentPolygon(middle, box).translated(grid.cellX(cell), grid.top));
    }
}

}  // namespace readout
