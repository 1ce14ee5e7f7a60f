#include "output_plan.h"

#include <filesystem>
#include <map>
#include <system_error>

namespace varnell::batch {

namespace fs = std::filesystem;

namespace {

// A spelling-independent form of a path, for telling whether two names are the same file.
std::string identity(const std::string& path) {
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(fs::absolute(path, error), error);
    return error ? fs::absolute(path).lexically_normal().string() : canonical.string();
}

} // namespace

std::string outputPathFor(const std::string& input, const BatchOptions& options) {
    const fs::path source(input);
    const std::string extension =
        options.format ? extensionOf(*options.format) : source.extension().string();
    if (!options.outputFolder.empty())
        return (fs::path(options.outputFolder) / source.stem()).string() + extension;
    return (source.parent_path() / source.stem()).string() + kResultSuffix + extension;
}

std::vector<PlannedPicture> planOutputs(const BatchOptions& options) {
    std::vector<PlannedPicture> plan;
    plan.reserve(options.files.size());

    std::map<std::string, size_t> inputs; // identity -> first index naming it
    for (size_t i = 0; i < options.files.size(); ++i)
        inputs.emplace(identity(options.files[i]), i);

    std::map<std::string, size_t> outputs; // identity -> picture that writes it
    for (size_t i = 0; i < options.files.size(); ++i) {
        const std::string self = identity(options.files[i]);
        if (inputs.find(self)->second != i)
            continue; // the same picture named again: done once
        PlannedPicture picture;
        picture.input = options.files[i];
        picture.output = outputPathFor(picture.input, options);
        const std::string target = identity(picture.output);

        const auto input = inputs.find(target);
        const auto earlier = outputs.find(target);
        std::error_code error;
        if (input != inputs.end() && input->first != self) {
            picture.refusal = "the result " + picture.output +
                              " would replace another input of this run; it is not written";
        } else if (earlier != outputs.end()) {
            picture.refusal = "the result " + picture.output + " is also the result of " +
                              options.files[earlier->second] + "; it is written once";
        } else if (target == self && !options.overwrite) {
            picture.refusal = "the result would replace the input itself; --overwrite allows it";
        } else if (target != self && !options.overwrite && fs::exists(picture.output, error)) {
            picture.refusal =
                "the result " + picture.output + " exists already; --overwrite replaces it";
        }
        if (!picture.refused())
            outputs.emplace(target, i);
        plan.push_back(std::move(picture));
    }
    return plan;
}

} // namespace varnell::batch
