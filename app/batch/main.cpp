// varnell-batch: applies processing files and transforms to many pictures.
// Exit status 0 when every picture was done, 1 when some failed, 2 for bad arguments; a run
// stopped by SIGINT, SIGTERM or SIGHUP ends by that signal.

#include "batch_options.h"
#include "batch_texts.h"
#include "cpu_count.h"
#include "dib_picture_editor.h"
#include "job_runner.h"
#include "memory_budget.h"
#include "output_plan.h"
#include "picture_files.h"
#include "progress_line.h"
#include "stop_signals.h"

#include "app/core/texts/language_texts.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

using namespace varnell::batch;

namespace {

constexpr int kExitDone = 0;
constexpr int kExitSomeFailed = 1;
constexpr int kExitBadArguments = 2;

int badArguments(const std::string& message) {
    std::fprintf(stderr, "varnell-batch: %s\nTry 'varnell-batch --help'.\n", message.c_str());
    return kExitBadArguments;
}

// The folder for the results, created when missing; an error text when it cannot be had.
std::string prepareOutputFolder(const std::string& folder) {
    if (folder.empty())
        return {};
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!std::filesystem::is_directory(folder, error))
        return "cannot create the output folder " + folder;
    return {};
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // For the program folder and Varnell's settings (the language file chosen there).
    QCoreApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Orrowin"));
    QCoreApplication::setApplicationName(QStringLiteral("Varnell"));
    const ParseResult parsed = parseArguments(arguments, availableCpuCount());
    if (!parsed.ok())
        return badArguments(parsed.error);
    const BatchOptions& options = parsed.options;
    if (options.help) {
        std::fputs(usageText().c_str(), stdout);
        return kExitDone;
    }
    if (options.version) {
        std::printf("varnell-batch %s\n", VARNELL_VERSION);
        return kExitDone;
    }

    installStopHandlers();
    uint64_t memoryBudget = options.memoryBudget;
    if (memoryBudget == 0)
        memoryBudget = defaultMemoryBudget().value_or(kNoMemoryBudget);

    varnell::TLanguage texts;
    loadLanguageTexts(texts);
    std::set<std::string> checked;
    for (const Step& step : options.steps) {
        if (step.kind != StepKind::Processing || !checked.insert(step.processingFile).second)
            continue;
        if (StepError error = checkProcessingFile(step.processingFile); !error.empty())
            return badArguments(step.processingFile + ": " + error);
    }
    for (const Step& step : options.steps)
        if (step.kind == StepKind::References)
            if (StepError error = checkReferencesFile(step.referencesFile); !error.empty())
                return badArguments(step.referencesFile + ": " + error);
    if (std::string error = prepareOutputFolder(options.outputFolder); !error.empty())
        return badArguments(error);

    const OutputPlan planned = planOutputs(options);
    for (const std::string& note : planned.notes)
        std::fprintf(stderr, "varnell-batch: %s\n", note.c_str());
    const std::vector<PlannedPicture>& plan = planned.pictures;
    SaveSettings settings;
    settings.jpegQuality = options.jpegQuality;
    settings.tiffPackBits = options.tiffPackBits;
    settings.pngInterlaced = options.pngInterlaced;

    DibPictureEditor editor(texts);
    // --jobs is how many cores the run may keep busy. With at most half as many pictures, each
    // worker spends a second core on reading one strip while it writes the last; in a longer
    // run a picture does so at the end, on the core of a worker that has nothing left to do.
    const size_t workers = std::min(plan.size(), size_t(options.jobs));
    if (workers > 0 && size_t(options.jobs) >= 2 * workers)
        editor.setOverlap([] { return true; });
    else if (workers > 1)
        editor.setOverlap(takeIdleCore);
    const PictureJob job = [&](size_t index) {
        return processPicture(editor, plan[index], options.steps, settings);
    };

    ProgressLine progress(options.progressLines || (!options.quiet && isatty(STDOUT_FILENO)),
                          options.progressLines);
    RunCallbacks callbacks;
    callbacks.failure = [&](const std::string& message) {
        progress.clear();
        std::fprintf(stderr, "varnell-batch: %s\n", message.c_str());
    };
    callbacks.progress = [&](size_t finished, size_t total) { progress.update(finished, total); };
    callbacks.nameOf = [&](size_t index) { return plan[index].input; };
    callbacks.memoryOf = [&](size_t index) {
        PictureMemory memory;
        if (plan[index].refused())
            return memory;
        if (const auto dimensions = pictureDimensions(plan[index].input)) {
            memory.bytes = picturePeakBytes(dimensions->width, dimensions->height, options.steps);
            memory.size =
                std::to_string(dimensions->width) + " x " + std::to_string(dimensions->height);
        }
        return memory;
    };

    const RunReport report = runPictures(plan.size(), options.jobs, job, callbacks, memoryBudget);
    progress.breakLine();
    if (report.stopSignal != 0)
        endByStopSignal();
    if (report.failed > 0) {
        std::fprintf(stderr, "varnell-batch: %zu of %zu pictures failed\n", report.failed,
                     plan.size());
        return kExitSomeFailed;
    }
    return kExitDone;
}
