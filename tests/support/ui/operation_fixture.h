/*
 * Stands in for the program's windows so that operations run without real ones. The host owns the
 * windows and hands out the one at index active; the window gives an operation its picture,
 * regions, area and crop frame, and takes the result either in place or as a replacement, while
 * new results go through the host's openUntitled(). Both keep plain public members that a test
 * sets before a run and reads after it. The free functions make a picture with a known cast and
 * measure or compare the outcome.
 */
#pragma once
// Image windows and a main window for the operation tests: a window holding a picture, its
// reference regions, a processing area and a crop frame; a host that opens results as new
// windows and records what the operations asked of it. Pictures with a known colour cast are
// made here too.

#include "app/ui/operations/operation_runner.h"
#include "tests/support/picture_fixture.h"

#include <QString>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace varnell {

class TestWindow final : public OperationWindow {
public:
    explicit TestWindow(std::unique_ptr<TDIBImage> image, QString name = {})
        : image_(std::move(image)), name(std::move(name)) {}

    TDIBImage& image() override { return *image_; }
    const TRefRegionList& regions() const override { return regionList; }
    // Each call returns a new copy, so a caller cannot alter the window's own area; null means
    // that no area is set.
    std::unique_ptr<Region> areaRegion() const override {
        return area ? std::make_unique<Region>(*area) : nullptr;
    }
    // Only regions of kind Color become layers, in the order of the list; other kinds are skipped,
    // so the result may be empty.
    std::vector<TLayerRegion> layerList(int32_t range) override {
        std::vector<TLayerRegion> layers;
        for (int i = 0; i < regionList.Count(); ++i) {
            const TRefRegion* r = regionList.Items(i);
            if (r->Kind != TRefKind::Color)
                continue;
            TLayerRegion l{};
            l.Left = r->Rect.Left;
            l.Top = r->Rect.Top;
            l.Right = r->Rect.Right;
            l.Bottom = r->Rect.Bottom;
            // Pixels points into image_ and is not a copy, so the layers must not be used after
            // replaceImage() has destroyed that picture.
            l.Image = {image_->Width(), image_->Height(), image_->RowSize(), 0, 3,
                       image_->Pixels()};
            if (layersWithoutPixels)
                l.Image.Pixels = nullptr;
            l.Range = range;
            layers.push_back(l);
        }
        // Kept even when no layer was found, so a test can check the range that was asked for.
        lastLayerRange = range;
        return layers;
    }
    TIntRect cropRect() const override { return crop; }
    void clearCropRect() override { crop = {}; }
    void repaint() override { ++repaints; }
    // The picture itself has already been altered through image(); this receives the copy, marks
    // the window unsaved and counts a repaint.
    void changedInPlace(std::unique_ptr<TDIBImage> copy) override {
        before = std::move(copy);
        saved = false;
        ++repaints;
    }
    // Destroys the old picture, so references obtained from image() end here. Unlike
    // changedInPlace(), it leaves saved, before and repaints as they are.
    void replaceImage(std::unique_ptr<TDIBImage> image, const QString& newName) override {
        image_ = std::move(image);
        name = newName;
    }

    void mark(TRefKind kind, TIntRect rect) { regionList.Insert(rect, kind); }

    std::unique_ptr<TDIBImage> image_;
    std::unique_ptr<TDIBImage> before; // the copy of the last change in place
    QString name;
    TRefRegionList regionList;
    std::optional<Region> area;
    TIntRect crop;
    bool saved = true;
    int repaints = 0;
    // Holds -1000 until layerList() is first called, which tells no call from a call with range 0.
    int32_t lastLayerRange = -1000;
    bool layersWithoutPixels = false;
};

class TestHost final : public OperationHost {
public:
    OperationWindow* activeOperationWindow() override {
        return active < 0 ? nullptr : windows.at(size_t(active)).get();
    }
    // The new window becomes the active one, so a following operation works on this result.
    void openUntitled(std::unique_ptr<TDIBImage> image) override {
        windows.push_back(std::make_unique<TestWindow>(std::move(image), takeUntitledName()));
        active = int(windows.size()) - 1;
    }
    // Numbers start at 0 and are used up by each call: the first result is Untitled0, the next
    // Untitled1.
    QString takeUntitledName() override { return QStringLiteral("Untitled%1").arg(untitled++); }
    void setBusy(bool b) override { busy = b; }
    void setMainEnabled(bool enabled) override {
        mainEnabled = enabled;
        // Counts the disabling calls, because mainEnabled alone is true again once a run has
        // re-enabled the window.
        if (!enabled)
            ++disabledRuns;
    }
    TToolMode toolMode() const override { return tool; }
    PanelValues panelValues() override { return panel; }
    void resetGamma() override { panel.Tone = 1.0; }
    void hideToolDialogs() override { ++toolDialogsHidden; }
    void hideTuneDialog() override { ++tuneHidden; }
    void updateControls() override { ++updates; }

    TestWindow& window(size_t i) { return *windows.at(i); }
    TestWindow& add(std::unique_ptr<TDIBImage> image) {
        windows.push_back(std::make_unique<TestWindow>(std::move(image), QStringLiteral("file")));
        active = int(windows.size()) - 1;
        return *windows.back();
    }

    // Held by pointer, so references from window() and add() stay valid when the vector grows.
    std::vector<std::unique_ptr<TestWindow>> windows;
    int active = -1;
    int untitled = 0;
    bool busy = false;
    bool mainEnabled = true;
    int disabledRuns = 0;
    TToolMode tool = kToolRefWhite;
    PanelValues panel;
    int toolDialogsHidden = 0;
    int tuneHidden = 0;
    int updates = 0;
};

using test::PixelAt;

// A scene with a textured background, a white object in the top-left quarter, a dark object in
// the bottom-right quarter and a warm colour cast over everything (red kept, green x 0.88,
// blue x 0.7, a little noise).
struct CastScene {
    // Right and bottom are exclusive: the white object covers x 4 to 19 and y 4 to 15, 16 x 12
    // pixels.
    static constexpr TIntRect kWhite{4, 4, 20, 16};
    static constexpr TIntRect kBlack{44, 32, 60, 44};
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;
};

inline std::unique_ptr<TDIBImage> CastPicture(unsigned seed = 7) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> noise(-2, 2);
    auto inside = [](const TIntRect& r, int x, int y) {
        return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
    };
    auto pixel = [&](int32_t x, int32_t y) {
        double r = 90 + 60 * std::sin(x * 0.2), g = 110 + 40 * std::cos(y * 0.3),
               b = 80 + 50 * std::sin((x + y) * 0.15);
        if (inside(CastScene::kWhite, x, y))
            r = g = b = 240;
        if (inside(CastScene::kBlack, x, y))
            r = g = b = 18;
        // Noise is drawn per channel, and the braces below evaluate blue, green, red in that
        // order, so one seed repeats the same picture. White 240 becomes about 168, 211, 240 and
        // dark 18 about 13, 16, 18, each within 2.
        auto byte = [&](double v) {
            return uint8_t(std::clamp(std::lround(v) + noise(random), 0L, 255L));
        };
        return test::Pixel{byte(b * 0.70), byte(g * 0.88), byte(r)};
    };
    return test::MakePicture(CastScene::kWidth, CastScene::kHeight, pixel, test::kPpm72Dpi,
                             test::kPpm72Dpi);
}

// Mean of each channel inside a rectangle: blue, green, red.
inline std::array<double, 3> MeanColor(TDIBImage& image, const TIntRect& r) {
    std::array<double, 3> sum{};
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            for (int c = 0; c < 3; ++c)
                sum[size_t(c)] += PixelAt(image, x, y)[c];
    // The rectangle must not be empty, since this is the divisor, and must lie inside the picture,
    // since PixelAt() does not check.
    const double n = double(r.Right - r.Left) * (r.Bottom - r.Top);
    for (double& s : sum)
        s /= n;
    return sum;
}

inline bool SamePixels(TDIBImage& a, TDIBImage& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    // Compares three bytes a pixel and leaves out the row padding, so pictures that differ only
    // there count as the same; both must be 24-bit.
    for (int y = 0; y < a.Height(); ++y)
        if (std::memcmp(a.StoredRow(y), b.StoredRow(y), size_t(a.Width()) * 3) != 0)
            return false;
    return true;
}

inline std::unique_ptr<TDIBImage> CopyOf(TDIBImage& image) {
    auto copy = std::make_unique<TPPDIBImage>();
    copy->Assign(image);
    return copy;
}

} // namespace varnell
