#include "page_populator.h"

#include <algorithm>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace varnell {

namespace {

constexpr size_t kChunk = size_t(2) << 20; // one huge page
// A few threads are enough: the kernel serialises much of the work behind them.
constexpr unsigned kMaxThreads = 4;

} // namespace

PagePopulator::PagePopulator(uint8_t* data, size_t size) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    if (data == nullptr || size == 0)
        return;
    const size_t chunks = (size + kChunk - 1) / kChunk;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t count = std::min<size_t>({kMaxThreads, cores > 1 ? cores - 1 : 1, chunks});
    try {
        for (size_t first = 0; first < count; ++first)
            threads_.emplace_back([this, data, size, first, count] {
                for (size_t offset = first * kChunk; offset < size && !stop_.load();
                     offset += count * kChunk)
                    Run(data, size, offset);
            });
    } catch (...) {
        // No thread to be had: the writer faults the pages in itself, as without us.
    }
#else
    (void)data;
    (void)size;
#endif
}

void PagePopulator::Run(uint8_t* data, size_t size, size_t offset) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    // madvise wants a page-aligned start; the block may begin inside a page.
    const auto page = uintptr_t(4096);
    const auto begin = reinterpret_cast<uintptr_t>(data + offset) & ~(page - 1);
    const auto end = reinterpret_cast<uintptr_t>(data + std::min(size, offset + kChunk));
    // A kernel without populate-write refuses the first chunk: the rest are not asked for.
    if (madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE) != 0)
        stop_ = true;
#else
    (void)data;
    (void)size;
    (void)offset;
#endif
}

PagePopulator::~PagePopulator() {
    stop_ = true;
    for (std::thread& t : threads_)
        t.join();
}

} // namespace varnell
