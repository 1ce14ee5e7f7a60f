#pragma once
// TColorCorrectionPreviewForm, the tune dialog: the colour of the selected collection entry
// with its chroma scaled by a track bar, and beside a crop of the active reference region its
// preview corrected with the tuned colour. The preview itself is computed by the change
// callback (the main window's PreviewChange) on every change.

#include "app/core/marks/ref_region_list.h"
#include "app/core/picture/dib_image.h"

#include <QDialog>

#include <array>
#include <functional>
#include <optional>

class QSlider;

namespace varnell {

class OperationWindow;
class TextSource;

class TColorCorrectionPreviewForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kBoxSize = 47;
    static constexpr int kPictureSize = kBoxSize - 2;

    using ChangeCallback = std::function<void(TColorCorrectionPreviewForm&)>;

    TColorCorrectionPreviewForm(const TextSource& texts, QWidget* parent = nullptr);

    void SetWindow(OperationWindow* window);
    // The window is going away: the dialog no longer refers to it (and stays as it is).
    void ForgetWindow(const OperationWindow* window);
    void SetBaseColor(uint8_t blue, uint8_t green, uint8_t red);
    void SetMode(uint8_t mode);
    void UpdateTunedColor();
    void setChangeCallback(ChangeCallback callback) { change_ = std::move(callback); }

    // Blue, green, red.
    std::array<uint8_t, 3> TunedColor() const { return tuned_; }
    std::array<uint8_t, 3> BaseColor() const { return base_; }
    uint8_t Mode() const { return mode_; }
    OperationWindow* Window() const { return window_; }
    TPPDIBImage& SourcePicture() { return source_; }
    TPPDIBImage& PreviewPicture() { return preview_; }
    QSlider* colorTrackBar() const { return ColorTrackBar; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ColorTrackBarChange(int position);
    void paintBox(QWidget* box, const TDIBImage& picture);

    QSlider* ColorTrackBar = nullptr;
    QSlider* BrightnessTrackBar = nullptr;
    QWidget* SourcePaintBox = nullptr;
    QWidget* PreviewPaintBox = nullptr;
    TPPDIBImage source_;
    TPPDIBImage preview_;
    OperationWindow* window_ = nullptr;
    std::optional<TRefRegion> shownRegion_;
    uint8_t mode_ = 0;
    std::array<uint8_t, 3> base_{};
    std::array<uint8_t, 3> tuned_{};
    ChangeCallback change_;
};

} // namespace varnell
