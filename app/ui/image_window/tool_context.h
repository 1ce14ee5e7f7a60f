#pragma once
// The narrow view of an image window that the mouse tools work through: the picture, the
// zoom mapping and scroll position, the region and area lists, status text, repainting and
// the few window actions a tool may start. Tools never see the main window.

#include "app/core/marks/hatch_area_list.h"
#include "app/core/marks/rect_conversions.h"
#include "app/core/marks/ref_region_list.h"
#include "app/core/marks/tool_mode.h"
#include "app/core/marks/zoom_model.h"
#include "app/core/picture/dib_image.h"

#include <QCursor>
#include <QRegion>
#include <QString>

#include <cstdint>

namespace varnell {

class ToolContext {
public:
    virtual ~ToolContext() = default;

    virtual TDIBImage& Image() = 0;
    virtual const TZoomModel& Zoom() const = 0;
    virtual TIntPoint ScrollPos() const = 0;
    virtual TIntSize ClientSize() const = 0;
    virtual TRefRegionList& Regions() = 0;
    virtual THatchAreaList& Areas() = 0;
    virtual TToolMode ToolMode() const = 0;
    // The current reference colour (0x00BBGGRR) that new colour regions carry.
    virtual uint32_t CurrentColor() const = 0;

    virtual void StatusText(const QString& text) = 0;
    virtual void SetViewCursor(const QCursor& cursor) = 0;
    // Repaints a part of the client area (client coordinates) or all of it.
    virtual void Repaint(const QRegion& client) = 0;
    virtual void RepaintAll() = 0;
    // The regions or areas changed (the main window's controls follow).
    virtual void ListsChanged() = 0;

    virtual void ZoomIn() = 0;
    virtual void ZoomOut() = 0;
    virtual void ZoomToRect(const TIntRect& picture) = 0;
    virtual void CenterOn(TIntPoint picture) = 0;
    // A colour taken from the picture goes to the palette (0x00BBGGRR).
    virtual void AddColor(uint32_t color) = 0;
    // The click inside the crop frame: crop to the picture rectangle.
    virtual void Crop(const TIntRect& picture) = 0;
};

// 0x00BBGGRR from the bytes blue, green, red.
constexpr uint32_t ColorValue(uint8_t blue, uint8_t green, uint8_t red) {
    return uint32_t(red) | uint32_t(green) << 8 | uint32_t(blue) << 16;
}

} // namespace varnell
