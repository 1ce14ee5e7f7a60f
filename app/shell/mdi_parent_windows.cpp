// The main window: image windows, their numbering and placing, closing them, the enabling of the
// controls, the tool mode and the recent-file menu.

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

// Creates, numbers, places and closes the image windows, and keeps the buttons, menus and status
// texts in step with them. Windows come from the factory in services_ and report back through
// callbacks; the list of open windows is read from the area each time instead of being stored. The
// three counters restart when a window is made while none is open. Creating a window, closing all
// and changing the tool end in UpdateControls, which works out the enabling afresh from the
// current state.
constexpr int kCascadeStep = 22;

QString common(const TextSource& texts, int position) {
    return texts.text(QStringLiteral("Common"), position);
}

// The status panel 1 text of each tool ("Common" positions; -1: empty).
int toolStatusText(int tool) {
    switch (tool) {
    case 1:
        return 2;
    case 2:
        return 3;
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 16:
        return 4;
    case 10:
        return 7;
    case 12:
    case 13:
        return 6;
    case 14:
    case 15:
        return 5;
    // Codes without a case, such as 0, 9 and 11, give -1, and SetToolMode then clears the panel.
    default:
        return -1;
    }
}

} // namespace

ImageWindow* TfrmMDIVRParent::NewImageWindow(std::unique_ptr<Picture> image, const QString& name) {
    if (imageWindows().isEmpty()) {
        cascadeSlot_ = 0;
        untitledCounter_ = 0;
        windowCounter_ = 0;
    }
    ImageWindowCallbacks callbacks;
    // Both callbacks hold this, so they may be called only while the main window exists.
    callbacks.statusText = [this](const QString& text) { ShowStatusText(text); };
    callbacks.closeQuery = [this](ImageWindow& w) { return closeQuery(w); };
    const QPoint topLeft(kCascadeStep * cascadeSlot_, kCascadeStep * cascadeSlot_);
    ImageWindow* window = services_.windows->create(*area_, toolMode_, std::move(image), name,
                                                    topLeft, std::move(callbacks));
    window->setCreationNumber(windowCounter_);
    // The signal comes while the sub-window is still being destroyed. The zero timer moves the
    // update to the next pass of the event loop, when the window is no longer counted, and the
    // receiver this drops the call if the main window has gone too.
    connect(window->subWindow(), &QObject::destroyed, this,
            [this] { QTimer::singleShot(0, this, &TfrmMDIVRParent::UpdateControls); });
    // Slots run from 0 to 7: the eighth window stands at 7 * 22 = 154 pixels in both directions,
    // and the ninth is back at the corner.
    cascadeSlot_ = cascadeSlot_ >= 7 ? 0 : cascadeSlot_ + 1;
    ++windowCounter_;
    // When this is the only window, the current tool is set again so that the buttons, the status
    // text and the new window's cursor agree.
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
    const QString name = FormatText(common(texts_, 0), {static_cast<long long>(untitledCounter_)});
    ImageWindow* window = NewImageWindow(std::move(image), name);
    // The counter moves on only after NewImageWindow, which sets it to 0 when no window was open;
    // an earlier increment would be lost. After 99 the numbers start again at 0.
    untitledCounter_ = untitledCounter_ >= 99 ? 0 : untitledCounter_ + 1;
    return window;
}

// Returns true when the window may close. No question is asked if prompting is switched off or the
// image is already saved.
bool TfrmMDIVRParent::closeQuery(ImageWindow& window) {
    if (!ConfigSettings.PromptToSave || window.saved())
        return true;
    const QString question =
        FormatText(texts_.text(QStringLiteral("Child window"), 8), {window.fileName()});
    switch (messages_.AskYesNoCancel(question)) {
    case MessageAnswer::Yes:
        // The save request of a closing window; cancelling the dialog still closes it.
        files_->saveImageAs(this, window);
        return true;
    case MessageAnswer::No:
        return true;
    // Cancel, and any answer other than Yes or No, keeps the window open.
    default:
        return false;
    }
}

// Returns false as soon as one question is cancelled; windows closed before that stay closed. The
// list is read again in each round because every deletion makes the old pointers useless and
// changes the active window.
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
        // Deleting directly sends no close event, so the user isn't asked a second time. It also
        // takes the window off the area's list, which is what ends the loop.
        delete window->subWindow();
    }
    UpdateControls();
    return true;
}

ImageWindow* TfrmMDIVRParent::activeImageWindow() const {
    // Gives null when nothing is active or the active sub-window isn't an image window, so callers
    // have to check.
    return imageWindowOf(area_->activeSubWindow());
}

QList<ImageWindow*> TfrmMDIVRParent::imageWindows() const {
    QList<ImageWindow*> list;
    // In this order the window activated longest ago comes first. Sub-windows that aren't image
    // windows are left out.
    for (QMdiSubWindow* sub : area_->subWindowList(QMdiArea::ActivationHistoryOrder))
        if (ImageWindow* w = imageWindowOf(sub))
            list.append(w);
    return list;
}

void TfrmMDIVRParent::UpdateControls() {
    ControlState s;
    s.imageWindowCount = static_cast<int>(imageWindows().size());
    ImageWindow* active = activeImageWindow();
    s.activeImage = active != nullptr;
    s.recording = recording_;
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    s.clipboardHasDib = clip != nullptr && clip->hasImage();
    // Without an active window these fields keep the defaults of ControlState.
    if (active != nullptr) {
        s.activeAreasEmpty = active->areasEmpty();
        s.activeRegionsEmpty = active->regionsEmpty();
        s.activeStateFlag = active->picture().StateFlag();
        s.activeHasBlackAndWhite = active->hasBlackAndWhite();
    }
    s.repeatable = false; // the engine's repeatable processing comes with the operation work
    s.toolMode = toolMode_;
    s.paletteEmpty = true; // the palette panel comes with the collection work
    for (const ControlEnabling& e : computeEnabling(s)) {
        const QString name = QString::fromLatin1(e.name);
        // Several objects can share one name, as the hidden mnMakeExample item and its shortcut
        // do, so all matches are set and not just the first.
        for (QObject* object : findChildren<QObject*>(name)) {
            // A menu's entry in its parent menu or menu bar is a separate action, so that action
            // is switched instead of the menu widget.
            if (auto* menu = qobject_cast<QMenu*>(object))
                menu->menuAction()->setEnabled(e.enabled);
            else
                object->setProperty("enabled", e.enabled);
        }
    }
}

void TfrmMDIVRParent::SetToolMode(int tool) {
    toolMode_ = static_cast<uint8_t>(tool);
    for (auto [button, code] : c_.toolButtons) {
        // Tool 0 leaves every button up, even one whose code is 0.
        const bool down = code == tool && tool != 0;
        if (auto* a = qobject_cast<QAction*>(button))
            a->setChecked(down);
        else if (auto* b = qobject_cast<QToolButton*>(button))
            b->setChecked(down && (tool != 6 || b == c_.btRefColor));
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
    // All items are visited, not only the used ones, so that entries left from a longer list are
    // hidden and emptied.
    for (int i = 0; i < RecentFiles::kMaxCount; ++i) {
        QAction* item = c_.mnRecentFile[static_cast<size_t>(i)];
        const bool present = i < recent_.count();
        item->setVisible(present);
        // The path is filled in last, so a "%1" within a file name isn't taken for a place marker.
        // The first item reads "&1" and the path, which makes 1 its access key.
        item->setText(present ? QStringLiteral("&%1 %2").arg(i + 1).arg(recent_.files().at(i))
                              : QString());
    }
}

void TfrmMDIVRParent::ShowStatusText(const QString& text) {
    statusPanel0_->setText(text);
}

} // namespace varnell
