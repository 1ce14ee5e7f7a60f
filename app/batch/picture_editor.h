#pragma once
// What the batch does to one picture, behind an interface so that the order of the work and
// its error handling are tested without files: load, transform, apply a processing file, save.

#include "batch_options.h"
#include "output_plan.h"

#include <string>

namespace varnell::batch {

// How results are written; the options of formats other than the result's are ignored.
struct SaveSettings {
    int32_t jpegQuality = 8;
    bool tiffPackBits = false;
    bool pngInterlaced = false;
};

// Empty: the step was done; otherwise what went wrong, in words for the user.
using StepError = std::string;

class PictureEditor {
public:
    virtual ~PictureEditor() = default;
    virtual StepError load(const std::string& path) = 0;
    // Every step but Processing.
    virtual StepError transform(const Step& step) = 0;
    virtual StepError applyProcessing(const std::string& processingFile) = 0;
    // Writes the picture; an existing file is replaced only when everything was written.
    virtual StepError save(const std::string& path, const SaveSettings& settings) = 0;
};

struct PictureOutcome {
    bool done = false;
    std::string message; // for a failure: "<input>: <what went wrong>"
};

// Loads the picture, runs the steps in order and saves the result; stops at the first
// failure, and then writes nothing.
PictureOutcome processPicture(PictureEditor& editor, const PlannedPicture& picture,
                              const std::vector<Step>& steps, const SaveSettings& settings);

} // namespace varnell::batch
