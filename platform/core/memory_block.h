#pragma once
// A movable block of bytes handed out by handle: the owner keeps the block, users lock it to
// reach its bytes and unlock it again. A block of size 0 has no bytes and cannot be locked.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace varnell {

class PagePopulator;

// Frees the bytes of a memory block: a mapping (base and length) or a calloc block.
struct FreeBytes {
    void* mapping = nullptr;
    size_t mappedLength = 0;
    void operator()(uint8_t* p) const noexcept;
};

class MemoryBlock {
public:
    MemoryBlock();
    ~MemoryBlock();
    MemoryBlock(const MemoryBlock&) = delete;
    MemoryBlock& operator=(const MemoryBlock&) = delete;

    // A zero-filled block of the size, or null when the memory cannot be had.
    static std::unique_ptr<MemoryBlock> create(size_t size) noexcept;

    size_t size() const { return size_; }
    // The bytes of the block, or null for a block of size 0. Every lock is paired with unlock.
    uint8_t* lock() noexcept;
    void unlock() noexcept;
    int lockCount() const { return locks_; }
    // Direct access for the owner, without lock bookkeeping.
    uint8_t* data() { return bytes_.get(); }
    const uint8_t* data() const { return bytes_.get(); }

    // Changes the size, keeping the leading bytes and zero-filling new ones; false (and the
    // block unchanged) when the memory cannot be had.
    bool resize(size_t size) noexcept;
    // A copy of the block, or null when the memory cannot be had.
    std::unique_ptr<MemoryBlock> clone() const noexcept;
    // For a fresh block that is about to be written: its pages are faulted in on helper
    // threads meanwhile, front first (see PagePopulator). Only blocks mapped on their own;
    // the contents are not touched.
    void populateAhead() noexcept;

private:
    using Bytes = std::unique_ptr<uint8_t[], FreeBytes>;
    // size zero-filled bytes, or null when the memory cannot be had.
    static Bytes allocateZeroed(size_t size) noexcept;
    Bytes bytes_;
    size_t size_ = 0;
    int locks_ = 0;
    std::unique_ptr<PagePopulator> populator_; // declared after bytes_: stops before they go
};

// The handle of a block as it crosses library boundaries.
using BlockHandle = MemoryBlock*;

} // namespace varnell
