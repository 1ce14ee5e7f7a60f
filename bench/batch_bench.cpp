// varnell-batch on photo-like 12-megapixel JPEGs with one processing file of an image
// correction: pictures per second with one job and with every core, and, in the same run, the
// file kit's load and save alone, which bound what the batch can reach.
//
// Goals: one job at most 1.1 x the kit's load + save time; N jobs at least 0.7 x N x the
// one-job rate (N up to the number of cores). VARNELL_BENCH_PICTURES sets the number of
// pictures (default 200); the pictures are made once, in a temporary folder or under
// VARNELL_BENCH_FOLDER (a memory file system there takes the disk's syncs out of the figures).

#include "app/batch/picture_files.h"
#include "app/core/picture/dib_image.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

using namespace varnell;
namespace fs = std::filesystem;

namespace {

constexpr int32_t kWidth = 4000;
constexpr int32_t kHeight = 3000;

struct Corpus {
    fs::path folder;
    std::vector<std::string> pictures;
    std::string processing;
    double kitSecondsPerPicture = 0;
    double oneJobSecondsPerPicture = 0;
};

Corpus& corpus() {
    static Corpus instance;
    return instance;
}

// Smooth light across the frame, a mid-frequency pattern and grain: compresses like a photo.
std::unique_ptr<TDIBImage> photoLike(int seed) {
    TBitmapInfoHeader header;
    header.Width = kWidth;
    header.Height = kHeight;
    header.XPelsPerMeter = header.YPelsPerMeter = 11811;
    auto picture = std::make_unique<TDIBImage>();
    if (!picture->CreateFromHeader(header))
        return nullptr;
    uint32_t state = 2463534242u + uint32_t(seed) * 7919u;
    for (int32_t y = 0; y < kHeight; ++y) {
        uint8_t* row = picture->StoredRow(y);
        for (int32_t x = 0; x < kWidth; ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            const int grain = int(state & 15) - 8;
            const int wave = ((x / 37 + y / 53 + seed) & 7) * 6;
            const int light = (x * 160) / kWidth + (y * 60) / kHeight;
            const auto clamp = [](int v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); };
            row[3 * x] = clamp(40 + light / 2 + wave + grain);
            row[3 * x + 1] = clamp(30 + light + grain);
            row[3 * x + 2] = clamp(50 + light + wave / 2 + grain);
        }
    }
    return picture;
}

void writeProcessingFile(const fs::path& path) {
    std::vector<uint8_t> bytes = {'K', 'Q', 'P', 'R', 'E', 'S', 'E', 'T', 0, 0,
                                  0,   0,   1,   0,   0,   0,   0,   0,   0, 0};
    for (int channel = 0; channel < 4; ++channel)
        for (int v = 0; v < 256; ++v)
            bytes.push_back(uint8_t(channel == 3 ? v : std::min(255, v * 9 / 8 + 4 * channel)));
    const double tone = 1.0;
    uint64_t bits;
    std::memcpy(&bits, &tone, sizeof bits);
    for (int i = 0; i < 8; ++i)
        bytes.push_back(uint8_t(bits >> (8 * i)));
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

bool prepare() {
    Corpus& c = corpus();
    if (!c.pictures.empty())
        return true;
    const char* count = std::getenv("VARNELL_BENCH_PICTURES");
    const int pictures = count ? std::max(1, std::atoi(count)) : 200;
    const char* where = std::getenv("VARNELL_BENCH_FOLDER");
    c.folder = (where ? fs::path(where) : fs::temp_directory_path()) /
               ("varnell-batch-bench-" + std::to_string(getpid()));
    fs::create_directories(c.folder / "in");
    c.processing = (c.folder / "correction.prs").string();
    writeProcessingFile(c.processing);
    std::fprintf(stderr, "making %d photo-like %dx%d JPEGs...\n", pictures, kWidth, kHeight);
    // Eight different pictures, each saved under several names: the decoder sees real photo
    // data without spending minutes on making 200 different ones.
    constexpr int kVariants = 8;
    std::vector<std::unique_ptr<TDIBImage>> variants;
    for (int i = 0; i < std::min(pictures, kVariants); ++i)
        variants.push_back(photoLike(i));
    batch::SaveSettings settings;
    for (int i = 0; i < pictures; ++i) {
        const std::string path =
            (c.folder / "in" / ("photo" + std::to_string(i) + ".jpg")).string();
        if (i < kVariants) {
            if (batch::savePicture(*variants[size_t(i)], path, settings) != 0)
                return false;
        } else {
            fs::copy_file(c.pictures[size_t(i % kVariants)], path);
        }
        c.pictures.push_back(path);
    }
    return true;
}

void reportRate(benchmark::State& state, double seconds) {
    const double perPicture = seconds / double(corpus().pictures.size());
    state.counters["pictures_per_s"] = 1.0 / perPicture;
    state.counters["ms_per_picture"] = perPicture * 1000.0;
}

// The kit alone: load and save of every picture, one after the other.
void BM_KitLoadSave(benchmark::State& state) {
    if (!prepare()) {
        state.SkipWithError("cannot make the pictures");
        return;
    }
    const fs::path out = corpus().folder / "kit";
    fs::create_directories(out);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (const std::string& input : corpus().pictures) {
            TDIBImage picture;
            if (batch::loadPicture(input, picture) != 0 ||
                batch::savePicture(picture, (out / fs::path(input).filename()).string(),
                                   batch::SaveSettings{}) != 0) {
                state.SkipWithError("the kit failed");
                return;
            }
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        corpus().kitSecondsPerPicture = seconds / double(corpus().pictures.size());
        reportRate(state, seconds);
    }
    fs::remove_all(out);
}

void BM_Batch(benchmark::State& state) {
    if (!prepare()) {
        state.SkipWithError("cannot make the pictures");
        return;
    }
    const int jobs = int(state.range(0));
    const fs::path out = corpus().folder / ("batch" + std::to_string(jobs));
    std::string command = std::string(VARNELL_BATCH_EXE) + " -q --overwrite -j " +
                          std::to_string(jobs) + " -p " + corpus().processing + " -o " +
                          out.string();
    for (const std::string& input : corpus().pictures)
        command += " " + input;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("varnell-batch failed");
            return;
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        reportRate(state, seconds);
        const double perPicture = seconds / double(corpus().pictures.size());
        if (jobs == 1) {
            corpus().oneJobSecondsPerPicture = perPicture;
            if (corpus().kitSecondsPerPicture > 0)
                state.counters["x_kit_time"] = perPicture / corpus().kitSecondsPerPicture;
        } else if (corpus().oneJobSecondsPerPicture > 0) {
            // Speed-up over one job, as a share of the ideal N x.
            state.counters["share_of_N_x"] =
                corpus().oneJobSecondsPerPicture / perPicture / double(jobs);
        }
    }
    fs::remove_all(out);
}

int cores() {
    const unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? int(n) : 1;
}

BENCHMARK(BM_KitLoadSave)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
void jobCounts(benchmark::internal::Benchmark* benchmark) {
    for (int jobs = 1; jobs < cores(); jobs *= 2)
        benchmark->Arg(jobs);
    benchmark->Arg(cores());
}

BENCHMARK(BM_Batch)->Apply(jobCounts)->ArgName("jobs")->Iterations(1)->UseManualTime()->Unit(
    benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!corpus().folder.empty())
        fs::remove_all(corpus().folder);
    return 0;
}
