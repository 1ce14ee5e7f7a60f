/*
 * Converts between size texts and byte counts, derives a default budget from the kernel's meminfo
 * text, and weighs pictures by arithmetic on their dimensions alone. defaultMemoryBudget hands the
 * text it reads to memAvailableOf, and picturePeakBytes calls decodedPictureBytes for the source
 * and again after each step that makes a new picture. No state is kept between calls.
 */
#include "memory_budget.h"

#include "whole_number.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <utility>

namespace varnell::batch {

namespace {

constexpr uint64_t kKilo = 1024;
constexpr int kUnitShift = 10;
constexpr std::string_view kUnits = "KMG";
constexpr std::string_view kMemAvailable = "MemAvailable:";
constexpr const char* kMeminfo = "/proc/meminfo";
// The header the file kit puts before a decoded picture's rows, and its row alignment.
constexpr uint64_t kDibHeaderBytes = 40;
constexpr uint64_t kBytesPerPixel = 3;
constexpr uint64_t kRowAlignment = 4;

} // namespace

std::optional<uint64_t> parseByteSize(std::string_view text) {
    int shift = 0;
    if (!text.empty()) {
        // Clearing this bit turns a digit into a control character, so a text without a unit
        // matches nothing in kUnits and keeps shift 0.
        const char last = char(text.back() & ~0x20); // upper case
        if (const size_t unit = kUnits.find(last); unit != std::string_view::npos) {
            shift = kUnitShift * int(unit + 1);
            text.remove_suffix(1);
        }
    }
    const auto value = parseWholeNumber<uint64_t>(text);
    // The limit is shifted down before the value is shifted up, so the test itself cannot
    // overflow: with G the shift is 30 and the largest number accepted is 2^34 - 1.
    if (!value || *value == 0 || *value > (std::numeric_limits<uint64_t>::max() >> shift))
        return std::nullopt;
    return *value << shift;
}

std::string byteSizeText(uint64_t bytes) {
    int unit = 0;
    uint64_t scale = 1;
    while (unit < int(kUnits.size()) && bytes >= scale * kKilo) {
        scale *= kKilo;
        ++unit;
    }
    // Rounds up, so the text never understates the size: 1536 bytes give scale 1024, then (1536 +
    // 1023) / 1024 = 2, hence "2K".
    const std::string number = std::to_string((bytes + scale - 1) / scale);
    return unit == 0 ? number : number + kUnits[size_t(unit - 1)];
}

std::optional<uint64_t> memAvailableOf(std::string_view meminfo) {
    const size_t at = meminfo.find(kMemAvailable);
    if (at == std::string_view::npos)
        return std::nullopt;
    std::string_view rest = meminfo.substr(at + kMemAvailable.size());
    // "MemAvailable:   123456 kB"
    rest = rest.substr(0, rest.find('\n'));
    // A rest of nothing but spaces gives npos, which min cuts to the length, as remove_prefix must
    // not go past the end.
    rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
    const auto kilobytes = parseWholeNumber<uint64_t>(rest.substr(0, rest.find(' ')));
    if (!kilobytes || !rest.ends_with(" kB"))
        return std::nullopt;
    return *kilobytes * kKilo;
}

std::optional<uint64_t> defaultMemoryBudget() {
    std::ifstream in(kMeminfo);
    // A file that cannot be opened reads as an empty text, in which memAvailableOf finds no label.
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto available = memAvailableOf(text);
    if (!available)
        return std::nullopt;
    return *available / 2;
}

uint64_t decodedPictureBytes(int64_t width, int64_t height) {
    if (width <= 0 || height <= 0)
        return 0;
    // Rows are padded to a multiple of 4: width 5 needs 15 bytes and takes 16.
    const uint64_t row =
        (uint64_t(width) * kBytesPerPixel + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
    return kDibHeaderBytes + row * uint64_t(height);
}

uint64_t picturePeakBytes(int64_t width, int64_t height, const std::vector<Step>& steps) {
    uint64_t held = decodedPictureBytes(width, height);
    uint64_t peak = held;
    for (const Step& step : steps) {
        switch (step.kind) {
        case StepKind::Rotate:
            if (step.degrees != 180)
                std::swap(width, height);
            break;
        case StepKind::Resize:
        case StepKind::Crop:
            width = step.width;
            height = step.height;
            break;
        case StepKind::Flip:
            break;
        case StepKind::Gray:
        case StepKind::Invert:
        case StepKind::Processing:
        case StepKind::References:
            continue; // in place
        }
        const uint64_t made = decodedPictureBytes(width, height);
        // Old and new exist together here: 100 x 50 holds 15040 bytes, its quarter turn makes
        // 15240, so the peak is 30280. Afterwards only the new one counts as held.
        peak = std::max(peak, held + made);
        held = made;
    }
    return peak;
}

} // namespace varnell::batch
