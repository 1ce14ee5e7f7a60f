/*
 * Runs image operations, repeats and crops on the active window and hands over the outcome. Start
 * goes from PrepareResult through inputsFor and a request to the engine, then to deliver, which
 * opens a new window or swaps the picture in place; Repeat shares the first and last of these
 * steps. The Operation setting and lastOperation_ carry state from one click to the next and
 * decide what can be repeated. Each setBusy(true) is paired with a setBusy(false) on the way out,
 * and EndProgress comes before the engine's answer is shown or delivered.
 */
#include "operation_runner.h"

#include "app/core/marks/rect_conversions.h"
#include "app/core/picture/image_transforms.h"
#include "app/core/texts/text_source.h"
#include "app/ui/common/busy_cursor.h"
#include "app/ui/common/dialog_seam.h"
#include "app/ui/common/message_functions.h"
#include "file_filters.h"
#include "progress_form.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

namespace varnell {

namespace {

// Reverses the channel order, because the request inputs take blue, green, red while the settings
// keep red, green, blue: {255, 128, 0} gives {0, 128, 255}.
std::array<uint8_t, 3> bgrOfRgb(const std::array<uint8_t, 3>& rgb) {
    return {rgb[2], rgb[1], rgb[0]};
}

} // namespace

TOperationRunner::TOperationRunner(OperationHost& host, TConfigSettings& settings,
                                   const MessageFunctions& messages, TProgressForm& progress)
    : host_(host), settings_(settings), messages_(messages), progress_(progress) {
    // A null answer means that the picture could not be made; PrepareResult turns it into the
    // not-enough-memory message. An allocator given to setResultAllocator has to keep to this.
    allocate_ = [](const TDIBImage& like) {
        auto image = std::make_unique<TDIBImage>();
        if (!image->CreateLike(like))
            return std::unique_ptr<TDIBImage>();
        // The engine reads the source for a while (the Auto scan) before it writes: the
        // result's fresh pages are faulted in meanwhile rather than in its pixel pass.
        image->Block()->populateAhead();
        return image;
    };
}

QString TOperationRunner::common(int position) const {
    return messages_.texts().text(QStringLiteral("Common"), position);
}

void TOperationRunner::SetOperation(TOperationCode code) {
    settings_.Operation = OperationByte(code);
    host_.hideTuneDialog();
}

std::optional<TOperationCode> TOperationRunner::GetOperation() const {
    return OperationCodeOf(settings_.Operation);
}

// Picks the operation from lastOperation_ and the setting exactly as tbRepeatClick does, so that
// both agree on what would be repeated; the engine must then still hold its processing.
bool TOperationRunner::RepeatAvailable() const {
    const auto code = RepeatedOperation(lastOperation_, GetOperation());
    return code && TNCIsRepeatedOperationAvailable(TraitsOf(*code).EngineOperation) != 0;
}

void TOperationRunner::tbStartClick() {
    host_.hideToolDialogs();
    host_.setBusy(true);
    OperationWindow* window = host_.activeOperationWindow();
    if (host_.toolMode() == kToolCrop) {
        if (window != nullptr)
            CropExecution(*window);
    } else if (window != nullptr) {
        // StartOperation reads the Operation setting before SetOperation overwrites it with the
        // answer, so afterwards the setting names the operation that Start picked. The crop branch
        // leaves both the setting and lastOperation_ alone.
        const TOperationCode code = StartOperation(window->regions());
        SetOperation(code);
        RunOperation(code);
        lastOperation_ = code;
    }
    host_.setBusy(false);
    host_.updateControls();
}

TOperationCode TOperationRunner::StartOperation(const TRefRegionList& regions) const {
    // A layer operation chosen on the Operation menu (as the examples do) runs on the layers
    // of the colour regions; otherwise Start corrects the picture, or the negative.
    const std::optional<TOperationCode> chosen = GetOperation();
    // A negative region wins: with a negative and a colour region both marked, a chosen layer
    // operation is passed over and StartOperationFor decides.
    if (regions.FindKind(TRefKind::Negative) == nullptr && chosen &&
        TraitsOf(*chosen).Layers != TLayerRange::None &&
        regions.FindKind(TRefKind::Color) != nullptr)
        return *chosen;
    return StartOperationFor(regions);
}

// On false the user has already been told, so callers only leave. inPlace is fixed here, before
// the engine runs, and deliver goes by this copy rather than by the setting.
bool TOperationRunner::PrepareResult(OperationWindow& window, Result& result) {
    result.picture = allocate_(window.image());
    if (!result.picture) {
        messages_.ShowError(common(CommonText::NotEnoughMemory));
        return false;
    }
    result.inPlace = !settings_.CreateNewWindow;
    return true;
}

void TOperationRunner::DiscardResult(Result& result) {
    result.picture.reset();
}

void TOperationRunner::ShowEngineError(int32_t result) {
    switch (EngineMessageOf(result)) {
    case TEngineMessage::InvalidParameters:
        messages_.ShowError(QStringLiteral("Invalid parameters"));
        break;
    case TEngineMessage::NotEnoughMemory:
        messages_.ShowError(common(CommonText::NotEnoughMemory));
        break;
    case TEngineMessage::RepeatNotAvailable:
        messages_.ShowError(QStringLiteral("Repeated processing is not available"));
        break;
    case TEngineMessage::None:
        break;
    }
}

void TOperationRunner::BeginProgress(const QString& text, bool cancelAllowed) {
    host_.setBusy(true);
    host_.setMainEnabled(false);
    progress_.ShowBusyText(text, cancelAllowed, settings_.ProgressDelay);
}

// Undoes BeginProgress; without it the main window would stay disabled. It runs before the
// engine's answer is looked at, so error messages open over an enabled main window.
void TOperationRunner::EndProgress() {
    progress_.Finish();
    host_.setMainEnabled(true);
    host_.setBusy(false);
}

// The inputs hold bare pointers to the window's picture, its regions and the result, so all three
// must outlive the request. AreaRegion and Layers are left to the caller, which must keep the
// region object alive until the engine has finished.
TRequestInputs TOperationRunner::inputsFor(OperationWindow& window, TDIBImage& result) {
    const PanelValues panel = host_.panelValues();
    TRequestInputs in;
    in.Source = &window.image();
    in.Result = &result;
    in.Regions = &window.regions();
    in.AutoChecked = panel.AutoChecked;
    in.LightLevel = panel.LightLevel;
    in.DarkLevel = panel.DarkLevel;
    in.CurrentColor = bgrOfRgb(settings_.CurrentColor);
    in.ReferenceColor = panel.TunedColor.value_or(in.CurrentColor);
    in.ColorMode = settings_.ColorMode;
    in.FilterPasses = settings_.FilterPasses;
    in.Tone = panel.Tone;
    return in;
}

bool TOperationRunner::RunOperation(TOperationCode code) {
    OperationWindow* window = host_.activeOperationWindow();
    if (window == nullptr)
        return false;
    host_.setBusy(true);
    const TOperationTraits& traits = TraitsOf(code);
    Result result;
    bool done = false;
    {
        BusyCursor cursor;
        done = traits.Request == TRequestKind::Correction
                   ? runCorrection(code, *window, result)
                   : runLayerOperation(code, *window, result);
    }
    // done is true only after PrepareResult succeeded and the engine answered TNC_OK, so deliver
    // never meets a null picture. The gamma field is reset only now, after inputsFor has read the
    // panel.
    if (done) {
        if (traits.ResetsGamma)
            host_.resetGamma();
        deliver(*window, result, traits.Corrected);
    }
    host_.setBusy(false);
    return done;
}

// Any value but FilterRange, None included, gives LayerRange; runCorrection and PreviewCorrection
// test for None before they ask.
int32_t TOperationRunner::layerRange(TLayerRange range) const {
    return range == TLayerRange::FilterRange ? settings_.FilterRange : settings_.LayerRange;
}

// The state flag is passed on: a source that has it set gives a result with it set, even when
// corrected is false. It has to be read before Swap, while source is still the old picture.
void TOperationRunner::deliver(OperationWindow& window, Result& result, bool corrected) {
    TDIBImage& source = window.image();
    result.picture->SetStateFlag(source.StateFlag() || corrected);
    if (!result.inPlace) {
        host_.openUntitled(std::move(result.picture));
        return;
    }
    // After the swap the window's own image object holds the new pixels and result.picture the old
    // ones, which the window takes over as its undo step.
    source.Swap(*result.picture);
    window.changedInPlace(std::move(result.picture));
}

bool TOperationRunner::runCorrection(TOperationCode code, OperationWindow& window, Result& result) {
    const TOperationTraits& traits = TraitsOf(code);
    if (traits.Layers != TLayerRange::None &&
        window.regions().FindKind(TRefKind::Color) == nullptr) {
        messages_.ShowWarning(common(CommonText::MarkColorRegionFirst));
        return false;
    }
    if (!PrepareResult(window, result))
        return false;
    const std::unique_ptr<Region> area = window.areaRegion();
    TRequestInputs in = inputsFor(window, *result.picture);
    in.AreaRegion = area.get();
    if (traits.Layers != TLayerRange::None)
        in.Layers = window.layerList(layerRange(traits.Layers));
    // The progress box opens inside the callback, so none appears when RunCorrection answers
    // without calling it. Cancel is allowed only when the result goes to a new window.
    const int32_t answer =
        RunCorrection(code, std::move(in), [&](int32_t operation, TCorrectionParams& params) {
            BeginProgress(common(traits.BusyText), settings_.CreateNewWindow);
            const int32_t engine =
                TNCDoImageOperation(operation, &params, &TProgressForm::ProgressCallback);
            EndProgress();
            return engine;
        });
    if (answer == TNC_OK)
        return true;
    DiscardResult(result);
    ShowEngineError(answer);
    return false;
}

bool TOperationRunner::runLayerOperation(TOperationCode code, OperationWindow& window,
                                         Result& result) {
    const TOperationTraits& traits = TraitsOf(code);
    if (window.regions().FindKind(TRefKind::Color) == nullptr) {
        messages_.ShowWarning(common(CommonText::MarkColorRegionFirst));
        return false;
    }
    if (!PrepareResult(window, result))
        return false;
    const std::unique_ptr<Region> area = window.areaRegion();
    TRequestInputs in = inputsFor(window, *result.picture);
    in.AreaRegion = area.get();
    in.Layers = window.layerList(layerRange(traits.Layers));
    // The engine gets a pointer to the request's parameters, so the request has to be a local that
    // lasts until the call returns.
    TLayerRequest request(code, std::move(in));
    BeginProgress(common(traits.BusyText), settings_.CreateNewWindow);
    const int32_t answer = TNCDoImageOperation(traits.EngineOperation, &request.Params(),
                                               &TProgressForm::ProgressCallback);
    EndProgress();
    if (answer == TNC_OK)
        return true;
    DiscardResult(result);
    ShowEngineError(answer);
    return false;
}

void TOperationRunner::tbRepeatClick() {
    OperationWindow* window = host_.activeOperationWindow();
    if (window == nullptr)
        return;
    host_.setBusy(true);
    Result result;
    if (!PrepareResult(*window, result)) {
        host_.setBusy(false);
        return;
    }
    TDIBImage& source = window->image();
    const std::optional<TOperationCode> operation = GetOperation();
    const std::optional<TOperationCode> repeated = RepeatedOperation(lastOperation_, operation);
    // This value stays when nothing can be repeated, so that case takes the same path as an engine
    // failure: the result is discarded and ShowEngineError decides on the message.
    int32_t answer = TNC_INVALID_REQUEST;
    {
        BusyCursor cursor;
        if (repeated) {
            const QString busyText = common(TraitsOf(*repeated).RepeatBusyText);
            const auto call = [&](int32_t engineOperation, TRepeatParams& params) {
                BeginProgress(busyText, settings_.CreateNewWindow);
                const int32_t engine = TNCDoRepeatedImageOperation(
                    engineOperation, &params, &TProgressForm::ProgressCallback);
                EndProgress();
                return engine;
            };
            const std::unique_ptr<Region> area = window->areaRegion();
            answer = RunRepeat(*repeated, source, *result.picture, area.get(), call);
        }
    }
    if (answer != TNC_OK) {
        DiscardResult(result);
        ShowEngineError(answer);
        host_.setBusy(false);
        host_.updateControls();
        return;
    }
    // The result counts as corrected by what the Operation setting names, as after Start.
    deliver(*window, result, operation && TraitsOf(*operation).Corrected);
    host_.setBusy(false);
    host_.updateControls();
}

void TOperationRunner::CropExecution(OperationWindow& window) {
    host_.setBusy(true);
    const TIntRect frame = window.cropRect();
    if (frame.IsEmpty()) {
        messages_.ShowWarning(common(CommonText::DragCropFrameFirst));
        host_.setBusy(false);
        return;
    }
    TTransformResult cropped;
    {
        BusyCursor cursor;
        BeginProgress(common(CommonText::Cropping), true);
        cropped = CropImage(window.image(), ToEngineRect(frame), &TProgressForm::TransformProgress);
        EndProgress();
    }
    // Only a lack of memory is reported. Any other unfinished crop ends without a message and
    // leaves the window's picture and crop frame as they were.
    if (cropped.Code != kTransformDone || !cropped.Image) {
        if (cropped.Code == kTransformNoMemory)
            messages_.ShowError(common(CommonText::NotEnoughMemory));
        host_.setBusy(false);
        return;
    }
    // The frame belongs to the uncropped picture, so it is cleared before that picture is
    // replaced. With a new window the source keeps its picture and is repainted explicitly to show
    // it without the frame.
    window.clearCropRect();
    if (settings_.CreateNewWindow) {
        window.repaint();
        host_.openUntitled(std::move(cropped.Image));
    } else {
        window.replaceImage(std::move(cropped.Image), host_.takeUntitledName());
    }
    host_.setBusy(false);
    host_.updateControls();
}

// Each early return leaves the preview as it was and shows no message. The operation comes from
// the setting alone, not from StartOperation's look at the regions.
void TOperationRunner::PreviewCorrection(OperationWindow* window,
                                         const std::array<uint8_t, 3>& tunedColor,
                                         TDIBImage& preview) {
    if (window == nullptr || preview.IsEmpty())
        return;
    const std::optional<TOperationCode> code = GetOperation();
    if (!code || !TraitsOf(*code).Previewed)
        return;
    const TOperationTraits& traits = TraitsOf(*code);
    if (traits.Layers != TLayerRange::None &&
        window->regions().FindKind(TRefKind::Color) == nullptr)
        return;
    TDIBImage& picture = window->image();
    const std::unique_ptr<Region> area = window->areaRegion();
    // The window's picture fills the result argument too, because no result picture is allocated
    // here: the corrected pixels go into the preview's block.
    TRequestInputs in = inputsFor(*window, picture);
    in.AreaRegion = area.get();
    // Replaces the colour that inputsFor took from the panel. No channels are swapped, so
    // tunedColor must already be in blue, green, red order.
    in.ReferenceColor = tunedColor;
    if (traits.Layers != TLayerRange::None)
        in.Layers = window->layerList(layerRange(traits.Layers));
    TCorrectionRequest request(*code, std::move(in));
    if (!request.Allocated())
        return;
    const int32_t op = traits.EngineOperation;
    // The second call gets only the operation and the block, so it relies on the preparation made
    // just before it for the same operation.
    if (TNCPrepareImageOperation(op, &request.Params()) == TNC_OK)
        TNCApplyPreparedCorrection(op, preview.Block());
}

std::optional<int32_t> TOperationRunner::savedOperation() const {
    const std::optional<TOperationCode> code = GetOperation();
    if (!code || !TraitsOf(*code).ProcessingFile)
        return std::nullopt;
    const int32_t k = TraitsOf(*code).EngineOperation;
    if (TNCIsRepeatedOperationAvailable(k) == 0)
        return std::nullopt;
    return k;
}

bool TOperationRunner::SaveCurrentProcessing(const QString& file) const {
    const std::optional<int32_t> k = savedOperation();
    // k is tested for holding a value, not for being nonzero, so an engine operation numbered 0
    // can be saved too.
    return k && TNCSaveLastProcessing(QFile::encodeName(file).constData(), *k) == TNC_OK;
}

void TOperationRunner::mnSaveProcessingAsClick(QWidget* parent, DialogSeam& seam, QString& folder) {
    if (!savedOperation())
        return;
    FileDialogRequest request;
    request.folder = folder;
    request.filter = QString::fromLatin1(kProcessingFilter);
    request.defaultSuffix = QString::fromLatin1(kProcessingExtension);
    const FileDialogAnswer answer = seam.saveFile(parent, request);
    if (!answer.accepted || answer.files.isEmpty())
        return;
    const QString file = answer.files.first();
    // The folder is remembered once a file has been picked, even if writing then fails.
    folder = QFileInfo(file).absolutePath();
    if (!SaveCurrentProcessing(file))
        messages_.ShowWriteError();
}

void TOperationRunner::mnOpenProcessingClick(QWidget* parent, DialogSeam& seam, QString& folder) {
    FileDialogRequest request;
    request.folder = folder;
    request.filter = QString::fromLatin1(kProcessingFilter);
    const FileDialogAnswer answer = seam.openFiles(parent, request);
    if (!answer.accepted || answer.files.isEmpty())
        return;
    const QString file = answer.files.first();
    folder = QFileInfo(file).absolutePath();
    int32_t k = -1;
    // The loaded operation becomes the setting only if its number decodes to one that supports
    // processing files. lastOperation_ is left alone, and the controls are updated even after a
    // failed load.
    if (TNCLoadLastProcessing(QFile::encodeName(file).constData(), &k) == TNC_OK) {
        const std::optional<TOperationCode> code = OperationCodeOf(k);
        if (code && TraitsOf(*code).ProcessingFile)
            SetOperation(*code);
    }
    host_.updateControls();
}

} // namespace varnell
