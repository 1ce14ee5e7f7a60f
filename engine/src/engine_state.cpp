#include "engine_state.h"

namespace tintcore {

EngineState::EngineState()
    : preparedColor(std::make_unique<TRepeatColorCorrection>()),
      preparedLayer(std::make_unique<TRepeatLayerCorrection>()) {
    for (int32_t op = 0; op < 6; ++op)
        slots[op] = createRepeatObject(op);
}

namespace {
// Created when the library is loaded, destroyed when it is unloaded.
EngineState state;
} // namespace

EngineState& engineState() {
    return state;
}

} // namespace tintcore
