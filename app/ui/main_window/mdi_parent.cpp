/*
 * Runs the frame around the image windows and joins its menus, tool bars and bottom panel to the
 * objects that do the work. The constructor brings these objects up in a fixed order, and
 * callbacks handed out early test for the ones that come later. Afterwards an action, a posted
 * event or a drop reaches a handler here, and changes to windows or tool end in UpdateControls,
 * which works out the enabled controls from the current state. Closing asks about unsaved images
 * first, then ends a recording and stores the settings.
 */
#include "mdi_parent.h"
#include "window_placement.h"

#include "app/core/collections/collection_folder.h"
#include "app/core/marks/ref_region_list.h"
#include "app/core/operations/operation_traits.h"
#include "app/core/operations/update_controls.h"
#include "app/core/storage/gamma_list.h"
#include "app/core/storage/program_folder.h"
#include "app/core/storage/registry_settings.h"
#include "app/core/texts/language_files.h"
#include "app/core/texts/qt_translation.h"
#include "app/core/texts/text_positions.h"
#include "app/ui/collections/collection_commands.h"
#include "app/ui/collections/palette_panel.h"
#include "app/ui/common/dialog_seam.h"
#include "app/ui/common/form_translator.h"
#include "app/ui/common/help_viewer.h"
#include "app/ui/common/icons.h"
#include "app/ui/image_window/image_clipboard.h"
#include "app/ui/image_window/image_window_seam.h"
#include "app/ui/image_window/tool_context.h"
#include "app/ui/operations/bottom_panel.h"
#include "app/ui/operations/correction_preview_form.h"
#include "app/ui/operations/histogram_dock.h"
#include "app/ui/operations/progress_form.h"
#include "app/ui/shows/app_message_hook.h"
#include "app/ui/shows/example_recorder.h"
#include "app/ui/shows/translate_example_form.h"
#include "device_commands.h"
#include "display_hooks.h"
#include "drag_drop.h"
#include "image_menu.h"
#include "main_recording.h"
#include "main_shows.h"
#include "main_texts.h"
#include "operation_hooks.h"
#include "reference_commands.h"
#include "tip_box.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QDoubleSpinBox>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

namespace varnell {

namespace {

constexpr int kWmUser = 1024;
constexpr int kCascadeStep = 22;
// The most lines of the About box; missing ones are left out.
constexpr int kAboutLines = 4;

QString common(const TextSource& texts, int position) {
    return texts.text(QStringLiteral("Common"), position);
}

// The status panel 1 text of each tool ("Common" positions; -1: empty).
int toolStatusText(TToolMode tool) {
    switch (tool) {
    case kToolZoomIn:
        return CommonText::ZoomInHint;
    case kToolZoomOut:
        return CommonText::ZoomOutHint;
    case kToolRefWhite:
    case kToolRefBlack:
    case kToolRefGray:
    case kToolRefColor:
    case kToolRefLight:
    case kToolRefDark:
    case kToolRefNegative:
        return CommonText::MarkReferenceHint;
    case kToolCrop:
        return CommonText::CropHint;
    case kToolRectAreaInt:
    case kToolRectAreaExt:
        return CommonText::DragAreaHint;
    case kToolPolyAreaInt:
    case kToolPolyAreaExt:
        return CommonText::DrawAreaOutlineHint;
    default:
        return -1;
    }
}

} // namespace

// An empty stored name counts as no stored name, so ChooseHtmlHelpFile is told nullopt and not an
// empty path.
QString htmlHelpFile(const QString& programFolder, const QString& storedName) {
    return ChooseHtmlHelpFile(programFolder,
                              storedName.isEmpty() ? std::nullopt : std::optional(storedName));
}

namespace {

// The file kit reports percentages; the progress box takes fractions and may cancel.
int32_t kitProgressThroughBox(int32_t percent) {
    // The divisor has to be 100.0: 45 then becomes 0.45, whereas an integer division would give 0
    // for each value below 100. A result of 0 from the box is the request to cancel.
    return TProgressForm::ProgressCallback(percent / 100.0) != 0 ? kKitContinue : kKitCancel;
}

} // namespace

// Message numbers are counted from kWmUser and moved into Qt's range for user events: 1029, for
// example, becomes QEvent::User + 5. Senders and customEvent must both go through this function to
// agree on the type.
QEvent::Type mainWindowEventType(MainWindowEvent message) {
    return static_cast<QEvent::Type>(QEvent::User + (message - kWmUser));
}

// The order of the steps matters, since later objects take references or pointers to earlier ones.
// created_ is set at the very end; until then closeEvent accepts without saving, and the refresh
// after input is held back.
TfrmMDIVRParent::TfrmMDIVRParent(MainWindowServices services, QWidget* parent)
    : QMainWindow(parent), services_(std::move(services)), texts_(language_, YclLanguage()),
      messages_(*services_.seam, texts_, this) {
    setObjectName(QStringLiteral("frmMDIVRParent"));
    setWindowIcon(programIcon(IconId::Program));
    area_ = new QMdiArea(this);
    area_->setObjectName(QStringLiteral("ClientArea"));
    area_->setBackground(QColor(128, 128, 128));
    setCentralWidget(area_);
    // The controls must exist before loadLanguage writes texts into them and before
    // CollectionCommands is given c_.
    c_ = buildMainControls(this);
    statusPanel0_ = new QLabel(this);
    statusPanel0_->setObjectName(QStringLiteral("StatusPanel0"));
    statusPanel1_ = new QLabel(this);
    statusPanel1_->setObjectName(QStringLiteral("StatusPanel1"));
    statusPanel0_->setMinimumWidth(320);
    c_.statusBar->addWidget(statusPanel0_);
    c_.statusBar->addWidget(statusPanel1_, 1);

    // 1. The collection clipboard stream and the tune dialog's callback come with the
    //    collection and operation work.
    // 2. Language.
    if (!loadLanguage()) {
        // The constructor is still running, so the close waits for the event loop. created_ is not
        // set on this path, which lets closeEvent accept at once without touching collections_ or
        // the other objects that are created further down.
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    kit_ = std::make_unique<FilePictureKit>(language_);
    if (auto* qt = dynamic_cast<QtDialogSeam*>(services_.seam)) {
        // The loader keeps a plain pointer to the kit, so the seam must not ask for previews once
        // kit_ is gone. Another kind of seam gets neither the loader nor the translated answers.
        qt->setPreviewLoader(
            [kit = kit_.get()](const QString& path) { return kit->preview(path); });
        const QString common = QStringLiteral("Common");
        qt->setAnswerTexts(texts_.text(common, CommonText::Yes),
                           texts_.text(common, CommonText::No),
                           texts_.text(common, CommonText::Cancel));
    }
    // 3. Folders and the local settings; the collection folder exists from now on.
    folders_ = readFolders();
    LoadLocalSettings(local_);
    display_ = LoadDisplaySettings();
    const QString writeFolder = writableProgramFolder();
    const QString shippedCollections =
        QDir(services_.programFolder).filePath(QStringLiteral("Collection"));
    PlaceCollectionFolder(folders_, writeFolder, shippedCollections);
    // These callbacks may run while the rest of the window is still being built. They read
    // recording_ and panel_ at the time of the call and do nothing as long as these are null.
    collections_ = new CollectionCommands(
        this, c_, *qobject_cast<TPalettePanel*>(c_.cmpPalette), folders_, config_, messages_,
        CollectionHost{[this] { return activeImageWindow() != nullptr; },
                       [this] { return activeRegionSample(); },
                       [this](const QString&) {
                           if (recording_ != nullptr)
                               recording_->Recorder().RecordPopupCommand();
                       },
                       [this](const std::array<uint8_t, 3>& rgb) {
                           // The three bytes are passed on in reverse order: an array of 10, 20,
                           // 30 arrives at SetBaseColor as 30, 20, 10.
                           if (panel_)
                               panel_->tuneForm().SetBaseColor(rgb[2], rgb[1], rgb[0]);
                       },
                       [this] { UpdateControls(); }});
    collections_->SetSaveFolders(writeFolder, shippedCollections);
    connect(this, &TfrmMDIVRParent::colorAdded, collections_, &CollectionCommands::AddColorMessage);
    collections_->SetPaletteFileName(folders_.PaletteFileName);
    // 4. Recording and player flags: the example shows come after the file commands.
    // 5. Help file.
    helpFile_ = htmlHelpFile(services_.programFolder,
                             ReadSettingString(QString::fromLatin1(kDirSection),
                                               QStringLiteral("HelpFileName"), QString()));
    // 6. Titles.
    baseCaption_ =
        QString::fromLatin1(kProductName) + QLatin1Char(' ') + QString::fromLatin1(kVersionText);
    setWindowTitle(baseCaption_);
    // 7. The working settings; without stored ones the window keeps its first placement.
    LoadConfigSettings(config_, capturePlacement(*this));
    // 8-11. The palette panel's scaling, the example master, the play dialog, the contrast and
    //       tune dialogs and the progress box come with their own work; the gamma list is
    //       read here for the gamma dialog.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        collections_->ScalePanel(screen->logicalDotsPerInchX(), screen->logicalDotsPerInchY());
    gammas_ = DefaultGammaTexts();
    ReadStoredGammaList(gammas_);
    // 12. The collection, then the settings into the controls.
    collections_->LoadCollection(folders_.PaletteFileName);
    // This comes before connectCommands, so the check boxes and colour buttons are set without
    // their handlers writing into config_.
    ApplyConfigToControls();
    // 13.
    SetToolMode(kToolNone);
    untitledCounter_ = 0;
    busy_ = false;
    connectCommands();
    InstallImageCommands(*this, *services_.seam, services_.windows);
    InstallDeviceCommands(*this, *services_.seam);
    // The panel has to exist before the next steps: it takes over the gamma texts, and the
    // histogram is built on it.
    panel_ = InstallOperations(*this, *services_.seam, services_.programFolder);
    panel_->SetGammaTexts(gammas_);
    ShowAllOperations(c_, display_.ShowAllOperations);
    histogram_ = InstallHistogram(*this, *panel_, display_);
    InstallReferenceCommands(*this, *services_.seam);
    UpdateControls();
    // 14. Recent files.
    recent_.read();
    refreshRecentMenu();
    // The file commands reach the window through these callbacks alone, in the order new window,
    // busy start, busy end, recent menu, progress, opening starts and opening ends. The last two
    // report to the recorder, which is created further down, hence the null tests.
    files_ = std::make_unique<FileCommands>(
        messages_, *kit_, local_, folders_, recent_,
        FileCommandHost{[this](std::unique_ptr<Picture> p, const QString& name) {
                            return NewImageWindow(std::move(p), name);
                        },
                        [this](const QString& text) {
                            // busy_ is set before the box appears, so input handled while it is up
                            // does not set off the refresh installed in the message hook. It is
                            // cleared again once the box is finished.
                            busy_ = true;
                            panel_->progressForm().ShowBusyText(text, true, config_.ProgressDelay);
                        },
                        [this] {
                            panel_->progressForm().Finish();
                            busy_ = false;
                        },
                        [this] { refreshRecentMenu(); }, &kitProgressThroughBox,
                        [this] {
                            if (recording_ != nullptr)
                                recording_->Recorder().OpenFileStarts();
                        },
                        [this](const QString& chosen) {
                            if (recording_ != nullptr)
                                recording_->Recorder().OpenFileEnds(chosen);
                        }});
    // The example shows, with the application-wide message hook, and their recording side.
    shows_ = new MainShows(*this, language_, services_.programFolder);
    // The recording side takes the hook and the player from shows_, so shows_ has to be created
    // first.
    recording_ = new MainRecording(*this, *shows_, shows_->Hook(), shows_->Player());
    shows_->Hook().SetAfterInput([this] {
        if (created_ && !busy_)
            UpdateControls();
    });
    // 15. Placement: the stored one, or a sensible first size on the current screen.
    // Without stored settings the record holds the window's placement of this moment, which
    // is no choice of the user's: the window then gets a first size of its own.
    const bool stored = !(config_.MainWindowPlacement == capturePlacement(*this));
    if (stored && restorePlacement(*this, config_.MainWindowPlacement)) {
        // The maximised state is just remembered here; showAsPlaced acts on it when the window is
        // shown.
        startMaximized_ = config_.MainWindowPlacement.ShowCmd == kShowMaximized;
    } else {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // Wide enough for the whole bottom row when the screen allows, so that no control of
        // it is squeezed over its neighbour.
        const int wanted = std::max(1280, c_.bottomPanel->sizeHint().width() + 16);
        // A screen narrower than that (1024 x 768) gets the whole width: the window starts
        // maximised, so that no tool bar hides a command.
        const bool narrow = wanted > screen.width() * 95 / 100;
        // With 1920 x 1080 free pixels and 1280 wanted, the limit is 1824, so the window becomes
        // 1280 x 860. With 1024 x 768 the limit is 972, so it is narrow and gets 1024 x 691 as its
        // size beneath the maximised state.
        resize(narrow ? screen.width() : wanted, std::min(860, screen.height() * 9 / 10));
        move(screen.center() - rect().center());
        startMaximized_ = narrow;
    }
    // 16. The crop cursor is the image window's (registered by the cursor pictures).
    // 17. Dropped files.
    setAcceptDrops(true);
    // 18.
    QCoreApplication::postEvent(this, new QEvent(mainWindowEventType(kStartupActions)));
    // 19. Image correction, in the settings as in the menu: a stored operation does not
    // outlive the start.
    config_.Operation = OperationByte(TOperationCode::ImageCorrection);
    // The operation byte serves as the index into operationItems, so the menu items must stay in
    // the order of the operation codes.
    c_.operationItems[config_.Operation]->setChecked(true);
    created_ = true;
}

TfrmMDIVRParent::~TfrmMDIVRParent() {
    // Closing sub-windows while the base classes go must not reach the enabling routine.
    if (area_ != nullptr)
        area_->disconnect(this);
}

// When this runs after connectCommands, as on restoring a snapshot, the check boxes and colour
// buttons call their handlers, which store the value just read from config_ and so change nothing.
// Gamma has no such source here and starts again at 1.0.
void TfrmMDIVRParent::ApplyConfigToControls() {
    c_.rbtColor->setChecked(config_.ColorMode == 0);
    c_.rbtColorBrightness->setChecked(config_.ColorMode == 1);
    c_.rbtBrightness->setChecked(config_.ColorMode == 2);
    c_.edtLayerRange->setValue(config_.LayerRange);
    c_.chbAuto->setChecked(config_.AutoCorrection);
    c_.edtGamma->setValue(1.0);
    c_.edtFilterRange->setValue(config_.FilterRange);
    c_.edtFilterPasses->setValue(config_.FilterPasses);
    c_.cmbCreateNewImage->setChecked(config_.CreateNewWindow);
}

// Returns false when the text table can't be loaded, on which the constructor queues the close.
// languageFile_ is set before that, whatever the outcome. An empty stored name is treated as none,
// so that ChooseLanguageFile makes the choice.
bool TfrmMDIVRParent::loadLanguage() {
    const QString stored = ReadSettingString(QString::fromLatin1(kDirSection),
                                             QStringLiteral("LanguageFileName"), QString());
    const QString path = ChooseLanguageFile(
        services_.programFolder, stored.isEmpty() ? std::nullopt : std::optional(stored));
    languageFile_ = path;
    YclLanguage().LoadLanguage(path);
    InstallQtTranslation(qtTexts_, path); // without it Qt's dialogs stay in English
    TranslateComponentTree(this, QStringLiteral("Common"), texts_);
    if (!language_.LoadFromFile(path)) {
        // The text table is empty here, so the box has an empty caption.
        messages_.ShowError(FormatText(QStringLiteral("Can't open file %s"), {path}));
        return false;
    }
    // The positional texts come out of the table that LoadFromFile has just filled, so this can't
    // move above it.
    applyPositionalTexts(this, texts_, mainWindowTexts());
    // Stored texts that are not UTF-8 read in the code page of the program's language.
    const QString language = TLanguage::ReadLanguageName(path);
    // A file that names no language is judged by its own name: Dutch.lng then counts as Dutch.
    codePage_ =
        CodePageOfLanguage(language.isEmpty() ? QFileInfo(path).completeBaseName() : language);
    qobject_cast<TPalettePanel*>(c_.cmpPalette)->SetCodePage(codePage_);
    return true;
}

void TfrmMDIVRParent::connectCommands() {
    MainControls& c = c_;
    auto open = [this] { files_->mnOpenClick(this); };
    connect(c.mnOpen, &QAction::triggered, this, open);
    connect(c.tbOpen, &QAction::triggered, this, open);
    // Without an active image window the command does nothing, so it need not rely on the item
    // being disabled.
    auto saveAs = [this] {
        if (ImageWindow* w = activeImageWindow())
            files_->saveImageAs(this, *w);
    };
    connect(c.mnSaveAs, &QAction::triggered, this, saveAs);
    connect(c.tbSaveAs, &QAction::triggered, this, saveAs);
    connect(c.mnSendTo, &QAction::triggered, this,
            [this] { files_->mnSendToClick(activeImageWindow()); });
    // Each slot is connected once and looks up its file when clicked, so it follows later changes
    // of the list. The count is tested because the list may be shorter than the row of slots.
    for (size_t i = 0; i < c.mnRecentFile.size(); ++i)
        connect(c.mnRecentFile[i], &QAction::triggered, this, [this, i] {
            if (static_cast<int>(i) < recent_.count())
                OpenImageFile(recent_.files().at(static_cast<int>(i)));
        });
    connect(c.mnExit, &QAction::triggered, this, &QWidget::close);

    // The sender travels with the connection, and windowCommand tells the commands apart by
    // comparing it with the controls. The entries must be QActions, since the cast back gives null
    // for anything else.
    for (QObject* sender :
         {static_cast<QObject*>(c.mnWindowTile), static_cast<QObject*>(c.tbTile),
          static_cast<QObject*>(c.mnWindowCascade), static_cast<QObject*>(c.mnWindowCloseAll),
          static_cast<QObject*>(c.tbCloseAll), static_cast<QObject*>(c.mnWindowFitToImage),
          static_cast<QObject*>(c.mnWindowFitImageToWindow),
          static_cast<QObject*>(c.tbFitImageToWindow), static_cast<QObject*>(c.tbNextWindow),
          static_cast<QObject*>(c.tbZoom1to1), static_cast<QObject*>(c.mnWindowZoomIn),
          static_cast<QObject*>(c.mnWindowZoomOut)})
        connect(qobject_cast<QAction*>(sender), &QAction::triggered, this,
                [this, sender] { windowCommand(sender); });

    for (auto [button, code] : c.toolButtons) {
        const TToolMode tool = code;
        if (auto* a = qobject_cast<QAction*>(button))
            connect(a, &QAction::triggered, this, [this, tool] { SetToolMode(tool); });
        else if (auto* b = qobject_cast<QToolButton*>(button))
            connect(b, &QToolButton::clicked, this, [this, b, tool] {
                SetToolMode(tool);
                // SetToolMode presses btRefColor for kToolRefColor, whichever button was clicked.
                // Checking the clicked button afterwards makes it show as pressed too.
                b->setChecked(true);
            });
    }
    connect(c.btDeleteHatchAreas, &QAction::triggered, this, [this] {
        if (ImageWindow* w = activeImageWindow())
            w->deleteAllAreas();
        UpdateControls();
    });
    connect(c.chbAuto, &QCheckBox::toggled, this, [this](bool on) { config_.AutoCorrection = on; });
    connect(c.cmbCreateNewImage, &QCheckBox::toggled, this,
            [this](bool on) { config_.CreateNewWindow = on; });
    const std::pair<QRadioButton*, uint8_t> modes[] = {
        {c.rbtColor, 0}, {c.rbtColorBrightness, 1}, {c.rbtBrightness, 2}};
    for (auto [button, mode] : modes) {
        const uint8_t m = mode;
        // Going from Color to Brightness sends toggled(false) from one button and toggled(true)
        // from the other. Since the first is ignored, ColorMode ends as 2 in whatever order they
        // arrive.
        connect(button, &QRadioButton::toggled, this, [this, m](bool on) {
            if (on)
                config_.ColorMode = m;
        });
        connect(button, &QWidget::customContextMenuRequested, this, [this, button](QPoint at) {
            c_.TuneColorMenuItem1->setEnabled(activeImageWindow() != nullptr);
            c_.UseRefColorPopupMenu->popup(button->mapToGlobal(at));
        });
    }
    connect(c.cmpPalette, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        c_.TuneColorMenuItem->setEnabled(activeImageWindow() != nullptr);
        c_.PopupMenuCollection->popup(c_.cmpPalette->mapToGlobal(at));
    });
    area_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(area_, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        // The refresh comes first, so the menu opens with items that match the present clipboard
        // and windows.
        UpdateControls();
        c_.ClipboardPopupMenu->popup(area_->mapToGlobal(at));
    });

    connect(c.mnHelpYourfirststep, &QAction::triggered, this, [this] { showHelp(7); });
    connect(c.mnHelpContents, &QAction::triggered, this, [this] { showHelp(0); });
    connect(c.mnHelpTechnicalSupport, &QAction::triggered, this, [this] { showHelp(13); });
    connect(c.mnHelpAbout, &QAction::triggered, this, &TfrmMDIVRParent::showAbout);
    connect(c.mnTranslateExample, &QAction::triggered, this, [this] {
        RunTranslator(this, messages_, language_, services_.programFolder, codePage_);
    });

    // The example master is hidden from the menu and reached through its shortcut.
    // A hidden action has no working shortcut, so the window holds it; UpdateControls enables
    // it with the item's rule (it shares the item's name).
    auto* makeExample = makeExample_ = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_M), this);
    makeExample->setObjectName(QStringLiteral("mnMakeExample"));
    // The shortcut sends the hidden item's own signal, so whatever is connected to the item, such
    // as MainRecording, runs as if it had been chosen.
    connect(makeExample, &QShortcut::activated, this,
            [this] { emit c_.mnMakeExample->triggered(false); });

    // Both the active window and the clipboard's content feed the enabling rules, so a change of
    // either needs a refresh.
    connect(area_, &QMdiArea::subWindowActivated, this, [this] { UpdateControls(); });
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &TfrmMDIVRParent::UpdateControls);
}

void TfrmMDIVRParent::customEvent(QEvent* event) {
    const QEvent::Type type = event->type();
    // The startup event is posted as a plain QEvent, so it must be handled before the cast below,
    // which turns away events that carry no message data. Being posted, it arrives after the
    // constructor has returned.
    if (type == mainWindowEventType(kStartupActions)) {
        StartupActions();
        return;
    }
    auto* message = dynamic_cast<MainWindowMessage*>(event);
    if (message == nullptr)
        return;
    if (type == mainWindowEventType(kToolModeMessage)) {
        // The tool sits in the lowest byte: an lParam of 0x1203 gives 3. Numbers that ToolModeOf
        // doesn't know are dropped, and the tool already in use isn't set a second time.
        const std::optional<TToolMode> tool = ToolModeOf(static_cast<int>(message->lParam & 0xFF));
        if (tool && *tool != toolMode_)
            SetToolMode(*tool);
    } else if (type == mainWindowEventType(kAddColorMessage)) {
        // The mask keeps the three colour bytes: 0x12AABBCC is sent on as 0xAABBCC.
        emit colorAdded(static_cast<uint32_t>(message->lParam) & 0x00FFFFFFu);
    } else if (type == mainWindowEventType(kSaveImageRequest)) {
        // Only a window of this frame that still exists is saved.
        for (ImageWindow* w : imageWindows())
            if (w->subWindow() == message->window)
                files_->saveImageAs(this, *w);
    }
}

void TfrmMDIVRParent::StartupActions() {
    if (QScreen* screen = QGuiApplication::primaryScreen(); screen && screen->depth() < 16)
        messages_.ShowWarning(common(texts_, CommonText::FewScreenColors));
    // Files from the command line take the place of the tip box, which is not shown in that case
    // even when tips are switched on.
    if (!services_.commandLineFiles.isEmpty()) {
        for (const QString& file : services_.commandLineFiles)
            OpenImageFile(file);
        return;
    }
    if (!local_.DisplayTips)
        return;
    TTipBox tips(texts_, local_.TipNumber, local_.DisplayTips, this);
    // The signal leads to MainShows, which plays the example that belongs to the tip. Closing the
    // box in another way plays nothing.
    if (services_.seam->runModal(tips) == QDialog::Accepted)
        emit examplePlayRequested(exampleNumberForTip(local_.TipNumber));
}

bool TfrmMDIVRParent::OpenImageFile(const QString& path) {
    const bool opened = files_->OpenImageFile(path);
    // The refresh follows a failed opening as well, so the callers need not do it themselves.
    UpdateControls();
    return opened;
}

ImageWindow* TfrmMDIVRParent::NewImageWindow(std::unique_ptr<Picture> image, const QString& name) {
    // Numbering and cascade start afresh once the last image window is gone. This has to be tested
    // before the new window is created, as it would be counted otherwise.
    if (imageWindows().isEmpty()) {
        cascadeSlot_ = 0;
        untitledCounter_ = 0;
        windowCounter_ = 0;
    }
    ImageWindowCallbacks callbacks;
    callbacks.statusText = [this](const QString& text) { ShowStatusText(text); };
    callbacks.closeQuery = [this](ImageWindow& w) { return closeQuery(w); };
    // Slots 0 to 7 put the windows at offsets 0, 22, 44 and so on up to 154 pixels in both
    // directions; the ninth window starts at 0 again.
    const QPoint topLeft(kCascadeStep * cascadeSlot_, kCascadeStep * cascadeSlot_);
    ImageWindow* window = services_.windows->create(*area_, toolMode_, std::move(image), name,
                                                    topLeft, std::move(callbacks));
    window->setCreationNumber(windowCounter_);
    // The signal is sent in the middle of the destruction, so the refresh waits for the event loop
    // and then sees the window list as it is afterwards.
    connect(window->subWindow(), &QObject::destroyed, this,
            [this] { QTimer::singleShot(0, this, &TfrmMDIVRParent::UpdateControls); });
    cascadeSlot_ = cascadeSlot_ >= 7 ? 0 : cascadeSlot_ + 1;
    ++windowCounter_;
    // The first window in an empty frame has the current tool applied once more, which brings
    // buttons, status text and cursor into line with it.
    if (imageWindows().size() == 1)
        SetToolMode(toolMode_);
    UpdateControls();
    return window;
}

ImageWindow* TfrmMDIVRParent::NewUntitledWindow(std::unique_ptr<Picture> image) {
    // The counters restart before the name is made, so that the first untitled window after
    // all were closed is number 0 and the next one number 1 (not 0 again).
    if (imageWindows().isEmpty())
        untitledCounter_ = 0;
    const QString name = FormatText(common(texts_, CommonText::Untitled),
                                    {static_cast<long long>(untitledCounter_)});
    ImageWindow* window = NewImageWindow(std::move(image), name);
    // The counter moves on after the window exists, because NewImageWindow sets it to 0 when the
    // frame was empty. Number 99 is followed by 0.
    untitledCounter_ = untitledCounter_ >= 99 ? 0 : untitledCounter_ + 1;
    return window;
}

// Takes a number without creating a window: with the counter at 4 the name carries 4 and the next
// caller gets 5. Unlike NewUntitledWindow it does not restart the count when no window is open.
QString TfrmMDIVRParent::NextUntitledName() {
    const QString name = FormatText(common(texts_, CommonText::Untitled),
                                    {static_cast<long long>(untitledCounter_)});
    untitledCounter_ = untitledCounter_ >= 99 ? 0 : untitledCounter_ + 1;
    return name;
}

// Tells whether the window may close. With PromptToSave off, or with a saved picture, the answer
// is true without a question; Cancel, like an unexpected answer, gives false.
bool TfrmMDIVRParent::closeQuery(ImageWindow& window) {
    if (!config_.PromptToSave || window.saved())
        return true;
    const QString question = FormatText(
        texts_.text(QStringLiteral("Child window"), ChildWindowText::PictureChangedSaveIt),
        {window.fileName()});
    switch (messages_.AskYesNoCancel(question)) {
    case MessageAnswer::Yes:
        // The save request of a closing window; cancelling the dialog still closes it.
        files_->saveImageAs(this, window);
        return true;
    case MessageAnswer::No:
        return true;
    default:
        return false;
    }
}

// Closes the active window first and goes on until none is left. A refusal returns false and keeps
// the remaining windows, but those already closed stay closed: with three windows and Cancel at
// the second, two remain. Without ask, unsaved changes are dropped silently.
bool TfrmMDIVRParent::CloseAll(bool ask) {
    while (true) {
        const QList<ImageWindow*> windows = imageWindows();
        if (windows.isEmpty())
            break;
        ImageWindow* window = activeImageWindow();
        if (window == nullptr)
            window = windows.first();
        if (ask && !closeQuery(*window))
            return false;
        // Deleting removes the sub-window at once, so the list fetched in the next pass is shorter
        // and the loop comes to an end.
        delete window->subWindow();
    }
    UpdateControls();
    return true;
}

// Gives nothing when no image window is active, when it offers no ToolContext or when no region is
// active; the cast of a null window is null too. The sample points to the window's own picture, so
// it must not be kept beyond the life of that window.
std::optional<TRegionSample> TfrmMDIVRParent::activeRegionSample() const {
    ImageWindow* window = activeImageWindow();
    auto* tools = dynamic_cast<ToolContext*>(window);
    const TRefRegion* region = tools ? tools->Regions().ActiveRegion() : nullptr;
    if (region == nullptr)
        return std::nullopt;
    return TRegionSample{&window->picture(), ToEngineRect(region->Rect)};
}

ImageWindow* TfrmMDIVRParent::activeImageWindow() const {
    return imageWindowOf(area_->activeSubWindow());
}

// Sub-windows that hold no image window are left out, so the count can be lower than that of the
// area. The order is that of activation, not of creation.
QList<ImageWindow*> TfrmMDIVRParent::imageWindows() const {
    QList<ImageWindow*> list;
    for (QMdiSubWindow* sub : area_->subWindowList(QMdiArea::ActivationHistoryOrder))
        if (ImageWindow* w = imageWindowOf(sub))
            list.append(w);
    return list;
}

bool TfrmMDIVRParent::Recording() const {
    return recording_ != nullptr && recording_->Recording();
}

// Collects the state into a ControlState, has computeEnabling turn it into pairs of name and flag,
// and applies these to the controls found by name. It already runs from SetToolMode in the
// constructor, before the panel and the histogram exist, which is why both are tested for null.
void TfrmMDIVRParent::UpdateControls() {
    ControlState s;
    s.imageWindowCount = static_cast<int>(imageWindows().size());
    ImageWindow* active = activeImageWindow();
    s.activeImage = active != nullptr;
    s.recording = Recording();
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    s.clipboardHasDib = MimeHasPicture(clip);
    // Without an active window these fields keep the defaults of ControlState.
    if (active != nullptr) {
        s.activeAreasEmpty = active->areasEmpty();
        s.activeRegionsEmpty = active->regionsEmpty();
        s.activeStateFlag = active->picture().StateFlag();
        s.activeHasBlackAndWhite = active->hasBlackAndWhite();
        s.activeCanUndo = active->canUndo();
        s.activeCanRedo = active->canRedo();
    }
    s.repeatable = panel_ && panel_->runner().RepeatAvailable();
    s.toolMode = toolMode_;
    s.paletteEmpty = collections_ == nullptr || collections_->panel().IsEmpty();
    for (const ControlEnabling& e : computeEnabling(s)) {
        QObject* object = RuledControl(c_, e.name);
        // A menu is switched through its menuAction, which is its entry in the parent menu.
        // Actions and widgets share no common setEnabled, so the others are set through the
        // property that both have. Names without a control are passed over.
        if (auto* menu = qobject_cast<QMenu*>(object))
            menu->menuAction()->setEnabled(e.enabled);
        else if (object != nullptr)
            object->setProperty("enabled", e.enabled);
        if (object == c_.mnMakeExample && makeExample_ != nullptr)
            makeExample_->setEnabled(e.enabled);
    }
    if (panel_)
        RefreshOperations(*panel_);
    if (histogram_ != nullptr)
        histogram_->Refresh();
}

// Stores the tool and brings buttons, status text and cursors into line with it. kToolNone
// releases the buttons, and setting the same tool again is harmless, as NewImageWindow does for
// the first window.
void TfrmMDIVRParent::SetToolMode(TToolMode tool) {
    toolMode_ = tool;
    for (auto [button, code] : c_.toolButtons) {
        const bool down = code == tool && tool != kToolNone;
        if (auto* a = qobject_cast<QAction*>(button))
            a->setChecked(down);
        else if (auto* b = qobject_cast<QToolButton*>(button))
            b->setChecked(down && (tool != kToolRefColor || b == c_.btRefColor));
    }
    const int status = toolStatusText(tool);
    statusPanel1_->setText(status < 0 ? QString() : common(texts_, status));
    for (ImageWindow* w : imageWindows())
        w->setToolCursor(tool);
    UpdateControls();
}

void TfrmMDIVRParent::AddRecentFile(const QString& path) {
    if (recent_.add(path))
        refreshRecentMenu();
}

void TfrmMDIVRParent::refreshRecentMenu() {
    c_.mnSeparatorRecentFiles->setVisible(recent_.count() > 0);
    for (int i = 0; i < RecentFiles::kMaxCount; ++i) {
        QAction* item = c_.mnRecentFile[static_cast<size_t>(i)];
        const bool present = i < recent_.count();
        item->setVisible(present);
        // The first file gets a text such as "&1 picture.bmp", where the ampersand makes the digit
        // the access key. The number goes in before the path, so a percent sign in a path is not
        // taken for a placeholder.
        item->setText(present ? QStringLiteral("&%1 %2").arg(i + 1).arg(recent_.files().at(i))
                              : QString());
    }
}

void TfrmMDIVRParent::ShowStatusText(const QString& text) {
    statusPanel0_->setText(text);
}

// Brings the window to the front and opens the file, if one is given. A minimised window has to be
// restored first, since raising doesn't do that; an empty name just brings the window forward.
void TfrmMDIVRParent::HandOver(const QString& file) {
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    if (!file.isEmpty())
        OpenImageFile(file);
}

// The order of the tests matters: the commands above the null test work without an image window,
// and those below it use active without further checks. A new command must go on the proper side.
void TfrmMDIVRParent::windowCommand(QObject* sender) {
    const MainControls& c = c_;
    ImageWindow* active = activeImageWindow();
    if (sender == c.mnWindowTile || sender == c.tbTile)
        area_->tileSubWindows();
    else if (sender == c.mnWindowCascade)
        area_->cascadeSubWindows();
    else if (sender == c.mnWindowCloseAll || sender == c.tbCloseAll)
        CloseAll(true);
    else if (sender == c.tbNextWindow)
        area_->activateNextSubWindow();
    else if (active == nullptr)
        return;
    else if (sender == c.mnWindowFitToImage)
        active->fitWindowToImage();
    else if (sender == c.mnWindowFitImageToWindow || sender == c.tbFitImageToWindow)
        active->fitImageToWindow();
    else if (sender == c.tbZoom1to1)
        active->zoom1to1();
    else if (sender == c.mnWindowZoomIn)
        active->zoomIn();
    else if (sender == c.mnWindowZoomOut)
        active->zoomOut();
}

void TfrmMDIVRParent::showHelp(int context) {
    // The viewer is created on first use and kept for later calls, which is why closeEvent has to
    // test it for null.
    if (helpViewer_ == nullptr)
        helpViewer_ = new HelpViewer(this);
    helpViewer_->showContext(helpFile_, context);
}

void TfrmMDIVRParent::showAbout() {
    QStringList lines = {baseCaption_};
    for (int i = AboutText::FirstLine; i < AboutText::FirstLine + kAboutLines; ++i) {
        const QString line = texts_.text(QStringLiteral("About"), i);
        if (!line.isEmpty())
            lines << line;
    }
    MessageRequest request{MessageKind::Information, baseCaption_,
                           lines.join(QStringLiteral("\n\n")), MessageButtons::Ok};
    services_.seam->message(this, request);
}

void TfrmMDIVRParent::dragEnterEvent(QDragEnterEvent* event) {
    // A drag without usable files is not accepted, so Qt sends no drop for it.
    if (!droppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TfrmMDIVRParent::dropEvent(QDropEvent* event) {
    event->acceptProposedAction();
    OpenDroppedFiles(event->mimeData());
}

void TfrmMDIVRParent::OpenDroppedFiles(const QMimeData* mime) {
    // A successful opening puts its sub-window last in creation order. With three files of which
    // the third fails, opened still points to the window of the second.
    QMdiSubWindow* opened = nullptr;
    for (const QString& file : droppedFiles(mime))
        if (OpenImageFile(file))
            opened = area_->subWindowList(QMdiArea::CreationOrder).constLast();
    if (opened == nullptr)
        return;
    // The drag came from another program's window: the main window and the last picture opened
    // become the active ones, so that the commands on a picture are enabled at once.
    raise();
    activateWindow();
    area_->setActiveSubWindow(opened);
}

// Runs after the image windows are gone and the collection is saved. The window's placement is
// taken at this moment, so the main window must still be in its final position.
void TfrmMDIVRParent::saveSettings() {
    SaveConfigSettings(config_, capturePlacement(*this));
    writeFolders(folders_);
    SaveLocalSettings(local_);
    SaveDisplaySettings(display_);
    // The panel was given the gamma texts at the start and may have changed them since, so they
    // are fetched back before being written.
    if (panel_)
        gammas_ = panel_->GammaTexts();
    WriteStoredGammaList(gammas_);
    recent_.write();
}

void TfrmMDIVRParent::showAsPlaced() {
    if (startMaximized_)
        showMaximized();
    else
        show();
}

// Does the closing work once: closed_ lets a second close event through without repeating it, and
// a window whose construction ended early is accepted without saving. Up to the moment CloseAll
// succeeds nothing has been stored or shut down, so a Cancel leaves the program usable.
void TfrmMDIVRParent::closeEvent(QCloseEvent* event) {
    if (!created_ || closed_) {
        event->accept();
        return;
    }
    // Every image window is asked first; a Cancel keeps the program running.
    if (!CloseAll(true)) {
        event->ignore();
        return;
    }
    // 1. Recording ends. 2. The collection. 3. Show list.
    if (recording_ != nullptr)
        recording_->Recorder().StopRecording();
    collections_->SaveOnClose();
    // 4-8. Settings, folders, local settings, gamma list (with the gamma dialog), recent files.
    saveSettings();
    // 9. The long-lived dialogs go with the window; the scanner's source manager is unloaded.
    UnloadScannerOnClose(*this);
    // 10. What the program put on the clipboard goes with it; what other programs put there
    //     stays.
    if (QGuiApplication::clipboard()->ownsClipboard())
        QGuiApplication::clipboard()->clear();
    // 11. The help viewer.
    if (helpViewer_ != nullptr)
        helpViewer_->close();
    closed_ = true;
    event->accept();
}

} // namespace varnell
