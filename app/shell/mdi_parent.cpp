#include "mdi_parent.h"

#include "app/lang/form_translator.h"
#include "app/lang/language_files.h"
#include "app/lang/tip_box.h"
#include "app/shell/dialog_seam.h"
#include "app/shell/drag_drop.h"
#include "app/shell/gamma_list.h"
#include "app/shell/help_viewer.h"
#include "app/shell/icons.h"
#include "app/shell/image_window_seam.h"
#include "app/shell/main_texts.h"
#include "app/shell/program_folder.h"
#include "app/shell/registry_settings.h"
#include "app/shell/update_controls.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QDragEnterEvent>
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

QString common(const TextSource& texts, int position) {
    return texts.text(QStringLiteral("Common"), position);
}

} // namespace

QString htmlHelpFile(const QString& programFolder, const QString& storedName) {
    QString path = ChooseHelpFile(programFolder,
                                  storedName.isEmpty() ? std::nullopt : std::optional(storedName));
    // The help files of this program are HTML; the build defaults still name ".hlp" files.
    if (path.endsWith(QStringLiteral(".hlp"), Qt::CaseInsensitive))
        path = path.left(path.size() - 4) + QStringLiteral(".html");
    return path;
}

QEvent::Type mainWindowEventType(MainWindowEvent message) {
    return static_cast<QEvent::Type>(QEvent::User + (message - kWmUser));
}

TfrmMDIVRParent::TfrmMDIVRParent(MainWindowServices services, QWidget* parent)
    : QMainWindow(parent), services_(std::move(services)), texts_(Language, YclLanguage()),
      messages_(*services_.seam, texts_, this) {
    setObjectName(QStringLiteral("frmMDIVRParent"));
    setWindowIcon(programIcon(IconId::Program));
    area_ = new QMdiArea(this);
    area_->setObjectName(QStringLiteral("ClientArea"));
    area_->setBackground(QColor(128, 128, 128));
    setCentralWidget(area_);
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
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    kit_ = std::make_unique<FilePictureKit>();
    if (auto* qt = dynamic_cast<QtDialogSeam*>(services_.seam))
        qt->setPreviewLoader(
            [kit = kit_.get()](const QString& path) { return kit->preview(path); });
    // 3. Folders and the local settings; the collection folder exists from now on.
    folders_ = readFolders();
    LoadLocalSettings(LocalSettings);
    ensureCollectionFolder(folders_, writableProgramFolder());
    // 4. Recording and player flags (the show list comes with the example work).
    recording_ = false;
    // 5. Help file.
    helpFile_ = htmlHelpFile(services_.programFolder,
                             ReadSettingString(QString::fromLatin1(kDirSection),
                                               QStringLiteral("HelpFileName"), QString()));
    // 6. Titles.
    baseCaption_ =
        QString::fromLatin1(kProductName) + QLatin1Char(' ') + QString::fromLatin1(kVersionText);
    QApplication::setApplicationDisplayName(QString());
    setWindowTitle(baseCaption_);
    // 7. The working settings; without stored ones the window keeps its first placement.
    LoadConfigSettings(ConfigSettings, capturePlacement(*this));
    // 8-11. The palette panel's scaling, the example master, the play dialog, the contrast and
    //       tune dialogs and the progress box come with their own work; the gamma list is
    //       read here for the gamma dialog.
    gammas_ = DefaultGammaTexts();
    ReadStoredGammaList(gammas_);
    // 12. Settings into the controls.
    c_.rbtColor->setChecked(ConfigSettings.ColorMode == 0);
    c_.rbtColorBrightness->setChecked(ConfigSettings.ColorMode == 1);
    c_.rbtBrightness->setChecked(ConfigSettings.ColorMode == 2);
    c_.edtLayerRange->setValue(ConfigSettings.LayerRange);
    c_.chbAuto->setChecked(ConfigSettings.AutoCorrection);
    c_.edtGamma->setValue(1.0);
    c_.edtFilterRange->setValue(ConfigSettings.FilterRange);
    c_.edtFilterPasses->setValue(ConfigSettings.FilterPasses);
    c_.cmbCreateNewImage->setChecked(ConfigSettings.CreateNewWindow);
    // 13.
    SetToolMode(0);
    untitledCounter_ = 0;
    busy_ = false;
    connectCommands();
    UpdateControls();
    // 14. Recent files.
    recent_.read();
    refreshRecentMenu();
    files_ = std::make_unique<FileCommands>(
        messages_, *kit_, LocalSettings, folders_, recent_,
        FileCommandHost{[this](std::unique_ptr<Picture> p, const QString& name) {
                            return NewImageWindow(std::move(p), name);
                        },
                        [this](const QString&) { busy_ = true; }, [this] { busy_ = false; },
                        [this] { refreshRecentMenu(); }});
    // 15. Placement: the stored one, or a sensible first size on the current screen.
    // Without stored settings the record holds the window's placement of this moment, which
    // is no choice of the user's: the window then gets a first size of its own.
    const bool stored = !(ConfigSettings.MainWindowPlacement == capturePlacement(*this));
    if (stored && restorePlacement(*this, ConfigSettings.MainWindowPlacement)) {
        startMaximized_ = ConfigSettings.MainWindowPlacement.ShowCmd == kShowMaximized;
    } else {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        resize(std::min(1280, screen.width() * 9 / 10), std::min(860, screen.height() * 9 / 10));
        move(screen.center() - rect().center());
    }
    // 16. The crop cursor is the image window's (registered by the cursor pictures).
    // 17. Dropped files.
    setAcceptDrops(true);
    // 18.
    QCoreApplication::postEvent(this, new QEvent(mainWindowEventType(kStartupActions)));
    // 19. Operation 0 (image correction).
    c_.operationItems[0]->setChecked(true);
    lastOperation_ = 7;
    created_ = true;
}

TfrmMDIVRParent::~TfrmMDIVRParent() = default;

bool TfrmMDIVRParent::loadLanguage() {
    const QString stored = ReadSettingString(QString::fromLatin1(kDirSection),
                                             QStringLiteral("LanguageFileName"), QString());
    const QString path = ChooseLanguageFile(
        services_.programFolder, stored.isEmpty() ? std::nullopt : std::optional(stored));
    YclLanguage().LoadLanguage(path);
    TranslateComponentTree(this, QStringLiteral("Common"), texts_);
    if (!Language.LoadFromFile(path)) {
        // The text table is empty here, so the box has an empty caption.
        messages_.ShowError(FormatText(QStringLiteral("Can't open file %s"), {path}));
        return false;
    }
    applyPositionalTexts(this, texts_, mainWindowTexts());
    return true;
}

void TfrmMDIVRParent::StartupActions() {
    if (QScreen* screen = QGuiApplication::primaryScreen(); screen && screen->depth() < 16)
        messages_.ShowWarning(common(texts_, 51));
    if (!services_.commandLineFiles.isEmpty()) {
        for (const QString& file : services_.commandLineFiles)
            OpenImageFile(file);
        return;
    }
    if (!LocalSettings.DisplayTips)
        return;
    TTipBox tips(texts_, LocalSettings.TipNumber, LocalSettings.DisplayTips, this);
    if (services_.seam->runModal(tips) == QDialog::Accepted)
        emit examplePlayRequested(exampleNumberForTip(LocalSettings.TipNumber));
}

bool TfrmMDIVRParent::OpenImageFile(const QString& path) {
    const bool opened = files_->OpenImageFile(path);
    UpdateControls();
    return opened;
}

void TfrmMDIVRParent::HandOver(const QString& file) {
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    if (!file.isEmpty())
        OpenImageFile(file);
}

void TfrmMDIVRParent::saveSettings() {
    SaveConfigSettings(ConfigSettings, capturePlacement(*this));
    writeFolders(folders_);
    SaveLocalSettings(LocalSettings);
    WriteStoredGammaList(gammas_);
    recent_.write();
}

void TfrmMDIVRParent::showAsPlaced() {
    if (startMaximized_)
        showMaximized();
    else
        show();
}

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
    // 1. Recording ends. 2. The collection is saved with the collection work. 3. Show list.
    recording_ = false;
    // 4-8. Settings, folders, local settings, gamma list (with the gamma dialog), recent files.
    saveSettings();
    // 9. The long-lived dialogs go with the window. 10. What the program put on the clipboard
    //    goes with it; what other programs put there stays.
    if (QGuiApplication::clipboard()->ownsClipboard())
        QGuiApplication::clipboard()->clear();
    // 11. The help viewer.
    if (helpViewer_ != nullptr)
        helpViewer_->close();
    closed_ = true;
    event->accept();
}

} // namespace varnell
