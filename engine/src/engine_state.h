#pragma once
// The engine's global state: the six last-processing slots, the two prepared corrections and
// the preset. It lives from library load to unload; calls come from one thread only.

#include "repeat_objects.h"

#include <array>

namespace tintcore {

struct EngineState {
    EngineState();
    std::array<std::unique_ptr<TRepeatBase>, 6> slots;
    std::unique_ptr<TRepeatColorCorrection> preparedColor;
    std::unique_ptr<TRepeatLayerCorrection> preparedLayer;
    std::unique_ptr<TRepeatBase> preset;
    int32_t presetOperation = -1;
};

EngineState& engineState();

inline bool isSlot(int32_t operation) {
    return operation >= 0 && operation < 6;
}

} // namespace tintcore
