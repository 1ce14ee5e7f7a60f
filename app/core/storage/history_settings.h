#pragma once
// How much memory the undo history of one image window may hold: the stored value
// "History\MemoryLimit" in megabytes when it is positive, otherwise a quarter of the machine's
// memory. The newest step is kept whatever it costs.

#include <QString>

#include <cstdint>

namespace varnell {

inline constexpr char kHistorySection[] = "History";
inline constexpr char kHistoryMemoryLimitName[] = "MemoryLimit"; // megabytes

// Used when the machine does not tell its memory size.
inline constexpr int64_t kFallbackHistoryLimit = int64_t(1) << 30;

// A quarter of the given physical memory (the fallback when it is unknown).
int64_t DefaultHistoryLimit(uint64_t physicalBytes);
// The limit in bytes from the stored value, or the default for this machine.
int64_t ReadHistoryLimit();
// The stored value in megabytes; 0 for the default.
int32_t ReadHistoryLimitMegabytes();
void WriteHistoryLimitMegabytes(int32_t megabytes);

} // namespace varnell
