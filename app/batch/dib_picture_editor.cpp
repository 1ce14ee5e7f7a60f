/*
 * Carries out the steps on one picture, in one of two ways. In the first, load reads the whole
 * picture, transform and applyProcessing change it, and save writes it and releases it. In the
 * second, stream converts file to file in strips, with convertPicture calling back into strip and
 * work, provided each step can be done without seeing the rest of the picture. The loaded
 * processing file and reference places are remembered between pictures, so a run with the same
 * files reads them once. An empty StepError means success.
 */
#include "dib_picture_editor.h"

#include "app/core/files/file_kit.h"
#include "app/core/picture/dib_image.h"
#include "app/core/picture/image_transforms.h"
#include "batch_texts.h"
#include "picture_files.h"
#include "processing_fault.h"

#include "platform/core/memory_block.h"
#include "tintcore.h"

namespace varnell::batch {

namespace {

StepError creatingTransform(std::unique_ptr<TDIBImage>& picture, TTransformResult result) {
    // A missing image counts as lack of memory whatever the code says, so the move below never
    // stores a null picture. On either error the old picture stays in place.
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
    // The closer look at the file is taken for this one code; when it finds no faulty value, the
    // engine's general text is used.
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
        // Drops the partly read picture, so that a later transform or save answers "no picture"
        // instead of working on it.
        picture_.reset();
        return kitErrorText(code, texts_);
    }
    return {};
}

StepError DibPictureEditor::transform(const Step& step) {
    if (!picture_)
        return "no picture";
    // This reference dies when creatingTransform replaces picture_. That is in order because the
    // new image has been completely built from it by then.
    TDIBImage& source = *picture_;
    switch (step.kind) {
    case StepKind::Rotate: {
        // Anything other than 90 or 180 turns by 270, so this relies on the check made when the
        // option was parsed.
        const TRotateMode mode = step.degrees == 90    ? TRotateMode::Cw90
                                 : step.degrees == 180 ? TRotateMode::Cw180
                                                       : TRotateMode::Cw270;
        return creatingTransform(picture_, RotateImage(source, mode));
    }
    case StepKind::Flip:
    case StepKind::Gray:
    case StepKind::Invert:
        return pixelStep(source, step);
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
        // The sums fit in 32 bits because the test above has bounded them by the picture's size.
        // Right and bottom lie one past the last pixel: 10,20,300,200 becomes 10,20,310,220.
        const TRect rect{step.x, step.y, step.x + step.width, step.y + step.height};
        return creatingTransform(picture_, CropImage(source, rect));
    }
    case StepKind::References:
        return applyReferences(step.referencesFile);
    case StepKind::Processing:
        // Processing files go through applyProcessing, so one that is sent here falls through to
        // the error text.
        break;
    }
    return "not a transform";
}

StepError DibPictureEditor::applyProcessing(const std::string& processingFile) {
    if (!picture_)
        return "no picture";
    return applyPreset(*picture_, processingFile);
}

StepError DibPictureEditor::applyPreset(TDIBImage& picture, const std::string& processingFile) {
    // Loading is skipped when this editor loaded the same file last. The name is cleared before
    // the attempt and set after success, so a failed load is tried again next time and not
    // mistaken for a loaded preset.
    if (preset_ != processingFile) {
        preset_.clear();
        if (const int32_t code = TNCSetPresetFile(processingFile.c_str()); code != TNC_OK)
            return processingFile + ": " + processingFileError(code, processingFile);
        preset_ = processingFile;
    }
    const int32_t code = TNCApplyPresetCorrection(picture.Block());
    return code == TNC_OK ? StepError{} : engineErrorText(code);
}

// The places are measured on this picture and it is corrected as Start corrects a window
// with those marks.
StepError DibPictureEditor::applyReferences(const std::string& referencesFile) {
    // Name and places are replaced together and only after a successful reading, so the remembered
    // name always describes the places held. The picture itself is not tested here; transform has
    // done that before calling.
    if (referencesFile_ != referencesFile) {
        TPlacesReading reading = LoadReferencePlaces(QString::fromStdString(referencesFile));
        if (!reading.Places)
            return referencesFile + ": " + reading.Error;
        places_ = std::move(*reading.Places);
        referencesFile_ = referencesFile;
    }
    const TPlacesCorrection outcome = CorrectByPlaces(*picture_, places_);
    // A fault in the places is reported first, with the file's name; the engine's code is looked
    // at only without one.
    if (!outcome.PlaceError.empty())
        return referencesFile + ": " + outcome.PlaceError;
    return outcome.Engine == TNC_OK ? StepError{} : engineErrorText(outcome.Engine);
}

// Flips work in place: the picture's own rows are swapped or reversed.
StepError DibPictureEditor::pixelStep(TDIBImage& picture, const Step& step) {
    bool done = false;
    if (step.kind == StepKind::Flip)
        done = FlipImage(picture, picture,
                         step.horizontal ? TFlipMode::Horizontal : TFlipMode::Vertical);
    else if (step.kind == StepKind::Gray)
        done = GrayImage(picture, picture);
    else if (step.kind == StepKind::Invert)
        done = InvertImage(picture, picture);
    else if (step.kind == StepKind::Processing)
        return applyPreset(picture, step.processingFile);
    // Kinds without a branch above leave done false and get this text as well.
    return done ? StepError{} : "the transform was stopped";
}

// Tells whether a step gives the same result on separate strips as on the whole picture. A
// horizontal flip moves pixels within their own row and qualifies; a vertical one moves rows from
// one end of the picture to the other and does not.
bool DibPictureEditor::worksPixelByPixel(const Step& step) {
    switch (step.kind) {
    case StepKind::Gray:
    case StepKind::Invert:
        return true;
    case StepKind::Flip:
        return step.horizontal;
    case StepKind::Processing: {
        // Image corrections apply one table to every pixel; the layer operations select their
        // pixels by looking at the picture around them.
        auto [known, inserted] = imageCorrections_.try_emplace(step.processingFile, false);
        // The file is examined on its first appearance and the answer kept under its path, so
        // later pictures with the same step do not open it again.
        if (inserted)
            known->second = processingOperation(step.processingFile) == TNC_OP_IMAGE_CORRECTION;
        return known->second;
    }
    case StepKind::Rotate:
    case StepKind::Resize:
    case StepKind::Crop:
    case StepKind::References: // the places are measured on the whole picture
        break;
    }
    return false;
}

std::optional<StreamedPicture> DibPictureEditor::stream(const std::string& input,
                                                        const std::vector<Step>& steps,
                                                        const std::string& output,
                                                        const SaveSettings& settings) {
    // An empty result means the picture was not streamed, either because of a step found here or
    // because convertPicture reports that the files do not allow it. Failures during streaming
    // come back as a StreamedPicture with a text instead.
    for (const Step& step : steps)
        if (!worksPixelByPixel(step))
            return std::nullopt;
    picture_.reset();
    // Points at the caller's vector for the duration of convertPicture, since work receives only a
    // strip index; it is cleared straight afterwards so that it cannot outlive the vector.
    stripSteps_ = &steps;
    stripError_.clear();
    const KitConversion result = convertPicture(input, output, settings, *this, overlap_);
    stripSteps_ = nullptr;
    if (result.code == kKitNotStreamable)
        return std::nullopt;
    if (result.code == kKitOk)
        return StreamedPicture{};
    // A failed step stops the conversion through work, so its own text is preferred to the general
    // one for the result code.
    if (!stripError_.empty())
        return StreamedPicture{stripError_, false};
    return StreamedPicture{kitErrorText(result.code, texts_), result.writing};
}

MemoryBlock* DibPictureEditor::strip(int index, int32_t width, int32_t rows) {
    if (index < 0 || size_t(index) >= strips_.size())
        return nullptr;
    std::unique_ptr<TDIBImage>& kept = strips_[size_t(index)];
    // A strip of the same size is reused, which saves an allocation for each part of the picture.
    // A new one replaces it only once it has been created, so a failure leaves the old strip in
    // its slot.
    if (!kept || kept->Width() != width || kept->Height() != rows) {
        TBitmapInfoHeader header;
        header.Width = width;
        header.Height = rows;
        header.BitCount = 24;
        auto strip = std::make_unique<TDIBImage>();
        if (!strip->CreateFromHeader(header))
            return nullptr;
        kept = std::move(strip);
    }
    return kept->Block();
}

// Every row of the strip is worked, also those below the picture's last: a step takes the
// strip as one picture.
bool DibPictureEditor::work(int index, int32_t) {
    // The index must be one that strip has already filled, as the slot is dereferenced without a
    // test. Steps run in their given order, and the first error stops the conversion.
    for (const Step& step : *stripSteps_) {
        if (StepError error = pixelStep(*strips_[size_t(index)], step); !error.empty()) {
            stripError_ = std::move(error);
            return false;
        }
    }
    return true;
}

StepError DibPictureEditor::save(const std::string& path, const SaveSettings& settings) {
    if (!picture_)
        return "no picture";
    const int32_t code = savePicture(*picture_, path, settings);
    // The picture is done with: its memory goes back before the next one is read.
    picture_.reset();
    return code == kKitOk ? StepError{} : kitErrorText(code, texts_);
}

StepError checkReferencesFile(const std::string& referencesFile) {
    // The places read are thrown away; an editor reads the file again when it first needs it.
    return LoadReferencePlaces(QString::fromStdString(referencesFile)).Error;
}

StepError checkProcessingFile(const std::string& processingFile) {
    // Calls the engine directly, so no editor's preset_ takes note of the file loaded here.
    const int32_t code = TNCSetPresetFile(processingFile.c_str());
    return code == TNC_OK ? StepError{} : processingFileError(code, processingFile);
}

} // namespace varnell::batch
