/*
 * A dialog for editing the alarms of an AlarmWatch. ShowSettings fills the text box from each
 * rule's Text. Apply parses the box and hands the result to the watch only when it differs from
 * the rules set. The status list is rebuilt on every alarmsChanged. The Acknowledge button calls
 * AcknowledgeAll directly and is enabled only while some alarm is raised.
 */
#include "guards/AlarmsDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "guards/AlarmWatch.h"

namespace guards {

AlarmsDialog::AlarmsDialog(AlarmWatch& alarms, QWidget* parent)
    : QDialog(parent),
      rules(new QPlainTextEdit(this)),
      error(new QLabel(this)),
      statuses(new QListWidget(this)),
      acknowledge(new QPushButton(QStringLiteral("Acknowledge"), this)),
      alarms_(alarms) {
    setWindowTitle(QStringLiteral("Alarms"));
    auto* help = new QLabel(
        QStringLiteral("One alarm a line: V, I or P, then > or <, then the threshold in V, A or "
                       "W, and :off to switch the output off, e.g. I>0.4:off. An alarm is "
                       "raised when its condition holds on two polling cycles in a row."),
        this);
    help->setWordWrap(true);
    error->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(help);
    layout->addWidget(rules);
    layout->addWidget(error);
    layout->addWidget(statuses);
    layout->addWidget(acknowledge);
    layout->addWidget(buttons);
    // Connected to the watch rather than the dialog, so acknowledging works even while the text
    // box holds edits that were not applied.
    connect(acknowledge, &QPushButton::clicked, &alarms_, &AlarmWatch::AcknowledgeAll);
    // OK closes the dialog only when every line parses. Otherwise the dialog stays open and shows
    // the error.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (Apply()) {
            accept();
        }
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(&alarms_, &AlarmWatch::alarmsChanged, this, &AlarmsDialog::ShowStatuses);
    // Fills the list now, before any alarmsChanged arrives.
    ShowStatuses();
}

void AlarmsDialog::ShowSettings() {
    QStringList lines;
    for (const AlarmRule& rule : alarms_.Rules()) {
        lines << rule.Text();
    }
    // Text is used rather than Label, so ":off" appears in the box and a rule keeps its action
    // when the text is applied again.
    rules->setPlainText(lines.join(QLatin1Char('\n')));
    error->clear();
    ShowStatuses();
    show();
    raise();
    activateWindow();
}

bool AlarmsDialog::Apply() {
    QString why;
    std::optional<std::vector<AlarmRule>> parsed =
        ParseAlarmRules(rules->toPlainText().split(QLatin1Char('\n')), &why);
    if (!parsed) {
        error->setText(why);
        return false;
    }
    error->clear();
    // SetRules clears every raised alarm, so pressing OK with the same rules must not call it.
    // Example: I>0.4:off is raised and OK is pressed unchanged; the rules compare equal and the
    // alarm stays raised.
    if (*parsed != alarms_.Rules()) {
        alarms_.SetRules(std::move(*parsed));
    }
    return true;
}

void AlarmsDialog::ShowStatuses() {
    statuses->clear();
    bool anyRaised = false;
    for (const AlarmStatus& status : alarms_.Statuses()) {
        // Two spaces separate the label from the mark.
        statuses->addItem(status.raised ? status.label + QStringLiteral("  raised") : status.label);
        anyRaised = anyRaised || status.raised;
    }
    acknowledge->setEnabled(anyRaised);
}

}  // namespace guards
