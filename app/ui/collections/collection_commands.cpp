/*
 * Carries out the collection commands of the main window on the palette panel and keeps the
 * collection's file name, folder and modified flag in step with them. Menu actions, buttons and
 * panel signals are wired to handlers once, in the constructor. New colours, whether picked,
 * typed, pasted or sampled from the picture, go through AddColor, while files pass through
 * LoadCollection and SaveCollection. The main window is reached only through the callbacks in
 * host_, and dialogs run through the seam of messages_. Handlers that change the collection end by
 * reporting it, so that the window can update its enabling.
 */
#include "collection_commands.h"

#include "app/core/collections/collection_folder.h"
#include "app/core/collections/collection_texts.h"
#include "app/core/picture/dib_image.h"
#include "app/core/storage/config_settings.h"
#include "app/core/storage/folder_settings.h"
#include "app/core/storage/regular_qfile.h"
#include "app/core/texts/text_positions.h"
#include "app/core/texts/text_source.h"
#include "app/ui/common/icons.h"
#include "app/ui/common/main_controls.h"
#include "app/ui/common/message_functions.h"
#include "col_select.h"
#include "collection_clipboard.h"
#include "collection_organizer.h"
#include "palette_panel.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QToolButton>

#include <algorithm>

namespace varnell {

namespace {

constexpr char kCollectionPattern[] = "*.col";
constexpr char kCollectionSuffix[] = "col";

// The collection files of a folder by name, in the order of their names.
QStringList collectionFiles(const QString& folder) {
    // QDir takes an empty path as the current working directory, which would list files from an
    // unrelated place.
    if (folder.isEmpty())
        return {};
    return QDir(folder).entryList({QString::fromLatin1(kCollectionPattern)}, QDir::Files,
                                  QDir::Name | QDir::IgnoreCase);
}

} // namespace

CollectionCommands::CollectionCommands(QWidget* window, const MainControls& controls,
                                       TPalettePanel& panel, Folders& folders,
                                       TConfigSettings& config, const MessageFunctions& messages,
                                       CollectionHost host)
    : QObject(window), window_(window), c_(controls), panel_(panel), folders_(folders),
      config_(config), messages_(messages), host_(std::move(host)) {
    // The format name comes first: without one, copying, pasting and the check that enables the
    // paste item all return false.
    clipboard_.SetFormatName(QString::fromLatin1(kCollectionClipboardFormat));
    // The values the main window's form gives the strip.
    panel_.SetButtons(5);
    panel_.SetButtonWidth(45);
    panel_.SetButtonHeight(40);
    panel_.SetMoveVisible(true);
    panel_.SetMoveLeft(true);
    panel_.SetDrawPictures(true);
    panel_.SetArrowHints(
        text(QStringLiteral("Bottom Toolbar"), BottomToolbarText::ScrollCollection),
        text(QStringLiteral("Bottom Toolbar"), BottomToolbarText::MoveSelectedColor));
    panel_.setContextMenuPolicy(Qt::CustomContextMenu);
    // The window is the parent and deletes the organizer, so organizer_ stays a plain pointer
    // without a delete in the destructor.
    organizer_ = new TCollectionOrganizerForm(window, messages_, clipboard_);
    connectControls();
}

CollectionCommands::~CollectionCommands() = default;

void CollectionCommands::connectControls() {
    connect(&panel_, &TPalettePanel::ColorChanged, this,
            &CollectionCommands::cmpPaletteColorChanged);
    connect(&panel_, &TPalettePanel::ColorClick, this, &CollectionCommands::cmpPaletteColorClick);
    connect(&panel_, &TPalettePanel::DblClick, this, &CollectionCommands::cmpPaletteDblClick);
    // Actions share one handler signature, so they can be wired from a table. An action the window
    // doesn't supply is null and is skipped below; the handlers take no argument, and Qt drops the
    // checked state that triggered carries.
    const std::pair<QAction*, void (CollectionCommands::*)()> items[] = {
        {c_.mnAddCollection, &CollectionCommands::mnAddCollectionClick},
        {c_.mnEditCollection, &CollectionCommands::mnEditCollectionClick},
        {c_.mnDeleteCollection, &CollectionCommands::mnDeleteCollectionClick},
        {c_.CopyColorMenuItem, &CollectionCommands::CopyColorMenuItemClick},
        {c_.PasteColorMenuItem, &CollectionCommands::PasteColorMenuItemClick},
        {c_.mnOpenPalette, &CollectionCommands::mnOpenPaletteClick},
        {c_.mnSavePaletteAs, &CollectionCommands::mnSavePaletteAsClick},
        {c_.CollectionManagerMenuItem, &CollectionCommands::CollectionOrganizerSpeedButtonClick},
    };
    for (auto [action, handler] : items)
        if (action)
            connect(action, &QAction::triggered, this, handler);
    if (c_.CollectionOrganizerSpeedButton)
        connect(c_.CollectionOrganizerSpeedButton, &QToolButton::clicked, this,
                &CollectionCommands::CollectionOrganizerSpeedButtonClick);
    if (c_.btViewPictures)
        connect(c_.btViewPictures, &QToolButton::clicked, this,
                &CollectionCommands::btViewPicturesClick);
    if (c_.btFromImage)
        connect(c_.btFromImage, &QToolButton::clicked, this, &CollectionCommands::FromImageClick);
    if (c_.PopupMenuCollection)
        connect(c_.PopupMenuCollection, &QMenu::aboutToShow, this,
                &CollectionCommands::PopupMenuCollectionPopup);
}

QString CollectionCommands::text(const QString& section, int position) const {
    return messages_.texts().text(section, position);
}

// A status without a text of its own has a negative position; the error is then shown with an
// empty text instead of looking up an invalid position.
void CollectionCommands::showStatus(TPaletteStatus status) const {
    const int position = CollectionStatusTextPosition(status);
    messages_.ShowError(position < 0 ? QString() : text(QStringLiteral("Common"), position));
}

// The callbacks in host_ are optional. Calling an empty std::function throws
// std::bad_function_call, hence the test here and in changed().
void CollectionCommands::record(const char* command) const {
    if (host_.recordCommand)
        host_.recordCommand(QString::fromLatin1(command));
}

void CollectionCommands::changed() const {
    if (host_.controlsChanged)
        host_.controlsChanged();
}

// Scales the current size, not a fixed base, so a second call would scale the result again. At 120
// dpi a width of 45 gives 45 x 120 / 96 = 56.25, rounded to 56, and a height of 40 gives 50.
void CollectionCommands::ScalePanel(double dpiX, double dpiY) {
    panel_.SetButtonWidth(ScaleByResolution(panel_.ButtonWidth(), dpiX));
    panel_.SetButtonHeight(ScaleByResolution(panel_.ButtonHeight(), dpiY));
}

// Folders holds the only copy of the name. The hint set here lasts until an entry is selected,
// when cmpPaletteColorChanged replaces it with the entry's own.
void CollectionCommands::SetPaletteFileName(const QString& path) {
    folders_.PaletteFileName = path;
    panel_.setToolTip(QFileInfo(path).fileName());
}

QString CollectionCommands::PaletteFileName() const {
    return folders_.PaletteFileName;
}

// Takes ownership of the picture but keeps it only when it has bytes and its size fits the signed
// 32-bit PictureSize; otherwise the entry is added with its colour and comment alone. The size
// must be read before the block is moved into the entry.
void CollectionCommands::AddColor(uint8_t red, uint8_t green, uint8_t blue, const QString& comment,
                                  std::unique_ptr<MemoryBlock> picture) {
    auto entry = TPaletteList::NewEntry(PackColor(red, green, blue), comment);
    if (picture && picture->size() > 0 && picture->size() <= size_t(INT32_MAX)) {
        entry->PictureSize = static_cast<int32_t>(picture->size());
        entry->Picture = std::move(picture);
    }
    panel_.Add(std::move(entry));
    changed();
}

// With red in the lowest byte, 0x000080FF is added as red 255, green 128, blue 0.
void CollectionCommands::AddColorMessage(uint32_t color) {
    AddColor(RedOf(color), GreenOf(color), BlueOf(color), QString(), nullptr);
}

void CollectionCommands::FromImageClick() {
    if (!host_.activeRegion)
        return;
    // The region is optional, and its picture may still be null or empty; each case ends the
    // command without adding anything.
    const std::optional<TRegionSample> region = host_.activeRegion();
    if (!region || region->Picture == nullptr || region->Picture->IsEmpty())
        return;
    // The colour is taken over the whole region, before the rectangle is cut for the picture. The
    // result is ordered blue, green, red, which is why the indexes run backwards in the AddColor
    // call.
    const std::array<uint8_t, 3> bgr = region->Picture->ExtractColor(region->Rect);
    // The picture keeps the rectangle's top-left corner, each side cut to the picture box
    // width.
    const int box = std::max(panel_.PictureBoxSize().width(), 1);
    // Only the right and bottom sides move, and a region smaller than the box is left as it is.
    // With a box of 32 and a region from Left 10 to Right 100, Right becomes min(100, 42) = 42.
    TRect cut = region->Rect;
    cut.Right = std::min(cut.Right, cut.Left + box);
    cut.Bottom = std::min(cut.Bottom, cut.Top + box);
    AddColor(bgr[2], bgr[1], bgr[0], QString(), region->Picture->CopyRectToBlock(cut));
}

// Makes the selected entry's colour the program's current colour, which is also where the next
// "add colour" dialog starts. With nothing selected, the earlier colour stays in force.
void CollectionCommands::cmpPaletteColorChanged() {
    const TPaletteEntry* entry = panel_.Current();
    if (!entry)
        return;
    const std::array<uint8_t, 3> rgb = {RedOf(entry->Color), GreenOf(entry->Color),
                                        BlueOf(entry->Color)};
    config_.CurrentColor = rgb;
    if (host_.baseColorChanged)
        host_.baseColorChanged(rgb);
    panel_.setToolTip(PaletteEntryHint(entry->Color, entry->Comment));
}

void CollectionCommands::cmpPaletteColorClick() {
    if (c_.btRefColor && c_.btRefColor->isEnabled())
        c_.btRefColor->click();
}

// Double-clicking an empty strip adds the first entry, since there is nothing to edit.
void CollectionCommands::cmpPaletteDblClick() {
    if (panel_.IsEmpty())
        mnAddCollectionClick();
    else
        mnEditCollectionClick();
}

// color and comment are both input and output: they fill the dialog, and they are overwritten only
// when it is accepted, so a cancelled dialog leaves the caller's values alone.
bool CollectionCommands::runColorDialog(int captionPosition, uint32_t& color, QString& comment) {
    TfrmColor dialog(window_, messages_.seam(), messages_.texts(),
                     text(QStringLiteral("Color Dialog"), captionPosition), RedOf(color),
                     GreenOf(color), BlueOf(color), comment);
    if (messages_.seam().runModal(dialog) != QDialog::Accepted)
        return false;
    color = PackColor(dialog.Red(), dialog.Green(), dialog.Blue());
    comment = dialog.Comment();
    return true;
}

// The command is recorded before the dialog opens, so a cancelled one is recorded too.
void CollectionCommands::mnAddCollectionClick() {
    record("mnAddCollection");
    uint32_t color =
        PackColor(config_.CurrentColor[0], config_.CurrentColor[1], config_.CurrentColor[2]);
    QString comment;
    if (runColorDialog(ColorDialogText::AddColor, color, comment))
        AddColor(RedOf(color), GreenOf(color), BlueOf(color), comment, nullptr);
}

void CollectionCommands::mnEditCollectionClick() {
    record("mnEditCollection");
    const TPaletteEntry* current = panel_.Current();
    if (!current)
        return;
    // Copies, because the dialog edits these values while the entry itself stays unchanged until
    // the user accepts.
    uint32_t color = current->Color;
    QString comment = current->Comment;
    if (!runColorDialog(ColorDialogText::EditColor, color, comment))
        return;
    // The pointer from before the dialog may refer to an entry that has since been deleted or
    // replaced, so it is fetched anew and tested again.
    current = panel_.Current(); // the dialog may have let other commands run
    if (!current)
        return;
    if (color == current->Color) {
        // Only the comment changes; the picture stays. A changed comment is a change of the
        // collection that a later save must not lose.
        auto* entry = panel_.List().Items(panel_.PressedButton());
        // Accepting the dialog without changing anything must not mark the collection as modified,
        // or the user would be asked to save it for nothing.
        if (entry->Comment != comment) {
            entry->Comment = comment;
            panel_.SetModified(true);
        }
        panel_.SetSelected(panel_.PressedButton());
    } else {
        // The replacement is built from colour and comment only, so the old entry's picture is not
        // carried over to a colour it no longer matches.
        panel_.ReplaceCurrent(TPaletteList::NewEntry(color, comment));
    }
    changed();
}

void CollectionCommands::mnDeleteCollectionClick() {
    record("mnDeleteCollection");
    panel_.DeleteCurrent();
    changed();
}

void CollectionCommands::CopyColorMenuItemClick() {
    const TPaletteEntry* current = panel_.Current();
    if (!current)
        return;
    // CopyEntriesToClipboard takes a span of entries; a one-element array serves for the single
    // selected one.
    const TPaletteEntry* entries[] = {current};
    CopyEntriesToClipboard(clipboard_, entries, panel_.CodePage());
}

void CollectionCommands::PasteColorMenuItemClick() {
    // An empty or foreign clipboard gives no entries and the loop does nothing. Each pasted entry
    // is built anew by AddColor, which also reports the change once per entry.
    for (std::unique_ptr<TPaletteEntry>& entry :
         PasteEntriesFromClipboard(clipboard_, panel_.CodePage())) {
        std::unique_ptr<MemoryBlock> picture;
        // The picture is moved out, not copied; the pasted entry is discarded after the loop, so
        // it can give up its block.
        if (entry->HasPicture())
            picture = std::move(entry->Picture);
        AddColor(RedOf(entry->Color), GreenOf(entry->Color), BlueOf(entry->Color), entry->Comment,
                 std::move(picture));
    }
}

// Runs just before the menu shows, so the file list and the enabling reflect the folder, the strip
// and the clipboard at that moment.
void CollectionCommands::PopupMenuCollectionPopup() {
    QMenu* files = c_.CollectionMenuItem;
    if (files) {
        // Removes the items of the previous opening; without this the file names would pile up
        // each time.
        files->clear();
        for (const QString& name : collectionFiles(folders_.PaletteDirectory)) {
            QAction* item = files->addAction(name);
            item->setObjectName(QStringLiteral("CollectionFileMenuItem"));
            // The name is captured by value because the loop variable is gone by the time the item
            // is clicked.
            connect(item, &QAction::triggered, this,
                    [this, name] { CollectionFileMenuItemClick(name); });
        }
        // With no collection files, both the submenu and its divider disappear, so no empty entry
        // or stray line is left.
        const bool any = !files->isEmpty();
        files->menuAction()->setVisible(any);
        if (c_.CollectionDivMenuItem)
            c_.CollectionDivMenuItem->setVisible(any);
    }
    if (c_.CopyColorMenuItem)
        c_.CopyColorMenuItem->setEnabled(!panel_.IsEmpty());
    if (c_.PasteColorMenuItem)
        c_.PasteColorMenuItem->setEnabled(FormatAvailable(clipboard_));
    if (c_.TuneColorMenuItem)
        c_.TuneColorMenuItem->setEnabled(host_.imageWindowActive && host_.imageWindowActive());
    const bool entries = !panel_.IsEmpty();
    if (c_.mnEditCollection)
        c_.mnEditCollection->setEnabled(entries);
    if (c_.mnDeleteCollection)
        c_.mnDeleteCollection->setEnabled(entries);
}

void CollectionCommands::CollectionFileMenuItemClick(const QString& caption) {
    // The question is asked only for a modified collection, because && stops at the first false
    // operand.
    if (panel_.Modified() &&
        messages_.AskYesNo(text(QStringLiteral("Common"), CommonText::CollectionChangedSaveIt))) {
        // A collection that never had a file gets one chosen by the user.
        if (folders_.PaletteFileName.isEmpty())
            mnSavePaletteAsClick();
        else
            SaveCollection(
                CollectionSaveTarget(folders_.PaletteFileName, writeFolder_, shippedFolder_));
    }
    LoadCollection(QDir(folders_.PaletteDirectory).filePath(caption));
}

FileDialogRequest CollectionCommands::openDialogRequest() const {
    FileDialogRequest request;
    request.title = text(QStringLiteral("Main Dialogs"), MainDialogsText::OpenCollection);
    QString filter = text(QStringLiteral("Main Dialogs"), MainDialogsText::CollectionFilter);
    // The fallback keeps the dialog limited to collection files when the text source has no
    // filter. Both forms separate description and pattern with a pipe, so either one goes through
    // the same conversion to Qt's syntax.
    if (filter.isEmpty())
        filter = QStringLiteral("Collection (*.col)|*.col");
    request.filter = qtFilterFromPipeFilter(filter);
    request.folder = folders_.PaletteDirectory;
    request.defaultSuffix = QString::fromLatin1(kCollectionSuffix);
    return request;
}

FileDialogRequest CollectionCommands::saveDialogRequest() const {
    // Shares filter, folder and default suffix with the open dialog; only the title differs.
    FileDialogRequest request = openDialogRequest();
    request.title = text(QStringLiteral("Main Dialogs"), MainDialogsText::SaveCollection);
    return request;
}

void CollectionCommands::mnOpenPaletteClick() {
    if (panel_.Modified() &&
        messages_.AskYesNo(text(QStringLiteral("Common"), CommonText::CollectionChangedSaveIt)))
        mnSavePaletteAsClick();
    const FileDialogAnswer answer = messages_.seam().openFiles(window_, openDialogRequest());
    if (!answer.accepted || answer.files.isEmpty())
        return;
    const QString file = answer.files.first();
    LoadCollection(file);
    // Remembered whether or not the file loaded, so the next dialog and the pop-up submenu start
    // from the folder the user chose.
    folders_.PaletteDirectory = QFileInfo(file).absolutePath();
}

void CollectionCommands::mnSavePaletteAsClick() {
    const FileDialogAnswer answer = messages_.seam().saveFile(window_, saveDialogRequest());
    if (!answer.accepted || answer.files.isEmpty())
        return;
    const QString file = answer.files.first();
    SaveCollection(file);
    folders_.PaletteDirectory = QFileInfo(file).absolutePath();
}

// The name is set first and cleared again when opening or reading fails. An unopened file gives no
// message, while a file that cannot be read reports the status of the list that tried.
bool CollectionCommands::LoadCollection(const QString& path) {
    SetPaletteFileName(path);
    if (path.isEmpty()) {
        panel_.Reset();
        return false;
    }
    QFile file;
    if (!OpenRegularFile(file, path)) {
        SetPaletteFileName(QString());
        return false;
    }
    // The file is read into a list of its own, so that a broken file costs nothing of the
    // collection shown until now.
    auto loaded = panel_.NewList();
    const bool ok = loaded->LoadFromStream(file);
    if (ok) {
        // The panel now shows what the file holds, so there is nothing left to save.
        panel_.TakeList(std::move(loaded));
        panel_.SetModified(false);
    } else {
        showStatus(loaded->Status());
        // The old entries stay on the strip without a file name. SaveOnClose therefore cannot
        // write them over the file that failed to load; it asks the user instead if they were
        // modified.
        SetPaletteFileName(QString());
    }
    panel_.Reset();
    changed();
    return ok;
}

// The file name and the modified flag change only after a successful write, so after a failure the
// collection still counts as unsaved under its earlier name. An empty path returns false without a
// message.
bool CollectionCommands::SaveCollection(const QString& path) {
    if (path.isEmpty())
        return false;
    TPaletteList& list = panel_.List();
    if (!list.SaveToFile(path)) {
        showStatus(list.Status());
        return false;
    }
    SetPaletteFileName(path);
    panel_.SetModified(false);
    return true;
}

void CollectionCommands::btViewPicturesClick() {
    // Toggled first, so the icon chosen below shows the new state.
    panel_.SetDrawPictures(!panel_.DrawPictures());
    if (c_.btViewPictures)
        c_.btViewPictures->setIcon(
            programIcon(panel_.DrawPictures() ? IconId::ShowPictures : IconId::HidePictures));
}

// Works as a toggle: a visible organizer is only hidden. Otherwise it is given the panel, dialogs,
// file name and folder afresh on each opening, since all of them may have changed since the last
// one.
void CollectionCommands::CollectionOrganizerSpeedButtonClick() {
    if (organizer_->isVisible()) {
        organizer_->hide();
        return;
    }
    organizer_->SetImageSize(panel_.PictureBoxSize());
    organizer_->Attach(&panel_);
    organizer_->SetFileDialogs(openDialogRequest(), saveDialogRequest());
    organizer_->SetFileName(folders_.PaletteFileName);
    organizer_->SetFolder(folders_.PaletteDirectory);
    messages_.seam().runModal(*organizer_);
    // The organizer can end with a different file name than it was given, so the name is read back
    // before the panel is redrawn.
    SetPaletteFileName(organizer_->FileName());
    panel_.Refresh();
    changed();
}

// Has to be called before a collection is saved under its existing name, as SaveOnClose and the
// submenu of files do; until then both folders are empty strings.
void CollectionCommands::SetSaveFolders(const QString& writeFolder, const QString& shipped) {
    writeFolder_ = writeFolder;
    shippedFolder_ = shipped;
}

void CollectionCommands::SaveOnClose() {
    // With the setting on and a name known, the collection is written without a question, even if
    // it is unmodified. A collection without a name falls through to the question, because there
    // is no file to write to.
    if (config_.SaveCollectionOnExit && !folders_.PaletteFileName.isEmpty()) {
        SaveCollection(
            CollectionSaveTarget(folders_.PaletteFileName, writeFolder_, shippedFolder_));
        return;
    }
    if (panel_.Modified() &&
        messages_.AskYesNo(text(QStringLiteral("Common"), CommonText::CollectionChangedSaveIt)))
        mnSavePaletteAsClick();
}

} // namespace varnell
