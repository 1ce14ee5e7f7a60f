#pragma once
// The batch's picture editor over the program's own pieces: the picture object and its
// transforms, the file kit for reading and writing, the engine's preset for processing files.

#include "picture_editor.h"

#include "app/core/files/file_kit.h"
#include "app/core/operations/reference_places.h"

#include <array>
#include <map>
#include <memory>
#include <string>

namespace varnell {
class TDIBImage;
class TLanguage;
} // namespace varnell

namespace varnell::batch {

// Steps that work pixel by pixel run on strips of rows where the files allow it (stream): the
// editor keeps its strips, reused from picture to picture.
class DibPictureEditor : public PictureEditor, private KitStripWork {
public:
    // texts: the table the file kit's error texts come from; it outlives the editor.
    explicit DibPictureEditor(const TLanguage& texts);
    ~DibPictureEditor() override;

    StepError load(const std::string& path) override;
    StepError transform(const Step& step) override;
    StepError applyProcessing(const std::string& processingFile) override;
    StepError save(const std::string& path, const SaveSettings& settings) override;
    std::optional<StreamedPicture> stream(const std::string& input, const std::vector<Step>& steps,
                                          const std::string& output,
                                          const SaveSettings& settings) override;
    // When stream() reads the next strip on a second thread while the last one is worked and
    // written: asked at the start of a picture and every few strips (kitConvertInStrips), so
    // that a run can give its pictures a second core once cores are left idle.
    void setOverlap(KitOverlapQuery overlap) { overlap_ = std::move(overlap); }

private:
    // The strip work of stream().
    MemoryBlock* strip(int index, int32_t width, int32_t rows) override;
    bool work(int index, int32_t rows) override;
    // Whether the step gives each pixel from that pixel alone (and the row from that row).
    bool worksPixelByPixel(const Step& step);
    // The steps of stream() on a picture in place: Gray, Invert, a horizontal Flip and a
    // processing file.
    StepError pixelStep(TDIBImage& picture, const Step& step);
    StepError applyPreset(TDIBImage& picture, const std::string& processingFile);

    const TLanguage& texts_;
    std::unique_ptr<TDIBImage> picture_;
    std::array<std::unique_ptr<TDIBImage>, kKitStrips> strips_;
    KitOverlapQuery overlap_;
    // While stream() runs: its steps, and the first error of a step.
    const std::vector<Step>* stripSteps_ = nullptr;
    StepError stripError_;
    // Processing files by whether their processing is an image correction.
    std::map<std::string, bool> imageCorrections_;
    // The processing file the engine holds as its preset in this process; empty for none.
    std::string preset_;
    // The references file read last and its places.
    std::string referencesFile_;
    TReferencePlaces places_;

    StepError applyReferences(const std::string& referencesFile);
};

// Loads the processing file as the engine's preset: empty when it can be used, else why not.
StepError checkProcessingFile(const std::string& processingFile);
// Reads the references file: empty when it can be used, else why not.
StepError checkReferencesFile(const std::string& referencesFile);

} // namespace varnell::batch
