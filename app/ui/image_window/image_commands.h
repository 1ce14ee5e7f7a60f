#pragma once
// The Image menu commands on an image window: information, size, resolution, rotation,
// flipping, gray conversion, negative, copy, paste as new and paste into the window. Each runs
// its transform inside the command frame: the target (in place or for a new window), the busy
// mark, the progress box with or without Cancel, and what a cancel or a failure leaves.

#include "app/core/picture/image_transforms.h"
#include "app/core/storage/config_settings.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace varnell {

class DialogSeam;
class ImageWindow;
class TextSource;
class TfrmMDIChild;
struct TResolutionDevices;

// The one progress box of the program, as the commands use it.
class TProgressBox {
public:
    virtual ~TProgressBox() = default;
    virtual void Open(const QString& text, bool cancelOffered) = 0;
    // Fraction done; false once the user pressed Cancel.
    virtual bool Update(double fraction) = 0;
    virtual void Close() = 0;
};

struct ImageCommandHost {
    DialogSeam* seam = nullptr;
    const TextSource* texts = nullptr;
    QWidget* owner = nullptr;
    TProgressBox* progress = nullptr;
    TConfigSettings* settings = nullptr; // SizeUnits, KeepProportions, ResolutionSource
    std::function<bool()> createNewWindow;
    std::function<void(bool busy)> setBusy;
    std::function<ImageWindow*(std::unique_ptr<TDIBImage>)> newUntitledWindow;
    std::function<QString()> nextUntitledName;
    std::function<TResolutionDevices()> devices;
};

enum class TTonalCommand { Gray, Invert, FlipHorizontal, FlipVertical };

class TImageCommands {
public:
    explicit TImageCommands(ImageCommandHost host) : host_(std::move(host)) {}

    void Info(TfrmMDIChild& window);
    // True when the picture changed (or a new window opened).
    bool Resize(TfrmMDIChild& window);
    bool Resolution(TfrmMDIChild& window);
    bool Rotate(TfrmMDIChild& window, TRotateMode mode);
    bool Tonal(TfrmMDIChild& window, TTonalCommand command);
    void Copy(TfrmMDIChild& window);
    // A picture from the clipboard in a new window; false when nothing opened.
    bool PasteAsNew();
    // The picture from the clipboard in place of the window's, under the next untitled name;
    // false when nothing changed.
    bool PasteInto(TfrmMDIChild& window);

private:
    // Runs a creating transform (rotate, resize) in its frame.
    bool RunCreating(TfrmMDIChild& window, int progressText,
                     const std::function<TTransformResult(const TProgressFunc&)>& run);
    // The clipboard's picture; false (after the error box where there is one) without it.
    bool ClipboardPicture(std::unique_ptr<TDIBImage>& image);
    void Error(int commonText) const;
    QString Common(int position) const;

    ImageCommandHost host_;
};

// The active sub-window as an image window of this program, or null.
TfrmMDIChild* imageChildOf(ImageWindow* window);

} // namespace varnell
