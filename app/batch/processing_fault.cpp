#include "processing_fault.h"

#include "platform/core/regular_file.h"
#include "tintcore.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include <unistd.h>

namespace varnell::batch {

namespace {

// The layout of a processing file, as far as the checked values: the header (signature,
// reserved bytes, version, operation code), then the passes of the colour filter, or the
// correction table of four channels before the tone.
constexpr off_t kOperationAt = 16;
constexpr off_t kBodyAt = 20;
constexpr off_t kToneAt = kBodyAt + 4 * 256;

// Reads the little-endian value of N bytes at the offset of the file; false when the file is
// shorter.
template <size_t N> bool readAt(int fd, off_t at, uint64_t& value) {
    std::array<uint8_t, N> bytes{};
    if (::pread(fd, bytes.data(), N, at) != static_cast<ssize_t>(N))
        return false;
    value = 0;
    for (size_t i = 0; i < N; ++i)
        value |= uint64_t{bytes[i]} << (8 * i);
    return true;
}

std::string passesFault(int fd) {
    uint64_t bits = 0;
    if (!readAt<4>(fd, kBodyAt, bits))
        return {};
    const auto passes = static_cast<int32_t>(static_cast<uint32_t>(bits));
    if (passes >= TNC_MIN_FILTER_PASSES && passes <= TNC_MAX_FILTER_PASSES)
        return {};
    return "the colour filter's passes are " + std::to_string(passes) + ", not " +
           std::to_string(TNC_MIN_FILTER_PASSES) + " to " + std::to_string(TNC_MAX_FILTER_PASSES);
}

std::string toneFault(int fd) {
    uint64_t bits = 0;
    if (!readAt<8>(fd, kToneAt, bits))
        return {};
    const double tone = std::bit_cast<double>(bits);
    if (tone >= TNC_MIN_TONE && tone <= TNC_MAX_TONE)
        return {};
    char text[96];
    std::snprintf(text, sizeof text, "the tone is %g, not a number from %.2f to %.2f", tone,
                  TNC_MIN_TONE, TNC_MAX_TONE);
    return text;
}

} // namespace

std::string processingValueFault(const std::string& processingFile) {
    const int fd = OpenRegularFileForReading(processingFile.c_str());
    if (fd < 0)
        return {};
    std::string fault;
    uint64_t operation = 0;
    if (readAt<4>(fd, kOperationAt, operation)) {
        if (operation == TNC_OP_COLOR_FILTER)
            fault = passesFault(fd);
        else if (operation == TNC_OP_IMAGE_CORRECTION || operation == TNC_OP_LAYER_CORRECTION)
            fault = toneFault(fd);
    }
    ::close(fd);
    return fault;
}

std::optional<int32_t> processingOperation(const std::string& processingFile) {
    const int fd = OpenRegularFileForReading(processingFile.c_str());
    if (fd < 0)
        return std::nullopt;
    uint64_t operation = 0;
    const bool read = readAt<4>(fd, kOperationAt, operation);
    ::close(fd);
    if (!read)
        return std::nullopt;
    return static_cast<int32_t>(static_cast<uint32_t>(operation));
}

} // namespace varnell::batch
