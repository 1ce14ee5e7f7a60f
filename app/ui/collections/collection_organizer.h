#pragma once
// TCollectionOrganizerForm: the Collection Manager. It shows the palette panel's collection in
// a list view of large colour (or picture) icons and edits it in place: open and save
// collection files, save selected entries to a file of their own (Copy To), append the entries
// of a file (Paste From), cut, copy and paste entries through the clipboard, delete and edit
// them. Created hidden at start-up and shown modally on demand.

#include "app/core/collections/palette_list.h"
#include "app/ui/common/dialog_seam.h"

#include <QDialog>
#include <QList>

#include <memory>
#include <vector>

class QAction;
class QListWidget;
class QMenu;
class QToolBar;
class QToolButton;

namespace varnell {

class MessageFunctions;
class TPalettePanel;
class TXDataMemoryStream;

class TCollectionOrganizerForm final : public QDialog {
    Q_OBJECT
public:
    TCollectionOrganizerForm(QWidget* parent, const MessageFunctions& messages,
                             TXDataMemoryStream& clipboard);
    ~TCollectionOrganizerForm() override;

    // Makes the panel's collection the one shown and edited, and rebuilds the view.
    void Attach(TPalettePanel* panel);
    TPalettePanel* panel() const { return panel_; }
    // The size of one image of the view (the picture box of the strip).
    void SetImageSize(const QSize& size);
    QSize ImageSize() const { return imageSize_; }
    // The requests of the open and the save dialog (title and filter).
    void SetFileDialogs(const FileDialogRequest& open, const FileDialogRequest& save);
    void SetFileName(const QString& fileName);
    QString FileName() const { return fileName_; }
    // The caption follows the folder too: a file name set before its folder shows without it.
    void SetFolder(const QString& folder) {
        folder_ = folder;
        updateCaption();
    }
    QString Folder() const { return folder_; }

    // The actions' handlers.
    void OpenActionExecute();
    void SaveActionExecute();
    void SaveAsActionExecute();
    void CopyToActionExecute();
    void PasteFromActionExecute();
    void CutActionExecute();
    void CopyActionExecute();
    void PasteActionExecute();
    void DeleteActionExecute();
    void EditActionExecute();
    // Opens a file of the folder chosen from the Open drop-down, by its name without extension.
    void OpenCollectionFile(const QString& name);

    // The enabling of every action, as on every idle update.
    void UpdateActions();
    void RebuildView();

    // The selected entries' positions in the collection, in list order.
    QList<int> SelectedIndexes() const;

    QListWidget* ColorListView = nullptr;
    QAction* OpenAction = nullptr;
    QAction* SaveAction = nullptr;
    QAction* SaveAsAction = nullptr;
    QAction* CopyToAction = nullptr;
    QAction* CutAction = nullptr;
    QAction* CopyAction = nullptr;
    QAction* PasteAction = nullptr;
    QAction* PasteFromAction = nullptr;
    QAction* DeleteAction = nullptr;
    QAction* EditAction = nullptr;
    QMenu* CollectionsMenuItem = nullptr; // the files of the Open drop-down

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void rebuildFilesMenu();
    void updateGrid();
    void updateCaption();
    // The list the file commands work on: a temporary one during Copy To and Paste From,
    // otherwise the panel's.
    TPaletteList* working() const;
    // An empty collection in the code page of the panel's (the program's language).
    std::unique_ptr<TPaletteList> newList() const;
    bool workingIsPanels() const;
    // Asks whether a changed collection is to be saved first, and saves it on Yes.
    void askToSave();
    // Opens a chosen name: as it stands, else in the folder; nothing when neither exists.
    void openName(const QString& name);
    bool loadWorking(const QString& path);
    void saveWorking(const QString& path);
    QIcon entryIcon(const TPaletteEntry& entry) const;

    const MessageFunctions& messages_;
    TXDataMemoryStream& clipboard_;
    TPalettePanel* panel_ = nullptr;
    std::unique_ptr<TPaletteList> temporary_;
    FileDialogRequest openRequest_;
    FileDialogRequest saveRequest_;
    QString folder_;
    QString fileName_;
    QString baseCaption_;
    QSize imageSize_{37, 30};
};

} // namespace varnell
