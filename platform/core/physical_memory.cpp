/*
 * Multiplies the system's page count by its page size.
 */
#include "physical_memory.h"

#include <unistd.h>

namespace varnell {

uint64_t PhysicalMemoryBytes() noexcept {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    // sysconf gives -1 for a value it cannot determine.
    if (pages <= 0 || pageSize <= 0)
        return 0;
    return uint64_t(pages) * uint64_t(pageSize);
}

} // namespace varnell
