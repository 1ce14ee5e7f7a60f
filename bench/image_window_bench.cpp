// A full repaint of an image window against the resampler alone: a 6000 x 4000 picture in a
// 1920 x 1080 view at 1:1 and at 1:4. The window's paint is the resampled picture, the black
// border, regions, areas and frames; it should add at most half to DrawScaled's own time.

#include "app/core/picture/scaled_draw.h"
#include "app/ui/common/dib_draw.h"
#include "app/ui/image_window/image_view.h"
#include "app/ui/image_window/mdi_child.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QPainter>

#include <cstring>

using namespace varnell;

namespace {

constexpr QSize kView(1920, 1080);

std::unique_ptr<TDIBImage> bigPicture() {
    TBitmapInfoHeader header;
    header.Width = 6000;
    header.Height = 4000;
    auto image = std::make_unique<TDIBImage>();
    image->CreateFromHeader(header);
    for (int y = 0; y < header.Height; ++y) {
        uint8_t* row = image->StoredRow(y);
        for (int x = 0; x < header.Width * 3; ++x)
            row[x] = uint8_t(x * 7 + y);
    }
    return image;
}

// A device that takes the buffer and does nothing with it: the resampler's own time.
class NullDevice final : public TXDevice {
public:
    void CopyBits(int32_t, int32_t, const TXDIB& bits) override {
        benchmark::DoNotOptimize(bits.Pixels());
    }
};

struct Stage {
    QMdiArea area;
    TToolMode tool = kToolNone;
    TfrmMDIChild* window = nullptr;
    Stage() {
        area.resize(kView + QSize(200, 200));
        area.show();
        ChildWindowServices services;
        services.fitWindowOnZoom = [] { return false; };
        TfrmMDIChildFactory factory;
        factory.setServices(services);
        window = static_cast<TfrmMDIChild*>(
            factory.create(area, tool, bigPicture(), QStringLiteral("big.bmp"), {0, 0}, {}));
        window->resize(kView + QSize(window->FrameSize().Width, window->FrameSize().Height));
        QApplication::processEvents();
        window->Regions().Insert({100, 100, 300, 300}, TRefKind::White);
        window->Regions().Insert({400, 100, 600, 300}, TRefKind::Color);
    }
};

Stage& stage() {
    static Stage s;
    return s;
}

void BM_DrawScaledAlone(benchmark::State& state) {
    const int zoom = int(state.range(0));
    const int n = zoom >= 1 ? 1 : -zoom;
    Stage& s = stage();
    NullDevice device;
    const TDIBImage& image = s.window->Image();
    const int sw = std::min(kView.width() * n, image.Width());
    const int sh = std::min(kView.height() * n, image.Height());
    for (auto _ : state)
        DrawScaled(device, 0, 0, sw / n, sh / n, 0, image.Height() - sh, sw, sh, image);
}

// DrawScaled with its copy onto a painter, as every picture on the screen is drawn.
void BM_DrawScaledOntoPainter(benchmark::State& state) {
    const int zoom = int(state.range(0));
    const int n = zoom >= 1 ? 1 : -zoom;
    Stage& s = stage();
    const TDIBImage& image = s.window->Image();
    QImage target(kView, QImage::Format_ARGB32_Premultiplied);
    const int sw = std::min(kView.width() * n, image.Width());
    const int sh = std::min(kView.height() * n, image.Height());
    for (auto _ : state) {
        QPainter painter(&target);
        DrawTo(painter, image, QRect(0, 0, sw / n, sh / n), QRect(0, 0, sw, sh));
    }
}

// The window's whole paint: picture, border, regions and frames, into its backing store.
void BM_WindowFullRepaint(benchmark::State& state) {
    Stage& s = stage();
    s.window->SetZoom(int(state.range(0)));
    QApplication::processEvents();
    QWidget* viewport = s.window->View()->viewport();
    for (auto _ : state)
        viewport->repaint();
    state.counters["view_width"] = viewport->width();
    state.counters["view_height"] = viewport->height();
}

BENCHMARK(BM_DrawScaledAlone)->Arg(1)->Arg(-4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawScaledOntoPainter)->Arg(1)->Arg(-4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowFullRepaint)->Arg(1)->Arg(-4)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
