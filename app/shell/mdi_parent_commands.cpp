// The main window: commands of the menus and tool bars, private messages, dropped files.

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

// Connects the main window's menus, tool bars and panels to their handlers, and takes in posted
// events and dropped files. The handlers look up the active image window at the moment of the
// click, so no window pointer is kept between clicks. Option controls write straight into
// ConfigSettings, window commands pass through windowCommand, and tool buttons and posted tool
// messages meet in SetToolMode. The controls in c_ and the area area_ have to exist before
// connectCommands runs, because it reads their pointers and changes area_ itself.
void TfrmMDIVRParent::connectCommands() {
    MainControls& c = c_;
    auto open = [this] { files_->mnOpenClick(this); };
    connect(c.mnOpen, &QAction::triggered, this, open);
    connect(c.tbOpen, &QAction::triggered, this, open);
    auto saveAs = [this] {
        if (ImageWindow* w = activeImageWindow())
            files_->saveImageAs(this, *w);
    };
    connect(c.mnSaveAs, &QAction::triggered, this, saveAs);
    connect(c.tbSaveAs, &QAction::triggered, this, saveAs);
    connect(c.mnSendTo, &QAction::triggered, this,
            [this] { files_->mnSendToClick(activeImageWindow()); });
    for (size_t i = 0; i < c.mnRecentFile.size(); ++i)
        connect(c.mnRecentFile[i], &QAction::triggered, this, [this, i] {
            // The index is checked when the item is clicked, because the list can be shorter than
            // the row of menu items: with three recent files, the item at index 3 does nothing.
            if (static_cast<int>(i) < recent_.count())
                OpenImageFile(recent_.files().at(static_cast<int>(i)));
        });
    connect(c.mnExit, &QAction::triggered, this, &QWidget::close);

    // Each sender is captured and compared again in windowCommand, so a control added to this list
    // also needs a branch there. Each entry has to be a QAction, since qobject_cast gives null for
    // other objects and no connection is made then.
    for (QObject* sender :
         {static_cast<QObject*>(c.mnWindowTile), static_cast<QObject*>(c.tbTile),
          static_cast<QObject*>(c.mnWindowCascade), static_cast<QObject*>(c.mnWindowCloseAll),
          static_cast<QObject*>(c.tbCloseAll), static_cast<QObject*>(c.mnWindowFitToImage),
          static_cast<QObject*>(c.mnWindowFitImageToWindow),
          static_cast<QObject*>(c.tbFitImageToWindow), static_cast<QObject*>(c.tbNextWindow),
          static_cast<QObject*>(c.tbZoom1to1)})
        connect(qobject_cast<QAction*>(sender), &QAction::triggered, this,
                [this, sender] { windowCommand(sender); });

    for (auto [button, code] : c.toolButtons) {
        // A structured binding can't be captured by a lambda before C++20, so the code is copied
        // into a plain variable first.
        const int tool = code;
        if (auto* a = qobject_cast<QAction*>(button))
            connect(a, &QAction::triggered, this, [this, tool] { SetToolMode(tool); });
        else if (auto* b = qobject_cast<QToolButton*>(button))
            connect(b, &QToolButton::clicked, this, [this, b, tool] {
                SetToolMode(tool);
                // SetToolMode puts only btRefColor down for tool 6, even if other buttons carry
                // that code. This line puts the clicked button down afterwards, so it has to
                // follow the call.
                b->setChecked(true);
            });
    }
    connect(c.btDeleteHatchAreas, &QAction::triggered, this, [this] {
        if (ImageWindow* w = activeImageWindow())
            w->deleteAllAreas();
        // The enabling depends on whether the active window has areas, so it is worked out again
        // once they are deleted.
        UpdateControls();
    });
    connect(c.operationGroup, &QActionGroup::triggered, this, [this](QAction* item) {
        // The operation number travels in the action's data and is cut to eight bits, so it has to
        // lie within 0 to 255. An action without a number in its data would select 0.
        ConfigSettings.Operation = static_cast<uint8_t>(item->data().toInt());
    });
    connect(c.chbAuto, &QCheckBox::toggled, this,
            [this](bool on) { ConfigSettings.AutoCorrection = on; });
    connect(c.cmbCreateNewImage, &QCheckBox::toggled, this,
            [this](bool on) { ConfigSettings.CreateNewWindow = on; });
    const std::pair<QRadioButton*, uint8_t> modes[] = {
        {c.rbtColor, 0}, {c.rbtColorBrightness, 1}, {c.rbtBrightness, 2}};
    for (auto [button, mode] : modes) {
        const uint8_t m = mode;
        // Changing the choice emits toggled twice, once for the button going up and once for the
        // one going down. Only the second writes: going from rbtColor to rbtBrightness stores 2.
        connect(button, &QRadioButton::toggled, this, [this, m](bool on) {
            if (on)
                ConfigSettings.ColorMode = m;
        });
        connect(button, &QWidget::customContextMenuRequested, this, [this, button](QPoint at) {
            // The item is enabled or disabled just before the menu opens, so it follows the window
            // that is active at that moment.
            c_.TuneColorMenuItem1->setEnabled(activeImageWindow() != nullptr);
            c_.UseRefColorPopupMenu->popup(button->mapToGlobal(at));
        });
    }
    connect(c.cmpPalette, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        c_.TuneColorMenuItem->setEnabled(activeImageWindow() != nullptr);
        c_.PopupMenuCollection->popup(c_.cmpPalette->mapToGlobal(at));
    });
    // With any other policy the widget doesn't emit customContextMenuRequested, and the handler
    // below would not run.
    area_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(area_, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        // Brings the items up to date with the clipboard and the active window before they are
        // shown. The position arrives in the coordinates of the area, while popup needs screen
        // coordinates.
        UpdateControls();
        c_.ClipboardPopupMenu->popup(area_->mapToGlobal(at));
    });

    connect(c.mnHelpYourfirststep, &QAction::triggered, this, [this] { showHelp(7); });
    connect(c.mnHelpContents, &QAction::triggered, this, [this] { showHelp(0); });
    connect(c.mnHelpTechnicalSupport, &QAction::triggered, this, [this] { showHelp(13); });
    connect(c.mnHelpAbout, &QAction::triggered, this, &TfrmMDIVRParent::showAbout);

    // The example master is hidden from the menu and reached through its shortcut.
    // A hidden action has no working shortcut, so the window holds it; UpdateControls enables
    // it with the item's rule (it shares the item's name).
    auto* makeExample = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_M), this);
    makeExample->setObjectName(QStringLiteral("mnMakeExample"));
    // Emitting the signal directly doesn't look at the action's enabled state, as trigger() would.
    // What blocks the command is the enabled state of the shortcut, which is why the shortcut
    // needs the object name set above.
    connect(makeExample, &QShortcut::activated, this,
            [this] { emit c_.mnMakeExample->triggered(false); });

    connect(area_, &QMdiArea::subWindowActivated, this, [this] { UpdateControls(); });
    // Items that depend on an image in the clipboard have to follow changes made by other programs
    // too. With this window as the receiver, the connection ends when the window is destroyed.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &TfrmMDIVRParent::UpdateControls);
}

// The start-up event is recognised by its type alone, so it is handled before the cast to
// MainWindowMessage. Other events without that payload are dropped. The window pointer in a save
// request is only compared with the sub-windows that exist now and is not dereferenced here, so it
// may be out of date on arrival.
void TfrmMDIVRParent::customEvent(QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == mainWindowEventType(kStartupActions)) {
        StartupActions();
        return;
    }
    auto* message = dynamic_cast<MainWindowMessage*>(event);
    if (message == nullptr)
        return;
    if (type == mainWindowEventType(kToolModeMessage)) {
        // Only the low byte counts: 0x0105 selects tool 5, while 0x0111 gives 17 and is ignored as
        // above 16. A message naming the current tool changes nothing.
        const int tool = static_cast<int>(message->lParam & 0xFF);
        if (tool != toolMode_ && tool <= 16)
            SetToolMode(tool);
    } else if (type == mainWindowEventType(kAddColorMessage)) {
        // The top byte is cut off, so 0xFF102030 is passed on as 0x102030.
        emit colorAdded(static_cast<uint32_t>(message->lParam) & 0x00FFFFFFu);
    } else if (type == mainWindowEventType(kSaveImageRequest)) {
        // Only a window of this frame that still exists is saved.
        for (ImageWindow* w : imageWindows())
            if (w->subWindow() == message->window)
                files_->saveImageAs(this, *w);
    }
}

// The order of the branches matters. Those before the null check work on the area and need no
// active image window; those after it dereference active, so a new command for a single image
// belongs below the check.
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
}

// The viewer is created at the first request and reused afterwards. This window is its parent and
// deletes it.
void TfrmMDIVRParent::showHelp(int context) {
    if (helpViewer_ == nullptr)
        helpViewer_ = new HelpViewer(this);
    helpViewer_->showContext(helpFile_, context);
}

void TfrmMDIVRParent::showAbout() {
    QStringList lines = {baseCaption_};
    // The caption is followed by up to four texts; empty ones are skipped so that they leave no
    // gap between the paragraphs.
    for (int i = 0; i < 4; ++i) {
        const QString line = texts_.text(QStringLiteral("About"), i);
        if (!line.isEmpty())
            lines << line;
    }
    MessageRequest request{MessageKind::Information, baseCaption_,
                           lines.join(QStringLiteral("\n\n")), MessageButtons::Ok};
    services_.seam->message(this, request);
}

// Qt delivers the drop only if the drag was accepted here, so data without usable files never
// reaches dropEvent.
void TfrmMDIVRParent::dragEnterEvent(QDragEnterEvent* event) {
    if (!droppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TfrmMDIVRParent::dropEvent(QDropEvent* event) {
    event->acceptProposedAction();
    OpenDroppedFiles(event->mimeData());
}

void TfrmMDIVRParent::OpenDroppedFiles(const QMimeData* mime) {
    for (const QString& file : droppedFiles(mime))
        OpenImageFile(file);
}

} // namespace varnell
