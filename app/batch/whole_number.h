#pragma once
// Whole numbers written as text on the command line and in the system's files: the whole
// text is the number, with no sign but '-', no spaces and no other characters.

#include <charconv>
#include <optional>
#include <string_view>

namespace varnell::batch {

template <class Integer> std::optional<Integer> parseWholeNumber(std::string_view text) {
    Integer value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty())
        return std::nullopt;
    return value;
}

} // namespace varnell::batch
