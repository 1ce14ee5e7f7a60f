#include "memory_block.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace varnell {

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
    std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[size]);
    if (!bytes)
        return false;
    const size_t kept = std::min(size, size_);
    if (kept)
        std::memcpy(bytes.get(), bytes_.get(), kept);
    std::memset(bytes.get() + kept, 0, size - kept);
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
