// The batch editor's two ways through a picture write the same file: a strip of rows at a
// time when every step works pixel by pixel, and the whole picture loaded, worked and saved
// otherwise. Every format is read and written both ways with every step that streams; the
// picture is wide and high enough for several strips, a last strip of fewer rows, several
// PNG slices and row padding; each with the reading and the writing on one thread, overlapped
// on two from the start, and overlapped from a strip on the way. Variants that need the whole
// picture are left to the whole way with nothing written.

#include "app/batch/dib_picture_editor.h"
#include "app/batch/picture_files.h"
#include "app/core/texts/language_texts.h"
#include "tests/support/picture_fixture.h"
#include "tintcore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

using namespace varnell;
using namespace varnell::batch;
namespace fs = std::filesystem;

namespace {

constexpr int32_t kWidth = 1201; // rows of 3603 bytes and one of padding
constexpr int32_t kHeight = 700;

std::vector<uint8_t> slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A processing file of the operation with a table that moves every channel and a tone that
// is not 1; a layer correction adds one colour range.
std::vector<uint8_t> processingFile(int32_t operation) {
    std::vector<uint8_t> bytes = {
        'K', 'Q', 'P', 'R', 'E', 'S', 'E', 'T', 0, 0, 0, 0, 1, 0, 0, 0, uint8_t(operation),
        0,   0,   0};
    for (int channel = 0; channel < 4; ++channel)
        for (int v = 0; v < 256; ++v)
            bytes.push_back(uint8_t(channel == 3 ? v : (v * (5 + channel)) / 6 % 256));
    const double tone = 1.4;
    uint8_t toneBytes[8];
    std::memcpy(toneBytes, &tone, sizeof toneBytes);
    bytes.insert(bytes.end(), toneBytes, toneBytes + sizeof toneBytes);
    if (operation == TNC_OP_LAYER_CORRECTION) {
        bytes.insert(bytes.end(), {1, 0, 0, 0});
        for (const uint16_t value : {30, 400, 20, 500, 40, 255})
            bytes.insert(bytes.end(), {uint8_t(value), uint8_t(value >> 8)});
    }
    return bytes;
}

// A BMP file with the same pixels stored top-down (a negative height).
std::vector<uint8_t> topDownBmp(const std::vector<uint8_t>& bottomUp) {
    constexpr size_t kHeaders = 54;
    const size_t rowSize = (bottomUp.size() - kHeaders) / kHeight;
    std::vector<uint8_t> bytes(bottomUp.begin(), bottomUp.begin() + kHeaders);
    const int32_t height = -kHeight;
    std::memcpy(&bytes[22], &height, sizeof height);
    for (int32_t r = kHeight - 1; r >= 0; --r) {
        const auto row = bottomUp.begin() + std::ptrdiff_t(kHeaders + rowSize * size_t(r));
        bytes.insert(bytes.end(), row, row + std::ptrdiff_t(rowSize));
    }
    return bytes;
}

class Streaming : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = fs::temp_directory_path() / ("varnell-streaming-" + std::to_string(getpid()));
        fs::create_directories(folder_);
        // Light across the frame with grain: runs and changes for every codec.
        uint32_t state = 12345;
        const auto picture = test::MakePicture(kWidth, kHeight, [&](int32_t x, int32_t y) {
            state = state * 1664525u + 1013904223u;
            const int grain = int(state >> 28);
            return test::Pixel{uint8_t(x / 5 + grain), uint8_t(y / 3 + 2 * grain),
                               uint8_t((x + y) / 8)};
        });
        picture->SetPelsPerMeter(test::kPpm72Dpi, test::kPpm72Dpi);
        for (const char* extension : {".bmp", ".jpg", ".tif", ".png", ".pcx"})
            ASSERT_EQ(savePicture(*picture, source(extension), SaveSettings{}), 0) << extension;
        writeBytes(source("-top-down.bmp"), topDownBmp(slurp(source(".bmp"))));
        SaveSettings interlaced;
        interlaced.pngInterlaced = true;
        ASSERT_EQ(savePicture(*picture, source("-interlaced.png"), interlaced), 0);
        writeBytes(folder_ / "correction.prs", processingFile(TNC_OP_IMAGE_CORRECTION));
        writeBytes(folder_ / "layer.prs", processingFile(TNC_OP_LAYER_CORRECTION));
    }
    static void TearDownTestSuite() { fs::remove_all(folder_); }

    static std::string source(const std::string& suffix) {
        return (folder_ / ("photo" + suffix)).string();
    }
    static Step kind(StepKind kind) {
        Step step;
        step.kind = kind;
        return step;
    }
    static Step processing(const char* name) {
        Step step = kind(StepKind::Processing);
        step.processingFile = (folder_ / name).string();
        return step;
    }
    static Step flip(bool horizontal) {
        Step step = kind(StepKind::Flip);
        step.horizontal = horizontal;
        return step;
    }

    // The file the whole way writes.
    std::vector<uint8_t> whole(const std::string& input, const std::vector<Step>& steps,
                               const SaveSettings& settings, const fs::path& output) {
        EXPECT_EQ(editor_.load(input), "");
        for (const Step& step : steps)
            EXPECT_EQ(step.kind == StepKind::Processing
                          ? editor_.applyProcessing(step.processingFile)
                          : editor_.transform(step),
                      "");
        EXPECT_EQ(editor_.save(output.string(), settings), "");
        return slurp(output);
    }

    // The ways through a picture: never overlapped, from the start, or from the second query
    // of each picture on (its eleven strips are asked about before the first and the ninth).
    struct Way {
        const char* name;
        std::function<KitOverlapQuery()> query;
    };
    static std::vector<Way> ways() {
        return {{"on one thread", [] { return KitOverlapQuery{}; }},
                {"overlapped", [] { return KitOverlapQuery([] { return true; }); }},
                {"overlapped on the way", [] {
                     return KitOverlapQuery([calls = 0]() mutable { return ++calls % 2 == 0; });
                 }}};
    }

    static inline fs::path folder_;
    TLanguage texts_;
    DibPictureEditor editor_{texts_};
};

TEST_F(Streaming, EveryFormatAndPixelStepWritesWhatTheWholeWayWrites) {
    const std::vector<Step> everyStep = {processing("correction.prs"), kind(StepKind::Invert),
                                         flip(true), kind(StepKind::Gray)};
    SaveSettings settings;
    settings.tiffPackBits = true;
    const auto compare = [&](const char* from, const char* to, const std::vector<Step>& steps) {
        const fs::path streamed = folder_ / (std::string("streamed") + to);
        const auto outcome = editor_.stream(source(from), steps, streamed.string(), settings);
        ASSERT_TRUE(outcome.has_value());
        EXPECT_EQ(outcome->error, "");
        const std::vector<uint8_t> expected =
            whole(source(from), steps, settings, folder_ / (std::string("whole") + to));
        ASSERT_FALSE(expected.empty());
        EXPECT_TRUE(slurp(streamed) == expected);
    };
    for (const Way& way : ways()) {
        SCOPED_TRACE(way.name);
        editor_.setOverlap(way.query());
        for (const char* from : {".bmp", "-top-down.bmp", ".jpg", ".tif", ".png", ".pcx"})
            for (const char* to : {".bmp", ".jpg", ".tif", ".png", ".pcx"}) {
                SCOPED_TRACE(std::string(from) + " to " + to);
                compare(from, to, everyStep);
            }
        // Each step alone, and none (the format change), where the result keeps every bit.
        for (const std::vector<Step>& steps : std::vector<std::vector<Step>>{
                 {}, {everyStep[0]}, {everyStep[1]}, {everyStep[2]}, {everyStep[3]}})
            for (const char* from : {".jpg", ".png"}) {
                SCOPED_TRACE(std::string(from) + " to .png, " + std::to_string(steps.size()) +
                             " steps");
                compare(from, ".png", steps);
            }
    }
}

TEST_F(Streaming, WorkThatNeedsTheWholePictureWritesNothing) {
    SaveSettings interlaced;
    interlaced.pngInterlaced = true;
    Step rotate = kind(StepKind::Rotate);
    rotate.degrees = 90;
    const struct {
        const char* name;
        std::string input;
        std::vector<Step> steps;
        SaveSettings settings;
        const char* extension;
    } cases[] = {
        {"a vertical flip", source(".jpg"), {flip(false)}, {}, ".jpg"},
        {"a turn", source(".jpg"), {kind(StepKind::Gray), rotate}, {}, ".jpg"},
        {"a layer correction", source(".jpg"), {processing("layer.prs")}, {}, ".jpg"},
        {"an interlaced source", source("-interlaced.png"), {}, {}, ".jpg"},
        {"an interlaced result", source(".jpg"), {}, interlaced, ".png"},
    };
    const auto files = [] {
        return std::distance(fs::directory_iterator(folder_), fs::directory_iterator());
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path output = folder_ / (std::string("refused") + c.extension);
        const auto before = files();
        EXPECT_FALSE(editor_.stream(c.input, c.steps, output.string(), c.settings).has_value());
        EXPECT_FALSE(fs::exists(output));
        EXPECT_EQ(files(), before); // no staging or temporary file left
    }
}

TEST_F(Streaming, FailuresNameTheirSideAndLeaveNothing) {
    // A JPEG cut off in the middle fails after some strips were handed to the writer.
    const std::vector<uint8_t> jpeg = slurp(source(".jpg"));
    const fs::path cut = folder_ / "cut.jpg";
    writeBytes(cut, std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + std::ptrdiff_t(jpeg.size() / 2)));
    const auto files = [] {
        return std::distance(fs::directory_iterator(folder_), fs::directory_iterator());
    };
    for (const Way& way : ways()) {
        SCOPED_TRACE(way.name);
        editor_.setOverlap(way.query());
        const fs::path out = folder_ / "out.jpg";
        const auto missing = editor_.stream((folder_ / "missing.jpg").string(), {}, out.string(),
                                            SaveSettings{});
        ASSERT_TRUE(missing.has_value());
        EXPECT_NE(missing->error, "");
        EXPECT_FALSE(missing->saving);
        const auto unwritable = editor_.stream(
            source(".jpg"), {}, (folder_ / "no-folder" / "out.jpg").string(), SaveSettings{});
        ASSERT_TRUE(unwritable.has_value());
        EXPECT_NE(unwritable->error, "");
        EXPECT_TRUE(unwritable->saving);
        const auto before = files();
        const auto broken = editor_.stream(cut.string(), {processing("correction.prs")},
                                           out.string(), SaveSettings{});
        ASSERT_TRUE(broken.has_value());
        EXPECT_NE(broken->error, "");
        EXPECT_FALSE(broken->saving);
        EXPECT_FALSE(fs::exists(out));
        EXPECT_EQ(files(), before); // no staging or temporary file left
    }
}

} // namespace
