// What an undo step adds to Start in place on a 24-megapixel picture, against its floor: one
// copy of the picture. Start in place corrects the window's picture where it lies; with the
// window's undo step it first copies the picture and records the copy. Each iteration times
// the floor (one copy), Start without the step and Start with it, all on one thread; the
// counters give the step's cost in milliseconds and as a ratio to the copy (goal: at most one
// copy, under 25 ms).

#include "app/core/operations/operation_requests.h"
#include "app/ui/image_window/picture_history.h"
#include "tests/support/picture_fixture.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>

using namespace varnell;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr int64_t kRoomForEverything = int64_t(1) << 40;

std::unique_ptr<TDIBImage> Photo() {
    return test::MakePicture(
        kWidth, kHeight,
        [](int32_t x, int32_t y) {
            return test::Pixel{uint8_t((x * 7 + y) & 0xFF), uint8_t((x + y * 3) & 0xFF),
                               uint8_t((x ^ y) & 0xFF)};
        },
        test::kPpm72Dpi, test::kPpm72Dpi);
}

// Start's engine call in place: an image correction by a white and a black reference.
void CorrectInPlace(TDIBImage& picture, const TRefRegionList& regions) {
    TRequestInputs in;
    in.Source = &picture;
    in.Result = &picture;
    in.Regions = &regions;
    TCorrectionRequest request(TOperationCode::ImageCorrection, std::move(in));
    benchmark::DoNotOptimize(TNCDoImageOperation(0, &request.Params(), nullptr));
}

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

void StartWithUndoStep(benchmark::State& state) {
    auto picture = Photo();
    TRefRegionList regions;
    regions.Insert({100, 100, 400, 300}, TRefKind::White);
    regions.Insert({3000, 2000, 3300, 2200}, TRefKind::Black);
    double copy = 0, plain = 0, stepped = 0;
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        auto floor = picture->Clone();
        const Clock::time_point t1 = Clock::now();
        benchmark::DoNotOptimize(floor->Pixels());
        floor.reset();

        const Clock::time_point t2 = Clock::now();
        CorrectInPlace(*picture, regions);
        const Clock::time_point t3 = Clock::now();

        TPictureHistory history([](TPictureState&) {}, kRoomForEverything);
        const Clock::time_point t4 = Clock::now();
        auto before = picture->Clone();
        CorrectInPlace(*picture, regions);
        history.Record({std::move(before), QStringLiteral("photo.bmp")});
        const Clock::time_point t5 = Clock::now();

        copy += Seconds(t1 - t0);
        plain += Seconds(t3 - t2);
        stepped += Seconds(t5 - t4);
        state.SetIterationTime(Seconds(t5 - t4));
    }
    const auto perIteration = [](double seconds) {
        return benchmark::Counter(seconds * 1000, benchmark::Counter::kAvgIterations);
    };
    state.counters["copy_ms"] = perIteration(copy);
    state.counters["start_ms"] = perIteration(plain);
    state.counters["step_ms"] = perIteration(stepped - plain);
    state.counters["step_per_copy"] = (stepped - plain) / copy;
}
BENCHMARK(StartWithUndoStep)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
