/*
 * Feeds the metrics collector. Each signal that can change a reported value (link state, link
 * confirmation, applied replies, completed cycles, counter resets, sequence steps and their end)
 * leads to Refresh, which builds a whole snapshot and hands it over. Alarms reach the collector on
 * their own path, through SetAlarms. The endpoint is made together with the collector, but no
 * socket is opened until Start.
 */
#include "app/PanelMetrics.h"

#include <cstdio>

#include "app/PanelGuards.h"
#include "app/PanelHistory.h"
#include "app/PanelSequencer.h"
#include "app/Unit1.h"
#include "guards/AlarmJudge.h"
#include "guards/AlarmWatch.h"
#include "history/HistoryModel.h"
#include "metrics/MetricsCollector.h"
#include "metrics/MetricsEndpoint.h"
#include "sequence/SequenceRun.h"
#include "serial/TComm.h"
#include "session/Session.h"

// The endpoint is given a shared pointer to the collector, so both hold it.
PanelMetrics::PanelMetrics(TForm1& window)
    : QObject(&window),
      main_(window),
      collector_(std::make_shared<metrics::MetricsCollector>()),
      endpoint_(std::make_unique<metrics::MetricsEndpoint>(collector_)) {
    Session& session = window.DeviceSession();
    connect(&session, &Session::linkStateChanged, this, &PanelMetrics::Refresh);
    connect(&session, &Session::linkConfirmed, this, &PanelMetrics::Refresh);
    connect(&session, &Session::replyApplied, this, &PanelMetrics::Refresh);
    history::HistoryModel& history = window.History().Model();
    connect(&history, &history::HistoryModel::cycleCompleted, this, &PanelMetrics::Refresh);
    connect(&history, &history::HistoryModel::countersReset, this, &PanelMetrics::Refresh);
    sequence::SequenceRun& run = window.Sequencer().Run();
    // step_ is kept here because each snapshot copies it. The end of a run resets it, so no step
    // is reported afterwards.
    connect(&run, &sequence::SequenceRun::stepStarted, this, [this](int step, int) {
        step_ = step;
        Refresh();
    });
    connect(&run, &sequence::SequenceRun::ended, this, [this] {
        step_.reset();
        Refresh();
    });
    guards::AlarmWatch& alarms = window.Guards().Alarms();
    // Each change sends the full list of labels and raised flags, not just the alarm that changed.
    connect(&alarms, &guards::AlarmWatch::alarmsChanged, this, [this, &alarms] {
        std::vector<std::pair<QString, bool>> states;
        for (const guards::AlarmStatus& status : alarms.Statuses()) {
            states.emplace_back(status.label, status.raised);
        }
        SetAlarms(states);
    });
    // The first snapshot is taken now, so the collector has values before any signal arrives.
    Refresh();
}

PanelMetrics::~PanelMetrics() = default;

bool PanelMetrics::Start(const remote::ListenAddress& where, const remote::AllowList& allowed,
                         QString* error) {
    if (!endpoint_->Start(where, allowed, error)) {
        return false;
    }
    if (!where.address.isLoopback()) {
        std::fprintf(stderr,
                     "psu-panel: warning: the metrics endpoint listens on %s:%u, beyond this "
                     "computer; clients other than the loopback need --allow\n",
                     where.address.toString().toLocal8Bit().constData(), Port());
    }
    return true;
}

quint16 PanelMetrics::Port() const {
    return endpoint_->Port();
}

void PanelMetrics::SetAlarms(const std::vector<std::pair<QString, bool>>& alarms) {
    // The collector takes std::string labels, so each QString is converted here.
    std::vector<std::pair<std::string, bool>> plain;
    plain.reserve(alarms.size());
    for (const auto& [label, raised] : alarms) {
        plain.emplace_back(label.toStdString(), raised);
    }
    collector_->SetAlarms(plain);
}

void PanelMetrics::Refresh() {
    Session& session = main_.DeviceSession();
    metrics::MetricsSnapshot snapshot;
    // Each Refresh rebuilds every field from current state, so a missed signal is made good by the
    // next one.
    snapshot.instrument = session.State();
    snapshot.port = main_.cm1->CommName();
    snapshot.totals = session.Health().Totals();
    const history::EnergyCounters& counters = main_.History().Model().Counters();
    snapshot.energyWattHours = counters.EnergyWh();
    snapshot.chargeAmpereHours = counters.ChargeAh();
    snapshot.sequenceStep = step_;
    collector_->Update(std::move(snapshot));
}
