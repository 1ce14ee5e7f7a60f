/*
 * Reports progress and reads files for the decoders. ByteSource pulls blocks of up to 64 KB
 * through FileReader, so the file position runs ahead of the bytes a decoder has taken.
 */
#include "file_kit_p.h"

#include <algorithm>
#include <cstring>

namespace varnell::kit {

bool Progress::report(uint64_t done, uint64_t total) {
    if (stopped_)
        return false;
    if (!func_ || total == 0)
        return true;
    // Whole percentages are compared, so 37 and 38 of 300 both give 12 and cause one call.
    const auto percent = static_cast<int32_t>(done >= total ? 100 : done * 100 / total);
    if (percent == last_)
        return true;
    last_ = percent;
    if (func_(percent) == kKitCancel)
        stopped_ = true;
    return !stopped_;
}

uint64_t FileReader::tell() const {
    const off_t pos = ftello(file_);
    // A failed query counts as the end of the file, which makes refill stop.
    return pos < 0 ? size_ : static_cast<uint64_t>(pos);
}

bool FileReader::seek(uint64_t offset) {
    // The end itself is a valid target; fseeko alone would also accept offsets beyond it.
    if (offset > size_)
        return false;
    return fseeko(file_, static_cast<off_t>(offset), SEEK_SET) == 0;
}

bool FileReader::read(void* data, size_t n) {
    return n == 0 || std::fread(data, 1, n, file_) == n;
}

bool ByteSource::refill() {
    const uint64_t left = in_.size() > in_.tell() ? in_.size() - in_.tell() : 0;
    const size_t n = left < sizeof buffer_ ? static_cast<size_t>(left) : sizeof buffer_;
    if (n == 0 || !in_.read(buffer_, n))
        return false;
    pos_ = 0;
    end_ = n;
    return true;
}

bool ByteSource::read(uint8_t* data, size_t n) {
    while (n > 0) {
        if (pos_ == end_ && !refill())
            return false;
        const size_t part = std::min(n, end_ - pos_);
        std::memcpy(data, buffer_ + pos_, part);
        pos_ += part;
        data += part;
        n -= part;
    }
    return true;
}

} // namespace varnell::kit
