/*
 * Lets the user edit the commands, notes and languages of a show on a working copy. The
 * constructor fills copy_ from show_, showEvent fills the list, and each editing slot changes
 * copy_ first and then the matching line of lstCommands. Both must stay in step, because a line's
 * row is used directly as the command's index. Most slots end in UpdateButtons, which works out
 * from the copy, the selection and the editors what is allowed next. OK assigns the copy back to
 * show_; closing the dialog any other way leaves the show alone.
 */
#include "master_edit_form.h"

#include "app/ui/common/dialog_seam.h"
#include "app/ui/common/int_edit.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QTime>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

namespace varnell {

namespace {

constexpr int kMaxDelay = 99999;
constexpr int kDelayStep = 500;
constexpr int kMousePositionLimit = 10000;
const QString kStartTimer = QStringLiteral("Start Timer");
const QString kStopTimer = QStringLiteral("Stop Timer");

// Starts at 0, the value at which UpdateButtons keeps the Add and Insert buttons for delays
// disabled. Typing is possible up to kMaxDelay, the arrows move by kDelayStep.
QSpinBox* delayEdit(const char* name, QWidget* parent) {
    auto* edit = namedControl<QSpinBox>(name, parent);
    edit->setRange(0, kMaxDelay);
    edit->setSingleStep(kDelayStep);
    edit->setValue(0);
    return edit;
}

QToolButton* timerButton(const char* name, QWidget* parent) {
    auto* button = namedControl<QToolButton>(name, parent);
    button->setText(kStartTimer);
    // Being checkable, the button passes its new state along with clicked, and timerToggled reads
    // that as start or stop.
    button->setCheckable(true);
    return button;
}

TIntEdit* positionEdit(const char* name, QWidget* parent) {
    auto* edit = namedControl<TIntEdit>(name, parent);
    edit->SetRange(-kMousePositionLimit, kMousePositionLimit);
    edit->SetIncrement(1);
    edit->SetValue(0);
    return edit;
}

// Milliseconds since midnight, so 00:00:01.500 reads as 1500. It is what clock_ is set to at
// construction.
int timeOfDay() {
    return QTime::currentTime().msecsSinceStartOfDay();
}

} // namespace

// The order matters: the controls must exist before the languages are filled in, and the copy must
// be made before its languages are read. Signals are connected after the first language is
// selected, so this set-up runs none of the slots. The command list stays empty until the dialog
// is shown.
TMasterEditForm::TMasterEditForm(QWidget* owner, TShowList& show)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      languages(this), show_(show), copy_(std::make_unique<TShowList>(show.Texts())),
      clock_(timeOfDay) {
    setObjectName(QStringLiteral("MasterEditForm"));
    setWindowTitle(QStringLiteral("Edit Example"));
    buildControls();
    MakeEditCopy(*copy_, show_);
    languages.Fill(copy_->Languages());
    selectRowQuietly(*languages.lstLanguage, 0);
    connectControls();
    memNote->setFocus();
}

TMasterEditForm::~TMasterEditForm() = default;

// Only creates and arranges the widgets. Nothing is connected here, so initial values can be set
// without a slot running on a half-built form.
void TMasterEditForm::buildControls() {
    lstCommands = namedControl<QListWidget>("lstCommands", this);
    // Several lines may be selected for deletion; UpdateButtons allows moving for a single one
    // only.
    lstCommands->setSelectionMode(QAbstractItemView::ExtendedSelection);
    btMoveUp = namedControl<QToolButton>("btMoveUp", this);
    btMoveUp->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    btMoveUp->setToolTip(QStringLiteral("Move command up"));
    btMoveDown = namedControl<QToolButton>("btMoveDown", this);
    btMoveDown->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    btMoveDown->setToolTip(QStringLiteral("Move command down"));
    for (QToolButton* button : {btMoveUp, btMoveDown})
        button->setAutoRaise(true);
    btDeleteCommand = formButton("btDeleteCommand", QStringLiteral("Delete command(s)"), this);

    auto* grbDelay = namedControl<QGroupBox>("grbDelay", QStringLiteral("Delay, ms"), this);
    btTimer = timerButton("btTimer", grbDelay);
    speDelay = delayEdit("speDelay", grbDelay);
    btAddDelay = formButton("btAddDelay", QStringLiteral("Add"), grbDelay);
    btInsertDelay = formButton("btInsertDelay", QStringLiteral("Insert"), grbDelay);
    btModifyDelay = formButton("btModifyDelay", QStringLiteral("Modify delay"), grbDelay);
    auto* delayLayout = new QGridLayout(grbDelay);
    delayLayout->addWidget(speDelay, 0, 0);
    delayLayout->addWidget(btTimer, 0, 1);
    delayLayout->addWidget(btAddDelay, 1, 0);
    delayLayout->addWidget(btInsertDelay, 1, 1);
    delayLayout->addWidget(btModifyDelay, 2, 0, 1, 2);

    auto* grbNote = namedControl<QGroupBox>("grbNote", QStringLiteral("Note"), this);
    btNoteTimer = timerButton("btNoteTimer", grbNote);
    speNoteDelay = delayEdit("speNoteDelay", grbNote);
    memNote = namedControl<QPlainTextEdit>("memNote", grbNote);
    btAddNote = formButton("btAddNote", QStringLiteral("Add"), grbNote);
    btInsertNote = formButton("btInsertNote", QStringLiteral("Insert"), grbNote);
    btModifyNote = formButton("btModifyNote", QStringLiteral("Modify note"), grbNote);
    auto* noteLayout = new QGridLayout(grbNote);
    noteLayout->addWidget(new QLabel(QStringLiteral("Display time, ms"), grbNote), 0, 0);
    noteLayout->addWidget(speNoteDelay, 0, 1);
    noteLayout->addWidget(btNoteTimer, 0, 2);
    noteLayout->addWidget(new QLabel(QStringLiteral("Text"), grbNote), 1, 0);
    noteLayout->addWidget(memNote, 2, 0, 1, 3);
    noteLayout->addWidget(btAddNote, 3, 0);
    noteLayout->addWidget(btInsertNote, 3, 1);
    noteLayout->addWidget(btModifyNote, 3, 2);

    auto* grbMouse =
        namedControl<QGroupBox>("grbMousePosition", QStringLiteral("Mouse position"), this);
    edtMouseX = positionEdit("edtMouseX", grbMouse);
    edtMouseY = positionEdit("edtMouseY", grbMouse);
    btModifyMousePos = formButton("btModifyMousePos", QStringLiteral("Modify"), grbMouse);
    auto* mouseLayout = new QHBoxLayout(grbMouse);
    mouseLayout->addWidget(new QLabel(QStringLiteral("X"), grbMouse));
    mouseLayout->addWidget(edtMouseX);
    mouseLayout->addWidget(new QLabel(QStringLiteral("Y"), grbMouse));
    mouseLayout->addWidget(edtMouseY);
    mouseLayout->addWidget(btModifyMousePos);

    btOK = formButton("btOK", QStringLiteral("OK"), this);
    btCancel = formButton("btCancel", QStringLiteral("Cancel"), this);

    auto* moveButtons = new QVBoxLayout;
    moveButtons->addWidget(btMoveUp);
    moveButtons->addWidget(btMoveDown);
    moveButtons->addStretch();
    auto* left = new QGridLayout;
    left->addWidget(new QLabel(QStringLiteral("List of commands"), this), 0, 0);
    left->addWidget(lstCommands, 1, 0);
    left->addLayout(moveButtons, 1, 1);
    left->addWidget(btDeleteCommand, 2, 0);
    auto* right = new QVBoxLayout;
    right->addWidget(grbDelay);
    right->addWidget(grbNote);
    right->addWidget(grbMouse);
    right->addWidget(languages.grbLanguage);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 3);
    columns->addLayout(right, 2);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btOK);
    bottom->addWidget(btCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize); // a dialog border: not resized
    // Room for about 48 average characters: at 7 pixels each the list is at least 336 pixels wide.
    lstCommands->setMinimumWidth(lstCommands->fontMetrics().averageCharWidth() * 48);
}

void TMasterEditForm::connectControls() {
    auto update = [this] { UpdateButtons(); };
    // A new current row loads its command into the editors. The selection can also change while
    // the current row stays, which affects only the buttons, so it is connected separately.
    connect(lstCommands, &QListWidget::currentRowChanged, this, &TMasterEditForm::lstCommandsClick);
    connect(lstCommands, &QListWidget::itemSelectionChanged, this, update);
    connect(languages.lstLanguage, &QListWidget::currentRowChanged, this,
            &TMasterEditForm::lstLanguageClick);
    connect(languages.lstLanguage, &QListWidget::itemSelectionChanged, this, update);
    connect(languages.edtLanguage, &QLineEdit::textChanged, this, update);
    connect(memNote, &QPlainTextEdit::textChanged, this, update);
    // Clearing the modified flag changes no text, so textChanged would not report it, yet the
    // Modify button for notes depends on that flag.
    connect(memNote, &QPlainTextEdit::modificationChanged, this, update);
    for (QSpinBox* edit : {speDelay, speNoteDelay})
        connect(edit, &QSpinBox::valueChanged, this, update);
    for (TIntEdit* edit : {edtMouseX, edtMouseY})
        connect(edit, &TNumericEdit::valueChanged, this, update);

    // Add passes the current count, read at the moment of the click, and so appends; Insert passes
    // the selected row. With 5 commands and row 2 selected, Add uses position 5 and Insert
    // position 2.
    connect(btAddNote, &QPushButton::clicked, this, [this] { insertNote(copy_->Count()); });
    connect(btInsertNote, &QPushButton::clicked, this,
            [this] { insertNote(selectedRow(*lstCommands)); });
    connect(btModifyNote, &QPushButton::clicked, this, &TMasterEditForm::btModifyNoteClick);
    connect(btAddDelay, &QPushButton::clicked, this, [this] { insertDelay(copy_->Count()); });
    connect(btInsertDelay, &QPushButton::clicked, this,
            [this] { insertDelay(selectedRow(*lstCommands)); });
    connect(btModifyDelay, &QPushButton::clicked, this, &TMasterEditForm::btModifyDelayClick);
    connect(btModifyMousePos, &QPushButton::clicked, this, &TMasterEditForm::btModifyMousePosClick);
    connect(btMoveUp, &QToolButton::clicked, this, [this] { moveSelected(TMoveDirection::Up); });
    connect(btMoveDown, &QToolButton::clicked, this,
            [this] { moveSelected(TMoveDirection::Down); });
    connect(btDeleteCommand, &QPushButton::clicked, this, &TMasterEditForm::btDeleteCommandClick);
    // clicked is used because it is not emitted by setChecked: when timerToggled releases the
    // other button, that button's own stop branch does not run and writes no value.
    for (QToolButton* button : {btTimer, btNoteTimer})
        connect(button, &QToolButton::clicked, this,
                [this, button](bool down) { timerToggled(button, down); });
    connect(languages.btAddLanguage, &QPushButton::clicked, this,
            &TMasterEditForm::btAddLanguageClick);
    connect(languages.btRenameLanguage, &QPushButton::clicked, this,
            &TMasterEditForm::btRenameLanguageClick);
    connect(languages.btDeleteLanguage, &QPushButton::clicked, this,
            &TMasterEditForm::btDeleteLanguageClick);
    connect(btOK, &QPushButton::clicked, this, &TMasterEditForm::btOKClick);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TMasterEditForm::showEvent(QShowEvent* event) {
    // A dialog can get further show events while it is open; the list is filled and the window
    // centred only at the first one, so a position the user chose is kept.
    if (!shown_) {
        fillCommands();
        shown_ = true;
        if (const QScreen* screen = this->screen())
            move(screen->availableGeometry().center() - rect().center());
    }
    QDialog::showEvent(event);
    UpdateButtons();
}

// accept and reject both come through here, so a later opening of the same form fills the list
// afresh.
void TMasterEditForm::done(int result) {
    shown_ = false;
    QDialog::done(result);
}

void TMasterEditForm::fillCommands() {
    // Without the blocker, clearing and refilling would report current-row changes and run
    // lstCommandsClick on a half-filled list.
    const QSignalBlocker blocker(lstCommands);
    lstCommands->clear();
    lstCommands->addItems(CommandLines(*copy_));
}

TShowCmd* TMasterEditForm::selectedCommand() const {
    // The working copy holds no empty entries, so line and command positions agree.
    const int row = selectedRow(*lstCommands);
    return row >= 0 && row < copy_->Count() ? copy_->Items(row) : nullptr;
}

// Loads the selected command into the editor for its kind. The other editors keep their contents,
// so a value typed for a new command survives a look at a line of another kind.
void TMasterEditForm::lstCommandsClick() {
    const TShowCmd* command = selectedCommand();
    if (!command) {
        UpdateButtons();
        return;
    }
    switch (command->Kind()) {
    case TShowCmdKind::Note: {
        const TNoteItem note = copy_->GetNote(command);
        memNote->setPlainText(note.Text);
        // From here on the flag means that the user has changed the text since it was loaded,
        // which is what enables Modify.
        memNote->document()->setModified(false);
        speNoteDelay->setValue(note.DisplayTime);
        break;
    }
    case TShowCmdKind::Delay:
        // Kind() has settled the concrete type, so the static_cast is valid here and in the Mouse
        // case.
        speDelay->setValue(static_cast<const TShowCmdDelay*>(command)->Milliseconds);
        break;
    case TShowCmdKind::Mouse: {
        const auto* mouse = static_cast<const TShowCmdMouse*>(command);
        edtMouseX->SetValue(mouse->X);
        edtMouseY->SetValue(mouse->Y);
        break;
    }
    case TShowCmdKind::OpenFile:
        break;
    }
    UpdateButtons();
}

// The copy decides where the note goes, and the line is inserted at the index it returns. A
// negative index means that no note was added, and the list is left alone.
void TMasterEditForm::insertNote(int position) {
    const int index = copy_->InsertNote(memNote->toPlainText(), speNoteDelay->value(), position);
    if (index < 0)
        return;
    lstCommands->insertItem(index, CommandLine(*copy_, copy_->Items(index)));
    // The text now stands in the copy, so it no longer counts as an unsaved change.
    memNote->document()->setModified(false);
    selectRowQuietly(*lstCommands, index);
    UpdateButtons();
}

// Works like insertNote; the line goes to the index that the copy returned, which keeps rows and
// command indexes equal.
void TMasterEditForm::insertDelay(int position) {
    const int index = copy_->InsertDelay(speDelay->value(), position);
    lstCommands->insertItem(index, CommandLine(*copy_, copy_->Items(index)));
    selectRowQuietly(*lstCommands, index);
    UpdateButtons();
}

void TMasterEditForm::btModifyNoteClick() {
    const int row = selectedRow(*lstCommands);
    if (row < 0)
        return;
    copy_->SetNote(copy_->Items(row), speNoteDelay->value(), memNote->toPlainText());
    // The line is generated again from the copy rather than from the editors, so it shows what was
    // actually stored.
    lstCommands->item(row)->setText(CommandLine(*copy_, copy_->Items(row)));
    memNote->document()->setModified(false);
    UpdateButtons();
}

void TMasterEditForm::btModifyDelayClick() {
    const int row = selectedRow(*lstCommands);
    // The line is rewritten only if SetDelay reports success; otherwise the list stays as it was.
    if (SetDelay(*copy_, row, speDelay->value()))
        lstCommands->item(row)->setText(CommandLine(*copy_, copy_->Items(row)));
    UpdateButtons();
}

void TMasterEditForm::btModifyMousePosClick() {
    const int row = selectedRow(*lstCommands);
    // Both coordinates are written together, even if only one of them was changed.
    if (SetMousePosition(*copy_, row, edtMouseX->Value(), edtMouseY->Value()))
        lstCommands->item(row)->setText(CommandLine(*copy_, copy_->Items(row)));
    UpdateButtons();
}

void TMasterEditForm::moveSelected(TMoveDirection direction) {
    const int row = selectedRow(*lstCommands);
    // Gives the new row, or a negative value if the command cannot move, in which case the list is
    // not touched.
    const int moved = MoveCommand(*copy_, row, direction);
    if (moved < 0)
        return;
    // takeItem hands the item over and insertItem gives it back to the list, so it is neither
    // copied nor leaked. Moving row 3 down takes it out and puts it in at 4, moving it up puts it
    // in at 2, which are its final rows.
    QListWidgetItem* item = lstCommands->takeItem(row);
    lstCommands->insertItem(moved, item);
    selectRowQuietly(*lstCommands, moved);
    UpdateButtons();
}

void TMasterEditForm::btDeleteCommandClick() {
    // The rows are collected before anything is removed, because removing an item changes the rows
    // after it.
    QList<int> rows;
    for (const QListWidgetItem* item : lstCommands->selectedItems())
        rows.append(lstCommands->row(item));
    DeleteCommands(*copy_, rows);
    // Removal runs from the highest row down: with rows 1 and 4, taking 4 first leaves row 1 where
    // it was, while the other order would shift 4 to 3.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    {
        // The copy has already lost its commands while the list still has their lines. A
        // current-row signal now would make lstCommandsClick look up the wrong command.
        const QSignalBlocker blocker(lstCommands);
        // takeItem gives up ownership, so each item has to be deleted here.
        for (int row : std::as_const(rows))
            delete lstCommands->takeItem(row);
        lstCommands->clearSelection();
    }
    UpdateButtons();
}

void TMasterEditForm::timerToggled(QToolButton* button, bool down) {
    // The two buttons form one group: pressing one releases the other, which then stops
    // without writing a duration. Both share the start time.
    QToolButton* other = button == btTimer ? btNoteTimer : btTimer;
    if (down) {
        other->setChecked(false);
        other->setText(kStartTimer);
        button->setText(kStopTimer);
        // Taken when the button goes down. A start at 36000000 and a stop at 36002500 write 2500
        // into the button's own spin box, which limits larger values to kMaxDelay.
        timerStart_ = clock_();
        return;
    }
    button->setText(kStartTimer);
    const int elapsed = std::abs(clock_() - timerStart_);
    (button == btTimer ? speDelay : speNoteDelay)->setValue(elapsed);
}

void TMasterEditForm::btAddLanguageClick() {
    if (languages.AddLanguage(*copy_)) {
        // The notes stay shown and edited in the language selected in the list.
        if (const int selected = selectedRow(*languages.lstLanguage); selected >= 0)
            copy_->SetCurrentLanguage(selected);
    }
    UpdateButtons();
}

void TMasterEditForm::btRenameLanguageClick() {
    languages.RenameLanguage(*copy_);
    UpdateButtons();
}

void TMasterEditForm::btDeleteLanguageClick() {
    if (languages.DeleteLanguage(*copy_))
        rewriteNoteLines();
    UpdateButtons();
}

void TMasterEditForm::lstLanguageClick() {
    const int selected = selectedRow(*languages.lstLanguage);
    // Without a selected language the copy keeps its current one.
    if (selected < 0) {
        UpdateButtons();
        return;
    }
    // The language must be switched first, because the lines and the note editor are then read
    // from the copy in its current language. Reloading the selected note replaces text in the
    // editor that was not yet stored with Modify.
    copy_->SetCurrentLanguage(selected);
    rewriteNoteLines();
    lstCommandsClick();
    languages.edtLanguage->setText(copy_->GetLanguageName(selected));
    UpdateButtons();
}

void TMasterEditForm::rewriteNoteLines() {
    // Bounded by both counts, since the list is still empty before the dialog is first shown. Only
    // note lines are written again; the others keep their text.
    for (int i = 0; i < copy_->Count() && i < lstCommands->count(); ++i)
        if (copy_->Items(i)->Kind() == TShowCmdKind::Note)
            lstCommands->item(i)->setText(CommandLine(*copy_, copy_->Items(i)));
}

void TMasterEditForm::btOKClick() {
    // The edits reach the caller's show only here, and before accept, so the show is up to date
    // when the modal run returns.
    show_.Assign(*copy_);
    accept();
}

// Recomputes every button from the present state instead of tracking changes, so it may be called
// at any time and more than once.
void TMasterEditForm::UpdateButtons() {
    const bool language = selectedRow(*languages.lstLanguage) >= 0;
    const bool line = selectedRow(*lstCommands) >= 0;
    const TShowCmd* command = selectedCommand();
    const bool text = !memNote->toPlainText().isEmpty();
    // False when no command is selected; the conditions below test it before they cast or read the
    // command.
    const auto kind = [command](TShowCmdKind k) { return command && command->Kind() == k; };

    // Appending a note needs a language and a text but no selected line, unlike inserting.
    btAddNote->setEnabled(language && text);
    btInsertNote->setEnabled(language && line && text);
    // Enabled only if there is something to store: an edited text or a display time other than the
    // note's own.
    btModifyNote->setEnabled(language && kind(TShowCmdKind::Note) &&
                             (memNote->document()->isModified() ||
                              speNoteDelay->value() != copy_->GetNote(command).DisplayTime));
    btAddDelay->setEnabled(speDelay->value() != 0);
    btInsertDelay->setEnabled(line && speDelay->value() != 0);
    // For a delay of 500 ms the button is off while the box shows 500 and comes on at 1500.
    btModifyDelay->setEnabled(kind(TShowCmdKind::Delay) &&
                              speDelay->value() !=
                                  static_cast<const TShowCmdDelay*>(command)->Milliseconds);
    const auto* mouse =
        kind(TShowCmdKind::Mouse) ? static_cast<const TShowCmdMouse*>(command) : nullptr;
    btModifyMousePos->setEnabled(
        mouse && (edtMouseX->Value() != mouse->X || edtMouseY->Value() != mouse->Y));
    const qsizetype selected = lstCommands->selectedItems().size();
    btDeleteCommand->setEnabled(selected > 0);
    const int row = lstCommands->currentRow();
    // Moving needs exactly one selected line. In a list of 5, row 0 cannot go up and row 4 cannot
    // go down.
    const bool one = selected == 1 && line;
    btMoveUp->setEnabled(one && row > 0);
    btMoveDown->setEnabled(one && row < lstCommands->count() - 1);
    languages.UpdateButtons();
}

// The form lives only for this modal run. A true result means that OK was pressed and show now
// holds the edited commands; after false it was not assigned.
bool RunShowEditor(QWidget* parent, DialogSeam& seam, TShowList& show) {
    TMasterEditForm form(parent, show);
    return seam.runModal(form) == QDialog::Accepted;
}

} // namespace varnell
