/*
 * Turns the command line into a BatchOptions in one pass from left to right. parseArguments sorts
 * each argument into a file name or an option, looks the option up in the kOptions table, settles
 * where its value comes from, and hands both to apply, which checks the value and writes it into
 * the options. Transforms, processing files and references are appended to a step list, so their
 * order on the command line is the order of the work, while the other settings overwrite what an
 * earlier option left. The first error text ends the pass and travels back in ParseResult.
 */
#include "batch_options.h"

#include "memory_budget.h"
#include "whole_number.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace varnell::batch {

namespace {

// Ties a row of kOptions to its case in apply. A new option needs an enumerator here, a row in the
// table and a case in apply; the order carries no meaning, because rows are found by name.
enum class OptionId {
    Processing,
    Rotate,
    Flip,
    Gray,
    Invert,
    Resize,
    Crop,
    References,
    Output,
    Format,
    JpegQuality,
    TiffPackBits,
    PngInterlaced,
    Jobs,
    MemoryBudget,
    Overwrite,
    Quiet,
    ProgressLines,
    Help,
    Version
};

struct OptionInfo {
    OptionId id;
    char shortName; // 0: none
    std::string_view longName;
    // Decides in parseArguments whether the option may consume the following argument, so a wrong
    // flag here would swallow a file name or leave a value to be read as one.
    bool takesValue;
};

// The array size is deduced from the initializers, so adding a row needs no count to be changed.
constexpr std::array kOptions{
    OptionInfo{OptionId::Processing, 'p', "processing", true},
    OptionInfo{OptionId::Rotate, 0, "rotate", true},
    OptionInfo{OptionId::Flip, 0, "flip", true},
    OptionInfo{OptionId::Gray, 0, "gray", false},
    OptionInfo{OptionId::Invert, 0, "invert", false},
    OptionInfo{OptionId::Resize, 0, "resize", true},
    OptionInfo{OptionId::Crop, 0, "crop", true},
    OptionInfo{OptionId::References, 0, "references", true},
    OptionInfo{OptionId::Output, 'o', "output", true},
    OptionInfo{OptionId::Format, 'f', "format", true},
    OptionInfo{OptionId::JpegQuality, 0, "jpeg-quality", true},
    OptionInfo{OptionId::TiffPackBits, 0, "tiff-packbits", false},
    OptionInfo{OptionId::PngInterlaced, 0, "png-interlaced", false},
    OptionInfo{OptionId::Jobs, 'j', "jobs", true},
    OptionInfo{OptionId::MemoryBudget, 0, "memory-budget", true},
    OptionInfo{OptionId::Overwrite, 0, "overwrite", false},
    OptionInfo{OptionId::Quiet, 'q', "quiet", false},
    OptionInfo{OptionId::ProgressLines, 0, "progress-lines", false},
    OptionInfo{OptionId::Help, 'h', "help", false},
    OptionInfo{OptionId::Version, 0, "version", false},
};

// Upper bound for both a -j value and the default the caller passes in; the error text of --jobs
// is built from it.
constexpr int32_t kMaxJobs = 1024;

// Names must match in full and in case: "--rot" does not find rotate. The returned pointer refers
// to the constant table and stays valid for the whole run.
const OptionInfo* findLong(std::string_view name) {
    for (const OptionInfo& option : kOptions)
        if (option.longName == name)
            return &option;
    return nullptr;
}

// Zero marks a row without a short name, so the test against 0 keeps a NUL character from matching
// the first such row.
const OptionInfo* findShort(char name) {
    for (const OptionInfo& option : kOptions)
        if (option.shortName != 0 && option.shortName == name)
            return &option;
    return nullptr;
}

std::optional<int32_t> parseInt(std::string_view text) {
    return parseWholeNumber<int32_t>(text);
}

// Splits "a<sep>b<sep>..." into exactly count integers.
std::optional<std::vector<int32_t>> parseInts(std::string_view text, char separator, size_t count) {
    std::vector<int32_t> values;
    // Each round reads the piece before the next separator and cuts it off with the separator. For
    // "640x480", find gives 3, "640" is stored and four characters go; then find gives npos, the
    // whole rest "480" is stored and the loop ends. An unreadable piece rejects the whole text.
    while (true) {
        const size_t at = text.find(separator);
        const auto value = parseInt(text.substr(0, at));
        if (!value)
            return std::nullopt;
        values.push_back(*value);
        if (at == std::string_view::npos)
            break;
        text.remove_prefix(at + 1);
    }
    // Checked after the loop, so too few and too many numbers are refused alike: "10,20,300" is no
    // crop rectangle, which needs four. Callers may therefore index up to count - 1 without a
    // further check.
    if (values.size() != count)
        return std::nullopt;
    return values;
}

std::string lower(std::string_view text) {
    std::string result(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 127 can have.
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

// Accepts the names in any case, but not the longer spellings: "JPG" is Jpeg, while "jpeg" and
// "tiff" give an empty result.
std::optional<OutputFormat> parseFormat(std::string_view text) {
    const std::string name = lower(text);
    if (name == "bmp")
        return OutputFormat::Bmp;
    if (name == "jpg")
        return OutputFormat::Jpeg;
    if (name == "tif")
        return OutputFormat::Tiff;
    if (name == "png")
        return OutputFormat::Png;
    if (name == "pcx")
        return OutputFormat::Pcx;
    return std::nullopt;
}

// Applies one option with its value; returns an error text or an empty text.
std::string apply(const OptionInfo& option, const std::string& value, BatchOptions& options) {
    // Starts from the defaults of Step; a case that adds a step fills in the fields of its kind
    // and appends it after its checks have passed. A refused value therefore leaves the step list
    // as it was.
    Step step;
    switch (option.id) {
    case OptionId::Processing:
    case OptionId::References: {
        const bool processing = option.id == OptionId::Processing;
        // An empty value can arrive here from "--processing=" or from an empty argument after the
        // option. Whether the file exists or can be read is not looked at here.
        if (value.empty())
            return "--" + std::string(option.longName) + " needs a file name";
        step.kind = processing ? StepKind::Processing : StepKind::References;
        (processing ? step.processingFile : step.referencesFile) = value;
        options.steps.push_back(step);
        return {};
    }
    case OptionId::Rotate: {
        const auto degrees = parseInt(value);
        // The test for a missing number must come first, since the comparisons dereference it.
        // Quarter turns are the accepted angles, so 0, 45 and 360 are refused.
        if (!degrees || (*degrees != 90 && *degrees != 180 && *degrees != 270))
            return "--rotate takes 90, 180 or 270, not '" + value + "'";
        step.kind = StepKind::Rotate;
        step.degrees = *degrees;
        options.steps.push_back(step);
        return {};
    }
    case OptionId::Flip: {
        const std::string mode = lower(value);
        if (mode != "h" && mode != "v")
            return "--flip takes h or v, not '" + value + "'";
        step.kind = StepKind::Flip;
        // mode is already in lower case here, so "H" counts as horizontal too.
        step.horizontal = mode == "h";
        options.steps.push_back(step);
        return {};
    }
    case OptionId::Gray:
    case OptionId::Invert:
        step.kind = option.id == OptionId::Gray ? StepKind::Gray : StepKind::Invert;
        options.steps.push_back(step);
        return {};
    case OptionId::Resize: {
        // Both spellings of the separator are accepted by trying twice. For "640X480" the first
        // call finds no 'x' and so cannot give two numbers; the second splits at 'X' into 640 and
        // 480.
        auto size = parseInts(value, 'x', 2);
        if (!size)
            size = parseInts(value, 'X', 2);
        if (!size || (*size)[0] < 1 || (*size)[1] < 1)
            return "--resize takes WIDTHxHEIGHT in pixels, both at least 1, not '" + value + "'";
        step.kind = StepKind::Resize;
        step.width = (*size)[0];
        step.height = (*size)[1];
        options.steps.push_back(step);
        return {};
    }
    case OptionId::Crop: {
        const auto rect = parseInts(value, ',', 4);
        // The first four comparisons keep the later subtractions in range: with a width of at
        // least 1, INT32_MAX minus the width cannot overflow. Those then ensure that x + width and
        // y + height fit in 32 bits. For X 2147483600 and WIDTH 100 the limit is 2147483547, so
        // the rectangle is refused. Whether it lies inside a picture is tested later, when the
        // picture's size is known.
        if (!rect || (*rect)[0] < 0 || (*rect)[1] < 0 || (*rect)[2] < 1 || (*rect)[3] < 1 ||
            (*rect)[0] > INT32_MAX - (*rect)[2] || (*rect)[1] > INT32_MAX - (*rect)[3])
            return "--crop takes X,Y,WIDTH,HEIGHT in pixels (X, Y at least 0, WIDTH, HEIGHT "
                   "at least 1), not '" +
                   value + "'";
        step.kind = StepKind::Crop;
        step.x = (*rect)[0];
        step.y = (*rect)[1];
        step.width = (*rect)[2];
        step.height = (*rect)[3];
        options.steps.push_back(step);
        return {};
    }
    case OptionId::Output:
        if (value.empty())
            return "--output needs a folder";
        // Given twice, the last folder wins, unlike the steps above, which add up.
        options.outputFolder = value;
        return {};
    case OptionId::Format: {
        const auto format = parseFormat(value);
        if (!format)
            return "--format takes bmp, jpg, tif, png or pcx, not '" + value + "'";
        // Stays empty unless -f is given, and that emptiness is what stands for the input's own
        // format.
        options.format = format;
        return {};
    }
    case OptionId::JpegQuality: {
        const auto quality = parseInt(value);
        if (!quality || *quality < 1 || *quality > 9)
            return "--jpeg-quality takes a step from 1 to 9, not '" + value + "'";
        options.jpegQuality = *quality;
        return {};
    }
    case OptionId::Jobs: {
        const auto jobs = parseInt(value);
        if (!jobs || *jobs < 1 || *jobs > kMaxJobs)
            return "--jobs takes a number from 1 to " + std::to_string(kMaxJobs) + ", not '" +
                   value + "'";
        options.jobs = *jobs;
        return {};
    }
    case OptionId::MemoryBudget: {
        // The units are handled by parseByteSize; an empty result is reported with the original
        // text.
        const auto bytes = parseByteSize(value);
        if (!bytes)
            return "--memory-budget takes a size in bytes, with K, M or G after it, not '" + value +
                   "'";
        options.memoryBudget = *bytes;
        return {};
    }
    case OptionId::TiffPackBits:
        options.tiffPackBits = true;
        return {};
    case OptionId::PngInterlaced:
        options.pngInterlaced = true;
        return {};
    case OptionId::Overwrite:
        options.overwrite = true;
        return {};
    case OptionId::Quiet:
        options.quiet = true;
        return {};
    case OptionId::ProgressLines:
        options.progressLines = true;
        return {};
    case OptionId::Help:
        options.help = true;
        return {};
    case OptionId::Version:
        options.version = true;
        return {};
    }
    // Each enumerator returns inside the switch, so this is reached only for an id outside the
    // enumeration.
    return "unknown option";
}

} // namespace

const char* extensionOf(OutputFormat format) {
    switch (format) {
    case OutputFormat::Bmp:
        return ".bmp";
    case OutputFormat::Jpeg:
        return ".jpg";
    case OutputFormat::Tiff:
        return ".tif";
    case OutputFormat::Png:
        return ".png";
    case OutputFormat::Pcx:
        return ".pcx";
    }
    // Each format has its case above; a value outside the enumeration gives an empty extension
    // rather than a null pointer.
    return "";
}

// On an error the options hold what was accepted up to that point, so callers should look at ok()
// before using them.
ParseResult parseArguments(const std::vector<std::string>& arguments, int32_t defaultJobs) {
    ParseResult result;
    BatchOptions& options = result.options;
    // Set before the loop so that a -j on the command line replaces it. The clamp covers a default
    // outside the range: 0 becomes 1 and 5000 becomes 1024.
    options.jobs = std::clamp(defaultJobs, 1, kMaxJobs);

    bool optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // The length test comes before the character test, so an empty argument is never indexed,
        // and it also ensures that argument[1] exists further down. A lone "-" is taken as a file
        // name. Files and options may be mixed freely.
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            options.files.push_back(argument);
            continue;
        }
        // Names beginning with a dash can follow this marker. Only the first one is dropped: after
        // it optionsEnded is set, so a second "--" is stored as a file name.
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }

        const OptionInfo* option = nullptr;
        // Empty means that no value was attached, which is different from an attached empty text;
        // the tests below depend on that difference.
        std::optional<std::string> value;
        // The option as the user typed it but without its value, for the error messages.
        std::string shown;
        if (argument.starts_with("--")) {
            const std::string_view body = std::string_view(argument).substr(2);
            // The first '=' divides name and value, so "--output=a=b" gives the folder "a=b".
            // Without one, equals is npos and substr returns the whole body as the name.
            const size_t equals = body.find('=');
            option = findLong(body.substr(0, equals));
            shown = "--" + std::string(body.substr(0, equals));
            // "--output=" sets an empty value instead of none. The next argument is then not
            // consumed, and apply refuses the empty folder.
            if (equals != std::string_view::npos)
                value = std::string(body.substr(equals + 1));
        } else {
            option = findShort(argument[1]);
            shown = argument.substr(0, 2);
            // The rest of a short option is its value: "-j4" gives "4". Short flags cannot be
            // joined, so "-qh" is reported as unknown, with the full argument in the message. An
            // '=' is not skipped here: "-o=dir" names the folder "=dir".
            if (argument.size() > 2) {
                if (!option || !option->takesValue) {
                    result.error = "unknown option '" + argument + "'";
                    return result;
                }
                value = argument.substr(2);
            }
        }
        if (!option) {
            result.error = "unknown option '" + shown + "'";
            return result;
        }
        // Reached with a value for long flags such as "--gray=1"; the short ones were refused
        // above.
        if (!option->takesValue && value) {
            result.error = shown + " takes no value";
            return result;
        }
        // The next argument is taken whatever it looks like, so "-o --quiet" names a folder
        // "--quiet". Advancing i keeps the loop from reading it again.
        if (option->takesValue && !value) {
            if (i + 1 >= arguments.size()) {
                result.error = shown + " needs a value";
                return result;
            }
            value = arguments[++i];
        }
        // Flags pass an empty text here, which their cases in apply do not read.
        std::string error = apply(*option, value.value_or(std::string()), options);
        if (!error.empty()) {
            result.error = std::move(error);
            return result;
        }
    }

    // Asking for the help or the version is complete without pictures, so the missing files are an
    // error only when neither was given.
    if (!options.help && !options.version && options.files.empty())
        result.error = "no pictures given";
    return result;
}

// The numbers in this text are typed by hand: the JPEG range and default, for instance, must be
// kept in step with apply and with BatchOptions.
std::string usageText() {
    return "Usage: varnell-batch [options] FILE...\n"
           "Applies processing files saved from Varnell and picture transforms to every FILE\n"
           "and writes the results as new files; the inputs are never changed.\n"
           "\n"
           "  -p, --processing FILE.prs   apply this processing file (any operation 0..5)\n"
           "  --rotate 90|180|270         rotate clockwise\n"
           "  --flip h|v                  flip horizontally or vertically\n"
           "  --gray                      convert to gray\n"
           "  --invert                    make the negative\n"
           "  --resize WxH                resize to W by H pixels\n"
           "  --crop X,Y,W,H              keep the WxH rectangle at X,Y, inside the picture\n"
           "  --references FILE.vref      mark the references saved from Varnell on each\n"
           "                              picture, measure them there and correct it as\n"
           "                              Start does\n"
           "                              processing and transforms run in the order given\n"
           "  -o, --output DIR            where results go (default: beside the input, with\n"
           "                              \"-varnell\" added to the name)\n"
           "  -f, --format bmp|jpg|tif|png|pcx   output format (default: the input's)\n"
           "  --jpeg-quality 1..9         quality step of JPEG results (default 8)\n"
           "  --tiff-packbits             compress TIFF results with Packbits\n"
           "  --png-interlaced            write interlaced PNG results\n"
           "  -j, --jobs N                cores kept busy: pictures done in parallel, two\n"
           "                              cores a picture when N is at least twice the\n"
           "                              pictures (default: the CPUs this process may use)\n"
           "  --memory-budget SIZE        memory the pictures in hand may take together, in\n"
           "                              bytes or with K, M or G (default: half of the\n"
           "                              memory available at the start); a picture waits\n"
           "                              until it fits, one larger than all of it fails\n"
           "  --overwrite                 replace existing results (default: refuse, report);\n"
           "                              an input of the run is never replaced\n"
           "  -q, --quiet                 print nothing but errors\n"
           "  --progress-lines            print the progress as a line of its own each time a\n"
           "                              picture finishes, for a program that reads it\n"
           "  --help                      show this text\n"
           "  --version                   show the version\n"
           "\n"
           "Exit status: 0 every picture was done, 1 some failed, 2 bad arguments;\n"
           "SIGINT, SIGTERM or SIGHUP removes the results being written and ends the run by\n"
           "that signal (status 128 + its number).\n";
}

} // namespace varnell::batch
