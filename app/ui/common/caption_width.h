#pragma once
// Dialogs wide enough for their captions: a window manager elides a title that does not fit
// its title bar, so a dialog keeps a minimum width of its caption's advance plus the room the
// frame takes for the icon and the buttons, renewed whenever the caption or the font changes.

class QString;
class QWidget;

namespace varnell {

// The width a window needs to show `caption` in full in its title bar.
int captionWidth(const QWidget& window, const QString& caption);

// Keeps `window`'s minimum width at least captionWidth() of its current caption (and no less
// than its layout asks for), from now on.
void keepCaptionVisible(QWidget& window);

} // namespace varnell
