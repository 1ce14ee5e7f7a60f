#pragma once
// What the processor offers beyond plain x86-64, asked once: the pixel loops that use byte
// shuffles take their vector path only where the CPU has it.

namespace varnell::cpu {

inline bool hasSsse3() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("ssse3") != 0;
    }();
    return has;
}

inline bool hasSse41() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("sse4.1") != 0;
    }();
    return has;
}

} // namespace varnell::cpu
