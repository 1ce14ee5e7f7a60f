/*
 * Lets the example shows work on the main window without knowing it: most ShowHost methods hand
 * the request on to the window or to an object it owns. Menu items, the play dialog item and the
 * tip box lead to the player, which calls back through this host to open and close images. The two
 * snapshot methods save and restore the settings, the palette and the gamma texts, and must keep
 * the same order in the stream.
 */
#include "main_shows.h"

#include "app/core/collections/palette_list.h"
#include "app/core/shows/show_playback.h"
#include "app/core/storage/gamma_list.h"
#include "app/ui/collections/collection_commands.h"
#include "app/ui/collections/palette_panel.h"
#include "app/ui/operations/bottom_panel.h"
#include "app/ui/shows/app_message_hook.h"
#include "app/ui/shows/play_show_dlg.h"
#include "app/ui/shows/show_player.h"
#include "mdi_parent.h"

#include <QAction>
#include <QFileInfo>

namespace varnell {

namespace {

// The built-in examples the Examples menu plays; its later items stay hidden.
constexpr int kMenuExamples = 13;

} // namespace

// The player receives this object and the hook, so the hook has to be created before it. The
// members are destroyed in reverse, which removes the player while the hook still exists.
MainShows::MainShows(TfrmMDIVRParent& main, const TLanguage& language, QString programFolder)
    : QObject(&main), main_(main), programFolder_(std::move(programFolder)), show_(language),
      hook_(std::make_unique<AppMessageHook>()),
      player_(std::make_unique<TShowPlayer>(*this, *hook_)) {
    show_.SetErrorReporter([this](const QString& message) { main_.messages().ShowError(message); });
    show_.SetCodePage(main.storedTextCodePage());
    const MainControls& c = main.controls();
    for (QAction* item : c.mnExample)
        connect(item, &QAction::triggered, this,
                [this, item] { mnExampleClick(item->data().toInt()); });
    connect(c.mnShowPlayer, &QAction::triggered, this, &MainShows::mnShowPlayerClick);
    connect(&main, &TfrmMDIVRParent::examplePlayRequested, this,
            [this](int number) { player_->PlayExampleFile(ExampleName(number)); });
}

MainShows::~MainShows() = default;

void MainShows::mnExampleClick(int number) {
    // An item without data gives 0 from toInt and is ignored, as is 14; 13 is the last number that
    // plays.
    if (number >= 1 && number <= kMenuExamples)
        player_->PlayExampleFile(ExampleName(number));
}

void MainShows::mnShowPlayerClick() {
    TPlayShowDlg& dialog = player_->PlayDialog();
    if (!dialog.isVisible())
        dialog.show();
}

QMainWindow& MainShows::Window() {
    return main_;
}

bool MainShows::CloseAll(bool ask) {
    return main_.CloseAll(ask);
}

bool MainShows::OpenImageFile(const QString& path) {
    return main_.OpenImageFile(path);
}

QString MainShows::BaseCaption() const {
    return main_.baseCaption();
}

bool MainShows::Busy() const {
    return main_.Busy();
}

QList<ImageWindow*> MainShows::ImageWindows() const {
    return main_.imageWindows();
}

ImageWindow* MainShows::ActiveImageWindow() const {
    return main_.activeImageWindow();
}

void MainShows::WriteStateSnapshot(QIODevice& stream) {
    WriteStoredConfigSettings(stream, main_.configSettings());
    main_.collections()->panel().List().SaveToStream(stream);
    SaveGammaList(stream, main_.bottomPanel()->GammaTexts());
}

bool MainShows::ReadStateSnapshot(QIODevice& stream) {
    // The stream has no second chance at a part: settings, palette and gamma list are read in the
    // order WriteStateSnapshot wrote them. The settings take effect before the palette is read, so
    // a false result can leave them changed while the old palette stays.
    if (!ReadStoredConfigSettings(stream, main_.configSettings()))
        return false;
    main_.ApplyConfigToControls();
    auto palette = std::make_unique<TPaletteList>();
    if (!palette->LoadFromStream(stream))
        return false;
    TPalettePanel& panel = main_.collections()->panel();
    // The new list replaces the old one whole, so position and selection go back to 0 instead of
    // pointing into the former list.
    panel.TakeList(std::move(palette));
    panel.SetPosition(0);
    panel.SetSelected(0);
    main_.bottomPanel()->SetGammaTexts(LoadGammaList(stream));
    main_.UpdateControls();
    return true;
}

int MainShows::ShowSpeed() const {
    return main_.localSettings().ShowSpeed;
}

void MainShows::SetShowSpeed(int speed) {
    main_.localSettings().ShowSpeed = std::clamp(speed, kMinShowSpeed, kMaxShowSpeed);
}

const TextSource& MainShows::Texts() const {
    return main_.texts();
}

const MessageFunctions& MainShows::Messages() const {
    return main_.messages();
}

DialogSeam& MainShows::Seam() {
    return main_.messages().seam();
}

QString MainShows::ImageDirectory() const {
    return main_.folders().ImageDirectory;
}

QString MainShows::LanguageName() const {
    // The last suffix alone is dropped: a file called Dutch.new.lng gives Dutch.new.
    return QFileInfo(main_.languageFile()).completeBaseName();
}

void MainShows::ShowHelp(int context) {
    main_.showHelp(context);
}

void MainShows::UpdateControls() {
    main_.UpdateControls();
}

} // namespace varnell
