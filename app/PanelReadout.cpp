/*
 * Creates the big read-out window only when it is first needed and places it beside the main
 * window the first time it is shown. It keeps the latest regulation text, so the window shows that
 * text whether it already exists or is made later.
 */
#include "app/PanelReadout.h"

#include <QAction>

#include "app/WindowBeside.h"
#include "readout/BigReadoutWindow.h"

PanelReadout::PanelReadout(Session& session, QWidget* window)
    : QObject(window),
      session_(session),
      main_(window),
      show_(new QAction(QStringLiteral("Big read-out"), this)) {
    show_->setToolTip(
        QStringLiteral("Voltage, current and power in large digits, to read across the bench"));
    connect(show_, &QAction::triggered, this, &PanelReadout::Show);
}

PanelReadout::~PanelReadout() = default;

readout::BigReadoutWindow& PanelReadout::Window() {
    if (!window_) {
        window_ = std::make_unique<readout::BigReadoutWindow>(session_);
        // The program ends when its main window closes, whether this one is open or not.
        window_->setAttribute(Qt::WA_QuitOnClose, false);
        // A window made after earlier ShowRegulation calls starts with the last stored text rather
        // than blank.
        window_->ShowRegulation(regulation_);
    }
    return *window_;
}

void PanelReadout::Show() {
    readout::BigReadoutWindow& window = Window();
    if (!placed_) {
        PlaceWindowBeside(*main_, window, false);
        placed_ = true;
    }
    window.show();
    window.raise();
    window.activateWindow();
}

void PanelReadout::ShowRegulation(const QString& text) {
    regulation_ = text;
    if (window_) {
        window_->ShowRegulation(text);
    }
}
