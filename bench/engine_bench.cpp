// Throughput of the engine's operations on a 24-megapixel photo-like picture, one thread,
// as pixels per second and as a ratio to a plain memcpy of the same buffer, copied once before
// each run of the operation.
#include "platform/core/region.h"
#include "tintcore.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int32_t width = 6000;
constexpr int32_t height = 4000;
constexpr int32_t stride = width * 3; // already a multiple of 4
constexpr int64_t pixels = int64_t{width} * height;

struct Pictures {
    std::vector<uint8_t> source, destination;
    Pictures() : source(static_cast<size_t>(stride) * height), destination(source.size()) {
        // A smooth gradient in each channel plus noise.
        std::mt19937 rng(7);
        std::uniform_int_distribution<int> noise(-6, 6);
        for (int32_t y = 0; y < height; ++y) {
            uint8_t* row = source.data() + static_cast<size_t>(y) * stride;
            for (int32_t x = 0; x < width; ++x) {
                const int b = 30 + 190 * x / width;
                const int g = 20 + 210 * y / height;
                const int r = 50 + 170 * (x + y) / (width + height);
                row[3 * x + 0] = static_cast<uint8_t>(std::clamp(b + noise(rng), 1, 254));
                row[3 * x + 1] = static_cast<uint8_t>(std::clamp(g + noise(rng), 1, 254));
                row[3 * x + 2] = static_cast<uint8_t>(std::clamp(r + noise(rng), 1, 254));
            }
        }
    }
};

Pictures& pictures() {
    static Pictures p;
    return p;
}

int32_t keepGoing(double) {
    return 1;
}

template <typename Work> double secondsOf(Work&& work) {
    const auto t0 = std::chrono::steady_clock::now();
    work();
    benchmark::ClobberMemory();
    const std::chrono::duration<double> dt = std::chrono::steady_clock::now() - t0;
    return dt.count();
}

// The clock the core runs at just now, in GHz: a loop of dependent decrements takes one cycle
// an iteration. On a shared machine the core's speed changes from run to run while memory
// keeps its pace; the figure is printed beside each ratio so that such runs can be told apart.
double coreGigahertz() {
    constexpr uint64_t iterations = 100'000'000;
    uint64_t n = iterations;
    const double seconds = secondsOf([&] { asm volatile("1: dec %0\n\tjnz 1b" : "+r"(n)); });
    return static_cast<double>(iterations) / seconds * 1e-9;
}

// A memcpy of the picture buffer, the yardstick of every figure.
void copyPicture() {
    Pictures& p = pictures();
    std::memcpy(p.destination.data(), p.source.data(), p.source.size());
}

// Every iteration copies the picture once and then runs the work, each timed on its own: the
// ratio to memcpy is taken over the same stretch of time, so that a machine whose speed
// changes during the run moves both figures alike. The iteration time is the work's alone.
// Returns the work's mean seconds.
template <typename Work> double runAgainstMemcpy(benchmark::State& state, Work&& work) {
    double copySeconds = 0, workSeconds = 0;
    const double gigahertzBefore = coreGigahertz();
    for (auto _ : state) {
        copySeconds += secondsOf(copyPicture);
        const double seconds = secondsOf(work);
        workSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    state.SetItemsProcessed(state.iterations() * pixels);
    if (workSeconds > 0)
        state.counters["vs_memcpy"] = copySeconds / workSeconds;
    state.counters["core_GHz"] = (gigahertzBefore + coreGigahertz()) / 2;
    return workSeconds / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}

TCorrectionParams correctionRequest(std::vector<TReference>& refs) {
    Pictures& p = pictures();
    refs = {{5800, 3800, 5900, 3900, 0, TNC_REF_WHITE, 0},
            {50, 50, 150, 150, 0, TNC_REF_BLACK, 0},
            {2900, 1900, 3000, 2000, 0, TNC_REF_GRAY, 0}};
    TCorrectionParams r{};
    r.Size = sizeof r;
    r.Width = width;
    r.Height = height;
    r.Stride = stride;
    r.BytesPerPixel = 3;
    r.Source = p.source.data();
    r.Destination = p.destination.data();
    r.References = refs.data();
    r.ReferenceCount = static_cast<int32_t>(refs.size());
    r.WhiteMode = r.BlackMode = 2;
    std::memset(r.LightValue, 255, 4);
    r.WhiteTargetMode = r.BlackTargetMode = 1;
    r.ColorMode = 1;
    r.Tone = 1.0;
    return r;
}

double run(benchmark::State& state, int32_t operation, void* request) {
    bool failed = false;
    const double seconds = runAgainstMemcpy(
        state, [&] { failed |= TNCDoImageOperation(operation, request, keepGoing) != TNC_OK; });
    if (failed)
        state.SkipWithError("operation failed");
    return seconds;
}

void BM_Memcpy(benchmark::State& state) {
    pictures(); // made before the first copy is timed
    for (auto _ : state)
        state.SetIterationTime(secondsOf(copyPicture));
    state.SetItemsProcessed(state.iterations() * pixels);
}

void BM_ImageCorrection(benchmark::State& state) {
    std::vector<TReference> refs;
    TCorrectionParams r = correctionRequest(refs);
    run(state, TNC_OP_IMAGE_CORRECTION, &r);
}

void BM_ImageCorrectionAreaPolygon(benchmark::State& state) {
    std::vector<TReference> refs;
    TCorrectionParams r = correctionRequest(refs);
    const std::vector<varnell::PointF> outline{{300, 200},   {5700, 400}, {5900, 3000},
                                               {3000, 3900}, {200, 3600}, {1500, 2000}};
    const varnell::Region region = varnell::Region::fromPolygon(outline);
    TArea area{0, 0, width, height, &region};
    r.Area = &area;
    run(state, TNC_OP_IMAGE_CORRECTION, &r);
}

void BM_ImageCorrectionTone(benchmark::State& state) {
    std::vector<TReference> refs;
    TCorrectionParams r = correctionRequest(refs);
    r.Tone = 1.8;
    run(state, TNC_OP_IMAGE_CORRECTION, &r);
}

// A tone whose single-precision products miss one row of the tone table: pixels whose largest
// channel falls on it are looked up in the table eight at a time.
void BM_ImageCorrectionToneMissedRow(benchmark::State& state) {
    std::vector<TReference> refs;
    TCorrectionParams r = correctionRequest(refs);
    r.Tone = 1.3;
    run(state, TNC_OP_IMAGE_CORRECTION, &r);
}

TLayerRegion sample(int32_t x, int32_t y, int32_t size, int32_t range) {
    Pictures& p = pictures();
    return {x,    y, x + size, y + size, nullptr, {width, height, stride, 0, 3, p.source.data()},
            range};
}

void BM_LayerCorrection(benchmark::State& state) {
    std::vector<TReference> refs;
    TCorrectionParams r = correctionRequest(refs);
    std::vector<TLayerRegion> regions{sample(1000, 1000, 8, 10), sample(3000, 2500, 8, 10),
                                      sample(5000, 500, 8, 10)};
    r.LayerRegions = regions.data();
    r.LayerRegionCount = 3;
    run(state, TNC_OP_LAYER_CORRECTION, &r);
}

double spotFilterSeconds = 0;

TLayerParams filterRequest(std::vector<TLayerRegion>& regions) {
    Pictures& p = pictures();
    TLayerParams r{};
    r.Size = sizeof r;
    r.Width = width;
    r.Height = height;
    r.Stride = stride;
    r.BytesPerPixel = 3;
    r.Source = p.source.data();
    r.Destination = p.destination.data();
    r.LayerRegions = regions.data();
    r.LayerRegionCount = static_cast<int32_t>(regions.size());
    r.Parameter.Passes = 1;
    return r;
}

void timedFilter(benchmark::State& state, int32_t size) {
    std::vector<TLayerRegion> regions{sample(2000, 1500, size, 5)};
    TLayerParams r = filterRequest(regions);
    const double perRun = run(state, TNC_OP_COLOR_FILTER, &r);
    if (size <= 2)
        spotFilterSeconds = perRun;
    else if (spotFilterSeconds > 0)
        state.counters["vs_spot_filter"] = perRun / spotFilterSeconds;
}

void BM_ColorFilterSpot(benchmark::State& state) {
    timedFilter(state, 2);
}
void BM_ColorFilter20x20(benchmark::State& state) {
    timedFilter(state, 20);
}
void BM_ColorFilter100x100(benchmark::State& state) {
    timedFilter(state, 100);
}

BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ImageCorrection)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ImageCorrectionAreaPolygon)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ImageCorrectionTone)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ImageCorrectionToneMissedRow)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_LayerCorrection)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ColorFilterSpot)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ColorFilter20x20)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ColorFilter100x100)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

BENCHMARK_MAIN();
