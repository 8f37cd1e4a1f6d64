/*
 * Turns each live polling cycle's readings, with the session's output state and setpoints, into a
 * regulation mode, and forces Unknown when the link stops being live; Show emits regulationChanged
 * only when the mode differs from the one held.
 */
#include "guards/RegulationWatch.h"

#include "guards/CycleWatch.h"
#include "session/Session.h"

namespace guards {

RegulationWatch::RegulationWatch(const Session& session, CycleWatch& cycles, QObject* parent)
    : QObject(parent), session_(session) {
    connect(&cycles, &CycleWatch::liveCycle, this, &RegulationWatch::Judge);
    connect(&cycles, &CycleWatch::liveChanged, this, [this](bool live) {
        if (!live) {
            Show(RegulationMode::Unknown);
        }
    });
}

void RegulationWatch::Judge(const CycleReadings& readings) {
    const InstrumentState& state = session_.State();
    Show(JudgeRegulation(RegulationInputs{state.outputOn, readings.voltage, readings.current,
                                          state.voltageSetpoint, state.currentSetpoint}));
}

void RegulationWatch::Show(RegulationMode mode) {
    // A steady mode therefore emits nothing cycle after cycle.
    if (mode == mode_) {
        return;
    }
    mode_ = mode;
    emit regulationChanged(mode);
}

}  // namespace guards
