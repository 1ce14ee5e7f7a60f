// Start on a 24-megapixel picture through the operation runner beside the bare engine call
// with the same request: the runner's share (result picture, request, progress box with its
// event processing) is the difference.

#include "app/ui/common/message_functions.h"
#include "app/ui/operations/progress_form.h"
#include "tests/support/table_texts.h"
#include "tests/support/ui/operation_fixture.h"
#include "tests/support/ui/scripted_dialog_seam.h"

#include <QApplication>

#include <benchmark/benchmark.h>

using namespace varnell;

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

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

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
