#include "output_plan.h"

#include <filesystem>
#include <map>
#include <optional>
#include <system_error>
#include <utility>

#include <sys/stat.h>

namespace varnell::batch {

namespace fs = std::filesystem;

namespace {

// A file as the system knows it, whatever names and links reach it.
using FileId = std::pair<dev_t, ino_t>;

// The file a name reaches, through links; none when it does not exist.
std::optional<FileId> fileIdOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return FileId{st.st_dev, st.st_ino};
}

// A spelling-independent form of a name that reaches no file, for telling whether two such
// names are the same.
std::string spelling(const std::string& path) {
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(fs::absolute(path, error), error);
    return error ? fs::absolute(path).lexically_normal().string() : canonical.string();
}

// The folder entry a result is written as: its folder resolved, its own name kept, since a
// link of that name is replaced, not written through.
std::string entryOf(const std::string& path) {
    const fs::path name(path);
    return (fs::path(spelling(name.parent_path().empty() ? "." : name.parent_path().string())) /
            name.filename())
        .string();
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

OutputPlan planOutputs(const BatchOptions& options) {
    OutputPlan plan;
    plan.pictures.reserve(options.files.size());

    // Every input of the run, by the file it reaches, with the first name given for it.
    std::map<FileId, size_t> inputs;
    // Inputs that reach no file, by their spelling: the same name twice is still one picture.
    std::map<std::string, size_t> missing;
    std::vector<std::optional<FileId>> ids;
    std::vector<bool> repeated;
    for (size_t i = 0; i < options.files.size(); ++i) {
        const std::string& name = options.files[i];
        ids.push_back(fileIdOf(name));
        const size_t first = ids.back() ? inputs.emplace(*ids.back(), i).first->second
                                        : missing.emplace(spelling(name), i).first->second;
        repeated.push_back(first != i);
        if (first != i)
            plan.notes.push_back(name + " is the same picture as " + options.files[first] +
                                 "; it is done once");
    }

    std::map<std::string, size_t> outputs; // folder entry -> picture that writes it
    for (size_t i = 0; i < options.files.size(); ++i) {
        if (repeated[i])
            continue;
        const std::string& name = options.files[i];
        const std::optional<FileId>& self = ids[i];
        PlannedPicture picture;
        picture.input = name;
        picture.output = outputPathFor(name, options);
        const std::string entry = entryOf(picture.output);
        const std::optional<FileId> target = fileIdOf(picture.output);
        const auto input = target ? inputs.find(*target) : inputs.end();
        const auto earlier = outputs.find(entry);
        std::error_code error;
        if (input != inputs.end() && target == self) {
            picture.refusal = "the result would replace the input itself; inputs are never "
                              "replaced";
        } else if (input != inputs.end()) {
            picture.refusal = "the result " + picture.output +
                              " would replace another input of this run; it is not written";
        } else if (earlier != outputs.end()) {
            picture.refusal = "the result " + picture.output + " is also the result of " +
                              options.files[earlier->second] + "; it is written once";
        } else if (!options.overwrite && fs::exists(fs::symlink_status(picture.output, error))) {
            picture.refusal =
                "the result " + picture.output + " exists already; --overwrite replaces it";
        }
        if (!picture.refused())
            outputs.emplace(entry, i);
        plan.pictures.push_back(std::move(picture));
    }
    return plan;
}

} // namespace varnell::batch
