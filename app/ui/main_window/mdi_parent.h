#pragma once
// The main window TfrmMDIVRParent: the frame of the image windows with the menu, the tool bar,
// the bottom panel and the status bar. It creates its collaborators in the order of start-up,
// routes the commands to them and saves the settings when it closes.

#include "app/core/storage/config_settings.h"
#include "app/core/storage/display_settings.h"
#include "app/core/storage/folder_settings.h"
#include "app/core/storage/local_settings.h"
#include "app/core/storage/recent_files.h"
#include "app/core/storage/stored_text.h"
#include "app/core/texts/language_text_source.h"
#include "app/ui/common/help_viewer.h"
#include "app/ui/common/message_functions.h"
#include "file_commands.h"
#include "main_actions.h"

#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QTranslator>

#include <cstdint>
#include <memory>
#include <optional>

class QLabel;
class QMdiArea;
class QMimeData;
class QShortcut;

namespace varnell {

class CollectionCommands;
struct TRegionSample;
class DialogSeam;
class HelpViewer;
class ImageWindow;
class ImageWindowFactory;
class MainRecording;
class MainShows;
class PictureKit;
class TBottomPanel;
class THistogramDock;

// Private messages of the main window, kept at their numbers above the user range.
enum MainWindowEvent : int {
    kToolModeMessage = 1176,
    kAddColorMessage = 1178,
    kOpenFileHandover = 1179,
    kSaveImageRequest = 1180,
    kStartupActions = 1187,
};
QEvent::Type mainWindowEventType(MainWindowEvent message);

// A private message with its parameter: the tool mode (low byte), a colour 0x00BBGGRR, or the
// image window that asks to be saved.
class MainWindowMessage final : public QEvent {
public:
    MainWindowMessage(MainWindowEvent message, int64_t lParam, QObject* window = nullptr)
        : QEvent(mainWindowEventType(message)), lParam(lParam), window(window) {}
    int64_t lParam;
    QPointer<QObject> window;
};

// The help file: chosen like the language file (the setting "HelpFileName", then the build
// default), with the ".html" help files of this program in place of ".hlp" ones.
QString htmlHelpFile(const QString& programFolder, const QString& storedName);

struct MainWindowServices {
    DialogSeam* seam = nullptr;
    ImageWindowFactory* windows = nullptr;
    QString programFolder;
    QStringList commandLineFiles;
};

class TfrmMDIVRParent : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMDIVRParent(MainWindowServices services, QWidget* parent = nullptr);
    ~TfrmMDIVRParent() override;

    // false when the language file could not be loaded: the window closes and the program ends.
    bool created() const { return created_; }
    // Shows the window as it was placed when the program last ended (maximised included).
    void showAsPlaced();
    // Whether showAsPlaced maximises the window: as stored, or on a screen too narrow for it.
    bool startsMaximized() const { return startMaximized_; }

    bool OpenImageFile(const QString& path);
    ImageWindow* NewImageWindow(std::unique_ptr<Picture> image, const QString& name);
    ImageWindow* NewUntitledWindow(std::unique_ptr<Picture> image);
    // The next untitled name (the counter moves on), for a picture renamed in place.
    QString NextUntitledName();
    void SetBusy(bool busy) { busy_ = busy; }
    bool CloseAll(bool ask);
    void UpdateControls();
    void SetToolMode(TToolMode tool);
    void AddRecentFile(const QString& path);
    void ShowStatusText(const QString& text);
    // A file handed over by a later start of the program (empty: none).
    void HandOver(const QString& file);
    // Files dropped on the window, opened in the order given.
    void OpenDroppedFiles(const QMimeData* mime);

    ImageWindow* activeImageWindow() const;
    // The active image window's active reference region, for the collection's From image.
    std::optional<TRegionSample> activeRegionSample() const;
    QList<ImageWindow*> imageWindows() const;

    const MainControls& controls() const { return c_; }
    QMdiArea* mdiArea() const { return area_; }
    TToolMode ToolMode() const { return toolMode_; }
    int UntitledCounter() const { return untitledCounter_; }
    int CascadeSlot() const { return cascadeSlot_; }
    int WindowCounter() const { return windowCounter_; }
    const RecentFiles& recentFiles() const { return recent_; }
    const Folders& folders() const { return folders_; }
    Folders& folders() { return folders_; }
    const MessageFunctions& messages() const { return messages_; }
    TBottomPanel* bottomPanel() const { return panel_.get(); }
    TLocalSettings& localSettings() { return local_; }
    TConfigSettings& configSettings() { return config_; }
    TDisplaySettings& displaySettings() { return display_; }
    THistogramDock* histogram() const { return histogram_; }
    const QStringList& gammaList() const { return gammas_; }
    // The code page of the program's language, in which stored texts that are not UTF-8 read.
    TCodePage storedTextCodePage() const { return codePage_; }
    const TextSource& texts() const { return texts_; }
    QString helpFile() const { return helpFile_; }
    // The language file the texts come from.
    QString languageFile() const { return languageFile_; }
    HelpViewer* helpViewer() const { return helpViewer_; }
    // Shows help context `context` of the help file in the program's help viewer (0: contents).
    void showHelp(int context);
    bool Busy() const { return busy_; }
    CollectionCommands* collections() const { return collections_; }
    // The caption without an example's name.
    QString baseCaption() const { return baseCaption_; }
    // The controls that show the working settings, set from them.
    void ApplyConfigToControls();
    // The example shows: the show, the player and the message hook.
    MainShows* shows() const { return shows_; }
    // The recording side of the example shows; Recording() while the Example Master records.
    MainRecording* recording() const { return recording_; }
    bool Recording() const;

signals:
    // The Techniques dialog asked to play the example of a technique (number 1..15).
    void examplePlayRequested(int number);
    // The From-image tool took a colour (0x00BBGGRR) for the palette panel.
    void colorAdded(uint32_t color);

protected:
    void closeEvent(QCloseEvent* event) override;
    void customEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool loadLanguage();
    void connectCommands();
    void StartupActions();
    void refreshRecentMenu();
    void windowCommand(QObject* sender);
    bool closeQuery(ImageWindow& window);
    void showAbout();
    void saveSettings();

    MainWindowServices services_;
    // The settings records and the text table of the running program, read at start-up and
    // handed by reference to the collaborators that use them.
    TConfigSettings config_;
    TLocalSettings local_;
    TDisplaySettings display_;
    TLanguage language_;
    LanguageTextSource texts_;
    MessageFunctions messages_;
    std::unique_ptr<PictureKit> kit_;
    QTranslator qtTexts_; // Qt's own dialog texts in the chosen language
    QStringList gammas_;  // the gamma dialog's list, until the gamma dialog lands
    bool startMaximized_ = false;
    Folders folders_;
    RecentFiles recent_;
    std::unique_ptr<FileCommands> files_;
    std::unique_ptr<TBottomPanel> panel_;
    CollectionCommands* collections_ = nullptr; // owned as a child of the window
    THistogramDock* histogram_ = nullptr;       // owned as a child of the window
    MainShows* shows_ = nullptr;                // owned as a child of the window
    MainControls c_;
    QMdiArea* area_ = nullptr;
    QLabel* statusPanel0_ = nullptr;
    QLabel* statusPanel1_ = nullptr;
    QPointer<HelpViewer> helpViewer_;
    QShortcut* makeExample_ = nullptr; // Ctrl+M of the hidden example master item
    QString baseCaption_;
    QString helpFile_;
    QString languageFile_;
    TToolMode toolMode_ = kToolNone;
    int untitledCounter_ = 0;
    int cascadeSlot_ = 0;
    int windowCounter_ = 0;
    bool busy_ = false;
    MainRecording* recording_ = nullptr; // owned as a child of the window
    TCodePage codePage_ = TCodePage::Windows1252; // of stored texts that are not UTF-8
    bool created_ = false;
    bool closed_ = false;
};

} // namespace varnell
