/*
 * Tracks whether the main window's show is being recorded, played or changed, and turns button
 * clicks into calls of the host's callbacks or into file operations on the show. A handler changes
 * the flags or the show first and refreshes the buttons afterwards, since their enabling and the
 * caption are derived from that state. Starting playback hides the window, and the main window
 * reports the end through PlayFinished or PlayBroken, which act only while playing_ is set. The
 * pressed state of btRecord and the flag recording_ are kept separately and must be set together.
 */
#include "master_form.h"

#include "app/core/shows/show_list.h"
#include "app/core/texts/text_source.h"
#include "app/ui/common/message_functions.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QToolButton>

namespace varnell {

namespace {

const char kCaption[] = "Example Master";
const char kUntitled[] = "Untitled";
const char kCutAndRecordOn[] = "Remove all commands after this point and continue recording?";

FileDialogRequest ShowFileRequest(const QString& folder) {
    FileDialogRequest request;
    request.folder = folder;
    request.filter = QStringLiteral("Example files (*.shw)");
    request.defaultSuffix = QStringLiteral("shw");
    return request;
}

} // namespace

// With mainLeft 100, client width 800, tool bar top 600 and a master of 300 x 40, the result is x
// = 100 + 800 - 300 + 2 = 602 and y = 600 - 40 - 2 = 558.
QPoint MasterFormPosition(int mainLeft, int mainClientWidth, int bottomToolbarTop,
                          QSize masterSize) {
    return {mainLeft + mainClientWidth - masterSize.width() + 2,
            bottomToolbarTop - masterSize.height() - 2};
}

// The show and the message functions are kept as references and must outlive the form; the host's
// callbacks are moved in, and those called here may be empty.
TMasterForm::TMasterForm(TShowList& show, const MessageFunctions& messages, TMasterFormHost host,
                         QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      show_(show), messages_(messages), host_(std::move(host)) {
    setObjectName(QStringLiteral("MasterForm"));
    setWindowTitle(QString::fromLatin1(kCaption));
    // One row: Save directly right of Open, Save As right of Save, the client ending there.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->setSizeConstraint(QLayout::SetFixedSize);
    btRecord = button("btRecord", "Record");
    btRecord->setCheckable(true); // stays down while recording
    btStop = button("btStop", "Stop");
    btContinue = button("btContinue", "Continue");
    btPlay = button("btPlay", "Play");
    btEdit = button("btEdit", "Edit...");
    btOpen = button("btOpen", "Open...");
    btSave = button("btSave", "Save");
    btSaveAs = button("btSaveAs", "Save as...");
    for (QToolButton* b : {btRecord, btStop, btContinue, btPlay, btEdit, btOpen, btSave, btSaveAs})
        row->addWidget(b);
    // A checkable button toggles itself before its handler runs; the handler decides.
    connect(btRecord, &QToolButton::clicked, this, &TMasterForm::btRecordClick);
    connect(btStop, &QToolButton::clicked, this, &TMasterForm::btStopClick);
    connect(btContinue, &QToolButton::clicked, this, &TMasterForm::btContinueClick);
    connect(btPlay, &QToolButton::clicked, this, &TMasterForm::btPlayClick);
    connect(btEdit, &QToolButton::clicked, this, &TMasterForm::btEditClick);
    connect(btOpen, &QToolButton::clicked, this, &TMasterForm::btOpenClick);
    connect(btSave, &QToolButton::clicked, this, &TMasterForm::btSaveClick);
    connect(btSaveAs, &QToolButton::clicked, this, &TMasterForm::btSaveAsClick);
    UpdateButtons();
}

QToolButton* TMasterForm::button(const char* name, const char* text) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QString::fromLatin1(text));
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

// Goes by the pressed state of btRecord, not by recording_, so callers set the button first. While
// it is down, Edit works even on an empty show. An idle, unmodified show with commands enables
// Play, Continue, Edit, Open and Save As, but not Save.
void TMasterForm::UpdateButtons() {
    const bool down = btRecord->isChecked();
    const bool commands = show_.Count() > 0;
    btStop->setEnabled(down);
    btPlay->setEnabled(commands && !down);
    btContinue->setEnabled(commands && !down);
    btEdit->setEnabled(down || commands);
    btOpen->setEnabled(!down);
    btSave->setEnabled(commands && !down && modified_);
    btSaveAs->setEnabled(commands && !down);
    QString caption = QString::fromLatin1(kCaption);
    if (commands) {
        const QString file = show_.FileName().isEmpty() ? QString::fromLatin1(kUntitled)
                                                        : QFileInfo(show_.FileName()).fileName();
        caption = FormatText(QStringLiteral("%s: %s"), {caption, file});
    }
    setWindowTitle(caption);
}

void TMasterForm::SetModified(bool modified) {
    // An empty show never counts as modified, so there is nothing to ask about or save.
    modified_ = modified && show_.Count() > 0;
    UpdateButtons();
}

void TMasterForm::startRecording(bool continueRecording) {
    // A click on the button while it is down has just released it; this presses it again.
    // setChecked does not emit clicked, so the handler is not entered a second time.
    btRecord->setChecked(true);
    SetModified(true);
    recording_ = true;
    if (host_.onRecord)
        host_.onRecord(continueRecording);
}

void TMasterForm::btRecordClick() {
    // Without a file name the next Save goes through Save As, so a new recording does not
    // overwrite the file opened before. Continue keeps the name.
    show_.SetFileName(QString());
    startRecording(false);
}

void TMasterForm::btContinueClick() {
    startRecording(true);
}

void TMasterForm::btStopClick() {
    if (host_.onStop)
        host_.onStop();
    recording_ = false;
    btRecord->setChecked(false);
    // Repeated here because SetModified(true) at the start of a recording has no effect while the
    // show is still empty. It comes after the button is released, as the enabling depends on that.
    SetModified(true);
}

void TMasterForm::btEditClick() {
    // Remembered before the modal editor runs, so that the pause and the resume stay paired even
    // if recording_ changes meanwhile.
    const bool wasRecording = recording_;
    if (wasRecording && host_.onPause)
        host_.onPause(true);
    const bool accepted = host_.runEditor && host_.runEditor(show_);
    if (wasRecording && host_.onPause)
        host_.onPause(false);
    // Cancel keeps an earlier modified state; an edit that removed all commands ends up
    // unmodified.
    SetModified(accepted || modified_);
}

void TMasterForm::btPlayClick() {
    // Set before the host is called, so that an end of playback reported from within onPlay is
    // already recognised.
    playing_ = true;
    hide();
    // The player runs while the program is the active one: the main window takes over from
    // the master, as the platform lets a hidden tool window's owner do.
    if (QWidget* owner = parentWidget())
        owner->activateWindow();
    if (host_.onPlay)
        host_.onPlay();
}

bool TMasterForm::saveTo(const QString& path) {
    const bool saved = show_.SaveToFile(path);
    // A failed save keeps the show modified. The buttons are left to the callers, which refresh
    // them afterwards.
    if (saved)
        modified_ = false;
    return saved;
}

void TMasterForm::btSaveClick() {
    if (show_.FileName().isEmpty()) {
        btSaveAsClick();
        return;
    }
    saveTo(show_.FileName());
    UpdateButtons();
}

void TMasterForm::btSaveAsClick() {
    const FileDialogAnswer answer =
        messages_.seam().saveFile(this, ShowFileRequest(host_.folder ? host_.folder() : QString()));
    if (answer.accepted && !answer.files.isEmpty())
        saveTo(answer.files.first());
    UpdateButtons();
}

void TMasterForm::btOpenClick() {
    if (modified_ && messages_.AskYesNo(messages_.texts().text(QStringLiteral("Common"),
                                                               MasterTextShowChangedSaveIt)))
        btSaveClick();
    const FileDialogAnswer answer = messages_.seam().openFiles(
        this, ShowFileRequest(host_.folder ? host_.folder() : QString()));
    // The flag is cleared only after a successful load; a cancelled dialog or a failed load leaves
    // it as it was.
    if (answer.accepted && !answer.files.isEmpty() && show_.LoadFromFile(answer.files.first()))
        modified_ = false;
    UpdateButtons();
}

void TMasterForm::PlayFinished(bool) {
    if (playing_)
        show();
    playing_ = false;
    UpdateButtons();
}

void TMasterForm::PlayBroken(int index) {
    if (!playing_)
        return;
    // Cleared before the question, so that a PlayFinished arriving while it is open does not bring
    // the master back by itself.
    playing_ = false;
    if (!messages_.AskYesNo(QString::fromLatin1(kCutAndRecordOn))) {
        show();
        UpdateButtons();
        return;
    }
    show_.DeleteFrom(index);
    show();
    // Must follow show(), because showEvent releases the button.
    btRecord->setChecked(true);
    UpdateButtons();
    recording_ = true;
    if (host_.onRecord)
        host_.onRecord(true);
}

void TMasterForm::showEvent(QShowEvent* event) {
    btRecord->setChecked(false);
    UpdateButtons();
    QWidget::showEvent(event);
}

void TMasterForm::hideEvent(QHideEvent* event) {
    // Only the flag is dropped here; the host is told to stop by btStopClick and closeEvent.
    recording_ = false;
    QWidget::hideEvent(event);
}

void TMasterForm::closeEvent(QCloseEvent* event) {
    // The order matters: recording stops first, then the show can still be saved, and only then is
    // it emptied and its name removed.
    if (host_.onStop)
        host_.onStop();
    if (modified_ && messages_.AskYesNo(messages_.texts().text(QStringLiteral("Common"),
                                                               MasterTextShowChangedSaveIt)))
        btSaveClick();
    recording_ = false;
    show_.Clear();
    show_.SetFileName(QString());
    event->accept();
}

} // namespace varnell
