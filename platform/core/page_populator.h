#pragma once
// Faults the pages of a fresh mapping in on helper threads while the program goes on, so
// that the first writer does not wait for the kernel to hand out and zero every page itself.
// The bytes are never touched: a page the writer reached first stays as it wrote it.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

namespace varnell {

class PagePopulator {
public:
    // Starts on bytes [data, data + size). Threads take interleaved chunks from the front, so
    // the first rows are ready first. Nothing starts where the kernel cannot populate.
    PagePopulator(uint8_t* data, size_t size);
    // Stops between chunks and waits for the threads: the bytes may go right after.
    ~PagePopulator();
    PagePopulator(const PagePopulator&) = delete;
    PagePopulator& operator=(const PagePopulator&) = delete;

private:
    // Faults in the chunk at offset.
    void Run(uint8_t* data, size_t size, size_t offset);

    std::vector<std::thread> threads_;
    std::atomic<bool> stop_{false};
};

} // namespace varnell
