#pragma once
// What is wrong with a processing file the engine refused as not being one. The engine tells
// only that; the batch reads the two values the engine checks, the passes of the colour filter
// and the tone of the corrections, to name the one that lies outside what Varnell offers.

#include <cstdint>
#include <optional>
#include <string>

namespace varnell::batch {

// The text for a file whose passes or tone are out of range; empty for any other fault (a
// wrong signature or operation code, or a file that cannot be read).
std::string processingValueFault(const std::string& processingFile);

// The operation code a processing file's header names; none when it cannot be read.
std::optional<int32_t> processingOperation(const std::string& processingFile);

} // namespace varnell::batch
