/*
 * Builds the batch program's command line, predicts which results exist already, and runs the
 * program through QProcess. Start wires the process signals; readLines collects the bytes of each
 * channel and cuts them into lines, and takeLine turns these into progress and failure callbacks.
 * The finished callback comes after the remaining output has been read. Callbacks arrive from the
 * Qt event loop or from inside WaitForEnd, and one TBatchJob handles one run at a time.
 */
#include "batch_job.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace varnell {

namespace {

// What the batch program puts before each of its error lines.
constexpr char kErrorPrefix[] = "varnell-batch: ";

} // namespace

QString BatchProgramBeside(const QString& executableFolder) {
    return QDir(executableFolder).filePath(QLatin1String(kBatchProgramName));
}

// Empty choices add no option. Format "png" with Overwrite and the file a.bmp gives:
// --progress-lines --format png --overwrite -- a.bmp. The "--" keeps a file name that begins with
// a dash from being read as an option.
QStringList BatchArguments(const TBatchChoices& choices) {
    QStringList arguments{QStringLiteral("--progress-lines")};
    if (!choices.ReferencesFile.isEmpty())
        arguments << QStringLiteral("--references") << choices.ReferencesFile;
    if (!choices.ProcessingFile.isEmpty())
        arguments << QStringLiteral("--processing") << choices.ProcessingFile;
    arguments << choices.Transforms;
    if (!choices.OutputFolder.isEmpty())
        arguments << QStringLiteral("--output") << choices.OutputFolder;
    if (!choices.Format.isEmpty())
        arguments << QStringLiteral("--format") << choices.Format;
    if (choices.Overwrite)
        arguments << QStringLiteral("--overwrite");
    arguments << QStringLiteral("--") << choices.Files;
    return arguments;
}

QStringList ExistingResults(const TBatchChoices& choices) {
    QStringList existing;
    const QDir folder(choices.OutputFolder);
    for (const QString& file : choices.Files) {
        const QFileInfo input(file);
        const QString extension =
            choices.Format.isEmpty()
                ? (input.suffix().isEmpty() ? QString() : QLatin1Char('.') + input.suffix())
                : QLatin1Char('.') + choices.Format;
        // completeBaseName cuts just the last suffix, so "a.b.tif" with format jpg is looked up as
        // "a.b.jpg". Inputs that share a base name can list the same result twice.
        const QFileInfo result(folder.filePath(input.completeBaseName() + extension));
        // exists() follows links and is false for a link whose target is gone; the second test
        // still reports that the name is taken.
        if (result.exists() || result.isSymLink())
            existing << result.filePath();
    }
    return existing;
}

QStringList PicturesOfFolder(const QString& folder) {
    const QDir dir(folder);
    const QStringList patterns{QStringLiteral("*.bmp"), QStringLiteral("*.jpg"),
                               QStringLiteral("*.tif"), QStringLiteral("*.png"),
                               QStringLiteral("*.pcx")};
    QStringList pictures;
    // QDir matches these patterns without regard to case, so SCAN.TIF is found too. Subfolders are
    // not searched, and entryList gives bare names, which are joined to the folder again.
    for (const QString& name : dir.entryList(patterns, QDir::Files, QDir::Name))
        pictures << dir.filePath(name);
    return pictures;
}

std::optional<TBatchProgress> ParseBatchProgress(const QString& line) {
    static const QRegularExpression counts(QStringLiteral("^(\\d+)/(\\d+) pictures"));
    const QRegularExpressionMatch match = counts.match(line);
    if (!match.hasMatch())
        return std::nullopt;
    return TBatchProgress{match.captured(1).toInt(), match.captured(2).toInt()};
}

TBatchJob::TBatchJob(QString program) : program_(std::move(program)) {}

TBatchJob::~TBatchJob() {
    if (Running()) {
        // The callbacks are dropped first, because waiting delivers the process signals and the
        // caller's objects may be going away. The wait has no time limit, so destruction lasts
        // until the batch program has ended.
        callbacks_ = {};
        Cancel();
        WaitForEnd(-1);
    }
}

bool TBatchJob::Running() const {
    return process_ && process_->state() != QProcess::NotRunning;
}

// True means that the launch was requested. A program that cannot be started is reported through
// the failure callback and then finished with -1.
bool TBatchJob::Start(const TBatchChoices& choices, TBatchCallbacks callbacks) {
    if (Running())
        return false;
    callbacks_ = std::move(callbacks);
    pendingOut_.clear();
    pendingErr_.clear();
    cancelled_ = false;
    // The process of an earlier run may be the one whose end is being told just now.
    if (process_)
        process_.release()->deleteLater();
    process_ = std::make_unique<QProcess>();
    // The process is also the context object of its connections, so they disappear together with
    // it.
    QProcess* process = process_.get();
    QObject::connect(process, &QProcess::readyReadStandardOutput, process,
                     [this] { readLines(QProcess::StandardOutput, pendingOut_); });
    QObject::connect(process, &QProcess::readyReadStandardError, process,
                     [this] { readLines(QProcess::StandardError, pendingErr_); });
    QObject::connect(process, &QProcess::finished, process,
                     [this](int code, QProcess::ExitStatus status) {
                         // Output may still be unread when the process ends; draining both
                         // channels here puts its progress and failure lines before the finished
                         // callback.
                         readLines(QProcess::StandardOutput, pendingOut_);
                         readLines(QProcess::StandardError, pendingErr_);
                         // A cancelled run reports -1 even if the program caught the signal and
                         // exited normally with a code.
                         const bool ended = status == QProcess::NormalExit && !cancelled_;
                         if (callbacks_.finished)
                             callbacks_.finished(ended ? code : -1);
                     });
    QObject::connect(process, &QProcess::errorOccurred, process, [this](QProcess::ProcessError e) {
        // QProcess emits no finished signal after FailedToStart, so the end is reported here.
        // Other errors are left to the finished handler, which avoids telling the end twice.
        if (e != QProcess::FailedToStart)
            return;
        if (callbacks_.failure)
            callbacks_.failure(program_ + QStringLiteral(": ") + process_->errorString());
        if (callbacks_.finished)
            callbacks_.finished(-1);
    });
    process->start(program_, BatchArguments(choices));
    return true;
}

// Returns at once: Running() stays true until the process has really ended, and finished follows
// then.
void TBatchJob::Cancel() {
    if (!Running())
        return;
    cancelled_ = true;
    process_->terminate();
}

// True at once when nothing runs, false when the time is up first; -1 waits without limit.
bool TBatchJob::WaitForEnd(int milliseconds) {
    return !Running() || process_->waitForFinished(milliseconds);
}

void TBatchJob::readLines(QProcess::ProcessChannel channel, QByteArray& pending) {
    // readAll reads the current channel only, so it has to be selected before each read.
    process_->setReadChannel(channel);
    pending += process_->readAll();
    qsizetype start = 0;
    // Chunks may end in mid-line: "1/5 pictures\n2/5 pi" yields one line and keeps "2/5 pi" for
    // the next read. Decoding complete lines also keeps a multi-byte character from being split.
    for (qsizetype end; (end = pending.indexOf('\n', start)) >= 0; start = end + 1)
        takeLine(channel, QString::fromLocal8Bit(pending.mid(start, end - start)));
    pending.remove(0, start);
}

void TBatchJob::takeLine(QProcess::ProcessChannel channel, const QString& line) {
    if (channel == QProcess::StandardOutput) {
        if (const auto progress = ParseBatchProgress(line); progress && callbacks_.progress)
            callbacks_.progress(*progress, line);
        return;
    }
    // Blank lines and the usage hint that starts with "Try '" are not failures of their own.
    if (line.isEmpty() || line.startsWith(QLatin1String("Try '")))
        return;
    QString message = line;
    // sizeof counts the terminating zero, hence the 1 taken off to remove just the visible prefix.
    if (message.startsWith(QLatin1String(kErrorPrefix)))
        message.remove(0, qsizetype(sizeof kErrorPrefix - 1));
    if (callbacks_.failure)
        callbacks_.failure(message);
}

} // namespace varnell
