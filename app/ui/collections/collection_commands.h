#pragma once
// The main window's collection commands: the palette panel's pop-up menu with its submenu of
// collection files, adding a colour from the picture, adding, editing, deleting, copying and
// pasting entries, opening and saving collection files with their status messages, the
// pictures of the strip, the collection organizer, and the selected entry becoming the current
// reference colour.

#include "app/core/collections/palette_list.h"
#include "app/core/storage/x_data_stream.h"
#include "app/ui/common/dialog_seam.h"
#include "platform/core/memory_block.h"
#include "tintcore.h"

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace varnell {

class MessageFunctions;
class TCollectionOrganizerForm;
class TDIBImage;
class TPalettePanel;
struct Folders;
struct MainControls;
struct TConfigSettings;

// The active reference region of the active image window: its picture and its rectangle in
// picture coordinates.
struct TRegionSample {
    const TDIBImage* Picture = nullptr;
    TRect Rect{};
};

// What the collection commands need of the main window.
struct CollectionHost {
    std::function<bool()> imageWindowActive;
    // The active image window's active reference region; none without one.
    std::function<std::optional<TRegionSample>()> activeRegion;
    // Reports a command to the example recorder (add, edit, delete).
    std::function<void(const QString& command)> recordCommand;
    // The selected entry's colour (red, green, blue) for the tune dialog's base colour.
    std::function<void(const std::array<uint8_t, 3>& rgb)> baseColorChanged;
    // Something the main window's enabling depends on changed.
    std::function<void()> controlsChanged;
};

class CollectionCommands final : public QObject {
    Q_OBJECT
public:
    // `window` parents the dialogs and the organizer, which is created here, hidden.
    CollectionCommands(QWidget* window, const MainControls& controls, TPalettePanel& panel,
                       Folders& folders, TConfigSettings& config, const MessageFunctions& messages,
                       CollectionHost host);
    ~CollectionCommands() override;

    TPalettePanel& panel() const { return panel_; }
    TCollectionOrganizerForm& organizer() const { return *organizer_; }
    // The collection clipboard stream ("KQ_ColorCollection format").
    TXDataMemoryStream& clipboardStream() { return clipboard_; }

    // Start-up: the strip's button size scaled by the screen's resolution, round(dpi x size / 96).
    void ScalePanel(double dpiX, double dpiY);
    // The collection file name (also the panel's hint: the name without its folder).
    void SetPaletteFileName(const QString& path);
    QString PaletteFileName() const;

    void AddColor(uint8_t red, uint8_t green, uint8_t blue, const QString& comment,
                  std::unique_ptr<MemoryBlock> picture);
    // The colour-picking tool's message: colour 0x00BBGGRR, empty comment, no picture.
    void AddColorMessage(uint32_t color);
    void FromImageClick();
    void cmpPaletteColorChanged();
    void cmpPaletteColorClick();
    void cmpPaletteDblClick();
    void mnAddCollectionClick();
    void mnEditCollectionClick();
    void mnDeleteCollectionClick();
    void CopyColorMenuItemClick();
    void PasteColorMenuItemClick();
    void PopupMenuCollectionPopup();
    void CollectionFileMenuItemClick(const QString& caption);
    void mnOpenPaletteClick();
    void mnSavePaletteAsClick();
    // Loads a collection file into the panel; false when it failed (reported, unless the file
    // could not be opened at all).
    bool LoadCollection(const QString& path);
    bool SaveCollection(const QString& path);
    void btViewPicturesClick();
    void CollectionOrganizerSpeedButtonClick();
    // Closing: the collection is saved under its name (SaveCollectionOnExit) or, when it was
    // changed, the user is asked.
    void SaveOnClose();
    // The folders for CollectionSaveTarget: where the program writes, and the shipped
    // collections' folder.
    void SetSaveFolders(const QString& writeFolder, const QString& shipped);

    // The requests of the two collection file dialogs (title, filter, folder).
    FileDialogRequest openDialogRequest() const;
    FileDialogRequest saveDialogRequest() const;

private:
    void connectControls();
    QString text(const QString& section, int position) const;
    void showStatus(TPaletteStatus status) const;
    void record(const char* command) const;
    void changed() const;
    // The colour dialog; false when cancelled.
    bool runColorDialog(int captionPosition, uint32_t& color, QString& comment);

    QWidget* window_;
    const MainControls& c_;
    TPalettePanel& panel_;
    Folders& folders_;
    TConfigSettings& config_;
    const MessageFunctions& messages_;
    CollectionHost host_;
    TXDataMemoryStream clipboard_;
    TCollectionOrganizerForm* organizer_ = nullptr;
    QString writeFolder_;
    QString shippedFolder_;
};

} // namespace varnell
