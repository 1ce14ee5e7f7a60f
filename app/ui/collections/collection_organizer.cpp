/*
 * Runs a tool dialog that shows the attached panel's collection as icons and edits that same
 * collection in place. The file commands choose their target through working(): a temporary list
 * while Copy To or Paste From runs, otherwise the panel's own list, so both share one path for
 * loading and saving. Edits change the panel's list first; RebuildView then makes the items afresh
 * from it, refreshes the strip and works out which actions are enabled. Copy, Cut, Paste, Delete
 * and Edit do nothing until Attach has supplied a panel. The stored file name decides whether Save
 * asks for one, and the panel's modified flag whether opening first offers to save.
 */
#include "collection_organizer.h"

#include "app/core/collections/collection_chunks.h"
#include "app/core/collections/collection_texts.h"
#include "app/core/storage/regular_qfile.h"
#include "app/core/texts/text_positions.h"
#include "app/core/texts/text_source.h"
#include "app/ui/common/caption_width.h"
#include "app/ui/common/dib_draw.h"
#include "app/ui/common/form_translator.h"
#include "app/ui/common/icons.h"
#include "app/ui/common/message_functions.h"
#include "col_select.h"
#include "collection_clipboard.h"
#include "palette_panel.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace varnell {

namespace {

constexpr int kFormTag = 2000;

// Gives the base names of the folder's collection files, sorted without regard to case.
// completeBaseName cuts just the last suffix, so "a.b.col" gives "a.b", which OpenCollectionFile
// turns back into a file name by appending ".col".
QStringList collectionNames(const QString& folder) {
    QStringList names;
    // QDir takes an empty path as the program's current directory, so without this test an unset
    // folder would list unrelated files.
    if (folder.isEmpty())
        return names;
    for (const QFileInfo& file : QDir(folder).entryInfoList({QStringLiteral("*.col")}, QDir::Files,
                                                            QDir::Name | QDir::IgnoreCase))
        names << file.completeBaseName();
    return names;
}

// fromTheme returns the style's standard icon when the desktop has no theme or the theme lacks the
// name, so the action has an icon on such platforms too.
QIcon themed(const char* name, QStyle::StandardPixmap fallback, const QStyle* style) {
    return QIcon::fromTheme(QLatin1String(name), style->standardIcon(fallback));
}

} // namespace

// The order matters: the controls must exist before the tree is translated, and baseCaption_ is
// read after that, so that later captions start from the title as the translation left it.
TCollectionOrganizerForm::TCollectionOrganizerForm(QWidget* parent,
                                                   const MessageFunctions& messages,
                                                   TXDataMemoryStream& clipboard)
    : QDialog(parent, Qt::Tool), messages_(messages), clipboard_(clipboard) {
    setObjectName(QStringLiteral("CollectionOrganizerForm"));
    setWindowTitle(QStringLiteral("Collection organizer"));
    setProperty(kTagProperty, kFormTag);
    setSizeGripEnabled(true);
    buildControls();
    TranslateComponentTree(this, QStringLiteral("Common"), messages_.texts());
    baseCaption_ = windowTitle();
    // Wide enough at first for the whole tool bar in the language of the texts.
    resize(std::max(760, sizeHint().width()), 420);
    keepCaptionVisible(*this);
    // Another program can change the clipboard while the dialog is open, so Paste is judged again
    // at each change. Naming this as the receiver ends the connection with the form.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &TCollectionOrganizerForm::UpdateActions);
    // No panel is attached yet, so this leaves Open and Paste From enabled and disables the other
    // actions.
    UpdateActions();
}

TCollectionOrganizerForm::~TCollectionOrganizerForm() = default;

void TCollectionOrganizerForm::buildControls() {
    const QStyle* st = style();
    // Creates one action and stores it in the member passed by reference. These calls must come
    // before the menus and the tool bar below, which read the same members. The form is the parent
    // and deletes the actions.
    auto action = [this](QAction*& slot, const char* name, const QString& caption, int tag,
                         const QIcon& icon, void (TCollectionOrganizerForm::*handler)()) {
        slot = new QAction(icon, caption, this);
        slot->setObjectName(QLatin1String(name));
        if (tag > 0)
            slot->setProperty(kTagProperty, tag);
        connect(slot, &QAction::triggered, this, handler);
    };
    using F = TCollectionOrganizerForm;
    action(OpenAction, "OpenAction", QStringLiteral("Open..."), 2001,
           themed("document-open", QStyle::SP_DialogOpenButton, st), &F::OpenActionExecute);
    action(SaveAction, "SaveAction", QStringLiteral("Save"), 2002,
           themed("document-save", QStyle::SP_DialogSaveButton, st), &F::SaveActionExecute);
    action(SaveAsAction, "SaveAsAction", QStringLiteral("Save as..."), 2020, QIcon(),
           &F::SaveAsActionExecute);
    action(CopyToAction, "CopyToAction", QStringLiteral("Copy to"), 2021, QIcon(),
           &F::CopyToActionExecute);
    action(CutAction, "CutAction", QStringLiteral("Cut"), 2003, programIcon(IconId::Cut),
           &F::CutActionExecute);
    action(CopyAction, "CopyAction", QStringLiteral("Copy"), 2004, programIcon(IconId::Copy),
           &F::CopyActionExecute);
    action(PasteAction, "PasteAction", QStringLiteral("Paste"), 2005, programIcon(IconId::Paste),
           &F::PasteActionExecute);
    action(PasteFromAction, "PasteFromAction", QStringLiteral("Paste from"), 2011, QIcon(),
           &F::PasteFromActionExecute);
    action(DeleteAction, "DeleteAction", QStringLiteral("Delete"), 2006,
           themed("edit-delete", QStyle::SP_TrashIcon, st), &F::DeleteActionExecute);
    action(EditAction, "EditAction", QStringLiteral("Edit..."), 2007,
           programIcon(IconId::EditEntry), &F::EditActionExecute);

    auto* toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("ToolBar"));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolbar->setMovable(false);

    // Open, with the collection files of the folder and Paste From in its drop-down.
    auto* openMenu = new QMenu(this);
    openMenu->setObjectName(QStringLiteral("OpenPopupMenu"));
    CollectionsMenuItem = new QMenu(QStringLiteral("Collections"), openMenu);
    CollectionsMenuItem->setObjectName(QStringLiteral("CollectionsMenuItem"));
    CollectionsMenuItem->setProperty(kTagProperty, 2010);
    openMenu->addMenu(CollectionsMenuItem);
    openMenu->addAction(PasteFromAction);
    // The submenu is filled again each time the drop-down is about to open, so files added to or
    // removed from the folder since then are taken into account without watching it.
    connect(openMenu, &QMenu::aboutToShow, this, &TCollectionOrganizerForm::rebuildFilesMenu);
    auto* openButton = new QToolButton(toolbar);
    openButton->setObjectName(QStringLiteral("OpenButton"));
    openButton->setDefaultAction(OpenAction);
    openButton->setMenu(openMenu);
    // With this mode a click on the button runs the default action, and just the arrow beside it
    // opens the menu.
    openButton->setPopupMode(QToolButton::MenuButtonPopup);
    // The tool bar passes its own style to the buttons it makes for actions, not to widgets added
    // to it, so the style is set here as well.
    openButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolbar->addWidget(openButton);

    // Save, with Save As and Copy To in its drop-down.
    auto* saveMenu = new QMenu(this);
    saveMenu->setObjectName(QStringLiteral("SavePopupMenu"));
    saveMenu->addAction(SaveAsAction);
    saveMenu->addAction(CopyToAction);
    auto* saveButton = new QToolButton(toolbar);
    saveButton->setObjectName(QStringLiteral("SaveButton"));
    saveButton->setDefaultAction(SaveAction);
    saveButton->setMenu(saveMenu);
    saveButton->setPopupMode(QToolButton::MenuButtonPopup);
    saveButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolbar->addWidget(saveButton);
    toolbar->addSeparator();
    toolbar->addAction(EditAction);
    toolbar->addSeparator();
    for (QAction* a : {CutAction, CopyAction, PasteAction, DeleteAction})
        toolbar->addAction(a);

    ColorListView = new QListWidget(this);
    ColorListView->setObjectName(QStringLiteral("ColorListView"));
    ColorListView->setViewMode(QListView::IconMode);
    ColorListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ColorListView->setResizeMode(QListView::Adjust);
    // Icon mode would otherwise let the user drag items about; Static keeps them laid out in the
    // order they were added.
    ColorListView->setMovement(QListView::Static);
    ColorListView->setWrapping(true);
    ColorListView->setWordWrap(true);
    ColorListView->setUniformItemSizes(false);
    ColorListView->setSpacing(6);
    ColorListView->setTextElideMode(Qt::ElideRight);
    ColorListView->setIconSize(imageSize_);
    updateGrid();
    // The filter sees a key before the list does; the list would otherwise handle some of them,
    // such as its copy key, in its own way.
    ColorListView->installEventFilter(this);
    connect(ColorListView, &QListWidget::itemSelectionChanged, this,
            &TCollectionOrganizerForm::UpdateActions);
    // The handler is called directly and not through trigger(), which would ignore a disabled
    // action, so the state is tested here.
    connect(ColorListView, &QListWidget::itemDoubleClicked, this, [this] {
        if (EditAction->isEnabled())
            EditActionExecute();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar);
    layout->addWidget(ColorListView, 1);
}

bool TCollectionOrganizerForm::eventFilter(QObject* watched, QEvent* event) {
    // The keys of the list, each only when its action is enabled.
    if (watched == ColorListView && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        QAction* action = nullptr;
        if (key->matches(QKeySequence::Copy))
            action = CopyAction;
        else if (key->matches(QKeySequence::Paste))
            action = PasteAction;
        else if (key->matches(QKeySequence::Cut))
            action = CutAction;
        else if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            action = EditAction;
        else if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier)
            action = DeleteAction;
        if (action != nullptr) {
            if (action->isEnabled())
                action->trigger();
            // A matched key is swallowed even when its action is disabled, so the list's own
            // handling does not step in for it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TCollectionOrganizerForm::showEvent(QShowEvent* event) {
    // Centred on the main window.
    if (QWidget* owner = parentWidget())
        move(owner->frameGeometry().center() - rect().center());
    // The clipboard signal covers just one reason for a change, so the states are worked out again
    // at each show to take in whatever else happened while the form was hidden.
    UpdateActions();
    QDialog::showEvent(event);
}

// The panel is borrowed, not owned. Null is accepted: the view is then emptied and the actions
// that need a panel are disabled. Dropping temporary_ makes working() name the panel's list again.
void TCollectionOrganizerForm::Attach(TPalettePanel* panel) {
    panel_ = panel;
    temporary_.reset();
    RebuildView();
}

// The size is raised to at least 1 by 1, because entryIcon paints on an image of this size and an
// empty image cannot be painted on. Icons already in the view keep their old pixels until the next
// RebuildView.
void TCollectionOrganizerForm::SetImageSize(const QSize& size) {
    imageSize_ = size.expandedTo(QSize(1, 1));
    ColorListView->setIconSize(imageSize_);
    updateGrid();
}

void TCollectionOrganizerForm::updateGrid() {
    // Every item in a cell of its own: the image and three lines of its caption; longer
    // comments are cut (the whole comment is the item's tool tip).
    const int line = ColorListView->fontMetrics().height();
    // With the default 37 by 30 image and a line height of 16, the width is max(37 + 48, 96) = 96
    // and the height 30 + 48 + 12 = 90. The lower bound of 96 leaves room for captions under
    // narrow images.
    ColorListView->setGridSize(
        QSize(std::max(imageSize_.width() + 48, 96), imageSize_.height() + 3 * line + 12));
}

void TCollectionOrganizerForm::SetFileDialogs(const FileDialogRequest& open,
                                              const FileDialogRequest& save) {
    openRequest_ = open;
    saveRequest_ = save;
}

void TCollectionOrganizerForm::SetFileName(const QString& fileName) {
    fileName_ = fileName;
    updateCaption();
}

// The title is built from the stored base caption and not from the present title, so repeated
// calls do not pile up file names.
void TCollectionOrganizerForm::updateCaption() {
    setWindowTitle(OrganizerCaption(baseCaption_, fileName_, folder_));
}

// Paste From can run before a panel is attached, so a plain list serves in that case.
std::unique_ptr<TPaletteList> TCollectionOrganizerForm::newList() const {
    return panel_ ? panel_->NewList() : std::make_unique<TPaletteList>();
}

// The pointer is borrowed. It ends with temporary_ when that is reset, and with the panel's list
// when loadWorking puts another in its place.
TPaletteList* TCollectionOrganizerForm::working() const {
    if (temporary_)
        return temporary_.get();
    return panel_ ? &panel_->List() : nullptr;
}

// Tells whether a load or save concerns the collection itself, and so may touch the file name and
// the modified flag. It is false with no panel, so a true result also allows panel_ to be used.
bool TCollectionOrganizerForm::workingIsPanels() const {
    return !temporary_ && panel_ != nullptr;
}

// Rows are walked from the top instead of taking selectedItems(), whose order Qt leaves open. The
// result is ascending whatever order the user clicked in, and Copy and Copy To keep that order.
QList<int> TCollectionOrganizerForm::SelectedIndexes() const {
    QList<int> indexes;
    for (int row = 0; row < ColorListView->count(); ++row)
        if (ColorListView->item(row)->isSelected())
            indexes << row;
    return indexes;
}

// Draws the entry's picture when the panel shows pictures and the entry has one that can be
// attached; in the other cases the cell is filled with the entry's colour.
QIcon TCollectionOrganizerForm::entryIcon(const TPaletteEntry& entry) const {
    QImage cell(imageSize_, QImage::Format_RGB32);
    bool drawn = false;
    if (panel_ && panel_->DrawPictures() && entry.HasPicture()) {
        // Attach takes ownership of the block it is given, so it gets a clone and the entry keeps
        // its own picture.
        TDIBImage picture;
        if (auto block = entry.Picture->clone(); block && picture.Attach(std::move(block))) {
            // The picture unscaled, its centre on the cell's centre; what lies outside is cut.
            cell.fill(Qt::white);
            QPainter p(&cell);
            // A 57 by 20 picture in a 37 by 30 cell gets at = (-10, 5). Its rectangle cut to the
            // cell is (0, 5) with size 37 by 20, and shifting that back by -at gives the source
            // (10, 0) of the same size: ten columns are lost on either side.
            const QPoint at((imageSize_.width() - picture.Width()) / 2,
                            (imageSize_.height() - picture.Height()) / 2);
            const QRect shown =
                QRect(at, QSize(picture.Width(), picture.Height())).intersected(cell.rect());
            if (!shown.isEmpty())
                DrawTo(p, picture, shown, shown.translated(-at));
            drawn = true;
        }
    }
    if (!drawn)
        cell.fill(QColor(RedOf(entry.Color), GreenOf(entry.Color), BlueOf(entry.Color)));
    return QIcon(QPixmap::fromImage(cell));
}

void TCollectionOrganizerForm::RebuildView() {
    // The row must be remembered before clear(), which drops the selection. Of several selected
    // rows the first counts; with none selected the current row does.
    const QList<int> selected = SelectedIndexes();
    const int previous = selected.isEmpty() ? ColorListView->currentRow() : selected.first();
    ColorListView->clear();
    if (panel_) {
        const TPaletteList& list = panel_->List();
        for (int i = 0; i < list.Count(); ++i) {
            const TPaletteEntry* entry = list.Items(i);
            if (!entry)
                continue;
            auto* item = new QListWidgetItem(entryIcon(*entry), entry->Comment);
            item->setData(Qt::UserRole, i);
            item->setToolTip(PaletteEntryHint(entry->Color, entry->Comment));
            ColorListView->addItem(item); // the view owns it
        }
    }
    // Selects the remembered row, or the last one when the list has become shorter. After deleting
    // row 4 of five entries, min(4, 3) selects row 3. A previous row of -1 leaves nothing
    // selected.
    if (ColorListView->count() > 0 && previous >= 0) {
        const int row = std::min(previous, ColorListView->count() - 1);
        ColorListView->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    }
    // The list may have been changed through List() without the panel taking part, so Refresh
    // brings its selection and scroll position back into range.
    if (panel_)
        panel_->Refresh();
    UpdateActions();
}

// Saving needs a panel but not a modified collection; the editing actions need a selection, and
// Paste needs entries in the clipboard. The handlers test the panel themselves as well, because
// they are public and can be called without their actions.
void TCollectionOrganizerForm::UpdateActions() {
    const bool attached = panel_ != nullptr;
    const bool selection = attached && !ColorListView->selectedItems().isEmpty();
    SaveAction->setEnabled(attached);
    SaveAsAction->setEnabled(attached);
    for (QAction* a : {EditAction, CopyToAction, CutAction, CopyAction, DeleteAction})
        a->setEnabled(selection);
    PasteAction->setEnabled(attached && FormatAvailable(clipboard_));
    OpenAction->setEnabled(true);
    PasteFromAction->setEnabled(true);
}

void TCollectionOrganizerForm::rebuildFilesMenu() {
    CollectionsMenuItem->clear();
    for (const QString& name : collectionNames(folder_)) {
        QAction* item = CollectionsMenuItem->addAction(name);
        // The name is captured by value: the menu item is clicked long after this loop and its
        // variable are gone.
        connect(item, &QAction::triggered, this, [this, name] { OpenCollectionFile(name); });
    }
    // A folder without collection files leaves the submenu greyed instead of opening empty.
    CollectionsMenuItem->menuAction()->setEnabled(!CollectionsMenuItem->isEmpty());
}

// The tests run from left to right: workingIsPanels() makes sure there is a panel before
// Modified() is asked, and the user is asked last, when there is something to save.
void TCollectionOrganizerForm::askToSave() {
    if (workingIsPanels() && panel_->Modified() &&
        messages_.AskYesNo(
            messages_.texts().text(QStringLiteral("Common"), CommonText::CollectionChangedSaveIt)))
        SaveActionExecute();
}

void TCollectionOrganizerForm::OpenActionExecute() {
    askToSave();
    // The folder goes into a copy, so the request given by SetFileDialogs stays as it was and each
    // dialog starts in the folder set at that time.
    FileDialogRequest request = openRequest_;
    request.folder = folder_;
    const FileDialogAnswer answer = messages_.seam().openFiles(this, request);
    if (answer.accepted && !answer.files.isEmpty())
        openName(answer.files.first());
}

// The path is passed on without the existence test of openName; loadWorking returns quietly when
// the file cannot be opened, for instance because it went away after the menu was built.
void TCollectionOrganizerForm::OpenCollectionFile(const QString& name) {
    askToSave();
    loadWorking(QDir(folder_).filePath(name + QStringLiteral(".col")));
}

// A relative name is tried against the program's current directory first and then against folder_.
// filePath returns an absolute name unchanged, so a missing absolute path fails both tests.
void TCollectionOrganizerForm::openName(const QString& name) {
    QString path = name;
    if (!QFileInfo::exists(path)) {
        path = QDir(folder_).filePath(name);
        if (!QFileInfo::exists(path))
            return;
    }
    loadWorking(path);
}

// Reads the file into whichever list working() names. Errors in the contents are reported in here,
// because openName and OpenCollectionFile do not look at the result.
bool TCollectionOrganizerForm::loadWorking(const QString& path) {
    TPaletteList* list = working();
    if (!list)
        return false;
    QFile file;
    if (!OpenRegularFile(file, path))
        return false; // ignored without a message
    if (!workingIsPanels()) {
        // Paste From: the temporary list takes the file; the file name stays.
        if (!list->LoadFromStream(file)) {
            messages_.ShowError(messages_.texts().text(
                QStringLiteral("Common"), CollectionStatusTextPosition(list->Status())));
            return false;
        }
        return true;
    }
    // The panel's collection is replaced only by a file that reads completely.
    auto loaded = newList();
    if (!loaded->LoadFromStream(file)) {
        messages_.ShowError(messages_.texts().text(QStringLiteral("Common"),
                                                   CollectionStatusTextPosition(loaded->Status())));
        // The collection shown stays, but without a file name, so the next Save asks where to
        // write it.
        SetFileName(QString());
        return false;
    }
    // TakeList returns the former collection, which is destroyed at once because nobody keeps it.
    // The pointer in list must not be used from here on.
    panel_->TakeList(std::move(loaded));
    panel_->SetModified(false);
    RebuildView();
    // RebuildView just keeps the old selection within range. Reset goes to the first entry of the
    // new collection and, through SetSelected, announces the colour.
    panel_->Reset();
    SetFileName(path);
    return true;
}

// Writes whichever list working() names. A failed write returns before the modified flag is
// touched, so a changed collection still counts as unsaved.
void TCollectionOrganizerForm::saveWorking(const QString& path) {
    TPaletteList* list = working();
    if (!list || path.isEmpty())
        return;
    if (!list->SaveToFile(path)) {
        messages_.ShowError(messages_.texts().text(QStringLiteral("Common"),
                                                   CollectionStatusTextPosition(list->Status())));
        return;
    }
    // Copy To writes a temporary list: the panel's collection is then no more saved than before
    // and keeps its own file name.
    if (workingIsPanels()) {
        panel_->SetModified(false);
        SetFileName(path);
    }
}

void TCollectionOrganizerForm::SaveActionExecute() {
    if (!panel_)
        return;
    if (fileName_.isEmpty() || !workingIsPanels()) {
        SaveAsActionExecute();
        return;
    }
    saveWorking(fileName_);
}

// Also serves Copy To, which sets temporary_ first; the answer then goes to a file of the selected
// entries. A cancelled dialog changes nothing.
void TCollectionOrganizerForm::SaveAsActionExecute() {
    if (!working())
        return;
    FileDialogRequest request = saveRequest_;
    request.folder = folder_;
    const FileDialogAnswer answer = messages_.seam().saveFile(this, request);
    if (answer.accepted && !answer.files.isEmpty())
        saveWorking(answer.files.first());
}

void TCollectionOrganizerForm::CopyToActionExecute() {
    if (!panel_)
        return;
    // While temporary_ is set, Save As writes it instead of the panel's list. It gets copies, so
    // the entries in the panel stay where they are.
    temporary_ = newList();
    for (int i : SelectedIndexes())
        if (const TPaletteEntry* entry = panel_->List().Items(i))
            temporary_->Add(CopyEntry(*entry));
    if (!temporary_->IsEmpty())
        SaveAsActionExecute();
    // Needed on every way out: a list left here would make later file commands work on it and not
    // on the collection.
    temporary_.reset();
}

void TCollectionOrganizerForm::PasteFromActionExecute() {
    // Must be in place before openName, so that loadWorking fills this list and leaves the panel's
    // collection, file name and modified flag alone.
    temporary_ = newList();
    FileDialogRequest request = openRequest_;
    request.folder = folder_;
    const FileDialogAnswer answer = messages_.seam().openFiles(this, request);
    if (answer.accepted && !answer.files.isEmpty())
        openName(answer.files.first());
    // Moving the list out leaves temporary_ null, so working() names the panel's list again before
    // the early return below.
    std::unique_ptr<TPaletteList> pasted = std::move(temporary_);
    if (!panel_ || pasted->IsEmpty())
        return;
    TPaletteList& list = panel_->List();
    // Taking the entry at the front each time appends them in their order in the file.
    while (!pasted->IsEmpty())
        list.Add(pasted->Extract(0));
    // The entries went straight into the list and not through the panel's Add, so the flag has to
    // be set here.
    panel_->SetModified(true);
    RebuildView();
}

void TCollectionOrganizerForm::CopyActionExecute() {
    if (!panel_)
        return;
    // These pointers are borrowed from the panel's list and hold just as long as it is not
    // changed, so they are used at once.
    std::vector<const TPaletteEntry*> entries;
    for (int i : SelectedIndexes())
        entries.push_back(panel_->List().Items(i));
    if (!entries.empty())
        CopyEntriesToClipboard(clipboard_, entries, panel_->CodePage());
    UpdateActions();
}

// Copying comes first because it reads the entries that the deletion removes. It leaves the
// selection as it is, so both steps work on the same entries.
void TCollectionOrganizerForm::CutActionExecute() {
    CopyActionExecute();
    DeleteActionExecute();
}

void TCollectionOrganizerForm::DeleteActionExecute() {
    if (!panel_)
        return;
    QList<int> indexes = SelectedIndexes();
    if (indexes.isEmpty())
        return;
    // Deleting from the highest position down keeps the lower ones valid. For 1 and 3, deleting 1
    // first would move the entry at 3 to 2, and the second step would hit the wrong one.
    std::sort(indexes.begin(), indexes.end(), std::greater<>());
    for (int i : indexes)
        panel_->List().Delete(i);
    panel_->SetModified(true);
    RebuildView();
}

// Entries are appended at the end, not at the selection. The panel's Add selects each one, scrolls
// to it and sets the modified flag, so that is not repeated here.
void TCollectionOrganizerForm::PasteActionExecute() {
    if (!panel_)
        return;
    for (std::unique_ptr<TPaletteEntry>& entry :
         PasteEntriesFromClipboard(clipboard_, panel_->CodePage()))
        panel_->Add(std::move(entry));
    RebuildView();
}

// With several entries selected, just the first is edited.
void TCollectionOrganizerForm::EditActionExecute() {
    if (!panel_)
        return;
    const QList<int> indexes = SelectedIndexes();
    if (indexes.isEmpty())
        return;
    TPaletteEntry* entry = panel_->List().Items(indexes.first());
    if (!entry)
        return;
    TfrmColor dialog(
        this, messages_.seam(), messages_.texts(),
        messages_.texts().text(QStringLiteral("Color Dialog"), ColorDialogText::EditColor),
        RedOf(entry->Color), GreenOf(entry->Color), BlueOf(entry->Color), entry->Comment);
    if (messages_.seam().runModal(dialog) != QDialog::Accepted)
        return;
    entry = panel_->List().Items(indexes.first());
    const uint32_t color = PackColor(dialog.Red(), dialog.Green(), dialog.Blue());
    // When the colour is the same, nothing but the comment is written, so the picture and the
    // other fields stay.
    if (color != entry->Color) {
        // A new colour: the picture of the old one goes, and every field starts afresh.
        *entry = TPaletteEntry();
        entry->Color = color;
    }
    // Must follow the reset above, which would wipe the comment.
    entry->Comment = dialog.Comment();
    RebuildView();
    panel_->SetModified(true);
}

} // namespace varnell
