#include "dib_picture_editor.h"

#include "app/core/files/file_kit.h"
#include "app/core/picture/dib_image.h"
#include "app/core/picture/image_transforms.h"
#include "batch_texts.h"
#include "picture_files.h"
#include "processing_fault.h"
#include "tintcore.h"

namespace varnell::batch {

namespace {

StepError creatingTransform(std::unique_ptr<TDIBImage>& picture, TTransformResult result) {
    if (result.Code == kTransformNoMemory || !result.Image)
        return "out of memory";
    if (result.Code != kTransformDone)
        return "the transform was stopped";
    picture = std::move(result.Image);
    return {};
}

// The text for a processing file the engine would not take: for a file it refuses as not a
// processing file, the value that is wrong where one is.
StepError processingFileError(int32_t code, const std::string& processingFile) {
    if (code == TNC_NOT_PROCESSING_FILE)
        if (std::string fault = processingValueFault(processingFile); !fault.empty())
            return fault;
    return engineErrorText(code);
}

} // namespace

DibPictureEditor::DibPictureEditor(const TLanguage& texts) : texts_(texts) {}
DibPictureEditor::~DibPictureEditor() = default;

StepError DibPictureEditor::load(const std::string& path) {
    picture_ = std::make_unique<TDIBImage>();
    if (const int32_t code = loadPicture(path, *picture_); code != kKitOk) {
        picture_.reset();
        return kitErrorText(code, texts_);
    }
    return {};
}

StepError DibPictureEditor::transform(const Step& step) {
    if (!picture_)
        return "no picture";
    TDIBImage& source = *picture_;
    switch (step.kind) {
    case StepKind::Rotate: {
        const TRotateMode mode = step.degrees == 90    ? TRotateMode::Cw90
                                 : step.degrees == 180 ? TRotateMode::Cw180
                                                       : TRotateMode::Cw270;
        return creatingTransform(picture_, RotateImage(source, mode));
    }
    case StepKind::Flip: {
        auto target = std::make_unique<TDIBImage>();
        if (!target->CreateLike(source))
            return "out of memory";
        if (!FlipImage(source, *target,
                       step.horizontal ? TFlipMode::Horizontal : TFlipMode::Vertical))
            return "the transform was stopped";
        picture_ = std::move(target);
        return {};
    }
    case StepKind::Gray:
        return GrayImage(source, source) ? StepError{} : "the transform was stopped";
    case StepKind::Invert:
        return InvertImage(source, source) ? StepError{} : "the transform was stopped";
    case StepKind::Resize:
        return creatingTransform(picture_, ResizeImage(source, step.width, step.height));
    case StepKind::Crop: {
        // The rectangle must lie inside the picture: a crop that silently came out smaller
        // would give results of different sizes without a word.
        if (int64_t(step.x) + step.width > source.Width() ||
            int64_t(step.y) + step.height > source.Height())
            return "the crop rectangle " + std::to_string(step.x) + "," + std::to_string(step.y) +
                   "," + std::to_string(step.width) + "," + std::to_string(step.height) +
                   " does not lie inside the " + std::to_string(source.Width()) + "x" +
                   std::to_string(source.Height()) + " picture";
        const TRect rect{step.x, step.y, step.x + step.width, step.y + step.height};
        return creatingTransform(picture_, CropImage(source, rect));
    }
    case StepKind::References:
        return applyReferences(step.referencesFile);
    case StepKind::Processing:
        break;
    }
    return "not a transform";
}

StepError DibPictureEditor::applyProcessing(const std::string& processingFile) {
    if (!picture_)
        return "no picture";
    if (preset_ != processingFile) {
        preset_.clear();
        if (const int32_t code = TNCSetPresetFile(processingFile.c_str()); code != TNC_OK)
            return processingFile + ": " + processingFileError(code, processingFile);
        preset_ = processingFile;
    }
    const int32_t code = TNCApplyPresetCorrection(picture_->Block());
    return code == TNC_OK ? StepError{} : engineErrorText(code);
}

// The places are measured on this picture and it is corrected as Start corrects a window
// with those marks.
StepError DibPictureEditor::applyReferences(const std::string& referencesFile) {
    if (referencesFile_ != referencesFile) {
        TPlacesReading reading = LoadReferencePlaces(QString::fromStdString(referencesFile));
        if (!reading.Places)
            return referencesFile + ": " + reading.Error;
        places_ = std::move(*reading.Places);
        referencesFile_ = referencesFile;
    }
    const TPlacesCorrection outcome = CorrectByPlaces(*picture_, places_);
    if (!outcome.PlaceError.empty())
        return referencesFile + ": " + outcome.PlaceError;
    return outcome.Engine == TNC_OK ? StepError{} : engineErrorText(outcome.Engine);
}

StepError DibPictureEditor::save(const std::string& path, const SaveSettings& settings) {
    if (!picture_)
        return "no picture";
    const int32_t code = savePicture(*picture_, path, settings);
    return code == kKitOk ? StepError{} : kitErrorText(code, texts_);
}

StepError checkReferencesFile(const std::string& referencesFile) {
    return LoadReferencePlaces(QString::fromStdString(referencesFile)).Error;
}

StepError checkProcessingFile(const std::string& processingFile) {
    const int32_t code = TNCSetPresetFile(processingFile.c_str());
    return code == TNC_OK ? StepError{} : processingFileError(code, processingFile);
}

} // namespace varnell::batch
