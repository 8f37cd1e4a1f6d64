#pragma once
// One of the big read-out's numbers: the panel's seven-segment read-out, which shows a row
// of dashes instead of a number while there is no measurement to show (never measured, or
// the instrument's last answer was no number).

#include <optional>

#include "widgets/TiSevenSegmentAnalog.h"

namespace readout {

class BigDigits : public TiSevenSegmentAnalog {
    Q_OBJECT
  public:
    using TiSevenSegmentAnalog::TiSevenSegmentAnalog;

    // The value to show, or none for dashes.
    void ShowMeasurement(std::optional<double> value);
    bool ShowsDashes() const { return !hasValue_; }

  protected:
    void paintReadout(QPainter& painter) const override;

  private:
    bool hasValue_ = false;
};

}  // namespace readout
