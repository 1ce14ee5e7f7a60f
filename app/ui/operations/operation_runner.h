#pragma once
// TOperationRunner: Start and Repeat, the operations 0..6 on the active image window, the crop
// execution, the tune dialog's correction preview and the processing files. It reaches the
// image window and the main window only through the two narrow interfaces below, so that it
// can be driven by any window that offers them.

#include "app/core/marks/ref_region_list.h"
#include "app/core/marks/tool_mode.h"
#include "app/core/operations/operation_requests.h"
#include "app/core/picture/dib_image.h"
#include "app/core/storage/config_settings.h"
#include "platform/core/geometry.h"
#include "platform/core/region.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace varnell {

class MessageFunctions;
class TProgressForm;

// What the operations need of an image window.
class OperationWindow {
public:
    virtual ~OperationWindow() = default;
    virtual TDIBImage& image() = 0;
    virtual const TRefRegionList& regions() const = 0;
    // The region of the hatch areas; null when the window has none.
    virtual std::unique_ptr<Region> areaRegion() const = 0;
    // The layer descriptors of the colour regions with the given range; they point into the
    // window's picture.
    virtual std::vector<TLayerRegion> layerList(int32_t range) = 0;
    virtual TIntRect cropRect() const = 0;
    virtual void clearCropRect() = 0;
    virtual void repaint() = 0;
    // The picture was changed in place; `before` is its copy from before the change (the
    // window's undo step). The window is no longer saved and repaints.
    virtual void changedInPlace(std::unique_ptr<TDIBImage> before) = 0;
    // The window takes a new picture under a new name (crop in place).
    virtual void replaceImage(std::unique_ptr<TDIBImage> image, const QString& name) = 0;
};

// The values of the bottom panel and its dialogs at the moment an operation runs.
struct PanelValues {
    uint8_t LightLevel = 255;
    uint8_t DarkLevel = 0;
    // The tune dialog's tuned colour, blue, green, red; none when there is no tune dialog.
    std::optional<std::array<uint8_t, 3>> TunedColor;
    bool AutoChecked = true;
    double Tone = 1.0;
};

// What the operations need of the main window.
class OperationHost {
public:
    virtual ~OperationHost() = default;
    virtual OperationWindow* activeOperationWindow() = 0;
    // Opens the picture in a new untitled window.
    virtual void openUntitled(std::unique_ptr<TDIBImage> image) = 0;
    // The next untitled name, counted like the names of new untitled windows.
    virtual QString takeUntitledName() = 0;
    virtual void setBusy(bool busy) = 0;
    // The main window is disabled while the engine runs; only the progress box reacts.
    virtual void setMainEnabled(bool enabled) = 0;
    virtual TToolMode toolMode() const = 0;
    virtual PanelValues panelValues() = 0;
    // The gamma field back to 1.00 after a correction.
    virtual void resetGamma() = 0;
    // Hides the gamma dialog and both contrast dialogs.
    virtual void hideToolDialogs() = 0;
    virtual void hideTuneDialog() = 0;
    // The enabling routine of the main window.
    virtual void updateControls() = 0;
};

class DialogSeam;

class TOperationRunner {
public:
    // Makes the separate result picture of a run into a new window (CreateLike by default).
    using ResultAllocator = std::function<std::unique_ptr<TDIBImage>(const TDIBImage& like)>;

    TOperationRunner(OperationHost& host, TConfigSettings& settings,
                     const MessageFunctions& messages, TProgressForm& progress);

    void tbStartClick();
    // What Start runs on a window with these regions: negative correction when one is
    // negative, the layer operation chosen on the Operation menu when a colour region names
    // the layers, image correction otherwise.
    TOperationCode StartOperation(const TRefRegionList& regions) const;
    void tbRepeatClick();
    bool RunOperation(TOperationCode code);
    void CropExecution(OperationWindow& window);

    void SetOperation(TOperationCode code);
    // The Operation setting; none when its byte names no operation.
    std::optional<TOperationCode> GetOperation() const;
    // The operation the last Start ran; none before the first Start.
    std::optional<TOperationCode> LastOperation() const { return lastOperation_; }
    // Whether Repeat can do something: the engine holds the processing the last Start made.
    bool RepeatAvailable() const;

    // The correction preview of the tune dialog: the preview picture (a copy of the source
    // crop) corrected as the window would be with the tuned colour.
    void PreviewCorrection(OperationWindow* window, const std::array<uint8_t, 3>& tunedColor,
                           TDIBImage& preview);

    // Writes the processing of the Operation setting that the engine holds as a processing
    // file; false when it holds none or the file cannot be written.
    bool SaveCurrentProcessing(const QString& file) const;
    // Processing files. The folder is the processing folder, updated after OK.
    void mnSaveProcessingAsClick(QWidget* parent, DialogSeam& seam, QString& folder);
    void mnOpenProcessingClick(QWidget* parent, DialogSeam& seam, QString& folder);

    void setResultAllocator(ResultAllocator allocator) { allocate_ = std::move(allocator); }

private:
    // The engine always writes into a fresh picture. In place, that picture then changes
    // places with the window's, whose old pixels become the undo step without being copied.
    struct Result {
        std::unique_ptr<TDIBImage> picture;
        bool inPlace = false;
    };
    bool PrepareResult(OperationWindow& window, Result& result);
    void DiscardResult(Result& result);
    void ShowEngineError(int32_t result);
    void BeginProgress(const QString& text, bool cancelAllowed);
    void EndProgress();
    bool runCorrection(TOperationCode code, OperationWindow& window, Result& result);
    bool runLayerOperation(TOperationCode code, OperationWindow& window, Result& result);
    void deliver(OperationWindow& window, Result& result, bool corrected);
    int32_t layerRange(TLayerRange range) const;
    TRequestInputs inputsFor(OperationWindow& window, TDIBImage& result);
    QString common(int position) const;
    // The engine operation whose processing Save processing writes; none when it holds none.
    std::optional<int32_t> savedOperation() const;

    OperationHost& host_;
    TConfigSettings& settings_;
    const MessageFunctions& messages_;
    TProgressForm& progress_;
    ResultAllocator allocate_;
    std::optional<TOperationCode> lastOperation_;
};

} // namespace varnell
