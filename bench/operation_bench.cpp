// Start on a 24-megapixel picture through the operation runner beside the bare engine call
// with the same request: the runner's share (result picture, request, progress box with its
// event processing) is the difference. Last, what the image window's undo step adds to Start.

#include "app/ui/common/message_functions.h"
#include "app/ui/image_window/picture_history.h"
#include "app/ui/operations/progress_form.h"
#include "tests/support/table_texts.h"
#include "tests/support/ui/operation_fixture.h"
#include "tests/support/ui/scripted_dialog_seam.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>

using namespace varnell;

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr int64_t kRoomForEverything = int64_t(1) << 40; // an undo history that drops nothing

std::unique_ptr<TDIBImage> Photo() {
    return test::MakePicture(
        kWidth, kHeight,
        [](int32_t x, int32_t y) {
            return test::Pixel{uint8_t((x * 7 + y) & 0xFF), uint8_t((x + y * 3) & 0xFF),
                               uint8_t((x ^ y) & 0xFF)};
        },
        test::kPpm72Dpi, test::kPpm72Dpi);
}

const TIntRect kWhite{100, 100, 400, 300};
const TIntRect kBlack{3000, 2000, 3300, 2200};

void BareEngine(benchmark::State& state) {
    auto source = Photo();
    auto result = test::BlankLike(*source);
    TRefRegionList regions;
    regions.Insert(kWhite, TRefKind::White);
    regions.Insert(kBlack, TRefKind::Black);
    for (auto _ : state) {
        TRequestInputs in;
        in.Source = source.get();
        in.Result = result.get();
        in.Regions = &regions;
        TCorrectionRequest request(TOperationCode::ImageCorrection, std::move(in));
        benchmark::DoNotOptimize(TNCDoImageOperation(0, &request.Params(), nullptr));
    }
}
BENCHMARK(BareEngine)->Unit(benchmark::kMillisecond)->UseRealTime();

// The engine writing into a new picture, as every result in a new window needs one.
void BareEngineFreshDestination(benchmark::State& state) {
    auto source = Photo();
    TRefRegionList regions;
    regions.Insert(kWhite, TRefKind::White);
    regions.Insert(kBlack, TRefKind::Black);
    for (auto _ : state) {
        auto result = std::make_unique<TDIBImage>();
        result->CreateLike(*source);
        TRequestInputs in;
        in.Source = source.get();
        in.Result = result.get();
        in.Regions = &regions;
        TCorrectionRequest request(TOperationCode::ImageCorrection, std::move(in));
        benchmark::DoNotOptimize(TNCDoImageOperation(0, &request.Params(), nullptr));
        state.PauseTiming();
        result.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BareEngineFreshDestination)->Unit(benchmark::kMillisecond)->UseRealTime();

TConfigSettings defaultSettings(bool createNewWindow) {
    TConfigSettings settings;
    SetConfigDefaults(settings);
    settings.CreateNewWindow = createNewWindow;
    return settings;
}

// The operation runner with its host, texts and progress box, over one photo with a white and
// a black reference.
struct RunnerRig {
    explicit RunnerRig(bool createNewWindow) : settings(defaultSettings(createNewWindow)) {
        window.mark(TRefKind::White, kWhite);
        window.mark(TRefKind::Black, kBlack);
    }
    test::TableTexts texts{test::TableTexts::Missing::NamedByPlace};
    ScriptedDialogSeam seam;
    MessageFunctions messages{seam, texts};
    TConfigSettings settings;
    TestHost host;
    TProgressForm progress{texts};
    TOperationRunner runner{host, settings, messages, progress};
    TestWindow& window = host.add(Photo());
};

void RunnerIntoNewWindow(benchmark::State& state) {
    RunnerRig rig(true);
    for (auto _ : state) {
        rig.host.active = 0;
        benchmark::DoNotOptimize(rig.runner.RunOperation(TOperationCode::ImageCorrection));
        state.PauseTiming();
        rig.host.windows.resize(1); // the result window goes
        state.ResumeTiming();
    }
}
BENCHMARK(RunnerIntoNewWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

void RunnerInPlace(benchmark::State& state) {
    RunnerRig rig(false);
    for (auto _ : state) {
        rig.window.image().SetStateFlag(false);
        benchmark::DoNotOptimize(rig.runner.RunOperation(TOperationCode::ImageCorrection));
    }
}
BENCHMARK(RunnerInPlace)->Unit(benchmark::kMillisecond)->UseRealTime();

// Start's engine call in place: the image correction by the white and the black reference.
void CorrectInPlace(TDIBImage& picture, const TRefRegionList& regions) {
    TRequestInputs in;
    in.Source = &picture;
    in.Result = &picture;
    in.Regions = &regions;
    TCorrectionRequest request(TOperationCode::ImageCorrection, std::move(in));
    benchmark::DoNotOptimize(TNCDoImageOperation(0, &request.Params(), nullptr));
}

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// What the window's undo step adds to Start in place, against its floor: one copy of the
// picture. Start in place corrects the window's picture where it lies; with the undo step it
// first copies the picture and records the copy. Each iteration times the floor (one copy of
// its own) and Start with the step, all on one thread; the counters give the step's share of
// Start in milliseconds and as a ratio to the copy (goal: at most one copy, under 25 ms).
void StartWithUndoStep(benchmark::State& state) {
    auto picture = Photo();
    TRefRegionList regions;
    regions.Insert(kWhite, TRefKind::White);
    regions.Insert(kBlack, TRefKind::Black);
    double floor = 0, step = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        auto copy = picture->Clone();
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(copy->Pixels());
        copy.reset();

        TPictureHistory history([](TPictureState&) {}, kRoomForEverything);
        const auto t2 = Clock::now();
        auto before = picture->Clone();
        const auto t3 = Clock::now();
        CorrectInPlace(*picture, regions);
        const auto t4 = Clock::now();
        history.Record({std::move(before), QStringLiteral("photo.bmp")});
        const auto t5 = Clock::now();

        floor += Seconds(t1 - t0);
        step += Seconds(t3 - t2) + Seconds(t5 - t4);
        state.SetIterationTime(Seconds(t5 - t2));
    }
    const auto perIteration = [](double seconds) {
        return benchmark::Counter(seconds * 1000, benchmark::Counter::kAvgIterations);
    };
    state.counters["copy_ms"] = perIteration(floor);
    state.counters["step_ms"] = perIteration(step);
    state.counters["step_per_copy"] = step / floor;
}
BENCHMARK(StartWithUndoStep)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
