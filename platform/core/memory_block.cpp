#include "memory_block.h"

#include "page_populator.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace varnell {

namespace {

#if defined(__linux__)
// Pictures of several megabytes are mapped on their own and asked for huge pages: one page
// fault per 2 MB instead of 512 on first touch, and far fewer address-translation misses when
// a transform walks the picture by columns.
constexpr size_t kMapFrom = size_t(8) << 20;
constexpr size_t kHugePage = size_t(2) << 20;
#endif

} // namespace

void FreeBytes::operator()(uint8_t* p) const noexcept {
#if defined(__linux__)
    if (mapping) {
        munmap(mapping, mappedLength);
        return;
    }
#endif
    std::free(p);
}

MemoryBlock::Bytes MemoryBlock::allocateZeroed(size_t size) noexcept {
#if defined(__linux__)
    if (size >= kMapFrom) {
        if (size > SIZE_MAX - 2 * kHugePage)
            return Bytes(nullptr, FreeBytes{});
        // One huge page more than needed, so that the block can start on a huge-page boundary.
        const size_t length = (size + 2 * kHugePage - 1) & ~(kHugePage - 1);
        void* base = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                          -1, 0);
        if (base == MAP_FAILED)
            return Bytes(nullptr, FreeBytes{});
        const auto address = reinterpret_cast<uintptr_t>(base);
        const uintptr_t aligned = (address + kHugePage - 1) & ~uintptr_t(kHugePage - 1);
        madvise(reinterpret_cast<void*>(aligned), length - (aligned - address), MADV_HUGEPAGE);
        return Bytes(reinterpret_cast<uint8_t*>(aligned), FreeBytes{base, length});
    }
#endif
    // calloc hands out fresh zero pages, so a new block costs no pass of zero-filling.
    return Bytes(static_cast<uint8_t*>(std::calloc(size, 1)), FreeBytes{});
}

MemoryBlock::MemoryBlock() = default;
MemoryBlock::~MemoryBlock() = default;

std::unique_ptr<MemoryBlock> MemoryBlock::create(size_t size) noexcept {
    std::unique_ptr<MemoryBlock> block(new (std::nothrow) MemoryBlock);
    if (!block || !block->resize(size))
        return nullptr;
    return block;
}

uint8_t* MemoryBlock::lock() noexcept {
    if (size_ == 0)
        return nullptr;
    ++locks_;
    return bytes_.get();
}

void MemoryBlock::unlock() noexcept {
    if (locks_ > 0)
        --locks_;
}

bool MemoryBlock::resize(size_t size) noexcept {
    if (size == size_)
        return true;
    populator_.reset();
    if (size == 0) {
        bytes_.reset();
        size_ = 0;
        return true;
    }
    Bytes bytes = allocateZeroed(size);
    if (!bytes)
        return false;
    const size_t kept = std::min(size, size_);
    if (kept)
        std::memcpy(bytes.get(), bytes_.get(), kept);
    bytes_ = std::move(bytes);
    size_ = size;
    return true;
}

std::unique_ptr<MemoryBlock> MemoryBlock::clone() const noexcept {
    auto copy = create(size_);
    if (copy && size_)
        std::memcpy(copy->bytes_.get(), bytes_.get(), size_);
    return copy;
}

void MemoryBlock::populateAhead() noexcept {
    if (bytes_.get_deleter().mapping == nullptr || populator_)
        return;
    try {
        populator_ = std::make_unique<PagePopulator>(bytes_.get(), size_);
    } catch (...) {
        // Without helpers the writer faults its pages in itself.
    }
}

} // namespace varnell
