#pragma once
// The live screen geometry of the main window for the player's position arithmetic, and
// GetTargetScreenPos: where a mouse command of a show points on the screen now.

#include "app/core/shows/show_playback.h"

#include <QPoint>

#include <optional>

class QMainWindow;
class QWidget;

namespace varnell {

class ShowHost;
class TShowList;

// The object names of the two controls whose sizes are the show header's reference lengths.
inline constexpr char kBevelExampleBaseName[] = "BevelExampleBase";
inline constexpr char kBottomPanelName[] = "BottomPanel";

// The main window's controls, menus, image windows and dialogs as they are on the screen now.
// Hidden controls and menu items have no position.
class LiveTargetGeometry final : public TTargetGeometry {
public:
    explicit LiveTargetGeometry(ShowHost& host);

    TIntPoint ScreenSize() const override;
    int32_t ReferenceWidth() const override;
    int32_t ReferenceHeight() const override;
    TIntRect MainFrame() const override;
    std::optional<TIntRect> ActiveDialogFrame() const override;
    std::optional<TIntPoint> ImageToScreen(int32_t windowId, TIntPoint image) const override;
    std::optional<TIntRect> ImageWindowRect(int32_t windowId) const override;
    std::optional<TIntPoint> ClientToScreen(int target, TIntPoint client) const override;
    std::optional<TIntRect> MenuBarItemRect(int target) const override;
    std::optional<TIntRect> MenuItemRect(int target) const override;

private:
    ShowHost& host_;
    QMainWindow& main_;
};

// The dialog-style window that is active now, other than the main window; null for none.
QWidget* ActiveDialogWindow(const QMainWindow& main);

// The screen position of mouse command `index` of the host's show; none when the command has
// no position or what it points at does not exist now.
std::optional<QPoint> GetTargetScreenPos(ShowHost& host, int index);

} // namespace varnell
