#pragma once
// The guards for the board on the bench, in the panel: the limits dialog and the alarms
// dialog behind two actions (for whichever window offers them), the alarms and the
// regulation mode on the session, and how an alarm or a refusal is told: a message beside
// the main window, a status-bar panel naming the raised alarms, a marker in the history, a
// comment row in the recording and a desktop notification where the desktop has the service.
// With no limit and no alarm set it sends nothing and shows nothing.

#include <QObject>
#include <QString>
#include <vector>

#include "guards/AlarmRule.h"
#include "session/RegulationMode.h"

class QAction;
class QMessageBox;
class QWidget;
class PanelHistory;
class Session;
class TStatusBar;
namespace guards {
class AlarmWatch;
class AlarmsDialog;
class CycleWatch;
class LimitsDialog;
class RegulationWatch;
}  // namespace guards

class PanelGuards : public QObject {
    Q_OBJECT

  public:
    // session, history and statusBar must outlive this object; window is its parent and the
    // parent of its dialogs and messages.
    PanelGuards(Session& session, PanelHistory& history, TStatusBar& statusBar, QWidget* window);
    ~PanelGuards() override;

    // "Limits..." and "Alarms...": open their dialogs.
    QAction* LimitsAction() const { return limitsAction_; }
    QAction* AlarmsAction() const { return alarmsAction_; }

    guards::AlarmWatch& Alarms() const { return *alarms_; }
    guards::RegulationWatch& Regulation() const { return *regulation_; }
    // Made when first opened.
    guards::LimitsDialog& Limits();
    guards::AlarmsDialog& AlarmsWindow();

    // A setting of the operator's refused, e.g. "refused: 24 V is above the board's limit of
    // 5 V": said in the message beside the main window.
    void ShowRefusal(const QString& refusal);
    // The message beside the main window, once one was shown.
    QMessageBox* Message() const { return message_; }

  signals:
    // As guards::RegulationWatch tells it, for the read-outs that show it.
    void regulationChanged(RegulationMode mode);

  private:
    void Tell(const QString& title, const QString& text);
    void AlarmRaised(const QString& label, const QString& message);
    void ShowRaised();

    Session& session_;
    PanelHistory& history_;
    TStatusBar* bar_;
    QWidget* window_;
    guards::CycleWatch* cycles_;                    // child of this object
    guards::AlarmWatch* alarms_;                    // child of this object
    guards::RegulationWatch* regulation_;           // child of this object
    QAction* limitsAction_;                         // child of this object
    QAction* alarmsAction_;                         // child of this object
    guards::LimitsDialog* limits_ = nullptr;        // child of the window
    guards::AlarmsDialog* alarmsDialog_ = nullptr;  // child of the window
    QMessageBox* message_ = nullptr;                // child of the window
    // The status bar's "ALARM I>0.4" panel, added with the first raised alarm.
    int raisedPanel_ = -1;
};
