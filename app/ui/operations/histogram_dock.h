#pragma once
// THistogramDock: the histogram panel of the main window. It shows the histogram of the
// active image window's picture, or of its active reference region, with the measured black,
// gray and white levels of the window's references and, after Start, the levels the
// correction gave them. It counts on the user-interface thread in slices between events, so
// that painting never waits for it, and starts again whenever the main window's enabling
// routine tells it that something may have changed.

#include "app/core/marks/tool_mode.h"
#include "app/core/operations/operation_traits.h"
#include "app/core/operations/picture_histogram.h"
#include "app/core/operations/reference_levels.h"

#include <QDockWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QTimer;

namespace varnell {

class OperationWindow;
class TextSource;

// What the panel needs of the main window.
struct HistogramDockHost {
    std::function<OperationWindow*()> activeWindow;
    // While an operation runs the picture may be half written: the count waits.
    std::function<bool()> busy;
    std::function<std::optional<TOperationCode>()> lastOperation;
    std::function<TToolMode()> toolMode;
};

// What the view draws: the counts, the measured levels and the corrected ones.
struct HistogramPicture {
    TPictureHistogram Histogram;
    TReferenceLevels Measured;
    TReferenceLevels Corrected;
};

// The drawing of the histogram: the brightness as a gray area, the three channels as lines,
// and under them one row of marks per channel and one for the brightness: a filled triangle
// at each measured level and an open one at each corrected level, the same levels as lines
// across the histogram (solid measured, dashed corrected).
class THistogramView final : public QWidget {
    Q_OBJECT
public:
    explicit THistogramView(QWidget* parent = nullptr);
    void SetPicture(HistogramPicture picture);
    const HistogramPicture& Picture() const { return picture_; }
    QSize sizeHint() const override { return {300, 200}; }
    QSize minimumSizeHint() const override { return {160, 120}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    HistogramPicture picture_;
};

class THistogramDock final : public QDockWidget {
    Q_OBJECT
public:
    // Pixels counted in one slice: a few milliseconds of work.
    static constexpr int64_t kSlicePixels = 1 << 21;
    // How long the count waits while an operation runs.
    static constexpr int kBusyRetryMs = 50;

    THistogramDock(const TextSource& texts, HistogramDockHost host, QWidget* parent = nullptr);

    // Something of the active window may have changed: the count starts again (when shown).
    void Refresh();
    // Start is about to run (the measured levels are taken) and has run (the levels the
    // correction gave them are kept for the window of the result: the same window in place,
    // the new one otherwise).
    void StartAboutToRun();
    void StartFinished();

    // True while a count is under way or waiting to start.
    bool Counting() const;
    THistogramView* View() const { return view_; }
    QCheckBox* RegionOnly() const { return chbHistogramRegion_; }

signals:
    // A count has finished and the view shows it.
    void histogramReady();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The references the levels come from: a change of them drops the corrected levels.
    using TLevelRects = std::array<std::optional<TIntRect>, kLevelKinds>;
    static TLevelRects levelRects(const OperationWindow& window);

    void slice();
    void restart(OperationWindow* window);

    HistogramDockHost host_;
    THistogramView* view_ = nullptr;
    QCheckBox* chbHistogramRegion_ = nullptr;
    QTimer* timer_ = nullptr;
    THistogramCounter counter_;
    // The window counted; compared only, never followed (it may be gone).
    const OperationWindow* window_ = nullptr;
    TReferenceLevels measured_;
    bool pending_ = true;
    bool counting_ = false;
    // The levels measured before Start, and after an image correction the levels it gave
    // them, kept for the window that shows the result while its references stay.
    std::optional<TReferenceLevels> beforeStart_;
    struct Corrected {
        const OperationWindow* window = nullptr;
        TLevelRects rects;
        TReferenceLevels levels;
    };
    std::optional<Corrected> corrected_;
};

} // namespace varnell
