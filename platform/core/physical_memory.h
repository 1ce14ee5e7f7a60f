#pragma once
// The size of the machine's main memory, for limits that scale with it.

#include <cstdint>

namespace varnell {

// Bytes of physical memory; 0 when the system does not say.
uint64_t PhysicalMemoryBytes() noexcept;

} // namespace varnell
