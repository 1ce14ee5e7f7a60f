// What a user waits for, measured on the whole program with the real X11 platform on a virtual
// X server that the benchmark starts, on a 6000 x 4000 photograph the benchmark makes, each
// figure beside its floor measured in the same run, as medians of several rounds:
//
// - StartToPainted: from a real mouse click at the Start button (synthesised at the X server)
//   to the end of the first paint of the result, with the default settings (Auto on, a white
//   reference, a new window), and the same in place. Floor: the bare engine call with the same
//   request plus one copy of the picture. Goal: at most 2 x the floor. Also the time until the
//   progress box shows, and whether it showed at all.
// - OpenToPainted: from the open command to the end of the new window's first paint, for
//   JPEG, PNG and TIFF, with the progress box and without it. Floor: the bare codec's decode
//   into a fresh buffer. Goal: at most 1.15.
// - ScrollRepaint: a repaint of the window after a scroll, at 1:1 and at the fitting zoom.
//   Floor: DrawScaled of the visible part into an image of the view's size.
// - OpenPictureMemory: what an open picture adds to the program's resident size, against its
//   72 MB of pixels (goal: at most 1.1 x, no second copy for drawing), and what stays after
//   its window closed (goal: nothing of the picture).
//
// Needs Xvfb. VARNELL_BENCH_ROUNDS sets the rounds of each median (default 7).

#include "app/core/operations/operation_requests.h"
#include "app/core/picture/dib_image.h"
#include "app/ui/common/dib_draw.h"
#include "app/ui/common/main_controls.h"
#include "app/ui/image_window/image_view.h"
#include "app/ui/image_window/mdi_child.h"
#include "bare_codecs.h"
#include "tests/support/ui/shell_fixture.h"

#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QPainter>
#include <QScrollBar>
#include <QThread>
#include <QToolButton>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace varnell;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int32_t kWidth = 6000;
constexpr int32_t kHeight = 4000;
constexpr int kScreenWidth = 1600;
constexpr int kScreenHeight = 1000;
constexpr auto kPaintTimeout = std::chrono::seconds(30);
const TIntRect kWhite{100, 100, 400, 300};

int rounds() {
    const char* text = std::getenv("VARNELL_BENCH_ROUNDS");
    return text ? std::max(1, std::atoi(text)) : 7;
}

double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The virtual X server of the run, on the first free display from :90 up.
class VirtualScreen {
public:
    bool start() {
        for (int display = 90; display < 200; ++display) {
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(display);
            const std::string lock = "/tmp/.X" + std::to_string(display) + "-lock";
            if (fs::exists(socket) || fs::exists(lock))
                continue;
            const std::string name = ":" + std::to_string(display);
            const std::string screen =
                std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24";
            std::vector<std::string> args = {"Xvfb", name,        "-screen", "0",
                                             screen, "-nolisten", "tcp"};
            std::vector<char*> argv;
            for (std::string& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            if (posix_spawnp(&pid_, "Xvfb", nullptr, nullptr, argv.data(), environ) != 0)
                return false;
            for (int wait = 0; wait < 100 && !fs::exists(socket); ++wait)
                usleep(50000);
            if (!fs::exists(socket))
                return false;
            setenv("DISPLAY", name.c_str(), 1);
            return true;
        }
        return false;
    }
    ~VirtualScreen() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

private:
    pid_t pid_ = -1;
};

// The application, with a clock on the events the figures end at: the end of a paint of an
// image view and the showing of the progress box.
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override {
        const QEvent::Type type = event->type();
        const bool result = QApplication::notify(receiver, event);
        if (type == QEvent::Paint && receiver->parent() &&
            receiver->parent()->objectName() == QLatin1String("ImageView"))
            paintedViews.push_back({receiver->parent(), Clock::now()});
        if (type == QEvent::Show && receiver->objectName() == QLatin1String("ProgressForm") &&
            !progressShown)
            progressShown = Clock::now();
        return result;
    }

    struct Painted {
        QObject* view;
        Clock::time_point at;
    };
    std::vector<Painted> paintedViews;
    std::optional<Clock::time_point> progressShown;

    void resetClocks() {
        paintedViews.clear();
        progressShown.reset();
    }

    // Runs the event loop until a view for which `wanted` holds has been painted: the end of
    // that paint, or none on a timeout.
    std::optional<Clock::time_point> waitForPaint(const std::function<bool(QObject*)>& wanted) {
        const auto deadline = Clock::now() + kPaintTimeout;
        while (Clock::now() < deadline) {
            for (const Painted& p : paintedViews)
                if (wanted(p.view))
                    return p.at;
            processEvents(QEventLoop::AllEvents, 5);
        }
        return std::nullopt;
    }
};

TimedApplication* app() {
    return static_cast<TimedApplication*>(QCoreApplication::instance());
}

// Smooth light across the frame, a mid-frequency pattern and grain: compresses like a photo.
std::unique_ptr<TDIBImage> photograph() {
    uint32_t state = 2463534242u;
    return test::MakePicture(
        kWidth, kHeight,
        [&](int32_t x, int32_t y) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            const int grain = int(state & 15) - 8;
            const int wave = ((x / 37 + y / 53) & 7) * 6;
            const int light = (x * 160) / kWidth + (y * 60) / kHeight;
            const auto clamp = [](int v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); };
            return test::Pixel{clamp(40 + light / 2 + wave + grain), clamp(30 + light + grain),
                               clamp(50 + light + wave / 2 + grain)};
        },
        test::kPpm72Dpi, test::kPpm72Dpi);
}

// The program: its folder and settings, its main window on the virtual screen, the
// photograph in three formats.
struct Program {
    ShellFixture fixture;
    std::unique_ptr<TfrmMDIVRParent> main;
    std::unique_ptr<TDIBImage> photo;
    std::string jpeg, png, tiff;

    bool start() {
        photo = photograph();
        const fs::path folder = fs::path(fixture.folder().toStdString()) / "pictures";
        ImageExportOptions options;
        options.Interlaced = false;
        jpeg = (folder / "photo.jpg").string();
        png = (folder / "photo.png").string();
        tiff = (folder / "photo.tif").string();
        for (const std::string* path : {&jpeg, &png, &tiff})
            if (photo->SaveToFile(*path, nullptr, options) != 0)
                return false;
        main = fixture.start({}, {QSize(kScreenWidth - 100, kScreenHeight - 100), {}});
        main->move(0, 0);
        const auto deadline = Clock::now() + kPaintTimeout;
        while (!main->windowHandle()->isExposed() && Clock::now() < deadline)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        return main->windowHandle()->isExposed();
    }

    // The window opened last.
    TfrmMDIChild* active() const {
        const QList<ImageWindow*> windows = main->imageWindows();
        return windows.isEmpty() ? nullptr : dynamic_cast<TfrmMDIChild*>(windows.back());
    }

    // The JPEG photograph alone in a window; null when it did not open.
    TfrmMDIChild* openPhotograph() {
        closeAll();
        return main->OpenImageFile(QString::fromStdString(jpeg)) ? active() : nullptr;
    }

    // Makes the window the active one, as a click on it would, and waits for the controls.
    void activate(TfrmMDIChild& window) {
        main->activateWindow();
        main->mdiArea()->setActiveSubWindow(&window);
        main->UpdateControls();
        QApplication::processEvents();
    }

    void closeAll() {
        for (ImageWindow* w : main->imageWindows())
            w->setSaved(true);
        main->CloseAll(false);
        QApplication::processEvents();
    }
};

Program* program = nullptr;

// A click of the left button at the middle of the widget, as the X server's own input.
void clickAt(QWidget& widget) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    const QPoint centre = widget.mapToGlobal(widget.rect().center());
    XTestFakeMotionEvent(display, -1, centre.x(), centre.y(), CurrentTime);
    XSync(display, False);
    QApplication::processEvents(); // the pointer is over the button before the click
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
    XCloseDisplay(display);
}

// The engine's share: the same request on the same picture into a picture whose pages are in
// memory already, and one copy of the picture into it.
double engineFloorMs(TDIBImage& source) {
    static const std::unique_ptr<TDIBImage> result = [&] {
        auto picture = std::make_unique<TDIBImage>();
        picture->CreateLike(source);
        std::memset(picture->Pixels(), 0, size_t(picture->ImageSize()));
        return picture;
    }();
    TRefRegionList regions;
    regions.Insert(kWhite, TRefKind::White);
    TRequestInputs in;
    in.Source = &source;
    in.Result = result.get();
    in.Regions = &regions;
    in.AutoChecked = true;
    TCorrectionRequest request(TOperationCode::ImageCorrection, std::move(in));
    auto start = Clock::now();
    TNCDoImageOperation(0, &request.Params(), nullptr);
    const double engine = msSince(start);
    start = Clock::now();
    std::memcpy(result->Pixels(), source.Pixels(), size_t(source.ImageSize()));
    return engine + msSince(start);
}

void StartToPainted(benchmark::State& state) {
    const bool newWindow = state.range(0) != 0;
    Program& p = *program;
    TfrmMDIChild* window = p.openPhotograph();
    if (!window) {
        state.SkipWithError("cannot open the photograph");
        return;
    }
    window->Regions().Insert(kWhite, TRefKind::White);
    p.activate(*window);
    p.main->configSettings().CreateNewWindow = newWindow;
    p.main->configSettings().AutoCorrection = true;
    QToolButton* start = p.main->controls().StartButton;
    if (!start->isEnabled()) {
        state.SkipWithError("Start is not enabled");
        return;
    }
    for (auto _ : state) {
        std::vector<double> total, floor, progress;
        int progressShown = 0;
        for (int round = 0; round < rounds(); ++round) {
            window->Image().SetStateFlag(false); // Auto applies to an uncorrected picture
            floor.push_back(engineFloorMs(window->Image()));
            QApplication::processEvents();
            app()->resetClocks();
            const auto clicked = Clock::now();
            clickAt(*start);
            const auto painted = app()->waitForPaint([&](QObject* view) {
                return newWindow ? view->parent() != window : view->parent() == window;
            });
            if (!painted) {
                state.SkipWithError("no paint after Start");
                return;
            }
            total.push_back(std::chrono::duration<double, std::milli>(*painted - clicked).count());
            if (app()->progressShown) {
                ++progressShown;
                progress.push_back(
                    std::chrono::duration<double, std::milli>(*app()->progressShown - clicked)
                        .count());
            }
            if (newWindow) {
                for (ImageWindow* w : p.main->imageWindows())
                    if (w != window) {
                        w->setSaved(true);
                        if (auto* child = dynamic_cast<QWidget*>(w))
                            child->close();
                    }
                QApplication::processEvents();
            }
        }
        state.SetIterationTime(median(total) / 1000.0);
        state.counters["painted_ms"] = median(total);
        state.counters["floor_engine_copy_ms"] = median(floor);
        state.counters["x_floor"] = median(total) / median(floor);
        state.counters["progress_box_shown"] = double(progressShown) / rounds();
        if (!progress.empty())
            state.counters["progress_box_ms"] = median(progress);
    }
    p.closeAll();
}

// Opens the file and waits for the new window's first paint: milliseconds, or none.
std::optional<double> openAndPaint(Program& p, const std::string& path) {
    p.closeAll();
    app()->resetClocks();
    const auto start = Clock::now();
    if (!p.main->OpenImageFile(QString::fromStdString(path)))
        return std::nullopt;
    const auto painted = app()->waitForPaint([](QObject*) { return true; });
    if (!painted)
        return std::nullopt;
    return std::chrono::duration<double, std::milli>(*painted - start).count();
}

// Beside the default settings (the progress box shows at the first report), the same open
// with a delay longer than the load, so that the box never shows: the difference is what the
// box costs.
void OpenToPainted(benchmark::State& state) {
    Program& p = *program;
    const int format = int(state.range(0));
    const std::string& path = format == 0 ? p.jpeg : format == 1 ? p.png : p.tiff;
    state.SetLabel(format == 0 ? "JPEG" : format == 1 ? "PNG" : "TIFF");
    constexpr int32_t kLongerThanTheLoad = 59;
    int32_t& delay = p.main->configSettings().ProgressDelay;
    const int32_t configured = delay;
    for (auto _ : state) {
        std::vector<double> total, withoutBox, floor;
        for (int round = 0; round < rounds(); ++round) {
            const auto start = Clock::now();
            const bench::BarePicture bare = format == 0   ? bench::bareDecodeJpeg(path)
                                            : format == 1 ? bench::bareDecodePng(path)
                                                          : bench::bareDecodeTiff(path);
            floor.push_back(msSince(start));
            delay = configured;
            const auto shown = openAndPaint(p, path);
            delay = kLongerThanTheLoad;
            const auto hidden = openAndPaint(p, path);
            delay = configured;
            if (!bare.pixels || !shown || !hidden) {
                state.SkipWithError("an open failed");
                return;
            }
            total.push_back(*shown);
            withoutBox.push_back(*hidden);
        }
        state.SetIterationTime(median(total) / 1000.0);
        state.counters["painted_ms"] = median(total);
        state.counters["floor_decode_ms"] = median(floor);
        state.counters["x_floor"] = median(total) / median(floor);
        state.counters["without_box_x_floor"] = median(withoutBox) / median(floor);
    }
    p.closeAll();
}

void ScrollRepaint(benchmark::State& state) {
    const bool oneToOne = state.range(0) != 0;
    state.SetLabel(oneToOne ? "1:1" : "fitting zoom");
    Program& p = *program;
    TfrmMDIChild* window = p.openPhotograph();
    if (!window) {
        state.SkipWithError("cannot open the photograph");
        return;
    }
    window->showMaximized();
    if (oneToOne)
        window->SetZoom(1);
    else
        window->FitImageToWindow();
    QApplication::processEvents();
    auto* view = window->findChild<TImageView*>();
    QWidget* viewport = view->viewport();
    QScrollBar* bar = view->verticalScrollBar();
    for (auto _ : state) {
        std::vector<double> repaint, floor;
        for (int round = 0; round < rounds(); ++round) {
            bar->setValue(bar->value() + bar->singleStep() * (round % 2 ? -1 : 1));
            auto start = Clock::now();
            viewport->repaint();
            repaint.push_back(msSince(start));
            // DrawScaled of what the view shows, into an image of its size.
            QImage target(viewport->size(), QImage::Format_RGB32);
            const int zoom = window->Zoom().Zoom();
            const TIntPoint scroll = view->ScrollPos();
            const QRect shown(QPoint(scroll.X, scroll.Y), viewport->size());
            const QRect source = zoom >= 1 ? QRect(shown.topLeft() / zoom, shown.size() / zoom)
                                           : QRect(shown.topLeft() * -zoom, shown.size() * -zoom);
            start = Clock::now();
            DrawTo(target, window->Image(), QRect(QPoint(0, 0), viewport->size()),
                   source.intersected(QRect(0, 0, kWidth, kHeight)));
            floor.push_back(msSince(start));
        }
        state.SetIterationTime(median(repaint) / 1000.0);
        state.counters["repaint_ms"] = median(repaint);
        state.counters["floor_draw_ms"] = median(floor);
        state.counters["x_floor"] = median(repaint) / median(floor);
    }
    p.closeAll();
}

// The resident size of this process, in megabytes.
double residentMb() {
    FILE* statm = std::fopen("/proc/self/statm", "r");
    long pages = 0, resident = 0;
    if (statm) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// What an open picture costs the program against its pixels, and how much of it goes back to
// the system when its window closes.
void OpenPictureMemory(benchmark::State& state) {
    Program& p = *program;
    const double pixelsMb = double(kWidth) * kHeight * 3 / (1024.0 * 1024.0);
    for (auto _ : state) {
        std::vector<double> cost, kept;
        for (int round = 0; round < rounds(); ++round) {
            p.closeAll();
            const double before = residentMb();
            if (!openAndPaint(p, p.jpeg)) {
                state.SkipWithError("the open failed");
                return;
            }
            const double open = residentMb();
            p.closeAll();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            const double closed = residentMb();
            cost.push_back(open - before);
            kept.push_back(closed - before);
        }
        state.counters["open_MB"] = median(cost);
        state.counters["x_pixels"] = median(cost) / pixelsMb;
        state.counters["kept_after_close_MB"] = median(kept);
    }
}

BENCHMARK(StartToPainted)
    ->ArgName("new_window")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(OpenToPainted)
    ->ArgName("format")
    ->DenseRange(0, 2)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ScrollRepaint)
    ->ArgName("one_to_one")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(OpenPictureMemory)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    VirtualScreen screen;
    if (!screen.start()) {
        std::fprintf(stderr, "user_bench: cannot start Xvfb\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    TimedApplication application(argc, argv);
    Program running;
    if (!running.start()) {
        std::fprintf(stderr, "user_bench: the program did not start\n");
        return 1;
    }
    program = &running;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    running.closeAll();
    running.main.reset();
    return 0;
}
