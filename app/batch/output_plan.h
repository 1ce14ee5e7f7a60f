#pragma once
// Where each picture's result goes, and which results must not be written: a result never
// replaces an input of the run (its own included, --overwrite or not), never an existing file
// without --overwrite, and never the result of another picture of the same run. Files are
// told apart by device and inode, so that links and other spellings of a name are seen
// through.

#include "batch_options.h"

#include <string>
#include <vector>

namespace varnell::batch {

// Added to the name of a result written beside its input: photo.jpg -> photo-varnell.jpg.
inline constexpr const char* kResultSuffix = "-varnell";

struct PlannedPicture {
    std::string input;
    std::string output;
    std::string refusal; // empty: to be done; otherwise why the picture is not done

    bool refused() const { return !refusal.empty(); }
};

struct OutputPlan {
    std::vector<PlannedPicture> pictures;
    // One line for each input that names a picture given before (the same name again, a link
    // to it, or the file a link names); those inputs have no entry in pictures.
    std::vector<std::string> notes;
};

// The result's path for an input: in the output folder under the input's name, or beside the
// input with the suffix; the extension is the format's, or the input's own.
std::string outputPathFor(const std::string& input, const BatchOptions& options);

// One entry per picture of options.files, in order; a picture named twice is planned once.
OutputPlan planOutputs(const BatchOptions& options);

} // namespace varnell::batch
