#pragma once
// The command line of varnell-batch: what to do to every picture (processing files and
// transforms in the order given), where the results go and how they are written.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace varnell::batch {

enum class StepKind { Processing, Rotate, Flip, Gray, Invert, Resize, Crop, References };

// One thing done to a picture. Only the fields of its kind are used.
struct Step {
    StepKind kind = StepKind::Gray;
    std::string processingFile; // Processing
    std::string referencesFile; // References: the places measured anew on each picture
    int32_t degrees = 0;        // Rotate: 90, 180 or 270 clockwise
    bool horizontal = false;    // Flip: true h (mirror left-right), false v (upside down)
    int32_t x = 0, y = 0;       // Crop: top left corner in picture coordinates
    int32_t width = 0;          // Resize, Crop
    int32_t height = 0;         // Resize, Crop

    bool operator==(const Step&) const = default;
};

enum class OutputFormat { Bmp, Jpeg, Tiff, Png, Pcx };

// The extension a format is written with, ".jpg" for Jpeg and so on.
const char* extensionOf(OutputFormat format);

struct BatchOptions {
    std::vector<Step> steps;
    std::string outputFolder;           // empty: beside each input, with a suffix
    std::optional<OutputFormat> format; // empty: the input's own format
    int32_t jpegQuality = 8;            // quality step 1..9
    bool tiffPackBits = false;
    bool pngInterlaced = false;
    int32_t jobs = 1;
    uint64_t memoryBudget = 0; // bytes of the pictures in hand together; 0: the default
    bool overwrite = false;
    bool quiet = false;
    bool progressLines = false; // a line on standard output as each picture finishes
    bool help = false;
    bool version = false;
    std::vector<std::string> files;
};

struct ParseResult {
    BatchOptions options;
    std::string error; // empty when the arguments were accepted

    bool ok() const { return error.empty(); }
};

// Parses the arguments after the program name. defaultJobs is used when -j is not given.
// Options take their value as the next argument or after '=' (long) or attached (short);
// "--" ends the options.
ParseResult parseArguments(const std::vector<std::string>& arguments, int32_t defaultJobs);

// The text of --help.
std::string usageText();

} // namespace varnell::batch
