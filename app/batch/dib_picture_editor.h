#pragma once
// The batch's picture editor over the program's own pieces: the picture object and its
// transforms, the file kit for reading and writing, the engine's preset for processing files.

#include "picture_editor.h"

#include "app/core/operations/reference_places.h"

#include <memory>
#include <string>

namespace varnell {
class TDIBImage;
class TLanguage;
} // namespace varnell

namespace varnell::batch {

class DibPictureEditor : public PictureEditor {
public:
    // texts: the table the file kit's error texts come from; it outlives the editor.
    explicit DibPictureEditor(const TLanguage& texts);
    ~DibPictureEditor() override;

    StepError load(const std::string& path) override;
    StepError transform(const Step& step) override;
    StepError applyProcessing(const std::string& processingFile) override;
    StepError save(const std::string& path, const SaveSettings& settings) override;

private:
    const TLanguage& texts_;
    std::unique_ptr<TDIBImage> picture_;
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
