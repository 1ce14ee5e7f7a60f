// Picture transforms, scaled drawing and the histogram on a 6000 x 4000 24-bit picture, one
// thread (the histogram also on the threads its panel uses). Every benchmark reports pixels
// per second and, as vs_memcpy, its rate over the rate of a plain memcpy of the same pixel
// buffer measured in the same run.
#include "app/core/operations/picture_histogram.h"
#include "app/core/picture/image_transforms.h"
#include "app/core/picture/scaled_draw.h"
#include "app/core/picture/transform_support.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

using namespace varnell;

namespace {

constexpr int32_t kWidth = 6000;
constexpr int32_t kHeight = 4000;
constexpr double kPixels = double(kWidth) * kHeight;

const TDIBImage& Picture() {
    static const std::unique_ptr<TDIBImage> picture = [] {
        auto image = std::make_unique<TDIBImage>();
        TBitmapInfoHeader header;
        header.Width = kWidth;
        header.Height = kHeight;
        header.BitCount = 24;
        if (!image->CreateFromHeader(header))
            std::abort();
        uint32_t state = 12345;
        for (int32_t y = 0; y < kHeight; ++y) {
            uint8_t* row = image->StoredRow(y);
            for (int32_t i = 0; i < kWidth * 3; ++i) {
                state = state * 1664525u + 1013904223u;
                row[i] = uint8_t(state >> 24);
            }
        }
        return image;
    }();
    return *picture;
}

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Pixels per second of memcpy over the picture's pixel buffer, measured once.
double MemcpyRate() {
    static const double rate = [] {
        const TDIBImage& picture = Picture();
        std::vector<uint8_t> copy(size_t(picture.ImageSize()));
        std::memcpy(copy.data(), picture.Pixels(), copy.size()); // touch the pages first
        const int rounds = 20;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < rounds; ++i) {
            std::memcpy(copy.data(), picture.Pixels(), copy.size());
            benchmark::ClobberMemory();
        }
        return kPixels * rounds / Seconds(start);
    }();
    return rate;
}

template <typename Work> void Measure(benchmark::State& state, double pixels, Work work) {
    MemcpyRate();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        work();
    const double seconds = Seconds(start);
    state.SetItemsProcessed(int64_t(double(state.iterations()) * pixels));
    state.counters["vs_memcpy"] = double(state.iterations()) * pixels / seconds / MemcpyRate();
}

void BM_Memcpy(benchmark::State& state) {
    std::vector<uint8_t> copy(size_t(Picture().ImageSize()));
    Measure(state, kPixels, [&] {
        std::memcpy(copy.data(), Picture().Pixels(), copy.size());
        benchmark::ClobberMemory();
    });
}

// A copy into a freshly allocated picture block: what a creating transform pays besides its
// pixel work (the new block's pages are faulted in and zeroed).
void BM_MemcpyNewBlock(benchmark::State& state) {
    Measure(state, kPixels, [&] {
        auto block = MemoryBlock::create(size_t(Picture().ImageSize()));
        std::memcpy(block->data(), Picture().Pixels(), block->size());
        benchmark::DoNotOptimize(block);
    });
}

void BM_Rotate(benchmark::State& state) {
    const auto mode = TRotateMode(state.range(0));
    Measure(state, kPixels, [&] {
        TTransformResult result = RotateImage(Picture(), mode);
        benchmark::DoNotOptimize(result.Image);
    });
}

std::unique_ptr<TDIBImage> Target() {
    auto target = std::make_unique<TDIBImage>();
    if (!target->CreateLike(Picture()))
        std::abort();
    return target;
}

// The pixel work of a rotation alone, into a result allocated beforehand.
void BM_RotatePixels(benchmark::State& state) {
    const auto mode = TRotateMode(state.range(0));
    const bool quarter = mode != TRotateMode::Cw180;
    auto target = transform::MakeSized(Picture(), quarter ? kHeight : kWidth,
                                       quarter ? kWidth : kHeight, quarter);
    Measure(state, kPixels, [&] { transform::RotatePixels(Picture(), *target, mode, {}); });
}

// The allocation every creating transform pays for its result.
void BM_CreateLike(benchmark::State& state) {
    Measure(state, kPixels, [&] {
        TDIBImage target;
        benchmark::DoNotOptimize(target.CreateLike(Picture()));
    });
}

void BM_Flip(benchmark::State& state) {
    auto target = Target();
    const auto mode = TFlipMode(state.range(0));
    Measure(state, kPixels, [&] { FlipImage(Picture(), *target, mode); });
}

void BM_Invert(benchmark::State& state) {
    auto target = Target();
    Measure(state, kPixels, [&] { InvertImage(Picture(), *target); });
}

void BM_Gray(benchmark::State& state) {
    auto target = Target();
    Measure(state, kPixels, [&] { GrayImage(Picture(), *target); });
}

void BM_ResizeHalf(benchmark::State& state) {
    Measure(state, kPixels / 4, [&] {
        TTransformResult result = ResizeImage(Picture(), kWidth / 2, kHeight / 2);
        benchmark::DoNotOptimize(result.Image);
    });
}

class NullDevice : public TXDevice {
public:
    void CopyBits(int32_t, int32_t, const TXDIB& bits) override {
        benchmark::DoNotOptimize(bits.TopRow());
    }
};

// A 1920 x 1080 view: at 1:3 out of 5760 x 3240 source pixels, at 4:1 out of 480 x 270.
void BM_DrawScaled(benchmark::State& state) {
    const int32_t zoomIn = int32_t(state.range(0));
    const int32_t zoomOut = int32_t(state.range(1));
    const int32_t sw = 1920 * zoomOut / zoomIn, sh = 1080 * zoomOut / zoomIn;
    NullDevice device;
    Measure(state, 1920.0 * 1080.0,
            [&] { DrawScaled(device, 0, 0, 1920, 1080, 100, 200, sw, sh, Picture()); });
}

// The histogram panel's count of the whole picture: of its noise, and of one colour, where
// every pixel adds to the same counters; on one thread and on the threads the panel uses.
void BM_Histogram(benchmark::State& state) {
    const bool oneColor = state.range(0) != 0;
    const int threads = int(state.range(1));
    std::unique_ptr<TDIBImage> flat;
    if (oneColor) {
        flat = Target();
        std::memset(flat->Pixels(), 0x80, size_t(flat->ImageSize()));
    }
    const TDIBImage& picture = oneColor ? *flat : Picture();
    Measure(state, kPixels, [&] {
        TPictureHistogram histogram = CountHistogram(picture, std::nullopt, threads);
        benchmark::DoNotOptimize(histogram);
    });
}

} // namespace

BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyNewBlock)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rotate)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RotatePixels)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateLike)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Flip)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Invert)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Gray)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResizeHalf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawScaled)->Args({1, 3})->Args({4, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Histogram)
    ->ArgNames({"one_colour", "threads"})
    ->ArgsProduct({{0, 1}, {1, HistogramThreads()}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
