/*
 * Works out the memory limit of the undo history in bytes. A positive stored number of megabytes
 * wins; otherwise the limit is a quarter of physical memory, or a fixed fallback when that size is
 * reported as 0.
 */
#include "history_settings.h"

#include "platform/core/physical_memory.h"
#include "registry_settings.h"

#include <algorithm>

namespace varnell {

namespace {

constexpr int64_t kMegabyte = int64_t(1) << 20;
constexpr uint64_t kShareOfMemory = 4; // a quarter

} // namespace

int64_t DefaultHistoryLimit(uint64_t physicalBytes) {
    if (physicalBytes == 0)
        return kFallbackHistoryLimit;
    // For 8 GiB this gives 2 GiB. After the division even the largest uint64_t fits in int64_t.
    return int64_t(physicalBytes / kShareOfMemory);
}

int32_t ReadHistoryLimitMegabytes() {
    const int32_t megabytes = ReadSettingInteger(QString::fromLatin1(kHistorySection),
                                                 QString::fromLatin1(kHistoryMemoryLimitName), 0);
    // A negative stored value counts as 0 and so selects the default.
    return std::max(megabytes, 0);
}

int64_t ReadHistoryLimit() {
    const int32_t megabytes = ReadHistoryLimitMegabytes();
    // Computed in 64 bits: 2048 megabytes are already 2^31 bytes, too many for an int32_t.
    if (megabytes > 0)
        return int64_t(megabytes) * kMegabyte;
    return DefaultHistoryLimit(PhysicalMemoryBytes());
}

void WriteHistoryLimitMegabytes(int32_t megabytes) {
    WriteSettingInteger(QString::fromLatin1(kHistorySection),
                        QString::fromLatin1(kHistoryMemoryLimitName), megabytes);
}

} // namespace varnell
