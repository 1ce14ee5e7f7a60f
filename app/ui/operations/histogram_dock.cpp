/*
 * Counts a histogram of the active window's picture in slices on a timer, so events are handled in
 * between, and paints it with the reference levels. Refresh only marks a recount as pending and
 * starts the timer; slice() has restart() set up the count, steps it, and passes the finished
 * result to the view. StartAboutToRun and StartFinished must enclose a run: the first measures the
 * levels, the second derives the corrected ones from them. A hidden dock does not count, and
 * showing it begins anew.
 */
#include "histogram_dock.h"

#include "app/core/texts/text_positions.h"
#include "app/core/texts/text_source.h"
#include "operation_runner.h"

#include <QCheckBox>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

namespace varnell {

namespace {

constexpr int kMargin = 4;
constexpr int kMarkRow = 8; // height of one row of level marks
constexpr int kMarkHalfWidth = 4;
constexpr int kMarkRows = kHistogramChannels;
constexpr int kMaxLevel = kHistogramLevels - 1;

QColor channelColor(THistogramChannel channel) {
    switch (channel) {
    case THistogramChannel::Blue:
        return {40, 80, 220};
    case THistogramChannel::Green:
        return {30, 150, 60};
    case THistogramChannel::Red:
        return {210, 40, 40};
    case THistogramChannel::Brightness:
        break;
    }
    return {80, 80, 80};
}

// The fill of a measured level's mark: the colour the reference is to become.
QColor kindColor(TLevelKind kind) {
    switch (kind) {
    case TLevelKind::Black:
        return Qt::black;
    case TLevelKind::Gray:
        return Qt::gray;
    case TLevelKind::White:
        break;
    }
    return Qt::white;
}

// Brightness is computed from the three stored components. The other channels use their enum value
// as the index, so the enum and TLevelColor must keep the same order.
uint8_t channelLevel(const TLevelColor& level, THistogramChannel channel) {
    return channel == THistogramChannel::Brightness ? BrightnessOf(level[0], level[1], level[2])
                                                    : level[static_cast<size_t>(channel)];
}

// The half step puts a level in the middle of its column: with 256 levels on a plot 512 wide
// starting at 4, level 0 falls at 5 and level 255 at 515.
double levelX(const QRectF& plot, int level) {
    return plot.left() + plot.width() * (level + 0.5) / kHistogramLevels;
}

// The peak must not be zero, since each count is divided by it. A count equal to the peak reaches
// the top of the plot and half of it half the height. The path starts and ends on the bottom edge,
// so it can be filled as an area.
QPainterPath countsPath(const QRectF& plot, const THistogramCounts& counts, uint32_t peak) {
    QPainterPath path(QPointF(plot.left(), plot.bottom()));
    for (int level = 0; level <= kMaxLevel; ++level)
        path.lineTo(levelX(plot, level),
                    plot.bottom() - plot.height() * counts[size_t(level)] / peak);
    path.lineTo(plot.right(), plot.bottom());
    return path;
}

// The triangle points up with its tip at the level. Its base lies at top + 7, one pixel above the
// tip of the next row.
void drawMark(QPainter& p, double x, double top, const QColor& outline, const QBrush& fill) {
    const QPointF corners[] = {{x, top},
                               {x - kMarkHalfWidth, top + kMarkRow - 1},
                               {x + kMarkHalfWidth, top + kMarkRow - 1}};
    p.setPen(QPen(outline, 1.5));
    p.setBrush(fill);
    p.drawPolygon(corners, 3);
}

// Measured levels get solid lines and filled marks, corrected ones dashed lines and hollow marks.
// The line across the plot stands at the level's brightness, and a kind without a level is
// skipped.
void drawLevels(QPainter& p, const QRectF& plot, const TReferenceLevels& levels, bool measured) {
    for (int k = 0; k < kLevelKinds; ++k) {
        const auto kind = static_cast<TLevelKind>(k);
        const std::optional<TLevelColor>& level = levels.Of(kind);
        if (!level)
            continue;
        const double across = levelX(plot, channelLevel(*level, THistogramChannel::Brightness));
        p.setPen(QPen(QColor(60, 60, 60), 1, measured ? Qt::SolidLine : Qt::DashLine));
        p.drawLine(QPointF(across, plot.top()), QPointF(across, plot.bottom()));
        for (int c = 0; c < kMarkRows; ++c) {
            const auto channel = static_cast<THistogramChannel>(c);
            // Rows start 2, 10, 18 pixels below the plot and so on, within the space paintEvent
            // keeps free.
            const double top = plot.bottom() + 2 + c * kMarkRow;
            drawMark(p, levelX(plot, channelLevel(*level, channel)), top, channelColor(channel),
                     measured ? QBrush(kindColor(kind)) : QBrush(Qt::NoBrush));
        }
    }
}

} // namespace

THistogramView::THistogramView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pbHistogram"));
}

void THistogramView::SetPicture(HistogramPicture picture) {
    picture_ = std::move(picture);
    update();
}

void THistogramView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), palette().window());
    // The height leaves out the mark rows and the 2-pixel gap that drawLevels adds, so both places
    // have to change together. In a very small widget nothing is left for the plot, and only the
    // background is painted.
    const QRectF plot(kMargin, kMargin, width() - 2 * kMargin,
                      height() - 2 * kMargin - kMarkRows * kMarkRow - 2);
    if (plot.width() <= 0 || plot.height() <= 0)
        return;
    p.fillRect(plot, Qt::white);
    p.setPen(QColor(200, 200, 200));
    p.drawRect(plot);
    // One peak serves all the curves, so their heights can be compared. If it is zero the curves
    // are left out, while the level marks are still drawn.
    const uint32_t peak = picture_.Histogram.Peak();
    if (peak > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(190, 190, 190));
        p.drawPath(countsPath(plot, picture_.Histogram.Of(THistogramChannel::Brightness), peak));
        p.setBrush(Qt::NoBrush);
        for (THistogramChannel channel :
             {THistogramChannel::Blue, THistogramChannel::Green, THistogramChannel::Red}) {
            p.setPen(QPen(channelColor(channel), 1));
            p.drawPath(countsPath(plot, picture_.Histogram.Of(channel), peak));
        }
    }
    drawLevels(p, plot, picture_.Measured, true);
    drawLevels(p, plot, picture_.Corrected, false);
}

THistogramDock::THistogramDock(const TextSource& texts, HistogramDockHost host, QWidget* parent)
    : QDockWidget(parent), host_(std::move(host)) {
    setObjectName(QStringLiteral("dckHistogram"));
    const QString section = QString::fromLatin1(HistogramText::kSection);
    setWindowTitle(texts.text(section, HistogramText::Caption));
    auto* body = new QWidget(this);
    chbHistogramRegion_ = new QCheckBox(texts.text(section, HistogramText::RegionOnly), body);
    chbHistogramRegion_->setObjectName(QStringLiteral("chbHistogramRegion"));
    view_ = new THistogramView(body);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    column->addWidget(view_, 1);
    column->addWidget(chbHistogramRegion_);
    setWidget(body);
    timer_ = new QTimer(this);
    // slice() starts the timer again itself while work remains, so it stops by itself when the
    // count is done or the dock is hidden.
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, &THistogramDock::slice);
    connect(chbHistogramRegion_, &QCheckBox::toggled, this, &THistogramDock::Refresh);
}

// Also true while a hidden dock holds a request that no timer is working on yet.
bool THistogramDock::Counting() const {
    return pending_ || counting_;
}

// Requests made before the next slice merge into one recount, and a count under way is abandoned
// for it. In a hidden dock only the flag is set, and showEvent calls this again.
void THistogramDock::Refresh() {
    pending_ = true;
    if (isVisible())
        timer_->start(0);
}

void THistogramDock::showEvent(QShowEvent* event) {
    QDockWidget::showEvent(event);
    Refresh();
}

// Serves as a fingerprint of the references: StartFinished stores it with the corrected levels,
// and restart() drops those levels once it differs.
THistogramDock::TLevelRects THistogramDock::levelRects(const OperationWindow& window) {
    TLevelRects rects;
    for (int k = 0; k < kLevelKinds; ++k)
        if (const TRefRegion* r = LevelReference(window.regions(), static_cast<TLevelKind>(k)))
            rects[size_t(k)] = r->Rect;
    return rects;
}

void THistogramDock::StartAboutToRun() {
    // Cleared first, so that when the measurement is skipped below, StartFinished finds nothing to
    // derive corrected levels from.
    beforeStart_.reset();
    OperationWindow* window = host_.activeWindow ? host_.activeWindow() : nullptr;
    if (!isVisible() || window == nullptr || (host_.toolMode && host_.toolMode() == kToolCrop))
        return;
    // Has to be taken before the run, because afterwards the picture may already hold the
    // corrected pixels.
    beforeStart_ = MeasureReferenceLevels(window->image(), window->regions());
}

void THistogramDock::StartFinished() {
    // Asked for again instead of remembered, so the corrected levels are tied to the window that
    // is active after the run.
    OperationWindow* result = host_.activeWindow ? host_.activeWindow() : nullptr;
    if (beforeStart_ && result != nullptr && host_.lastOperation &&
        host_.lastOperation() == TOperationCode::ImageCorrection)
        if (std::optional<TReferenceLevels> levels = CorrectedLevels(*beforeStart_))
            corrected_ = Corrected{result, levelRects(*result), *levels};
    beforeStart_.reset();
    Refresh();
}

void THistogramDock::restart(OperationWindow* window) {
    pending_ = false;
    window_ = window;
    HistogramPicture shown;
    // Without a window the result is final at once: an empty picture goes to the view,
    // histogramReady is emitted and counting_ stays false.
    if (window == nullptr) {
        counter_ = THistogramCounter();
        counting_ = false;
        view_->SetPicture(shown);
        emit histogramReady();
        return;
    }
    std::optional<TIntRect> rect;
    // With the box checked but no active region, Begin gets no rectangle, just as when the box is
    // unchecked.
    if (chbHistogramRegion_->isChecked())
        if (const TRefRegion* active = window->regions().ActiveRegion())
            rect = active->Rect;
    counter_.Begin(window->image(), rect);
    measured_ = MeasureReferenceLevels(window->image(), window->regions());
    if (corrected_ && corrected_->window == window && corrected_->rects != levelRects(*window))
        corrected_.reset(); // other references: the corrected levels were theirs
    counting_ = true;
}

void THistogramDock::slice() {
    // The timer is not started again here; the Refresh in showEvent resumes the work.
    if (!isVisible())
        return;
    // The picture is left alone while the host is busy, and the timer looks again later.
    if (host_.busy && host_.busy()) {
        timer_->start(kBusyRetryMs);
        return;
    }
    OperationWindow* window = host_.activeWindow ? host_.activeWindow() : nullptr;
    // window_ is only compared. The picture is reached through the pointer fetched in this call,
    // so a change of active window between slices leads to a new count even without a Refresh.
    if (pending_ || window != window_)
        restart(window);
    // This also stops a null window before it is used below, since restart() leaves counting_
    // false for it.
    if (!counting_)
        return;
    // Until the last portion is counted, a zero timeout returns to the event loop between steps.
    // The view keeps the previous histogram meanwhile.
    if (!counter_.Step(window->image(), kSlicePixels)) {
        timer_->start(0);
        return;
    }
    counting_ = false;
    HistogramPicture shown{counter_.Histogram(), measured_, {}};
    // Corrected levels belong to one window, so another window's histogram is shown without them.
    if (corrected_ && corrected_->window == window)
        shown.Corrected = corrected_->levels;
    view_->SetPicture(std::move(shown));
    emit histogramReady();
}

} // namespace varnell
