#include "memory_block.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace varnell {

void MemoryBlock::FreeBytes::operator()(uint8_t* p) const noexcept { std::free(p); }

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
    if (size == 0) {
        bytes_.reset();
        size_ = 0;
        return true;
    }
    // calloc hands out large blocks as fresh zero pages, so a new picture costs no pass of
    // zero-filling before its owner writes it.
    std::unique_ptr<uint8_t[], FreeBytes> bytes(static_cast<uint8_t*>(std::calloc(size, 1)));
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

} // namespace varnell
