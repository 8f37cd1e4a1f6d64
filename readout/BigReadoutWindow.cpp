/*
 * Shows the session's voltage, current and power as scalable seven-segment rows, each with a unit
 * label, plus labels for the output state, the regulation and the link, in a top-level window that
 * LayOutBigReadout places for the current size. The constructor ties the window to the session:
 * linkStateChanged goes to ShowLink, which sets lit_ and then calls ShowState. replyApplied and
 * linkConfirmed re-read the session's snapshot through ShowState. ShowState fills the digits and
 * output text, then ApplyColours repaints the colours only when the (lit, output on) pair has
 * changed. ApplyLayout runs again on every resize, rescaling the segments and fonts.
 */
#include "readout/BigReadoutWindow.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPalette>

#include "readout/BigDigits.h"
#include "session/Session.h"
#include "widgets/MeasurementReadout.h"
#include "widgets/PixelFont.h"

namespace readout {

namespace {

// Pairs a read-out design with its unit text. The design is held by reference to the widgets'
// constant designs, not copied.
struct Row {
    const widgets::ReadoutDesign& design;
    const char* unit;
};
// The main window's read-outs, in its order.
const std::array<Row, kQuantities> kRows{{{widgets::kVoltageReadout, "V"},
                                          {widgets::kCurrentReadout, "A"},
                                          {widgets::kPowerReadout, "W"}}};

// Taken from the same designs as kRows and in the same order, so the layout reserves as many digit
// cells as each row's read-out shows.
constexpr DigitCounts kDigitCounts{widgets::kVoltageReadout.digits, widgets::kCurrentReadout.digits,
                                   widgets::kPowerReadout.digits};

constexpr QRgb kLitText = qRgb(230, 230, 230);
constexpr QRgb kOutputOnText = qRgb(0, 200, 0);
constexpr QRgb kRegulationText = qRgb(255, 160, 0);

// A colour as a dimmed read-out shows it: at a third.
QColor Shown(QRgb colour, bool lit) {
    const QColor full = QColor::fromRgb(colour);
    // Dimming divides each channel by three with integer division, so the output-on green (0, 200,
    // 0) shows as (0, 66, 0).
    return lit ? full : QColor(full.red() / 3, full.green() / 3, full.blue() / 3);
}

void SetTextColour(QLabel& label, const QColor& colour) {
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, colour);
    label.setPalette(palette);
}

// Keeps only the number from the measurement. A quantity with no measurement stays nullopt for
// ShowMeasurement.
std::optional<double> ValueOf(const std::optional<MeasuredValue>& measured) {
    return measured ? std::optional<double>(measured->value) : std::nullopt;
}

}  // namespace

// Qt::Window makes this a separate top-level window even when a parent is given.
BigReadoutWindow::BigReadoutWindow(Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window), session_(session) {
    setWindowTitle(tr("Big read-out"));
    setObjectName(QStringLiteral("bigReadoutWindow"));
    // Without auto-fill the black Window colour set below would not be painted behind the labels.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);

    // Row order fixes the index: ShowState writes voltage, current and power to rows 0, 1 and 2,
    // and Digits indexes by the quantity's value, so reordering kRows would move values between
    // rows.
    for (std::size_t row = 0; row < kRows.size(); ++row) {
        digits_[row] = new BigDigits(this);
        widgets::ConfigureMeasurementReadout(*digits_[row], kRows[row].design);
        digits_[row]->SetBorderStyle(TiBorderStyle::ibsNone);
        units_[row] = new QLabel(QString::fromLatin1(kRows[row].unit), this);
        units_[row]->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    }
    output_ = new QLabel(this);
    output_->setObjectName(QStringLiteral("outputState"));
    regulation_ = new QLabel(this);
    regulation_->setObjectName(QStringLiteral("regulation"));
    regulation_->setAlignment(Qt::AlignCenter);
    link_ = new QLabel(this);
    link_->setObjectName(QStringLiteral("linkState"));
    link_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The minimum is the smallest size the layout supports for these digit counts.
    setMinimumSize(SmallestBigReadoutSize(kDigitCounts));
    // Wide enough to read across the bench, still small beside the main window.
    resize(SmallestBigReadoutSize(kDigitCounts) * 2);

    connect(&session_, &Session::linkStateChanged, this, &BigReadoutWindow::ShowLink);
    // Each of these signals re-reads the whole snapshot rather than using any signal payload.
    const auto refresh = [this] { ShowState(session_.State()); };
    connect(&session_, &Session::replyApplied, this, refresh);
    connect(&session_, &Session::linkConfirmed, this, refresh);
    // Runs once with the current link state and no reason, so a window opened while the link is
    // not live says "not connected" and starts dimmed before any signal arrives.
    ShowLink(session_.State().link, {});
    ApplyLayout();
}

const BigDigits& BigReadoutWindow::Digits(Quantity quantity) const {
    return *digits_[static_cast<std::size_t>(quantity)];
}

QString BigReadoutWindow::OutputText() const {
    return output_->text();
}

QString BigReadoutWindow::RegulationShown() const {
    return regulation_->text();
}

QString BigReadoutWindow::LinkText() const {
    return link_->text();
}

void BigReadoutWindow::ShowRegulation(const QString& text) {
    regulation_->setText(text);
}

void BigReadoutWindow::ShowLink(LinkState state, const QString& reason) {
    // Only Live lights the window; every other link state dims it.
    lit_ = state == LinkState::Live;
    if (lit_) {
        link_->clear();
    } else {
        link_->setText(reason.isEmpty() ? tr("not connected") : reason);
    }
    // Re-runs ShowState so that ApplyColours sees the new lit_ value.
    ShowState(session_.State());
}

void BigReadoutWindow::ShowState(const InstrumentState& state) {
    digits_[0]->ShowMeasurement(ValueOf(state.voltage));
    digits_[1]->ShowMeasurement(ValueOf(state.current));
    digits_[2]->ShowMeasurement(ValueOf(state.power));
    // An unknown output state counts as off for colouring, while its text reads "OUTPUT --".
    outputOn_ = state.outputOn.value_or(false);
    output_->setText(!state.outputOn ? tr("OUTPUT --")
                                     : (*state.outputOn ? tr("OUTPUT ON") : tr("OUTPUT OFF")));
    ApplyColours();
}

void BigReadoutWindow::ApplyColours() {
    // coloursShown_ starts empty, so the first call always paints. After that, a reply that
    // changes neither lighting nor output state returns here.
    if (coloursShown_ == std::make_pair(lit_, outputOn_)) {
        return;
    }
    coloursShown_ = std::make_pair(lit_, outputOn_);
    for (std::size_t row = 0; row < kRows.size(); ++row) {
        digits_[row]->SetPowerOff(!lit_);
        SetTextColour(*units_[row], Shown(kLitText, lit_));
    }
    SetTextColour(*output_, Shown(outputOn_ ? kOutputOnText : kLitText, lit_));
    SetTextColour(*regulation_, Shown(kRegulationText, lit_));
    // The link label is never dimmed, so the reason stays readable while everything else is dark.
    SetTextColour(*link_, QColor::fromRgb(kLitText));
}

void BigReadoutWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ApplyLayout();
}

void BigReadoutWindow::keyPressEvent(QKeyEvent* event) {
    // Escape acts only in full screen; otherwise it goes on to the base handler like any other
    // key.
    if (event->key() == Qt::Key_F11 || (event->key() == Qt::Key_Escape && isFullScreen())) {
        ToggleFullScreen();
        return;
    }
    QWidget::keyPressEvent(event);
}

void BigReadoutWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    ToggleFullScreen();
    QWidget::mouseDoubleClickEvent(event);
}

void BigReadoutWindow::ToggleFullScreen() {
    // XOR flips only the full-screen bit, so a maximised state survives leaving full screen.
    setWindowState(windowState() ^ Qt::WindowFullScreen);
}

void BigReadoutWindow::ApplyLayout() {
    // Kept in layout_ so that SegmentSize reports the scale in use.
    layout_ = LayOutBigReadout(size(), kDigitCounts);
    for (std::size_t row = 0; row < kRows.size(); ++row) {
        BigDigits& digits = *digits_[row];
        digits.SetSegmentSize(layout_.segmentSize);
        digits.SetSegmentSeperation(layout_.segmentSize);
        digits.SetSegmentMargin(layout_.segmentMargin);
        digits.SetDigitSpacing(layout_.digitSpacing);
        // Only the top-left corner of the laid-out rectangle is applied to the digits.
        digits.move(layout_.digits[row].topLeft());
        units_[row]->setGeometry(layout_.units[row]);
        units_[row]->setFont(widgets::PixelFont(layout_.unitFontPixels, true));
    }
    output_->setGeometry(layout_.output);
    output_->setFont(widgets::PixelFont(layout_.statusFontPixels, true));
    regulation_->setGeometry(layout_.regulation);
    regulation_->setFont(widgets::PixelFont(layout_.statusFontPixels, true));
    link_->setGeometry(layout_.link);
    link_->setFont(widgets::PixelFont(layout_.linkFontPixels));
    // Long disconnect reasons wrap inside the link rectangle instead of being cut off.
    link_->setWordWrap(true);
}

}  // namespace readout
