/*
 * Scales a base colour by a slider's percentage and shows a crop of the active reference region
 * beside its corrected version. SetWindow takes the crop from the window's picture. A new crop,
 * base colour, mode or slider position, or the dialog being shown, leads to UpdateTunedColor,
 * which stores the tuned colour and, while the dialog is visible, calls the change callback and
 * repaints the preview. The window is held by a plain pointer that the dialog does not own, and
 * ForgetWindow clears it.
 */
#include "correction_preview_form.h"

#include "app/core/marks/rect_conversions.h"
#include "app/core/operations/tune_color.h"
#include "app/ui/common/caption_width.h"
#include "app/ui/common/dib_draw.h"
#include "app/ui/common/form_translator.h"
#include "operation_runner.h"

#include <QCursor>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QSlider>
#include <QToolTip>
#include <QVBoxLayout>

namespace varnell {

namespace {

constexpr int kTuneTag = 1000;

QWidget* paintBoxWidget(QWidget* parent, const char* name) {
    auto* box = new QWidget(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setFixedSize(TColorCorrectionPreviewForm::kBoxSize, TColorCorrectionPreviewForm::kBoxSize);
    return box;
}

bool sameRegion(const TRefRegion& a, const TRefRegion& b) {
    return a.Rect == b.Rect && a.Kind == b.Kind && a.RegionColor == b.RegionColor;
}

} // namespace

TColorCorrectionPreviewForm::TColorCorrectionPreviewForm(const TextSource& texts, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("ColorCorrectionPreviewForm"));
    setWindowTitle(QStringLiteral("Tune"));
    setProperty(kTagProperty, kTuneTag);
    ColorTrackBar = new QSlider(Qt::Horizontal, this);
    ColorTrackBar->setObjectName(QStringLiteral("ColorTrackBar"));
    ColorTrackBar->setRange(0, 100);
    ColorTrackBar->setPageStep(10);
    ColorTrackBar->setTickInterval(10);
    ColorTrackBar->setTickPosition(QSlider::TicksBelow);
    ColorTrackBar->setValue(100);
    BrightnessTrackBar = new QSlider(Qt::Horizontal, this);
    BrightnessTrackBar->setObjectName(QStringLiteral("BrightnessTrackBar"));
    BrightnessTrackBar->setRange(0, 100);
    BrightnessTrackBar->setValue(100);
    BrightnessTrackBar->hide();
    SourcePaintBox = paintBoxWidget(this, "SourcePaintBox");
    PreviewPaintBox = paintBoxWidget(this, "PreviewPaintBox");
    SourcePaintBox->installEventFilter(this);
    PreviewPaintBox->installEventFilter(this);

    auto* boxes = new QHBoxLayout;
    boxes->addStretch();
    boxes->addWidget(SourcePaintBox);
    boxes->addSpacing(12);
    boxes->addWidget(PreviewPaintBox);
    boxes->addStretch();
    auto* column = new QVBoxLayout(this);
    column->addLayout(boxes);
    column->addWidget(ColorTrackBar);
    column->addWidget(BrightnessTrackBar);
    setMinimumWidth(200);
    TranslateComponent(this, kTuneTag, QStringLiteral("Common"), texts);
    keepCaptionVisible(*this);
    // Connected last, so that setting the slider to 100 above does not run the handler during
    // construction.
    connect(ColorTrackBar, &QSlider::valueChanged, this,
            &TColorCorrectionPreviewForm::ColorTrackBarChange);
}

void TColorCorrectionPreviewForm::SetWindow(OperationWindow* window) {
    if (window == nullptr) {
        window_ = nullptr;
        shownRegion_.reset();
        source_.Release();
        preview_.Release();
        close();
        return;
    }
    const TRefRegion* active = window->regions().ActiveRegion();
    // Repeated calls for an unchanged region end here and keep the crop. The test compares the
    // region's rectangle, kind and colour, not the pixels under it.
    if (window == window_ && active != nullptr && shownRegion_ &&
        sameRegion(*active, *shownRegion_))
        return;
    if (window == window_ && active == nullptr && !shownRegion_)
        return;
    // Released before the new cut, so the box is empty when there is no active region or no block
    // comes back.
    source_.Release();
    if (active != nullptr) {
        TRect cut = ToEngineRect(active->Rect);
        // Limits the crop to 45 by 45 from the region's left and top edges: Left 100 with Right
        // 300 gives Right 145, while a narrower region keeps its own edge.
        cut.Right = std::min(cut.Right, cut.Left + kPictureSize);
        cut.Bottom = std::min(cut.Bottom, cut.Top + kPictureSize);
        if (auto block = window->image().CopyRectToBlock(cut))
            source_.Attach(std::move(block));
        shownRegion_ = *active;
    } else {
        shownRegion_.reset();
    }
    // Stored before UpdateTunedColor runs, because the callback receives this dialog and can ask
    // it for Window().
    window_ = window;
    SourcePaintBox->update();
    PreviewPaintBox->update();
    UpdateTunedColor();
}

// A call for any other window is ignored. The pictures stay on view until the next
// UpdateTunedColor, which drops them when it finds a crop with neither window nor region.
void TColorCorrectionPreviewForm::ForgetWindow(const OperationWindow* window) {
    if (window != window_)
        return;
    window_ = nullptr;
    shownRegion_.reset();
}

void TColorCorrectionPreviewForm::SetBaseColor(uint8_t blue, uint8_t green, uint8_t red) {
    const std::array<uint8_t, 3> color{blue, green, red};
    if (color == base_)
        return;
    base_ = color;
    // The slider signals only a real change of value. If it stood at 100 already, setValue stays
    // silent and the update must be made here; otherwise ColorTrackBarChange makes it, so it runs
    // once either way.
    const bool unchanged = ColorTrackBar->value() == 100;
    ColorTrackBar->setValue(100);
    if (unchanged)
        UpdateTunedColor();
}

// The mode does not enter the tuned colour. The update at the end gives the callback a chance to
// recompute the preview under the new mode.
void TColorCorrectionPreviewForm::SetMode(uint8_t mode) {
    mode_ = mode;
    ColorTrackBar->setEnabled(mode != 2);
    BrightnessTrackBar->setEnabled(mode != 0);
    UpdateTunedColor();
}

void TColorCorrectionPreviewForm::UpdateTunedColor() {
    if (window_ == nullptr && !shownRegion_ && !source_.IsEmpty()) {
        source_.Release();
        preview_.Release();
    }
    // The namespace qualifier is required: inside the class the bare name finds the member
    // TunedColor().
    const TBGR8 tuned =
        varnell::TunedColor(TBGR8{base_[0], base_[1], base_[2]}, ColorTrackBar->value());
    tuned_ = {tuned.Blue, tuned.Green, tuned.Red};
    // The tuned colour is already stored, so TunedColor() stays current for a hidden dialog; only
    // the callback and the repaint are left out.
    if (!isVisible())
        return;
    if (change_)
        change_(*this);
    PreviewPaintBox->update();
}

void TColorCorrectionPreviewForm::ColorTrackBarChange(int position) {
    const QString hint = QString::number(position) + QLatin1Char('%');
    ColorTrackBar->setToolTip(hint);
    // SetBaseColor moves the slider while the dialog is closed too, and no tip should pop up at
    // the cursor then.
    if (ColorTrackBar->isVisible())
        QToolTip::showText(QCursor::pos(), hint, ColorTrackBar);
    UpdateTunedColor();
}

// Makes up for the previews skipped while hidden. isVisible() is already true during a show event,
// so this update reaches the callback.
void TColorCorrectionPreviewForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    UpdateTunedColor();
}

bool TColorCorrectionPreviewForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint &&
        (watched == SourcePaintBox || watched == PreviewPaintBox)) {
        auto* box = static_cast<QWidget*>(watched);
        paintBox(box, box == SourcePaintBox ? source_ : preview_);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TColorCorrectionPreviewForm::paintBox(QWidget* box, const TDIBImage& picture) {
    QPainter p(box);
    p.setPen(palette().mid().color());
    p.drawRect(box->rect().adjusted(0, 0, -1, -1));
    if (picture.IsEmpty())
        return;
    // Centres the picture inside the one-pixel frame: a width of 45 starts at 1, a width of 21 at
    // 1 + 24 / 2 = 13.
    const int x = 1 + (kPictureSize - picture.Width()) / 2;
    const int y = 1 + (kPictureSize - picture.Height()) / 2;
    DrawAt(p, picture, x, y);
}

} // namespace varnell
