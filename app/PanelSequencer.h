#pragma once
// The sequencer in the panel: its window, its run against the device session, and what the
// run tells the rest of the panel (the recording's step column and comment rows). It
// watches the operator's own settings through the main window's actions and preset buttons,
// so a hand setting holds a run, and it asks before the main window closes during a run.
// Unused, it sends nothing and shows nothing but its "Sequence..." entry in the trend window.

#include <QObject>
#include <QString>
#include <memory>

class QAction;
class TForm1;
namespace sequence {
class SequenceRun;
class SequenceWindow;
}  // namespace sequence

class PanelSequencer : public QObject {
    Q_OBJECT

  public:
    // window: the main window, its parent; its session and history must exist.
    explicit PanelSequencer(TForm1& window);
    ~PanelSequencer() override;

    // Shows the sequence window, the first time beside the main window.
    void ShowWindow();
    // The same as the panel opens (--sequence): the two windows are arranged together.
    void ShowWindowAtStartUp();
    // Opens a sequence file into the window (--sequence); false with the error.
    bool Open(const QString& path, QString* error);
    // Starts the window's sequence once the link is confirmed (--run). exitAfterRun: nobody
    // attends the run, and the program ends with the run's exit status when it ends.
    void RunWhenConfirmed(bool exitAfterRun);

    // Before the main window closes: false when a run goes and the operator keeps it. When
    // the operator agrees to close, the run is aborted and its end state sent first.
    bool ConfirmClose();

    // Shows the sequence window: the trend window's entry for it.
    QAction* ShowAction() const { return show_; }

    sequence::SequenceRun& Run() const { return *run_; }
    sequence::SequenceWindow& Window() const { return *window_; }

  private:
    void WatchHandSettings();
    void Place(bool moveMainWindow);
    void StartUnattended(bool exitAfterRun);

    TForm1& main_;
    sequence::SequenceRun* run_;  // child of this object
    QAction* show_;               // child of this object
    std::unique_ptr<sequence::SequenceWindow> window_;
    bool placed_ = false;
};
