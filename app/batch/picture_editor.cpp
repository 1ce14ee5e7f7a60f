/*
 * Carries one picture from input to output through the PictureEditor interface and reports the
 * first failure under the input's name. A refused picture never reaches the editor. Streaming is
 * tried first; only when it returns none do load, the steps in order and save run.
 */
#include "picture_editor.h"

namespace varnell::batch {

PictureOutcome processPicture(PictureEditor& editor, const PlannedPicture& picture,
                              const std::vector<Step>& steps, const SaveSettings& settings) {
    const auto failed = [&](const std::string& what) {
        return PictureOutcome{false, picture.input + ": " + what};
    };
    if (picture.refused())
        return failed(picture.refusal);

    // A returned value is final even when it holds an error; only none leads on to load.
    if (const auto streamed = editor.stream(picture.input, steps, picture.output, settings)) {
        if (streamed->error.empty())
            return PictureOutcome{true, {}};
        return failed(streamed->saving ? picture.output + ": " + streamed->error : streamed->error);
    }
    if (StepError error = editor.load(picture.input); !error.empty())
        return failed(error);
    for (const Step& step : steps) {
        StepError error = step.kind == StepKind::Processing
                              ? editor.applyProcessing(step.processingFile)
                              : editor.transform(step);
        if (!error.empty())
            return failed(error);
    }
    if (StepError error = editor.save(picture.output, settings); !error.empty())
        return failed(picture.output + ": " + error);
    return PictureOutcome{true, {}};
}

} // namespace varnell::batch
