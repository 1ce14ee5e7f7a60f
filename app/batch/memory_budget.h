#pragma once
// The memory the pictures in hand may take together: by default half of the memory available
// when the run starts, or what --memory-budget says. A picture is weighed by its decoded size
// before it is decoded, from its file's header.

#include "batch_options.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnell::batch {

// A size in bytes written as a whole number with an optional K, M or G (powers of 1024, either
// case); none for anything else, for 0 and for a size that overflows.
std::optional<uint64_t> parseByteSize(std::string_view text);
// A size the way parseByteSize reads it, in the largest unit that keeps a whole number of at
// least 1, rounded up: "768M", "1G", "1500K".
std::string byteSizeText(uint64_t bytes);

// MemAvailable of a /proc/meminfo text, in bytes; none when the line is missing.
std::optional<uint64_t> memAvailableOf(std::string_view meminfo);
// The default budget: half of MemAvailable of /proc/meminfo; none when it cannot be read.
std::optional<uint64_t> defaultMemoryBudget();

// The bytes of the packed 24-bit picture the file kit decodes a width x height picture into.
uint64_t decodedPictureBytes(int64_t width, int64_t height);
// The most a width x height picture takes in hand while the steps run: a transform that makes
// a new picture (rotate, flip, resize, crop) holds the old one and the new one together.
uint64_t picturePeakBytes(int64_t width, int64_t height, const std::vector<Step>& steps);

} // namespace varnell::batch
