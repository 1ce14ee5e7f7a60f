#pragma once
// TNoteWindow: the small popup in which a playing show shows its notes, in the platform's
// tooltip colours, at most 150 pixels wide, beside the cursor.

#include <QLabel>

namespace varnell {

class TNoteWindow final : public QLabel {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 150;
    // The note's top-left corner lies this far right of the cursor.
    static constexpr int kCursorOffset = 10;

    explicit TNoteWindow(QWidget* parent = nullptr);

    // The window's rectangle for a text with its top-left corner at the point: the text wraps
    // at kMaxWidth pixels.
    QRect RectFor(const QString& text, QPoint topLeft) const;
    // Shows the text at the rectangle and paints it at once, before the player blocks.
    void ShowNote(const QString& text, QPoint cursor);
};

} // namespace varnell
