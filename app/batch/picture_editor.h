#pragma once
// What the batch does to one picture, behind an interface so that the order of the work and
// its error handling are tested without files: load, transform, apply a processing file, save.

#include "batch_options.h"
#include "output_plan.h"

#include <optional>
#include <string>
#include <vector>

namespace varnell::batch {

// How results are written; the options of formats other than the result's are ignored.
struct SaveSettings {
    int32_t jpegQuality = 8;
    bool tiffPackBits = false;
    bool pngInterlaced = false;
};

// Empty: the step was done; otherwise what went wrong, in words for the user.
using StepError = std::string;

// What became of a picture worked a strip of rows at a time.
struct StreamedPicture {
    StepError error;     // empty: done
    bool saving = false; // the error is the result's, not the source's or a step's
};

class PictureEditor {
public:
    virtual ~PictureEditor() = default;
    virtual StepError load(const std::string& path) = 0;
    // Every step but Processing.
    virtual StepError transform(const Step& step) = 0;
    virtual StepError applyProcessing(const std::string& processingFile) = 0;
    // Writes the picture; an existing file is replaced only when everything was written.
    virtual StepError save(const std::string& path, const SaveSettings& settings) = 0;
    // Loads, works and saves the picture a strip of rows at a time, never holding it whole,
    // when every step works pixel by pixel and both files allow it. None when they do not:
    // nothing was written, and the picture goes the whole way.
    virtual std::optional<StreamedPicture> stream(const std::string& input,
                                                  const std::vector<Step>& steps,
                                                  const std::string& output,
                                                  const SaveSettings& settings) {
        return std::nullopt;
    }
};

struct PictureOutcome {
    bool done = false;
    std::string message; // for a failure: "<input>: <what went wrong>"
};

// Loads the picture, runs the steps in order and saves the result, a strip at a time where
// the editor can; stops at the first failure, and then writes nothing.
PictureOutcome processPicture(PictureEditor& editor, const PlannedPicture& picture,
                              const std::vector<Step>& steps, const SaveSettings& settings);

} // namespace varnell::batch
