/*
 * Runs a dialog in which the notes of a show are translated: a file is loaded into show_, its
 * notes are listed, and the selected one is shown in two languages. noteIndex_ ties each row of
 * lstNotes to the position of its command in the show, so the two must be rebuilt together on
 * every load. Edits of the notes and of the languages change show_ in memory and end in
 * setModified, which enables Save and makes reject ask before closing. File dialogs and messages
 * go through messages_.
 */
#include "translate_example_form.h"

#include "app/core/shows/show_editing.h"
#include "app/core/texts/format_text.h"
#include "app/ui/common/int_edit.h"
#include "app/ui/common/message_functions.h"
#include "select_language_form.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace varnell {

namespace {

// The display time is edited in milliseconds, from 0 to 100 seconds in steps of half a second.
constexpr int kMaxDisplayTime = 100000;
constexpr int kDisplayTimeStep = 500;
const QString kCaption = QStringLiteral("Translate Example");
const QString kExampleFilter = QStringLiteral("Example (*.shw)");
const QString kExampleSuffix = QStringLiteral("shw");
const QString kDisplayTimeLabel = QStringLiteral("Display time, ms");

// A speed button that the form has but never shows.
QToolButton* hiddenButton(const char* name, const QString& caption, const QString& hint,
                          QWidget* parent) {
    auto* button = namedControl<QToolButton>(name, parent);
    button->setText(caption);
    button->setToolTip(hint);
    button->hide();
    return button;
}

} // namespace

// The order matters: the code page and the error reporter must be set before the first load, and
// the controls must exist before they are connected or updated. btOpenClick comes last because it
// fills nearly all of them. The constructor returns only after the file dialog has closed; a
// cancelled one leaves the form with an empty show.
TTranslateExampleForm::TTranslateExampleForm(QWidget* owner, const MessageFunctions& messages,
                                             const TLanguage& texts, const QString& programFolder,
                                             TCodePage codePage)
    : QDialog(owner), languages(this), messages_(messages), programFolder_(programFolder),
      show_(std::make_unique<TShowList>(texts)) {
    setObjectName(QStringLiteral("TranslateExampleForm"));
    setWindowTitle(kCaption);
    show_->SetCodePage(codePage);
    show_->SetErrorReporter([this](const QString& message) { messages_.ShowError(message); });
    buildControls();
    connectControls();
    UpdateButtons();
    btOpenClick();
}

// Defined here because the header only declares TShowList, and unique_ptr needs the complete type
// to delete it.
TTranslateExampleForm::~TTranslateExampleForm() = default;

void TTranslateExampleForm::buildControls() {
    auto* panel = namedControl<QWidget>("Panel1", this);
    btOpen = formButton("btOpen", QStringLiteral("Open"), panel);
    btSave = formButton("btSave", QStringLiteral("Save"), panel);
    btSaveAs = formButton("btSaveAs", QStringLiteral("Save as"), panel);
    btHelp = formButton("btHelp", QStringLiteral("Help"), panel);
    btHelp->hide();
    btCopy = hiddenButton("btCopy", QStringLiteral("Copy"),
                          QStringLiteral("Copy notes to Clipboard"), panel);
    btAddFromFile = hiddenButton("btAddFromFile", QStringLiteral("Add from example"),
                                 QStringLiteral("Add language from example"), panel);
    auto* panelLayout = new QHBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    // Hidden buttons take no room in the layout, so they leave no gaps between the visible ones.
    for (QWidget* button :
         std::initializer_list<QWidget*>{btOpen, btSave, btSaveAs, btCopy, btAddFromFile, btHelp})
        panelLayout->addWidget(button);
    panelLayout->addStretch();

    lstNotes = namedControl<QListWidget>("lstNotes", this);

    auto* grbFirst =
        namedControl<QGroupBox>("grbFirstLanguage", QStringLiteral("First language"), this);
    cmbFirstLanguage = namedControl<QComboBox>("cmbFirstLanguage", grbFirst);
    memFirstLanguage = namedControl<QPlainTextEdit>("memFirstLanguage", grbFirst);
    memFirstLanguage->setReadOnly(true);
    lbDisplayTime1 = namedControl<QLabel>("lbDisplayTime1", kDisplayTimeLabel, grbFirst);
    auto* firstLayout = new QVBoxLayout(grbFirst);
    firstLayout->addWidget(cmbFirstLanguage);
    firstLayout->addWidget(memFirstLanguage);
    firstLayout->addWidget(lbDisplayTime1);

    auto* grbSecond =
        namedControl<QGroupBox>("grbSecondLanguage", QStringLiteral("Second language"), this);
    cmbSecondLanguage = namedControl<QComboBox>("cmbSecondLanguage", grbSecond);
    memSecondLanguage = namedControl<QPlainTextEdit>("memSecondLanguage", grbSecond);
    auto* lbDisplayTime2 = namedControl<QLabel>("lbDisplayTime2", kDisplayTimeLabel, grbSecond);
    edtSecondTime = namedControl<TIntEdit>("edtSecondTime", grbSecond);
    edtSecondTime->SetRange(0, kMaxDisplayTime);
    edtSecondTime->SetIncrement(kDisplayTimeStep);
    edtSecondTime->SetValue(0);
    btModifySecond = formButton("btModifySecond", QStringLiteral("Modify"), grbSecond);
    auto* secondLayout = new QGridLayout(grbSecond);
    secondLayout->addWidget(cmbSecondLanguage, 0, 0, 1, 3);
    secondLayout->addWidget(memSecondLanguage, 1, 0, 1, 3);
    secondLayout->addWidget(lbDisplayTime2, 2, 0);
    secondLayout->addWidget(edtSecondTime, 2, 1);
    secondLayout->addWidget(btModifySecond, 2, 2);

    btExit = formButton("btExit", QStringLiteral("Exit"), this);

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("List of notes"), this));
    left->addWidget(lstNotes);
    left->addWidget(languages.grbLanguage);
    auto* panes = new QHBoxLayout;
    panes->addWidget(grbFirst);
    panes->addWidget(grbSecond);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(panes, 2);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btExit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addLayout(columns);
    layout->addLayout(bottom);
    resize(900, 520);
}

void TTranslateExampleForm::connectControls() {
    using F = TTranslateExampleForm;
    connect(btOpen, &QPushButton::clicked, this, &F::btOpenClick);
    connect(btSave, &QPushButton::clicked, this, &F::btSaveClick);
    connect(btSaveAs, &QPushButton::clicked, this, &F::btSaveAsClick);
    connect(btCopy, &QToolButton::clicked, this, &F::btCopyClick);
    connect(btAddFromFile, &QToolButton::clicked, this, &F::btAddFromFileClick);
    connect(btModifySecond, &QPushButton::clicked, this, &F::btModifySecondClick);
    connect(btExit, &QPushButton::clicked, this, &F::reject);
    connect(languages.btAddLanguage, &QPushButton::clicked, this, &F::btAddLanguageClick);
    connect(languages.btRenameLanguage, &QPushButton::clicked, this, &F::btRenameLanguageClick);
    connect(languages.btDeleteLanguage, &QPushButton::clicked, this, &F::btDeleteLanguageClick);
    // The signal's row argument is dropped, and the handler reads the selection itself. It can
    // therefore also be called directly.
    connect(languages.lstLanguage, &QListWidget::currentRowChanged, this, &F::lstLanguageClick);
    connect(lstNotes, &QListWidget::currentRowChanged, this, &F::lstNotesClick);
    // The note list and both boxes share one handler, since a change of any of them changes what
    // the two panes show.
    for (QComboBox* box : {cmbFirstLanguage, cmbSecondLanguage})
        connect(box, &QComboBox::currentIndexChanged, this, &F::lstNotesClick);
    // The selection can change while the current row stays, and typing a language name moves no
    // row, so these signals update the buttons on their own.
    auto update = [this] { UpdateButtons(); };
    connect(lstNotes, &QListWidget::itemSelectionChanged, this, update);
    connect(languages.lstLanguage, &QListWidget::itemSelectionChanged, this, update);
    connect(languages.edtLanguage, &QLineEdit::textChanged, this, update);
}

QString TTranslateExampleForm::examplesFolder() const {
    return QDir(programFolder_).filePath(QStringLiteral("Images"));
}

void TTranslateExampleForm::setCaption(bool withFile) {
    // Only the file name is shown, without its folder: Images/Tour.shw gives "Translate Example:
    // Tour.shw".
    setWindowTitle(withFile ? FormatText(QStringLiteral("Translate Example: %s"),
                                         {QFileInfo(show_->FileName()).fileName()})
                            : kCaption);
}

// Changes of modified_ go through here, so that the Save button keeps in step with the flag.
void TTranslateExampleForm::setModified(bool modified) {
    modified_ = modified;
    UpdateButtons();
}

QString TTranslateExampleForm::chooseExample() {
    FileDialogRequest request;
    request.folder = examplesFolder();
    request.filter = kExampleFilter;
    const FileDialogAnswer answer = messages_.seam().openFiles(this, request);
    return answer.accepted && !answer.files.isEmpty() ? answer.files.first() : QString();
}

// Replaces the whole content of the form with the chosen file. Cancelling the dialog returns
// before anything is touched. After a failed load the same steps run on the cleared show, so that
// no rows, languages or texts of the previous file stay behind.
void TTranslateExampleForm::btOpenClick() {
    const QString path = chooseExample();
    if (path.isEmpty())
        return;
    // The index is emptied before the list, because clearing the list can call lstNotesClick,
    // which then finds no valid row and leaves the panes alone.
    noteIndex_.clear();
    lstNotes->clear();
    const bool loaded = show_->LoadFromFile(path);
    if (!loaded) {
        // A file that could not be read at all has no message of its own yet.
        if (show_->LastErrorText() == 0)
            messages_.ShowError(FormatText(QStringLiteral("Can't open %s"), {path}));
        // Nothing of a broken file stays to be translated.
        show_->Clear();
    }
    // The positions are taken after the load and before buildNoteLines, which makes one line for
    // each of them.
    noteIndex_ = NotePositions(*show_);
    if (loaded && noteIndex_.isEmpty())
        messages_.ShowWarning(QStringLiteral("Example has no notes."));
    languages.Fill(show_->Languages());
    // The language row is chosen first because buildNoteLines reads it to decide in which language
    // the lines appear.
    selectRowQuietly(*languages.lstLanguage, 0);
    buildNoteLines();
    for (QComboBox* box : {cmbFirstLanguage, cmbSecondLanguage}) {
        // Clearing and filling a box changes its current index, and each change would call
        // lstNotesClick while the boxes are half filled. The panes are filled once below instead.
        const QSignalBlocker blocker(box);
        box->clear();
        box->addItems(show_->Languages());
        box->setCurrentIndex(box->count() > 0 ? 0 : -1);
    }
    // lstNotesClick leaves the panes as they are when no note is selected, so texts of the
    // previous file must be removed here.
    memFirstLanguage->clear();
    memSecondLanguage->clear();
    selectRowQuietly(*lstNotes, 0);
    lstNotesClick();
    setCaption(loaded);
    setModified(false);
}

// The callers here ignore the result; reject learns the outcome from modified_, which stays true
// after a failure.
bool TTranslateExampleForm::saveTo(const QString& path) {
    const bool saved = show_->SaveToFile(path);
    // A file that could not be created at all has no message of its own yet.
    if (!saved && show_->LastErrorText() == 0)
        messages_.ShowWriteError();
    setCaption(saved);
    // A failed save keeps the changes marked, so that closing still offers to save them.
    if (saved)
        setModified(false);
    return saved;
}

// A show without a file name has nowhere to go yet, so Save becomes Save as. If that dialog is
// cancelled, nothing is written and modified_ stays as it was.
void TTranslateExampleForm::btSaveClick() {
    if (show_->FileName().isEmpty())
        btSaveAsClick();
    else
        saveTo(show_->FileName());
}

void TTranslateExampleForm::btSaveAsClick() {
    FileDialogRequest request;
    request.folder = examplesFolder();
    request.filter = kExampleFilter;
    request.defaultSuffix = kExampleSuffix;
    const FileDialogAnswer answer = messages_.seam().saveFile(this, request);
    if (answer.accepted && !answer.files.isEmpty())
        saveTo(answer.files.first());
}

// Existing rows get new text in place, which keeps the selected note selected when a text or the
// language changes. Rows are added but not removed, so the list must be cleared before a show with
// fewer notes is listed, as btOpenClick does. With 5 rows and 5 lines only texts change; after a
// clear all 5 are added.
void TTranslateExampleForm::buildNoteLines() {
    // With no language selected the lines are in the first one.
    const int language = std::max(selectedRow(*languages.lstLanguage), 0);
    const QStringList lines = NoteLines(*show_, noteIndex_, language);
    for (int k = 0; k < lines.size(); ++k) {
        if (k < lstNotes->count())
            lstNotes->item(k)->setText(lines[k]);
        else
            lstNotes->addItem(lines[k]);
    }
}

// Fills both panes from the selected note, replacing whatever was typed in the second one. Without
// a valid row the panes stay unchanged and just the buttons are updated.
void TTranslateExampleForm::lstNotesClick() {
    const int k = selectedRow(*lstNotes);
    if (k >= 0 && k < noteIndex_.size()) {
        const int position = noteIndex_[k];
        // Stays 0 when the first box has no language, so the second time then has nothing to start
        // from.
        int32_t firstTime = 0;
        if (const int first = cmbFirstLanguage->currentIndex(); first >= 0) {
            const TNoteItem note = NoteInLanguage(*show_, position, first);
            memFirstLanguage->setPlainText(note.Text);
            lbDisplayTime1->setText(FormatText(QStringLiteral("Display time: %d ms"),
                                               {static_cast<long long>(note.DisplayTime)}));
            firstTime = note.DisplayTime;
        }
        // With 3000 ms in the first language, a second time of 0 shows as 3000 and one of 1500
        // stays 1500. The borrowed time is only in the edit; the show gets it when Modify is
        // clicked.
        if (const int second = cmbSecondLanguage->currentIndex(); second >= 0) {
            const TNoteItem note = NoteInLanguage(*show_, position, second);
            memSecondLanguage->setPlainText(note.Text);
            // An untranslated note takes the time of the first language as a start.
            edtSecondTime->SetValue(note.DisplayTime != 0 ? note.DisplayTime : firstTime);
        }
    }
    UpdateButtons();
}

// This is where a typed translation enters the show. Until then it lives in the edit controls
// alone, and selecting another note or language replaces it.
void TTranslateExampleForm::btModifySecondClick() {
    const int k = selectedRow(*lstNotes);
    const int second = cmbSecondLanguage->currentIndex();
    if (k < 0 || k >= noteIndex_.size() || second < 0)
        return;
    SetNoteInLanguage(*show_, noteIndex_[k], second, edtSecondTime->Value(),
                      memSecondLanguage->toPlainText());
    // The list may be showing the very language that was changed, so its lines are made anew.
    buildNoteLines();
    setModified(true);
}

void TTranslateExampleForm::btAddLanguageClick() {
    if (languages.AddLanguage(*show_))
        languagesChanged();
}

void TTranslateExampleForm::btRenameLanguageClick() {
    if (languages.RenameLanguage(*show_))
        languagesChanged();
}

void TTranslateExampleForm::btDeleteLanguageClick() {
    if (languages.DeleteLanguage(*show_))
        languagesChanged();
}

// Called after show_ and the language group have both changed, since the boxes are refilled from
// the group and the lines from the show.
void TTranslateExampleForm::languagesChanged() {
    refreshLanguageBoxes();
    buildNoteLines();
    setModified(true);
}

// Shows the note lines in the selected language and puts its name in the edit, ready to be
// renamed. With no row selected the lines and the name stay.
void TTranslateExampleForm::lstLanguageClick() {
    const int selected = selectedRow(*languages.lstLanguage);
    if (selected >= 0) {
        buildNoteLines();
        languages.edtLanguage->setText(show_->GetLanguageName(selected));
    }
    UpdateButtons();
}

void TTranslateExampleForm::refreshLanguageBoxes() {
    const QStringList names = languages.Names();
    for (QComboBox* box : {cmbFirstLanguage, cmbSecondLanguage}) {
        // The count, name and index must be read before the box is cleared, which loses them.
        // ReselectLanguage picks the new row from these old values and the new names.
        const int count = box->count();
        const QString name = box->currentText();
        const int index = box->currentIndex();
        // The blocker lasts for one pass of the loop, so the box sends signals again once its row
        // is set.
        const QSignalBlocker blocker(box);
        box->clear();
        box->addItems(names);
        box->setCurrentIndex(ReselectLanguage(count, name, index, names));
    }
    // The boxes changed silently, so the panes are brought up to date by hand.
    lstNotesClick();
}

// Copies the lines as the list shows them, in the language chosen there, with no line break after
// the last.
void TTranslateExampleForm::btCopyClick() {
    QStringList lines;
    for (int i = 0; i < lstNotes->count(); ++i)
        lines.append(lstNotes->item(i)->text());
    QGuiApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}

// Takes one language of another show file into this one. The file, its number of notes and the
// choice of a language are all settled before show_ is touched, so leaving at any of these steps
// changes nothing.
void TTranslateExampleForm::btAddFromFileClick() {
    const QString path = chooseExample();
    if (path.isEmpty())
        return;
    // A separate show keeps the file apart from the one being edited; it is gone when the handler
    // returns.
    TShowList other(show_->Texts());
    if (!other.LoadFromFile(path)) {
        messages_.ShowError(FormatText(QStringLiteral("Can't open %s"), {path}));
        return;
    }
    const QList<int> otherNotes = NotePositions(other);
    // The notes of the two shows can be paired one to one only when there are equally many: 11
    // notes against 12 are refused.
    if (otherNotes.size() != noteIndex_.size()) {
        messages_.ShowError(FormatText(QStringLiteral("The number of notes (%d) is not equal."),
                                       {static_cast<long long>(otherNotes.size())}));
        return;
    }
    // With no chooser set the result is empty, and the handler ends without a message.
    const std::optional<int> language = chooser_ ? chooser_(this, other) : std::nullopt;
    if (!language)
        return;
    // The count before the call tells whether a language was really added. Growing from 2 to 3
    // gives the list a new row; a success that leaves the count at 2 must not, or the list would
    // have more rows than the show has languages.
    const qsizetype before = show_->Languages().size();
    if (!AddLanguageFromShow(*show_, noteIndex_, other, *language))
        return;
    if (show_->Languages().size() > before)
        languages.lstLanguage->addItem(show_->Languages().last());
    languages.edtLanguage->clear();
    // Comes after the new row is in the group's list, because the boxes are refilled from the
    // group.
    languagesChanged();
}

// Exit, Escape and the window's close button all arrive here, as QDialog turns them into reject.
// Returning early keeps the form open. The answer No goes on to close, and the changes are dropped
// with the form.
void TTranslateExampleForm::reject() {
    if (modified_) {
        const MessageAnswer answer =
            messages_.AskYesNoCancel(QStringLiteral("Example was modified. Save it?"));
        if (answer == MessageAnswer::Cancel)
            return;
        if (answer == MessageAnswer::Yes) {
            btSaveClick();
            // A save that failed or was abandoned keeps the form and its changes.
            if (modified_)
                return;
        }
    }
    QDialog::reject();
}

void TTranslateExampleForm::UpdateButtons() {
    btSave->setEnabled(modified_);
    // Modify writes to the selected note, so it needs one.
    btModifySecond->setEnabled(selectedRow(*lstNotes) >= 0);
    languages.UpdateButtons();
}

// The file dialog appears while the form is being constructed, before the form itself is run. The
// chooser is set after that, which is early enough because only btAddFromFileClick uses it.
void RunTranslator(QWidget* parent, const MessageFunctions& messages, const TLanguage& texts,
                   const QString& programFolder, TCodePage codePage) {
    TTranslateExampleForm form(parent, messages, texts, programFolder, codePage);
    form.SetLanguageChooser(
        [&messages](QWidget* owner, const TShowList& show) -> std::optional<int> {
            // Both an accepted dialog and a selected row are needed; otherwise the empty answer
            // makes the form add nothing.
            TSelectLanguageForm choice(show, messages.texts(), owner);
            if (messages.seam().runModal(choice) != QDialog::Accepted || choice.Selected() < 0)
                return std::nullopt;
            return choice.Selected();
        });
    messages.seam().runModal(form);
}

} // namespace varnell
