#pragma once
// What the batch does to one picture, behind an interface so that the order of the work and
// its error handling are tested without files: load, transform, apply a processing file, save.

#include "app/batch/batch_options.h"
#include "app/batch/output_plan.h"

#include <functional>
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

// A save that has been set up and is still to be done; it may run on another thread while
// the editor goes on with the next picture.
using PendingSave = std::function<StepError()>;

class PictureEditor {
public:
    virtual ~PictureEditor() = default;
    virtual StepError load(const std::string& path) = 0;
    // Every step but Processing.
    virtual StepError transform(const Step& step) = 0;
    virtual StepError applyProcessing(const std::string& processingFile) = 0;
    // Writes the picture; an existing file is replaced only when everything was written.
    virtual StepError save(const std::string& path, const SaveSettings& settings) = 0;
    // Hands the picture over to a save done later; the editor is free for the next load at
    // once. This default saves at once and hands over only the result.
    virtual PendingSave detachSave(const std::string& path, const SaveSettings& settings) {
        return [error = save(path, settings)] { return error; };
    }
};

struct PictureOutcome {
    bool done = false;
    std::string message; // for a failure: "<input>: <what went wrong>"
};

// The work of a picture up to its save: either a failure, or the save still to be done.
struct PreparedPicture {
    PictureOutcome failure; // when finish is empty
    std::function<PictureOutcome()> finish;
};

// Loads the picture and runs the steps in order; stops at the first failure, and then writes
// nothing. Otherwise the save is left to finish, which may run on another thread.
PreparedPicture preparePicture(PictureEditor& editor, const PlannedPicture& picture,
                               const std::vector<Step>& steps, const SaveSettings& settings);

// preparePicture and its save, one after the other.
PictureOutcome processPicture(PictureEditor& editor, const PlannedPicture& picture,
                              const std::vector<Step>& steps, const SaveSettings& settings);

} // namespace varnell::batch
