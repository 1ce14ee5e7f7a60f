#include "app/batch/picture_editor.h"

namespace varnell::batch {

PreparedPicture preparePicture(PictureEditor& editor, const PlannedPicture& picture,
                               const std::vector<Step>& steps, const SaveSettings& settings) {
    const auto failed = [&](const std::string& what) {
        return PreparedPicture{PictureOutcome{false, picture.input + ": " + what}, {}};
    };
    if (picture.refused())
        return failed(picture.refusal);

    if (StepError error = editor.load(picture.input); !error.empty())
        return failed(error);
    for (const Step& step : steps) {
        StepError error = step.kind == StepKind::Processing
                              ? editor.applyProcessing(step.processingFile)
                              : editor.transform(step);
        if (!error.empty())
            return failed(error);
    }
    PendingSave save = editor.detachSave(picture.output, settings);
    return PreparedPicture{
        {}, [save = std::move(save), input = picture.input, output = picture.output] {
            if (StepError error = save(); !error.empty())
                return PictureOutcome{false, input + ": " + output + ": " + error};
            return PictureOutcome{true, {}};
        }};
}

PictureOutcome processPicture(PictureEditor& editor, const PlannedPicture& picture,
                              const std::vector<Step>& steps, const SaveSettings& settings) {
    PreparedPicture prepared = preparePicture(editor, picture, steps, settings);
    return prepared.finish ? prepared.finish() : prepared.failure;
}

} // namespace varnell::batch
