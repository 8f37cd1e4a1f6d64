#pragma once
// Where the operator sets the alarms, one a line in the form of guards/AlarmRule.h, sees
// which are raised and acknowledges them (an alarm that switched the output off stays raised
// until then).

#include <QDialog>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace guards {

class AlarmWatch;

class AlarmsDialog : public QDialog {
    Q_OBJECT

  public:
    // alarms must outlive this dialog.
    explicit AlarmsDialog(AlarmWatch& alarms, QWidget* parent = nullptr);

    // Shows the alarms set, then the dialog.
    void ShowSettings();
    // Reads the rules from the text; false, with the error shown, when a line is wrong (the
    // alarms set stay as they were).
    bool Apply();

    QPlainTextEdit* rules;
    QLabel* error;
    QListWidget* statuses;     // one row per alarm set: its label, and "raised" when it is
    QPushButton* acknowledge;  // clears every raised alarm

  private:
    void ShowStatuses();

    AlarmWatch& alarms_;
};

}  // namespace guards
