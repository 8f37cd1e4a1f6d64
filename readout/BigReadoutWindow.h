#pragma once
// The big read-out: the measured voltage, current and power in seven-segment digits that
// grow with the window, the output's state and the regulation (CV or CC), to be read from
// across the bench. It follows the session through its signals and its snapshot of the
// instrument: while the link is not live every part is dimmed, as the main window's
// read-outs are, and says why; a quantity never measured, or whose last answer was no
// number, shows dashes. F11 or a double-click fills the screen with it, and Esc or another
// double-click leaves the full screen. It sends nothing.

#include <QString>
#include <QWidget>
#include <array>
#include <optional>
#include <utility>

#include "readout/BigReadoutLayout.h"
#include "session/LinkHealth.h"

class QLabel;
class Session;
struct InstrumentState;

namespace readout {

class BigDigits;

class BigReadoutWindow : public QWidget {
    Q_OBJECT
  public:
    // session must outlive this window.
    explicit BigReadoutWindow(Session& session, QWidget* parent = nullptr);

    const BigDigits& Digits(Quantity quantity) const;
    QString OutputText() const;
    QString RegulationShown() const;
    QString LinkText() const;
    bool Lit() const { return lit_; }
    // The digits' scale as laid out for the window's size.
    int SegmentSize() const { return layout_.segmentSize; }

  public slots:
    // The regulation as judged elsewhere: "CV", "CC", or "" when there is none to show.
    void ShowRegulation(const QString& text);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    void ShowLink(LinkState state, const QString& reason);
    void ShowState(const InstrumentState& state);
    void ApplyLayout();
    void ApplyColours();
    void ToggleFullScreen();

    Session& session_;
    std::array<BigDigits*, kQuantities> digits_{};
    std::array<QLabel*, kQuantities> units_{};
    QLabel* output_ = nullptr;
    QLabel* regulation_ = nullptr;
    QLabel* link_ = nullptr;
    BigReadoutLayout layout_;
    bool lit_ = false;
    bool outputOn_ = false;
    // The lighting last applied (lit, output on): a poll's replies that change neither
    // repaint nothing but the digits whose value changed.
    std::optional<std::pair<bool, bool>> coloursShown_;
};

}  // namespace readout
