#pragma once
// What the main window needs of an image window (TfrmMDIChild), so that the frame and its
// tests do not depend on the window's inner working.

#include "app/core/marks/tool_mode.h"
#include "app/ui/files/picture_seam.h"
#include "platform/core/geometry.h"

#include <QPoint>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QMdiArea;
class QMdiSubWindow;

namespace varnell {

class ImageWindow {
public:
    virtual ~ImageWindow() = default;
    virtual QMdiSubWindow* subWindow() = 0;
    virtual Picture& picture() = 0;
    virtual QString fileName() const = 0;
    virtual void setFileName(const QString& name) = 0; // also the caption
    virtual bool saved() const = 0;
    virtual void setSaved(bool saved) = 0;
    virtual int creationNumber() const = 0;
    virtual void setCreationNumber(int number) = 0;
    virtual bool regionsEmpty() const = 0;
    virtual bool areasEmpty() const = 0;
    virtual bool hasBlackAndWhite() const = 0;
    virtual void fitWindowToImage() = 0;
    virtual void fitImageToWindow() = 0;
    virtual void zoom1to1() = 0;
    virtual void zoomIn() = 0;  // one zoom step
    virtual void zoomOut() = 0; // one zoom step
    virtual void deleteAllAreas() = 0;
    virtual void setToolCursor(TToolMode toolMode) = 0;
    // A picture point (top-down) on the screen, through the zoom and the scroll position.
    virtual QPoint imageToScreen(TIntPoint picture) const = 0;
    // Zooms out step by step while the picture rectangle is larger than the client area, then
    // scrolls so that the whole rectangle is inside.
    virtual void makeRectVisible(const TIntRect& picture) = 0;
};

// The main window's side of an image window.
struct ImageWindowCallbacks {
    std::function<void(const QString&)> statusText;
    // The close question; true lets the window close.
    std::function<bool(ImageWindow&)> closeQuery;
};

class ImageWindowFactory {
public:
    virtual ~ImageWindowFactory() = default;
    // Creates the window in `area` at `topLeft`; the window takes the picture.
    virtual ImageWindow* create(QMdiArea& area, const TToolMode& toolMode,
                                std::unique_ptr<Picture> picture, const QString& name,
                                QPoint topLeft, ImageWindowCallbacks callbacks) = 0;
};

// The image window of a sub-window, or null when it holds something else.
ImageWindow* imageWindowOf(QMdiSubWindow* window);

} // namespace varnell
