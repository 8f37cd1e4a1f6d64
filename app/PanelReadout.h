#pragma once
// The big read-out in the panel: its entry in the trend window, its window (made when first
// asked for, kept while the panel runs, placed beside the main window the first time), and
// the regulation text it shows. It sends nothing.

#include <QObject>
#include <QString>
#include <memory>

class QAction;
class QWidget;
class Session;
namespace readout {
class BigReadoutWindow;
}

class PanelReadout : public QObject {
    Q_OBJECT

  public:
    // session must outlive this object; window is the main window, its parent.
    PanelReadout(Session& session, QWidget* window);
    ~PanelReadout() override;

    // Shows the big read-out, raised and active.
    void Show();
    // The trend window's entry: shows the big read-out.
    QAction* ShowAction() const { return show_; }
    // The window, made (hidden) when there is none yet, for tests and tools.
    readout::BigReadoutWindow& Window();
    bool Made() const { return window_ != nullptr; }

  public slots:
    // "CV", "CC" or "": shown in the big read-out.
    void ShowRegulation(const QString& text);

  private:
    Session& session_;
    QWidget* main_;
    QAction* show_;  // child of this object
    std::unique_ptr<readout::BigReadoutWindow> window_;
    QString regulation_;
    bool placed_ = false;
};
