#pragma once
// A batch run from the program: the batch program (varnell-batch, beside this program) started
// as a process of its own with an argument list, never through a shell, which spreads the
// pictures over its worker processes. Its progress lines and its failure lines are read as
// they come, so that the caller stays responsive; cancelling sends it SIGTERM, on which it
// stops its workers and leaves no half-written result.

#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace varnell {

// The file name of the batch program, beside the program that runs it.
inline constexpr char kBatchProgramName[] = "varnell-batch";

// The batch program beside the given executable folder.
QString BatchProgramBeside(const QString& executableFolder);

// What a batch run does. Every step is one the batch program takes as arguments.
struct TBatchChoices {
    QStringList Files;
    QString OutputFolder;
    QString Format;         // the batch program's format word (bmp, jpg, ...); empty: the input's
    QString ProcessingFile; // applied first; empty: none
    QString ReferencesFile; // measured and corrected after it; empty: none
    // Transform options in the order they run after the correction: {"--rotate", "90", ...}.
    QStringList Transforms;
    bool Overwrite = false;
};

// The batch program's arguments for the choices; the files follow "--".
QStringList BatchArguments(const TBatchChoices& choices);

// The results of the choices that exist already, named as the batch program names a result in
// an output folder: the input's name with the format's extension.
QStringList ExistingResults(const TBatchChoices& choices);

// The pictures of a folder the batch program reads (by their extension), sorted by name.
QStringList PicturesOfFolder(const QString& folder);

// Pictures finished of the total, read from a progress line ("12/200 pictures ...").
struct TBatchProgress {
    int Finished = 0;
    int Total = 0;
};
std::optional<TBatchProgress> ParseBatchProgress(const QString& line);

struct TBatchCallbacks {
    // A progress line: the pictures finished and the line as the batch program wrote it.
    std::function<void(const TBatchProgress&, const QString& line)> progress;
    // A line of the batch program's errors: a picture that failed, or the run's summary.
    std::function<void(const QString& message)> failure;
    // The run ended: its exit status (0 all done, 1 some failed, 2 bad arguments), or -1 when
    // it was cancelled or could not run.
    std::function<void(int status)> finished;
};

class TBatchJob {
public:
    explicit TBatchJob(QString program);
    ~TBatchJob();
    TBatchJob(const TBatchJob&) = delete;
    TBatchJob& operator=(const TBatchJob&) = delete;

    // Starts a run; false when one is running already.
    bool Start(const TBatchChoices& choices, TBatchCallbacks callbacks);
    // Stops the run: the batch program ends by SIGTERM and removes what it was writing.
    void Cancel();
    bool Running() const;
    // Waits until the run has ended (for the end of the program and for tests).
    bool WaitForEnd(int milliseconds);

private:
    void readLines(QProcess::ProcessChannel channel, QByteArray& pending);
    void takeLine(QProcess::ProcessChannel channel, const QString& line);

    QString program_;
    std::unique_ptr<QProcess> process_;
    TBatchCallbacks callbacks_;
    QByteArray pendingOut_;
    QByteArray pendingErr_;
    bool cancelled_ = false;
};

} // namespace varnell
