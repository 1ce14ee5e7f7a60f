// varnell-batch run as a program on small pictures made here: processing files of every
// operation give the pixels of the engine's own repeat, transforms run in the order written,
// failures are reported while the other pictures are done, results are never written over
// existing files or inputs without --overwrite, and the exit status tells which happened. A
// run stopped by a signal, a killed worker or a killed parent leave no half-written file, and
// the pictures in hand stay within the memory budget.

#include "app/batch/picture_files.h"
#include "app/core/picture/dib_image.h"
#include "app/core/picture/image_transforms.h"
#include "tests/support/fifo.h"
#include "tests/support/picture_fixture.h"
#include "tintcore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace varnell;
namespace fs = std::filesystem;

namespace {

struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

std::string quoted(const std::string& text) {
    std::string result = "'";
    for (char c : text)
        result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void put32(std::vector<uint8_t>& bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes.push_back(uint8_t(value >> (8 * i)));
}
void put16(std::vector<uint8_t>& bytes, uint16_t value) {
    bytes.push_back(uint8_t(value));
    bytes.push_back(uint8_t(value >> 8));
}

// A processing file of the operation, written field by field: header, then the body of the
// operation with a non-trivial table, tone, colour, passes and two colour ranges.
std::vector<uint8_t> processingFile(int32_t operation) {
    std::vector<uint8_t> bytes = {'K', 'Q', 'P', 'R', 'E', 'S', 'E', 'T', 0, 0, 0, 0};
    put32(bytes, 1);
    put32(bytes, uint32_t(operation));
    const auto table = [&] {
        for (int channel = 0; channel < 4; ++channel)
            for (int v = 0; v < 256; ++v) {
                const int value = channel == 0   ? v / 2 + 64
                                  : channel == 1 ? 255 - v
                                  : channel == 2 ? v * 3 / 4
                                                 : v;
                bytes.push_back(uint8_t(value));
            }
    };
    const auto tone = [&](double value) {
        uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        for (int i = 0; i < 8; ++i)
            bytes.push_back(uint8_t(bits >> (8 * i)));
    };
    const auto ranges = [&] {
        put32(bytes, 2);
        for (const uint16_t value : {30, 400, 20, 500, 40, 255, 0, 65535, 0, 65535, 180, 255})
            put16(bytes, value);
    };
    switch (operation) {
    case TNC_OP_IMAGE_CORRECTION:
        table();
        tone(1.0);
        break;
    case TNC_OP_LAYER_CORRECTION:
        table();
        tone(1.7);
        ranges();
        break;
    case TNC_OP_LAYER_REPLACE:
    case TNC_OP_LAYER_FILL:
    case TNC_OP_LAYER_TRANSFER:
        for (const uint8_t value : {40, 160, 220, 0})
            bytes.push_back(value);
        ranges();
        break;
    default:
        put32(bytes, 2);
        ranges();
        break;
    }
    return bytes;
}

// A 24-bit picture with a different colour in every pixel.
std::unique_ptr<TDIBImage> makePicture(int32_t width, int32_t height, int seed) {
    return test::MakePicture(
        width, height,
        [seed](int32_t x, int32_t y) {
            return test::Pixel{uint8_t(x * 37 + y * 11 + seed),
                               uint8_t(x * 13 + y * 29 + 60 + seed), uint8_t(x * 7 + y * 53 + 120)};
        },
        test::kPpm72Dpi, test::kPpm72Dpi);
}

// The pixel bytes of every row without the row padding.
std::vector<uint8_t> pixelsOf(const TDIBImage& picture) {
    std::vector<uint8_t> pixels;
    for (int32_t y = 0; y < picture.Height(); ++y) {
        const uint8_t* row = picture.StoredRow(y);
        pixels.insert(pixels.end(), row, row + 3 * picture.Width());
    }
    return pixels;
}

class BatchEndToEnd : public testing::Test {
protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/')
                c = '-';
        folder_ =
            fs::temp_directory_path() / ("varnell-batch-" + std::to_string(getpid()) + "-" + name);
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path at(const std::string& name) const { return folder_ / name; }

    std::string save(const TDIBImage& picture, const std::string& name) {
        const fs::path path = at(name);
        EXPECT_EQ(varnell::batch::savePicture(const_cast<TDIBImage&>(picture), path.string(),
                                              varnell::batch::SaveSettings{}),
                  0)
            << name;
        return path.string();
    }
    std::string savePicture(const std::string& name, int32_t width = 37, int32_t height = 23,
                            int seed = 0) {
        return save(*makePicture(width, height, seed), name);
    }
    static std::unique_ptr<TDIBImage> load(const fs::path& path) {
        auto picture = std::make_unique<TDIBImage>();
        EXPECT_EQ(varnell::batch::loadPicture(path.string(), *picture), 0) << path;
        return picture;
    }
    std::string writeProcessing(int32_t operation) {
        const fs::path path = at("op" + std::to_string(operation) + ".prs");
        writeBytes(path, processingFile(operation));
        return path.string();
    }

    RunResult run(const std::vector<std::string>& arguments, const std::string& prefix = {}) {
        // A home of its own: no settings of Varnell choose another language file.
        std::string command = "HOME=" + quoted(folder_.string()) +
                              " XDG_CONFIG_HOME=" + quoted((folder_ / "config").string()) + " " +
                              prefix + quoted(VARNELL_BATCH_EXE);
        for (const std::string& argument : arguments)
            command += " " + quoted(argument);
        command +=
            " >" + quoted(at("stdout.txt").string()) + " 2>" + quoted(at("stderr.txt").string());
        const int raw = std::system(command.c_str());
        RunResult result;
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        result.out = slurp(at("stdout.txt"));
        result.err = slurp(at("stderr.txt"));
        return result;
    }

    // Starts the program with its standard output on out, its standard error in stderr.txt
    // and the stop signals at their default actions; closeInChild is closed in the program.
    pid_t start(const std::vector<std::string>& arguments, int out, int closeInChild = -1) {
        const std::string errPath = at("stderr.txt").string();
        std::vector<std::string> words = {VARNELL_BATCH_EXE};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(out, STDOUT_FILENO);
            dup2(err, STDERR_FILENO);
            if (closeInChild >= 0)
                close(closeInChild);
            for (const int signal : {SIGINT, SIGTERM, SIGHUP})
                std::signal(signal, SIG_DFL);
            setenv("HOME", folder_.c_str(), 1);
            setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
            execv(argv[0], argv.data());
            _exit(127);
        }
        return pid;
    }

    // Runs the program with its standard output on a terminal of its own, where the progress
    // line is drawn; returns what the terminal got, the standard error in err.
    RunResult runOnTerminal(const std::vector<std::string>& arguments) {
        int terminal = -1;
        int side = -1;
        RunResult result;
        if (openpty(&terminal, &side, nullptr, nullptr, nullptr) != 0) {
            ADD_FAILURE() << "no pseudo-terminal";
            return result;
        }
        const std::string errPath = at("stderr.txt").string();
        const pid_t pid = start(arguments, side, terminal);
        close(side);
        char chunk[4096];
        for (ssize_t got; (got = read(terminal, chunk, sizeof chunk)) > 0;)
            result.out.append(chunk, size_t(got));
        close(terminal);
        int raw = 0;
        waitpid(pid, &raw, 0);
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        result.err = slurp(errPath);
        return result;
    }

    // Starts the program with its standard output in stdout.txt.
    pid_t startQuietly(const std::vector<std::string>& arguments) {
        const int out = open(at("stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const pid_t pid = start(arguments, out);
        close(out);
        return pid;
    }

    // Pictures whose results take long enough to write for a signal to land in the middle:
    // count copies of a 4000 x 3000 picture (36 MB decoded).
    std::vector<std::string> largePictures(int count) {
        std::vector<std::string> names = {savePicture("large0.bmp", 4000, 3000)};
        for (int i = 1; i < count; ++i) {
            const std::string name = at("large" + std::to_string(i) + ".bmp").string();
            fs::copy_file(names[0], name);
            names.push_back(name);
        }
        return names;
    }

    // The names in the folder, hidden ones too.
    std::vector<std::string> namesIn(const fs::path& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder_;
};

size_t occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class ProcessingFileOfEachOperation : public BatchEndToEnd,
                                      public testing::WithParamInterface<int32_t> {};

TEST_P(ProcessingFileOfEachOperation, GivesThePixelsOfTheEnginesRepeat) {
    const int32_t operation = GetParam();
    const std::string prs = writeProcessing(operation);
    std::vector<std::string> inputs;
    for (int i = 0; i < 4; ++i)
        inputs.push_back(savePicture("in" + std::to_string(i) + ".bmp", 37 + i, 23, 17 * i));

    for (const char* jobs : {"1", "3"}) {
        std::vector<std::string> arguments = {
            "-q", "-j", jobs, "-p", prs, "-o", at(std::string("out") + jobs).string()};
        arguments.insert(arguments.end(), inputs.begin(), inputs.end());
        const RunResult result = run(arguments);
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, "");
    }

    int32_t loaded = -1;
    ASSERT_EQ(TNCLoadLastProcessing(prs.c_str(), &loaded), TNC_OK);
    ASSERT_EQ(loaded, operation);
    bool anyChanged = false;
    for (const std::string& input : inputs) {
        auto expected = load(input);
        const std::vector<uint8_t> before = pixelsOf(*expected);
        TRepeatParams request{};
        request.Size = sizeof(TRepeatParams);
        request.Width = expected->Width();
        request.Height = expected->Height();
        request.Stride = expected->RowSize();
        request.Orientation = 0;
        request.BytesPerPixel = 3;
        request.Source = request.Destination = expected->Pixels();
        ASSERT_EQ(TNCDoRepeatedImageOperation(operation, &request, nullptr), TNC_OK);
        anyChanged |= pixelsOf(*expected) != before;

        const std::string name = fs::path(input).filename().string();
        for (const char* out : {"out1", "out3"}) {
            auto result = load(at(out) / name);
            EXPECT_EQ(result->Width(), expected->Width());
            EXPECT_EQ(pixelsOf(*result), pixelsOf(*expected)) << out << "/" << name;
        }
        EXPECT_EQ(pixelsOf(*load(input)), before) << "the input was changed";
    }
    EXPECT_TRUE(anyChanged) << "the processing file changed no picture: a weak fixture";
}

INSTANTIATE_TEST_SUITE_P(Batch, ProcessingFileOfEachOperation, testing::Range(0, 6),
                         [](const auto& info) { return "operation" + std::to_string(info.param); });

TEST_F(BatchEndToEnd, TransformsRunInTheOrderWritten) {
    const std::string input = savePicture("in.png", 31, 19);
    const RunResult result = run({"-q", "--rotate", "90", "--crop", "2,3,10,8", "--flip", "h",
                                  "--resize", "15x6", "--invert", "-f", "bmp", input});
    ASSERT_EQ(result.status, 0) << result.err;

    auto picture = load(input);
    auto rotated = RotateImage(*picture, TRotateMode::Cw90);
    auto cropped = CropImage(*rotated.Image, TRect{2, 3, 12, 11});
    TDIBImage flipped;
    ASSERT_TRUE(flipped.CreateLike(*cropped.Image));
    ASSERT_TRUE(FlipImage(*cropped.Image, flipped, TFlipMode::Horizontal));
    auto resized = ResizeImage(flipped, 15, 6);
    ASSERT_TRUE(InvertImage(*resized.Image, *resized.Image));

    auto written = load(at("in-varnell.bmp"));
    EXPECT_EQ(written->Width(), 15);
    EXPECT_EQ(written->Height(), 6);
    EXPECT_EQ(pixelsOf(*written), pixelsOf(*resized.Image));

    // Crop before the rotation is another picture altogether.
    ASSERT_EQ(run({"-q", "--overwrite", "--crop", "2,3,10,8", "--rotate", "90", "-f", "bmp", input})
                  .status,
              0);
    EXPECT_EQ(load(at("in-varnell.bmp"))->Width(), 8);
}

// A picture of another depth is read as 24-bit colour, as Varnell reads it, and processed.
TEST_F(BatchEndToEnd, PalettePictureIsProcessed) {
    // A 3x2 BMP of 8-bit palette indices; rows bottom-up, padded to four bytes.
    const int32_t width = 3;
    const int32_t height = 2;
    const std::vector<std::array<uint8_t, 3>> palette = {{10, 20, 30}, {200, 100, 50}};
    const uint8_t indices[height][width] = {{0, 1, 0}, {1, 1, 0}};
    const uint32_t rowBytes = 4;
    const uint32_t paletteBytes = 4 * uint32_t(palette.size());
    const uint32_t offset = 14 + 40 + paletteBytes;
    std::vector<uint8_t> bytes = {'B', 'M'};
    put32(bytes, offset + rowBytes * height);
    put32(bytes, 0);
    put32(bytes, offset);
    put32(bytes, 40);
    put32(bytes, uint32_t(width));
    put32(bytes, uint32_t(height));
    put16(bytes, 1);
    put16(bytes, 8);
    for (const uint32_t value : {0u, rowBytes * height, 2835u, 2835u, uint32_t(palette.size()), 0u})
        put32(bytes, value);
    for (const auto& [b, g, r] : palette)
        bytes.insert(bytes.end(), {b, g, r, 0});
    for (int32_t y = height - 1; y >= 0; --y) {
        bytes.insert(bytes.end(), indices[y], indices[y] + width);
        bytes.push_back(0);
    }
    writeBytes(at("palette.bmp"), bytes);

    const RunResult result = run({"-q", "--invert", at("palette.bmp").string()});
    ASSERT_EQ(result.status, 0) << result.err;
    auto written = load(at("palette-varnell.bmp"));
    ASSERT_EQ(written->BitCount(), 24);
    std::vector<uint8_t> expected;
    for (int32_t y = height - 1; y >= 0; --y)
        for (int32_t x = 0; x < width; ++x)
            for (const uint8_t value : palette[indices[y][x]])
                expected.push_back(uint8_t(255 - value));
    EXPECT_EQ(pixelsOf(*written), expected);
}

TEST_F(BatchEndToEnd, FailuresAreReportedAndTheOthersDone) {
    const std::string good1 = savePicture("good1.bmp");
    const std::string good2 = savePicture("good2.png");
    writeBytes(at("broken.bmp"), {'B', 'M', 1, 2, 3});
    const std::string broken = at("broken.bmp").string();
    const std::string missing = at("missing.tif").string();
    const std::string small = savePicture("small.bmp", 4, 4);

    const RunResult result =
        run({"-j", "2", "--crop", "0,0,8,8", good1, broken, missing, good2, small});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(fs::exists(at("good1-varnell.bmp")));
    EXPECT_TRUE(fs::exists(at("good2-varnell.png")));
    EXPECT_FALSE(fs::exists(at("broken-varnell.bmp")));
    EXPECT_NE(result.err.find("varnell-batch: " + broken + ": "), std::string::npos) << result.err;
    // The kit's own text for a file it cannot open, from the language file.
    EXPECT_NE(result.err.find("varnell-batch: " + missing + ": The file cannot be opened"),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find(small + ": the crop rectangle 0,0,8,8 does not lie inside the 4x4"),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("3 of 5 pictures failed"), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "") << "progress is shown on terminals only";
}

TEST_F(BatchEndToEnd, RefusesToReplaceWithoutOverwrite) {
    const std::string input = savePicture("in.bmp");
    const std::string existing = at("in-varnell.bmp").string();
    writeBytes(existing, {'k', 'e', 'e', 'p'});

    RunResult result = run({"--invert", input});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("exists already"), std::string::npos) << result.err;
    EXPECT_EQ(slurp(existing), "keep");

    result = run({"--invert", "--overwrite", input});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(load(existing)->Width(), 37);
}

// However the result's name reaches an input, the input stays as it was, --overwrite or not.
TEST_F(BatchEndToEnd, InputsAreNeverReplaced) {
    const std::string input = savePicture("in.bmp");
    const std::string other = savePicture("other.bmp", 5, 5);
    fs::create_directories(at("links"));
    fs::create_symlink(input, at("links/in.bmp"));
    const std::string before = slurp(input);
    struct Case {
        std::vector<std::string> arguments;
        const char* errPart;
    };
    const std::vector<Case> cases = {
        {{"-o", folder_.string(), input}, "replace the input itself"},
        {{"--overwrite", "-o", folder_.string(), input}, "replace the input itself"},
        {{"--overwrite", "-o", at("links").string(), input}, "replace the input itself"},
        {{"--overwrite", "-o", folder_.string(), "-f", "bmp", at("links/in.bmp")},
         "replace the input itself"},
    };
    for (const Case& c : cases) {
        const RunResult result = run(c.arguments);
        EXPECT_EQ(result.status, 1) << result.err;
        EXPECT_NE(result.err.find(c.errPart), std::string::npos) << result.err;
        EXPECT_EQ(slurp(input), before);
        EXPECT_TRUE(fs::is_symlink(at("links/in.bmp")));
    }
    // in.bmp's result beside it would be other.bmp's input, reached through a link.
    fs::create_symlink(other, at("in-varnell.bmp"));
    const std::string otherBefore = slurp(other);
    const RunResult result = run({"--overwrite", "--gray", input, other});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("another input"), std::string::npos) << result.err;
    EXPECT_EQ(slurp(other), otherBefore);
    EXPECT_TRUE(fs::exists(at("other-varnell.bmp")));
}

// A link in the output folder is replaced by the result; the file it names, outside the
// folder, is not written.
TEST_F(BatchEndToEnd, ResultReplacesALinkRatherThanWritingThroughIt) {
    const std::string input = savePicture("in.bmp");
    fs::create_directories(at("elsewhere"));
    fs::create_directories(at("out"));
    writeBytes(at("elsewhere/keep.bmp"), {'k', 'e', 'e', 'p'});
    fs::create_symlink(at("elsewhere/keep.bmp"), at("out/in.bmp"));

    RunResult result = run({"--invert", "-o", at("out").string(), input});
    EXPECT_EQ(result.status, 1) << "an existing result needs --overwrite";
    result = run({"--invert", "--overwrite", "-o", at("out").string(), input});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(slurp(at("elsewhere/keep.bmp")), "keep");
    EXPECT_FALSE(fs::is_symlink(at("out/in.bmp")));
    EXPECT_EQ(load(at("out/in.bmp"))->Width(), 37);
    EXPECT_EQ(namesIn(at("out")), std::vector<std::string>{"in.bmp"}) << "a staging file was left";
}

// A result that cannot take its place leaves the folder as it was: what stands there is not
// touched and no file of the write is left behind.
TEST_F(BatchEndToEnd, FailedWriteLeavesNothing) {
    const std::string input = savePicture("in.bmp");
    fs::create_directories(at("out/in.bmp"));
    writeBytes(at("out/in.bmp/inside"), {'x'});
    const RunResult result = run({"--gray", "--overwrite", "-o", at("out").string(), input});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find(input + ": " + at("out/in.bmp").string() + ": "), std::string::npos)
        << result.err;
    EXPECT_EQ(namesIn(at("out")), std::vector<std::string>{"in.bmp"});
    EXPECT_EQ(namesIn(at("out/in.bmp")), std::vector<std::string>{"inside"});
}

// New results get the mode of a new file; a replaced result keeps its own.
TEST_F(BatchEndToEnd, ResultsHaveTheModeOfNewFilesOrOfTheFileTheyReplace) {
    const std::string input = savePicture("in.bmp");
    const mode_t mask = umask(022);
    ASSERT_EQ(run({"--gray", "-o", at("out").string(), input}).status, 0);
    umask(mask);
    EXPECT_EQ(fs::status(at("out/in.bmp")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
    fs::permissions(at("out/in.bmp"), fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_EQ(run({"--invert", "--overwrite", "-o", at("out").string(), input}).status, 0);
    EXPECT_EQ(fs::status(at("out/in.bmp")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
}

struct SameCase {
    const char* name;
    // How the second input names the first picture: "same", "link" or "folderLink".
    const char* second;
};

class SamePictureTwice : public BatchEndToEnd, public testing::WithParamInterface<SameCase> {};

TEST_P(SamePictureTwice, GivesOneResultAndSaysSoOnce) {
    const std::string input = savePicture("in.bmp");
    fs::create_symlink(input, at("link.bmp"));
    fs::create_symlink(folder_, at("here"));
    const std::string which = GetParam().second;
    const std::string again = which == "same"   ? input
                              : which == "link" ? at("link.bmp").string()
                                                : at("here/in.bmp").string();
    const RunResult result = run({"-j", "2", "--gray", "-o", at("out").string(), input, again});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "varnell-batch: " + again + " is the same picture as " + input +
                              "; it is done once\n");
    EXPECT_EQ(namesIn(at("out")), std::vector<std::string>{"in.bmp"});
}

INSTANTIATE_TEST_SUITE_P(Batch, SamePictureTwice,
                         testing::Values(SameCase{"sameName", "same"}, SameCase{"link", "link"},
                                         SameCase{"throughFolderLink", "folderLink"}),
                         [](const auto& info) { return std::string(info.param.name); });

// On a terminal the progress line ends with the run's summary, drawn once, whether the
// pictures run here or in workers.
TEST_F(BatchEndToEnd, SummaryLineIsDrawnOnce) {
    std::vector<std::string> inputs;
    for (int i = 0; i < 6; ++i)
        inputs.push_back(savePicture("p" + std::to_string(i) + ".bmp", 9, 7, i));
    writeBytes(at("broken.bmp"), {'B', 'M', 1, 2, 3});
    inputs.push_back(at("broken.bmp").string());
    for (const char* jobs : {"1", "3"}) {
        std::vector<std::string> arguments = {"-j",     jobs, "--overwrite",
                                              "--gray", "-o", at("out").string()};
        arguments.insert(arguments.end(), inputs.begin(), inputs.end());
        const RunResult result = runOnTerminal(arguments);
        EXPECT_EQ(result.status, 1) << jobs;
        EXPECT_EQ(occurrences(result.out, "in all"), 1u) << jobs << ": " << result.out;
        EXPECT_NE(result.out.find("7/7 pictures"), std::string::npos) << result.out;
        EXPECT_EQ(occurrences(result.err, "1 of 7 pictures failed"), 1u) << result.err;
        // -q leaves the terminal alone; the failures and their count still go to stderr.
        arguments.insert(arguments.begin(), "-q");
        const RunResult quiet = runOnTerminal(arguments);
        EXPECT_EQ(quiet.out, "") << jobs;
        EXPECT_EQ(occurrences(quiet.err, "1 of 7 pictures failed"), 1u) << quiet.err;
    }
}

TEST_F(BatchEndToEnd, ExitStatusForArguments) {
    const std::string input = savePicture("in.bmp");
    writeBytes(at("bad.prs"),
               {'N', 'O', 'T', 'A', 'P', 'R', 'S', 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0});
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* errPart;
    };
    const std::vector<Case> cases = {
        {{"--help"}, 0, ""},
        {{"--version"}, 0, ""},
        {{}, 2, "no pictures given"},
        {{"--rotate", "45", input}, 2, "--rotate takes 90, 180 or 270"},
        {{"--bogus", input}, 2, "unknown option '--bogus'"},
        {{"-p", at("bad.prs").string(), input}, 2, "not a processing file"},
        {{"-p", at("none.prs").string(), input}, 2, "cannot be read"},
        {{"-q", "--gray", input}, 0, ""},
    };
    for (const Case& c : cases) {
        const RunResult result = run(c.arguments);
        EXPECT_EQ(result.status, c.status) << c.arguments.size() << " " << result.err;
        EXPECT_NE(result.err.find(c.errPart), std::string::npos) << result.err;
        if (c.status == 2) {
            EXPECT_NE(result.err.find("--help"), std::string::npos);
        }
    }
    EXPECT_NE(run({"--help"}).out.find("Usage: varnell-batch"), std::string::npos);
    EXPECT_EQ(run({"--version"}).out, std::string("varnell-batch ") + VARNELL_VERSION + "\n");
}

// Processing files that Varnell never writes are refused before any picture is touched, with
// what is wrong in them; a named pipe under the name is refused at once. A run that would hang
// or go on for weeks is ended after a few seconds and fails.
TEST_F(BatchEndToEnd, HostileProcessingFilesAreRefusedWithTheReason) {
    const std::string input = savePicture("in.bmp");
    const auto patched = [](int32_t operation, size_t at, const std::vector<uint8_t>& value) {
        std::vector<uint8_t> bytes = processingFile(operation);
        std::copy(value.begin(), value.end(), bytes.begin() + std::ptrdiff_t(at));
        return bytes;
    };
    const auto tone = [](double value) {
        std::array<uint8_t, 8> bytes{};
        std::memcpy(bytes.data(), &value, sizeof value); // a little-endian machine
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    };
    const size_t toneAt = 20 + 4 * 256;
    const std::string limited = "timeout 10 ";
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* errPart;
    } cases[] = {
        {"passes.prs", patched(TNC_OP_COLOR_FILTER, 20, {0xFF, 0xFF, 0xFF, 0x7F}),
         "passes.prs: the colour filter's passes are 2147483647, not 1 to 10"},
        {"negative.prs", patched(TNC_OP_COLOR_FILTER, 20, {0xFF, 0xFF, 0xFF, 0xFF}),
         "negative.prs: the colour filter's passes are -1, not 1 to 10"},
        {"nan.prs", patched(TNC_OP_IMAGE_CORRECTION, toneAt, tone(std::nan(""))),
         "nan.prs: the tone is nan, not a number from 0.01 to 9.99"},
        {"zero.prs", patched(TNC_OP_LAYER_CORRECTION, toneAt, tone(0.0)),
         "zero.prs: the tone is 0, not a number from 0.01 to 9.99"},
        {"huge.prs", patched(TNC_OP_IMAGE_CORRECTION, toneAt, tone(-1e308)),
         "huge.prs: the tone is -1e+308, not a number from 0.01 to 9.99"},
    };
    for (const auto& c : cases) {
        writeBytes(at(c.name), c.bytes);
        const RunResult result =
            run({"-p", at(c.name).string(), "-o", at("out").string(), input}, limited);
        EXPECT_EQ(result.status, 2) << c.name;
        EXPECT_NE(result.err.find(c.errPart), std::string::npos) << result.err;
        EXPECT_FALSE(fs::exists(at("out/in.bmp"))) << c.name;
    }

    ASSERT_TRUE(test::makeFifo(at("pipe.prs")));
    const RunResult result = run({"-p", at("pipe.prs").string(), input}, limited);
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("pipe.prs: the processing file cannot be read"), std::string::npos)
        << result.err;
}

// The README's scale-out recipe, on this machine (-S : runs the jobs locally, no ssh).
TEST_F(BatchEndToEnd, GnuParallelRecipe) {
    if (std::system("command -v parallel >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "GNU parallel is not installed";
    const std::string prs = writeProcessing(TNC_OP_IMAGE_CORRECTION);
    std::string list;
    for (int i = 0; i < 5; ++i)
        list += savePicture("p" + std::to_string(i) + ".bmp", 9, 7, i) + "\n";
    writeBytes(at("list.txt"), std::vector<uint8_t>(list.begin(), list.end()));
    const RunResult result =
        run({"-q", "-p", prs, "-o", at("corrected").string()},
            "parallel --will-cite -S : -j1 -n 2 <" + quoted(at("list.txt").string()) + " ");
    EXPECT_EQ(result.status, 0) << result.err;
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(fs::exists(at("corrected") / ("p" + std::to_string(i) + ".bmp"))) << i;
}

std::vector<std::string> hiddenNamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("."))
            names.push_back(entry.path().filename().string());
    return names;
}

// Waits until a result is being written in folder, its hidden staging file there.
bool waitForWriting(const fs::path& folder) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < limit) {
        if (fs::exists(folder) && !hiddenNamesIn(folder).empty())
            return true;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

// The state letter of /proc/<pid>/stat ('Z' for a zombie), 0 when the process is gone.
char processState(pid_t pid) {
    const std::string stat = slurp("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    return close == std::string::npos || close + 2 >= stat.size() ? 0 : stat[close + 2];
}

std::vector<pid_t> childrenOf(pid_t parent) {
    std::vector<pid_t> children;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const std::string stat = slurp(entry.path() / "stat");
        const size_t close = stat.rfind(')');
        if (close == std::string::npos)
            continue;
        // ") S <ppid> ..."
        if (std::atoi(stat.c_str() + close + 4) == parent)
            children.push_back(pid_t(std::stoi(name)));
    }
    return children;
}

bool endsWithin(pid_t pid, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (char state; (state = processState(pid)) != 0 && state != 'Z';) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

struct StopCase {
    const char* name;
    int signal;
    const char* jobs;
};

class StopSignalTest : public BatchEndToEnd, public testing::WithParamInterface<StopCase> {};

// A stop signal while results are written removes them, workers and all, and the program ends
// by the signal.
TEST_P(StopSignalTest, RemovesTheResultsBeingWrittenAndEndsByTheSignal) {
    std::vector<std::string> arguments = {"-j", GetParam().jobs, "-o", at("out").string()};
    for (const std::string& name : largePictures(2))
        arguments.push_back(name);
    const pid_t pid = startQuietly(arguments);
    ASSERT_TRUE(waitForWriting(at("out")));
    const std::vector<pid_t> workers = childrenOf(pid);
    kill(pid, GetParam().signal);
    int raw = 0;
    ASSERT_EQ(waitpid(pid, &raw, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(raw) && WTERMSIG(raw) == GetParam().signal) << raw;
    EXPECT_EQ(hiddenNamesIn(at("out")), std::vector<std::string>{});
    for (const pid_t worker : workers)
        EXPECT_EQ(processState(worker), 0) << "worker " << worker;
}

INSTANTIATE_TEST_SUITE_P(Batch, StopSignalTest,
                         testing::Values(StopCase{"sigint", SIGINT, "1"},
                                         StopCase{"sigterm", SIGTERM, "1"},
                                         StopCase{"sighup", SIGHUP, "1"},
                                         StopCase{"sigint_workers", SIGINT, "2"},
                                         StopCase{"sigterm_workers", SIGTERM, "2"},
                                         StopCase{"sighup_workers", SIGHUP, "2"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The workers killed outright while writing have their files removed by the program, which
// reports their pictures as failed.
TEST_F(BatchEndToEnd, KilledWorkersLeaveNoTemporaryFile) {
    std::vector<std::string> arguments = {"-j", "2", "-o", at("out").string()};
    for (const std::string& name : largePictures(2))
        arguments.push_back(name);
    const pid_t pid = startQuietly(arguments);
    ASSERT_TRUE(waitForWriting(at("out")));
    for (const pid_t worker : childrenOf(pid))
        kill(worker, SIGKILL);
    int raw = 0;
    ASSERT_EQ(waitpid(pid, &raw, 0), pid);
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 1) << raw;
    EXPECT_EQ(hiddenNamesIn(at("out")), std::vector<std::string>{});
    EXPECT_NE(slurp(at("stderr.txt")).find("ended unexpectedly (signal 9)"), std::string::npos);
}

// Workers whose parent was killed end at once rather than go on with their pictures alone
// (each some seconds of work: made 4000 x 3000 and turned over 400 times).
TEST_F(BatchEndToEnd, WorkersEndWithTheirParent) {
    std::vector<std::string> arguments = {"-j", "2", "--resize", "4000x3000"};
    for (int i = 0; i < 400; ++i) {
        arguments.push_back("--rotate");
        arguments.push_back("180");
    }
    arguments.push_back("-o");
    arguments.push_back(at("out").string());
    for (int i = 0; i < 4; ++i)
        arguments.push_back(savePicture("p" + std::to_string(i) + ".bmp", 100, 75, i));
    const pid_t pid = startQuietly(arguments);
    std::vector<pid_t> workers;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((workers = childrenOf(pid)).size() < 2 && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(workers.size(), 2u);
    // Both are well into their first picture.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(pid, SIGKILL);
    ASSERT_EQ(waitpid(pid, nullptr, 0), pid);
    for (const pid_t worker : workers)
        EXPECT_TRUE(endsWithin(worker, std::chrono::milliseconds(1500))) << "worker " << worker;
    EXPECT_EQ(hiddenNamesIn(at("out")), std::vector<std::string>{});
}

// A BMP of a kilobyte whose header claims 16384 x 16383 pixels, with an RLE body that ends at
// once.
std::vector<uint8_t> hostileBmp() {
    constexpr uint32_t kPalette = 256 * 4;
    constexpr uint32_t kOffset = 14 + 40 + kPalette;
    const std::vector<uint8_t> body = {0, 1}; // end of the picture
    std::vector<uint8_t> bytes = {'B', 'M'};
    put32(bytes, kOffset + uint32_t(body.size()));
    put32(bytes, 0);
    put32(bytes, kOffset);
    for (const uint32_t value : {40u, 16384u, 16383u})
        put32(bytes, value);
    put16(bytes, 1); // planes
    put16(bytes, 8); // bits per pixel
    for (const uint32_t value : {1u, uint32_t(body.size()), 2835u, 2835u, 256u, 0u})
        put32(bytes, value); // RLE8, data size, resolution, colours
    bytes.resize(kOffset, 0);
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

// The size a picture is weighed by comes from its file's header in every format the kit
// writes; a file that is not a picture has none.
TEST_F(BatchEndToEnd, PictureSizeIsReadFromTheHeaderOfEachFormat) {
    const auto picture = makePicture(37, 23, 0);
    for (const char* name : {"p.bmp", "p.jpg", "p.tif", "p.png", "p.pcx"}) {
        const auto dimensions = varnell::batch::pictureDimensions(save(*picture, name));
        ASSERT_TRUE(dimensions.has_value()) << name;
        EXPECT_EQ(dimensions->width, 37) << name;
        EXPECT_EQ(dimensions->height, 23) << name;
    }
    writeBytes(at("text.png"), {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
    EXPECT_FALSE(varnell::batch::pictureDimensions(at("text.png").string()).has_value());
    EXPECT_FALSE(varnell::batch::pictureDimensions(at("missing.jpg").string()).has_value());
}

// The claimed picture would take 768M decoded: under a budget of 64M it fails unread, saying
// so, while a picture that fits is done.
TEST_F(BatchEndToEnd, PictureLargerThanTheBudgetFailsNamingItsSize) {
    writeBytes(at("hostile.bmp"), hostileBmp());
    const std::string hostile = at("hostile.bmp").string();
    const std::string small = savePicture("small.bmp");
    const RunResult result =
        run({"-j", "2", "--memory-budget", "64M", "-o", at("out").string(), hostile, small});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find(hostile + ": the 16384 x 16383 picture takes 768M of memory, "
                                        "more than the whole memory budget of 64M"),
              std::string::npos)
        << result.err;
    EXPECT_TRUE(fs::exists(at("out/small.bmp")));
    EXPECT_FALSE(fs::exists(at("out/hostile.bmp")));
}

// Under a budget that holds two of the pictures at a time, four jobs still do them all.
TEST_F(BatchEndToEnd, PicturesThatFitAreAllDoneUnderASmallBudget) {
    std::vector<std::string> arguments = {"-j",   "4",  "--memory-budget",
                                          "600K", "-o", at("out").string()};
    for (int i = 0; i < 8; ++i) // 270K decoded each
        arguments.push_back(savePicture("p" + std::to_string(i) + ".png", 300, 300, i));
    const RunResult result = run(arguments);
    EXPECT_EQ(result.status, 0) << result.err;
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(fs::exists(at("out/p" + std::to_string(i) + ".png"))) << i;
}

} // namespace
