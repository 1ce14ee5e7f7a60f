/*
 * Builds the options dialog, fills it from the settings objects it is given and from stored
 * settings, and writes the choices back on OK. The constructor creates the widgets, lays them out,
 * sets texts and values, and connects signals last, so that filling the fields triggers none of
 * the handlers. Check boxes, history limit and file names are written in btOKClick; the progress
 * delay instead goes into config_ at each change. The settings objects are held by reference and
 * must outlive the dialog.
 */
#include "options_form.h"

#include "app/core/storage/folder_settings.h"
#include "app/core/storage/history_settings.h"
#include "app/core/storage/registry_settings.h"
#include "app/core/texts/language_files.h"
#include "app/core/texts/language_texts.h"
#include "app/core/texts/text_positions.h"
#include "app/core/texts/text_source.h"
#include "app/ui/common/int_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace varnell {

namespace {

constexpr int32_t kMaxHistoryMegabytes = 1 << 20; // a terabyte
constexpr int32_t kHistoryMegabyteStep = 256;

// The parent owns the widget, so nothing here needs deleting. The object name lets the widget be
// found with findChild or addressed in a style sheet.
template <typename W> W* named(QWidget* parent, const char* name) {
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// An absent key reads as an empty string through the default passed in, and an empty value counts
// as not stored, so in both cases the caller falls back to the default file.
std::optional<QString> storedName(const char* key) {
    const QString value =
        ReadSettingString(QString::fromLatin1(kDirSection), QString::fromLatin1(key), QString());
    return value.isEmpty() ? std::nullopt : std::optional(value);
}

} // namespace

// Gives bare file names without the folder, in an order that ignores case: b.html, A.html becomes
// A.html, b.html. A folder that does not exist gives an empty list.
QStringList OptionsHelpFileNames(const QString& programFolder) {
    QStringList names = QDir(programFolder).entryList({QStringLiteral("*.html")}, QDir::Files);
    names.sort(Qt::CaseInsensitive);
    return names;
}

TOptionsForm::TOptionsForm(const TextSource& texts, TConfigSettings& config, TLocalSettings& local,
                           TDisplaySettings& display, QString programFolder, ShowHelp showHelp,
                           QWidget* parent)
    : QDialog(parent), config_(config), local_(local), display_(display),
      programFolder_(std::move(programFolder)), showHelp_(std::move(showHelp)) {
    setObjectName(QStringLiteral("OptionsForm"));
    // The order of creation is also the tab order, since no other is set; a new field belongs at
    // the place where the Tab key should reach it.
    chbPromtToSave = named<QCheckBox>(this, "chbPromtToSave");
    chbSaveCollection = named<QCheckBox>(this, "chbSaveCollection");
    chbAdjustSize = named<QCheckBox>(this, "chbAdjustSize");
    chbDisplayTips = named<QCheckBox>(this, "chbDisplayTips");
    chbDisplayJPEGOptions = named<QCheckBox>(this, "chbDisplayJPEGOptions");
    chbDisplayTIFFOptions = named<QCheckBox>(this, "chbDisplayTIFFOptions");
    chbDisplayPNGOptions = named<QCheckBox>(this, "chbDisplayPNGOptions");
    chbShowAllOperations = named<QCheckBox>(this, "chbShowAllOperations");
    lbDelay = named<QLabel>(this, "lbDelay");
    edtProgressDelay = named<TIntEdit>(this, "edtProgressDelay");
    // The tool tip repeats this range as fixed text, so the two have to be changed together.
    edtProgressDelay->SetRange(0, 59);
    edtProgressDelay->setToolTip(QStringLiteral("0..59"));
    edtProgressDelay->setFixedWidth(70);
    lbHistoryMemory = named<QLabel>(this, "lbHistoryMemory");
    edtHistoryMemory = named<TIntEdit>(this, "edtHistoryMemory");
    edtHistoryMemory->SetRange(0, kMaxHistoryMegabytes);
    edtHistoryMemory->SetIncrement(kHistoryMegabyteStep);
    edtHistoryMemory->setFixedWidth(100);
    grbLanguage = named<QGroupBox>(this, "grbLanguage");
    lbLanguageFile = named<QLabel>(grbLanguage, "lbLanguageFile");
    cmbLanguageFiles = named<QComboBox>(grbLanguage, "cmbLanguageFiles");
    lbLanguage = named<QLabel>(grbLanguage, "lbLanguage");
    lbNote1 = named<QLabel>(grbLanguage, "lbNote1");
    lbHelpFile = named<QLabel>(grbLanguage, "lbHelpFile");
    cmbHelpFiles = named<QComboBox>(grbLanguage, "cmbHelpFiles");
    lbNote2 = named<QLabel>(grbLanguage, "lbNote2");
    for (QLabel* note : {lbNote1, lbNote2})
        note->setWordWrap(true);
    btOK = named<QPushButton>(this, "btOK");
    btOK->setText(QStringLiteral("OK"));
    btOK->setDefault(true);
    btCancel = named<QPushButton>(this, "btCancel");
    btHelp = named<QPushButton>(this, "btHelp");

    // The row layouts are made without a parent; column takes ownership when they are added to it
    // below.
    auto* delay = new QHBoxLayout;
    delay->addWidget(lbDelay);
    delay->addWidget(edtProgressDelay);
    delay->addStretch();
    auto* history = new QHBoxLayout;
    history->addWidget(lbHistoryMemory);
    history->addWidget(edtHistoryMemory);
    history->addStretch();
    auto* language = new QFormLayout(grbLanguage);
    language->addRow(lbLanguageFile, cmbLanguageFiles);
    // The empty label puts the language name in the field column, under the list of files, while
    // the notes are added alone and span both columns.
    language->addRow(QString(), lbLanguage);
    language->addRow(lbNote1);
    language->addRow(lbHelpFile, cmbHelpFiles);
    language->addRow(lbNote2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btOK);
    buttons->addWidget(btCancel);
    buttons->addWidget(btHelp);
    auto* column = new QVBoxLayout(this);
    for (QCheckBox* b :
         {chbPromtToSave, chbSaveCollection, chbAdjustSize, chbDisplayTips, chbDisplayJPEGOptions,
          chbDisplayTIFFOptions, chbDisplayPNGOptions, chbShowAllOperations})
        column->addWidget(b);
    column->addLayout(delay);
    column->addLayout(history);
    column->addWidget(grbLanguage);
    column->addLayout(buttons);

    const QString section = QStringLiteral("Options");
    // Texts are fetched only while the constructor runs and the source is not kept, so an open
    // dialog does not follow a change of language.
    auto text = [&](int position) { return texts.text(section, position); };
    setWindowTitle(text(OptionsText::Caption));
    chbPromtToSave->setText(text(OptionsText::PromptToSave));
    chbSaveCollection->setText(text(OptionsText::SaveCollection));
    chbAdjustSize->setText(text(OptionsText::FitWindowAfterZoom));
    chbDisplayTips->setText(text(OptionsText::ShowTechniques));
    lbDelay->setText(text(OptionsText::ProgressDelay));
    grbLanguage->setTitle(text(OptionsText::Language));
    lbLanguageFile->setText(text(OptionsText::LanguageFile));
    lbNote1->setText(text(OptionsText::LanguageChangesAtNextStart));
    lbNote2->setText(text(OptionsText::HelpChangesAtNextStart));
    chbDisplayJPEGOptions->setText(text(OptionsText::ShowJpegOptions));
    chbDisplayTIFFOptions->setText(text(OptionsText::ShowTiffOptions));
    chbDisplayPNGOptions->setText(text(OptionsText::ShowPngOptions));
    lbHelpFile->setText(text(OptionsText::HelpFile));
    chbShowAllOperations->setText(text(OptionsText::ShowAllOperations));
    lbHistoryMemory->setText(text(OptionsText::HistoryMemory));
    btCancel->setText(texts.text(QStringLiteral("Common"), CommonText::Cancel));
    btHelp->setText(texts.text(QStringLiteral("Common"), CommonText::Help));

    chbPromtToSave->setChecked(config_.PromptToSave);
    chbSaveCollection->setChecked(config_.SaveCollectionOnExit);
    chbAdjustSize->setChecked(config_.FitWindowOnZoom);
    chbDisplayTips->setChecked(local_.DisplayTips);
    chbDisplayJPEGOptions->setChecked(local_.ShowJpegOptions);
    chbDisplayTIFFOptions->setChecked(local_.ShowTiffOptions);
    chbDisplayPNGOptions->setChecked(local_.ShowPngOptions);
    chbShowAllOperations->setChecked(display_.ShowAllOperations);
    edtProgressDelay->SetValue(config_.ProgressDelay);
    // The history limit has its own stored setting outside the three settings objects, which is
    // why it is read and written by separate functions.
    edtHistoryMemory->SetValue(ReadHistoryLimitMegabytes());

    // Without a stored name the files the program started with are selected: those of the
    // session's language.
    const QStringList languages = LanguageFileNames(programFolder_);
    cmbLanguageFiles->addItems(languages);
    cmbLanguageFiles->setCurrentIndex(
        StoredNameIndex(languages, storedName("LanguageFileName"), DefaultLanguageFile()));
    const QStringList helps = OptionsHelpFileNames(programFolder_);
    cmbHelpFiles->addItems(helps);
    // The stored name and the default both pass through HtmlHelpName before the search, because
    // the list holds only names ending in .html.
    std::optional<QString> storedHelp = storedName("HelpFileName");
    if (storedHelp)
        storedHelp = HtmlHelpName(*storedHelp);
    cmbHelpFiles->setCurrentIndex(
        StoredNameIndex(helps, storedHelp, HtmlHelpName(DefaultHelpFile())));
    // Called by hand because the combo box is not connected yet; otherwise the language name would
    // stay blank until the user picked another file.
    cmbLanguageFilesChange();

    // Connected after SetValue above, so only later changes reach config_. The value is stored at
    // once and not again in btOKClick.
    connect(edtProgressDelay, &TIntEdit::valueChanged, this,
            [this] { config_.ProgressDelay = edtProgressDelay->Value(); });
    connect(cmbLanguageFiles, &QComboBox::currentIndexChanged, this,
            &TOptionsForm::cmbLanguageFilesChange);
    connect(btOK, &QPushButton::clicked, this, &TOptionsForm::btOKClick);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btHelp, &QPushButton::clicked, this, &TOptionsForm::btHelpClick);
}

// Reads the display name out of the selected file, which lies in the Language folder below the
// program folder: x.txt under /app is read from /app/Language/x.txt. With no file selected the
// label is cleared.
void TOptionsForm::cmbLanguageFilesChange() {
    const QString file = cmbLanguageFiles->currentText();
    lbLanguage->setText(
        file.isEmpty() ? QString()
                       : TLanguage::ReadLanguageName(
                             QDir(programFolder_).filePath(QStringLiteral("Language/") + file)));
}

// The check boxes change only the settings objects in memory, while the history limit and the file
// names go straight to the stored settings. accept comes last, so whoever waits for the dialog
// finds all values in place.
void TOptionsForm::btOKClick() {
    config_.PromptToSave = chbPromtToSave->isChecked();
    config_.SaveCollectionOnExit = chbSaveCollection->isChecked();
    config_.FitWindowOnZoom = chbAdjustSize->isChecked();
    local_.DisplayTips = chbDisplayTips->isChecked();
    local_.ShowJpegOptions = chbDisplayJPEGOptions->isChecked();
    local_.ShowTiffOptions = chbDisplayTIFFOptions->isChecked();
    local_.ShowPngOptions = chbDisplayPNGOptions->isChecked();
    display_.ShowAllOperations = chbShowAllOperations->isChecked();
    WriteHistoryLimitMegabytes(edtHistoryMemory->Value());
    const QString dir = QString::fromLatin1(kDirSection);
    // With an empty list the index is -1; the name stored earlier is then kept rather than
    // overwritten with an empty one. The help file below follows the same rule.
    if (cmbLanguageFiles->currentIndex() >= 0)
        WriteSettingString(dir, QStringLiteral("LanguageFileName"),
                           cmbLanguageFiles->currentText());
    if (cmbHelpFiles->currentIndex() >= 0)
        WriteSettingString(dir, QStringLiteral("HelpFileName"), cmbHelpFiles->currentText());
    accept();
}

void TOptionsForm::btHelpClick() {
    // The callback may be empty, and calling an empty std::function would throw, so the button
    // then does nothing.
    if (showHelp_)
        showHelp_(kHelpContext);
}

} // namespace varnell
