/*
 * Collects pictures, corrections, transforms and a results folder in a dialog and runs them as one
 * batch job. Start() turns the widgets into a TBatchChoices through Choices(), checks it, asks
 * before replacing results and hands it to job_ with callbacks that feed the progress bar, the
 * failure list and finished(). The buttons follow setRunning(), so a second run cannot begin
 * before the first has ended. A correction taken from the main program is first saved into a
 * temporary folder, which scratch_ must keep alive as long as the job may read it.
 */
#include "batch_form.h"

#include "app/core/texts/text_positions.h"
#include "app/core/texts/text_source.h"
#include "app/ui/common/dialog_seam.h"
#include "app/ui/common/message_functions.h"
#include "file_filters.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <tuple>

namespace varnell {

namespace {

namespace T = BatchProcessingText;

// The entries of the two correction lists, in their order.
enum CorrectionChoice : int { kNone = 0, kCurrent = 1, kFromFile = 2 };

// The batch program's words for the result formats, after "the picture's own".
constexpr const char* kFormats[] = {"bmp", "jpg", "tif", "png", "pcx"};
// Runs parallel to kFormats: the constructor pairs the two by index, so a new format needs an
// entry at the same place in both.
constexpr const char* kFormatNames[] = {"BMP", "JPEG", "TIFF", "PNG", "PCX"};
// Serves both as the labels of the rotation list and as the values after --rotate. The list's
// index is used directly as an index here, so the order of both must stay the same.
constexpr const char* kRotations[] = {"90", "180", "270"};

// Hands the widget back with its own type, so that it can be created, named and stored in one
// expression.
template <typename W> W* named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

// The text source, the messages and the dialog seam are kept as references and must outlive the
// form; the host's functions and the job belong to the form.
TBatchForm::TBatchForm(const TextSource& texts, const MessageFunctions& messages, DialogSeam& seam,
                       BatchFormHost host, QString program, QWidget* parent)
    : QDialog(parent), texts_(texts), messages_(messages), seam_(seam), host_(std::move(host)),
      job_(std::move(program)) {
    setObjectName(QStringLiteral("BatchProcessingForm"));
    setWindowTitle(text(T::Caption, "Batch processing"));
    auto* layout = new QVBoxLayout(this);

    auto* pictures = new QGroupBox(text(T::Pictures, "Pictures"), this);
    auto* pictureRow = new QHBoxLayout(pictures);
    files_ = named(new QListWidget(pictures), "lstBatchFiles");
    files_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    pictureRow->addWidget(files_, 1);
    auto* pictureButtons = new QVBoxLayout;
    auto* addFiles =
        named(new QPushButton(text(T::AddFiles, "Add files..."), pictures), "btBatchAddFiles");
    auto* addFolder =
        named(new QPushButton(text(T::AddFolder, "Add folder..."), pictures), "btBatchAddFolder");
    auto* remove = named(new QPushButton(text(T::Remove, "Remove"), pictures), "btBatchRemove");
    for (QPushButton* b : {addFiles, addFolder, remove})
        pictureButtons->addWidget(b);
    pictureButtons->addStretch();
    pictureRow->addLayout(pictureButtons);
    layout->addWidget(pictures);
    connect(addFiles, &QPushButton::clicked, this, [this] {
        FileDialogRequest request;
        request.filter = texts_.text(QString::fromLatin1(MainDialogsText::kSection),
                                     MainDialogsText::PictureFilter);
        // An empty filter text stays empty rather than going through the conversion.
        request.filter =
            request.filter.isEmpty() ? QString() : qtFilterFromPipeFilter(request.filter);
        const FileDialogAnswer answer = seam_.openFiles(this, request);
        if (answer.accepted)
            AddFiles(answer.files);
    });
    connect(addFolder, &QPushButton::clicked, this, &TBatchForm::addFolder);
    // Deleting a list item also takes it out of its list widget. selectedItems() returns a list of
    // its own, so the deletions do not disturb the loop over it.
    connect(remove, &QPushButton::clicked, this, [this] { qDeleteAll(files_->selectedItems()); });

    auto* correction = new QGroupBox(text(T::Correction, "Correction"), this);
    auto* grid = new QGridLayout(correction);
    // The row builder returns the choice list and the file field together; the member names on the
    // left must keep that order.
    std::tie(processing_, processingFile_) =
        correctionRow(grid, "Processing",
                      {text(T::NoProcessing, "No processing"),
                       text(T::CurrentProcessing, "The current processing"),
                       text(T::ProcessingFile, "Processing file:")},
                      QLatin1String(kProcessingFilter));
    std::tie(references_, referencesFile_) =
        correctionRow(grid, "References",
                      {text(T::NoReferences, "No references"),
                       text(T::WindowReferences, "The references of the active window"),
                       text(T::ReferencesFile, "References file:")},
                      QLatin1String(kReferencesFilter));
    layout->addWidget(correction);

    auto* transforms = new QGroupBox(text(T::Transforms, "Transforms after the correction"), this);
    auto* transformRow = new QHBoxLayout(transforms);
    rotate_ = named(new QCheckBox(text(T::Rotate, "Rotate"), transforms), "chbBatchRotate");
    rotation_ = named(new QComboBox(transforms), "cmbBatchRotation");
    for (const char* degrees : kRotations)
        rotation_->addItem(QString::fromLatin1(degrees) + QChar(0x00B0));
    flip_ = named(new QCheckBox(text(T::Flip, "Flip"), transforms), "chbBatchFlip");
    flipMode_ = named(new QComboBox(transforms), "cmbBatchFlip");
    flipMode_->addItems({text(T::Horizontal, "Horizontal"), text(T::Vertical, "Vertical")});
    gray_ = named(new QCheckBox(text(T::Gray, "Convert to grayscale"), transforms), "chbBatchGray");
    invert_ = named(new QCheckBox(text(T::Invert, "Invert"), transforms), "chbBatchInvert");
    for (QWidget* w :
         std::initializer_list<QWidget*>{rotate_, rotation_, flip_, flipMode_, gray_, invert_})
        transformRow->addWidget(w);
    transformRow->addStretch();
    layout->addWidget(transforms);

    auto* results = new QGroupBox(text(T::Results, "Results"), this);
    auto* resultGrid = new QGridLayout(results);
    resultGrid->addWidget(new QLabel(text(T::Folder, "Folder:"), results), 0, 0);
    outputFolder_ = named(new QLineEdit(results), "edtBatchOutputFolder");
    resultGrid->addWidget(outputFolder_, 0, 1);
    auto* browse = named(new QPushButton(text(T::Browse, "Browse..."), results), "btBatchOutput");
    resultGrid->addWidget(browse, 0, 2);
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString folder =
            seam_.chooseFolder(this, text(T::Results, "Results"), outputFolder_->text());
        if (!folder.isEmpty())
            outputFolder_->setText(folder);
    });
    resultGrid->addWidget(new QLabel(text(T::Format, "Format:"), results), 1, 0);
    format_ = named(new QComboBox(results), "cmbBatchFormat");
    format_->addItem(text(T::SameFormat, "The picture's own"));
    // Each entry carries the batch program's word as its data, while the first entry, added above,
    // has none. Choices() reads only the data, so "JPEG" yields "jpg" and the picture's own format
    // yields an empty text.
    for (size_t i = 0; i < std::size(kFormats); ++i)
        format_->addItem(QString::fromLatin1(kFormatNames[i]), QString::fromLatin1(kFormats[i]));
    resultGrid->addWidget(format_, 1, 1);
    layout->addWidget(results);

    progress_ = named(new QProgressBar(this), "pbBatchProgress");
    // A range of 0 to 0 would make the bar show a busy animation; 0 to 1 with the value 0 shows an
    // empty bar before the first run.
    progress_->setRange(0, 1);
    progress_->setValue(0);
    layout->addWidget(progress_);
    progressText_ = named(new QLabel(this), "lbBatchProgress");
    layout->addWidget(progressText_);
    failures_ = named(new QListWidget(this), "lstBatchFailures");
    layout->addWidget(failures_, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    start_ = named(new QPushButton(text(T::Start, "Start"), this), "btBatchStart");
    cancel_ = named(new QPushButton(text(T::Cancel, "Cancel"), this), "btBatchCancel");
    close_ = named(new QPushButton(text(T::Close, "Close"), this), "btBatchClose");
    for (QPushButton* b : {start_, cancel_, close_})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(start_, &QPushButton::clicked, this, &TBatchForm::Start);
    connect(cancel_, &QPushButton::clicked, this, &TBatchForm::Cancel);
    connect(close_, &QPushButton::clicked, this, &QDialog::close);
    // Needs the three buttons to exist, so it comes after their creation.
    setRunning(false);
    resize(640, 640);
}

TBatchForm::~TBatchForm() = default;

// Falls back to the English wording when the text source gives an empty text, so a language file
// without this section still leaves every label readable.
QString TBatchForm::text(int position, const char* fallback) const {
    const QString found = texts_.text(QString::fromLatin1(T::kSection), position);
    return found.isEmpty() ? QString::fromUtf8(fallback) : found;
}

// Builds one line of the correction box: choice list, file field and browse button. The name
// becomes part of the object names, so "Processing" gives cmbBatchProcessing,
// edtBatchProcessingFile and btBatchProcessingFile. The choices must be in the order of
// CorrectionChoice, because the index is compared with its values.
std::pair<QComboBox*, QLineEdit*> TBatchForm::correctionRow(QGridLayout* grid, const char* name,
                                                            const QStringList& choices,
                                                            const QString& filter) {
    // This is the index after the last row, so a second call lands below the first.
    const int row = grid->rowCount();
    // The grid must already be set on its group box, since the new widgets take that box as their
    // parent.
    QWidget* box = grid->parentWidget();
    const QString suffix = QString::fromLatin1(name);
    auto* list = new QComboBox(box);
    list->setObjectName(QStringLiteral("cmbBatch") + suffix);
    list->addItems(choices);
    grid->addWidget(list, row, 0);
    auto* edit = new QLineEdit(box);
    edit->setObjectName(QStringLiteral("edtBatch") + suffix + QStringLiteral("File"));
    grid->addWidget(edit, row, 1);
    auto* browse = new QPushButton(text(T::Browse, "Browse..."), box);
    browse->setObjectName(QStringLiteral("btBatch") + suffix + QStringLiteral("File"));
    grid->addWidget(browse, row, 2);
    // The list, the field and the filter are captured by value: the lambda runs long after this
    // method has returned, when its parameters are gone.
    connect(browse, &QPushButton::clicked, this, [this, list, edit, filter] {
        FileDialogRequest request;
        request.filter = filter;
        request.folder = QFileInfo(edit->text()).absolutePath();
        const FileDialogAnswer answer = seam_.openFiles(this, request);
        if (!answer.accepted || answer.files.isEmpty())
            return;
        // Only the first file counts if several were picked. The list is switched as well, because
        // Choices() ignores the field unless the list says the correction comes from a file.
        edit->setText(answer.files.first());
        list->setCurrentIndex(kFromFile);
    });
    return {list, edit};
}

// Skips a file whose text is in the list already. Each file is added before the next is looked up,
// so a path that occurs twice in the argument is also added once. Two different spellings of one
// path count as two files.
void TBatchForm::AddFiles(const QStringList& files) {
    for (const QString& file : files)
        if (files_->findItems(file, Qt::MatchExactly).isEmpty())
            files_->addItem(file);
}

QStringList TBatchForm::Files() const {
    QStringList files;
    for (int i = 0; i < files_->count(); ++i)
        files << files_->item(i)->text();
    return files;
}

// The messages stay readable after the run has ended; they are cleared when Start() passes its
// checks and begins the next one.
QStringList TBatchForm::Failures() const {
    QStringList lines;
    for (int i = 0; i < failures_->count(); ++i)
        lines << failures_->item(i)->text();
    return lines;
}

void TBatchForm::addFolder() {
    const QString folder = seam_.chooseFolder(this, text(T::AddFolder, "Add folder..."), {});
    // Goes through the same duplicate check as single files, so adding a folder twice changes
    // nothing unless it holds new pictures.
    if (!folder.isEmpty())
        AddFiles(PicturesOfFolder(folder));
}

// Reads the widgets into the job's input, and returns nothing when the current processing or the
// window's references were chosen but could not be saved. It does not check for missing pictures
// or an empty folder; Start() does that.
std::optional<TBatchChoices> TBatchForm::Choices() {
    TBatchChoices choices;
    choices.Files = Files();
    choices.OutputFolder = outputFolder_->text().trimmed();
    choices.Format = format_->currentData().toString();
    // The current correction goes to the batch program as files of a folder of this run.
    scratch_ = std::make_unique<QTemporaryDir>();
    // Settles one correction and returns false only when saving fails. "No correction" leaves the
    // path empty, and so does a file choice with a blank field, which Start() then treats as no
    // correction. For the current one the path is set first, then the temporary folder must be
    // valid, the host must have supplied a save function, and that function must succeed.
    const auto current = [&](const QComboBox* list, const QLineEdit* file, const char* name,
                             const std::function<bool(const QString&)>& save, QString& chosen) {
        if (list->currentIndex() == kFromFile) {
            chosen = file->text().trimmed();
            return true;
        }
        if (list->currentIndex() != kCurrent)
            return true;
        chosen = scratch_->filePath(QString::fromLatin1(name));
        return scratch_->isValid() && save && save(chosen);
    };
    if (!current(processing_, processingFile_, "current.prs", host_.saveCurrentProcessing,
                 choices.ProcessingFile) ||
        !current(references_, referencesFile_, "current.vref", host_.saveWindowReferences,
                 choices.ReferencesFile))
        return std::nullopt;
    // An option and its value are separate entries: the second rotation gives "--rotate" and
    // "180". The options are listed as rotate, flip, gray, invert, whatever order the user ticked
    // them in.
    if (rotate_->isChecked())
        choices.Transforms << QStringLiteral("--rotate")
                           << QString::fromLatin1(kRotations[rotation_->currentIndex()]);
    if (flip_->isChecked())
        choices.Transforms << QStringLiteral("--flip")
                           << (flipMode_->currentIndex() == 0 ? QStringLiteral("h")
                                                              : QStringLiteral("v"));
    if (gray_->isChecked())
        choices.Transforms << QStringLiteral("--gray");
    if (invert_->isChecked())
        choices.Transforms << QStringLiteral("--invert");
    return choices;
}

// Every check returns before the display of the last run is touched, so a refused start leaves the
// earlier failures and progress on view.
void TBatchForm::Start() {
    if (Running())
        return;
    std::optional<TBatchChoices> choices = Choices();
    if (!choices) {
        messages_.ShowWarning(text(T::NoCurrentCorrection,
                                   "There is no current processing or no marked window to apply."));
        return;
    }
    // Choosing another result format does not count: with no correction and no transform the user
    // is asked to choose one.
    const bool somethingToDo = !choices->ProcessingFile.isEmpty() ||
                               !choices->ReferencesFile.isEmpty() || !choices->Transforms.isEmpty();
    if (choices->Files.isEmpty() || choices->OutputFolder.isEmpty() || !somethingToDo) {
        messages_.ShowWarning(text(T::ChooseFirst, "Choose the pictures, a correction or a "
                                                   "transform, and the folder for the results."));
        return;
    }
    // Asked last, when the choices are known to be complete. Overwrite is set here only after the
    // user has agreed.
    if (!ExistingResults(*choices).isEmpty()) {
        if (!messages_.AskYesNo(text(T::ReplaceResults,
                                     "Some results exist in the folder already. Replace them? "
                                     "(The pictures themselves are never replaced.)")))
            return;
        choices->Overwrite = true;
    }
    failures_->clear();
    progress_->setRange(0, int(choices->Files.size()));
    progress_->setValue(0);
    progressText_->clear();
    // finished() looks at this line to see whether any progress was reported, so a line from the
    // last run must not remain.
    progressLine_.clear();
    TBatchCallbacks callbacks;
    callbacks.progress = [this](const TBatchProgress& done, const QString& line) {
        // A total of 0 would give the range 0 to 0 and turn the bar into a busy indicator; at
        // least 1 avoids that.
        progress_->setRange(0, std::max(done.Total, 1));
        progress_->setValue(done.Finished);
        progressLine_ = text(T::PicturesDone, "Pictures finished:") + QLatin1Char(' ') + line;
        progressText_->setText(progressLine_);
    };
    callbacks.failure = [this](const QString& message) { failures_->addItem(message); };
    callbacks.finished = [this](int status) { finished(status); };
    // Set before the job starts, so that if the job reports its end from within Start(), the
    // setRunning(false) in finished() comes last and the form is not left looking busy.
    setRunning(true);
    job_.Start(*choices, std::move(callbacks));
}

// The buttons are not switched here; that happens in finished(), once the job reports its end.
void TBatchForm::Cancel() {
    job_.Cancel();
}

// A negative status means cancelled, 0 that every picture was done, and a positive one that some
// failed. The outcome goes below the last progress line, or stands alone when no progress was
// reported.
void TBatchForm::finished(int status) {
    setRunning(false);
    const QString outcome =
        status < 0    ? text(T::Cancelled, "The batch processing was cancelled.")
        : status == 0 ? text(T::AllDone, "Every picture was done.")
                      : text(T::SomeFailed, "Some pictures were not done; the list says why.");
    progressText_->setText(progressLine_.isEmpty() ? outcome
                                                   : progressLine_ + QLatin1Char('\n') + outcome);
}

// Start and Close are available only between runs and Cancel only during one, so just one of the
// two groups can be clicked at a time.
void TBatchForm::setRunning(bool running) {
    start_->setEnabled(!running);
    cancel_->setEnabled(running);
    close_->setEnabled(!running);
}

void TBatchForm::closeEvent(QCloseEvent* event) {
    // A run is not left behind: closing the dialog stops it.
    if (Running()) {
        // The cancel has to come first: waiting alone would last until the batch had worked
        // through its remaining pictures.
        job_.Cancel();
        job_.WaitForEnd(-1);
    }
    QDialog::closeEvent(event);
}

} // namespace varnell
