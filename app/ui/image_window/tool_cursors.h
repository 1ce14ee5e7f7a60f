#pragma once
// The cursors of the mouse tools: pictures drawn for this program, compiled in as resources
// under the cursor names the tools use (":/cursors/<NAME>.png").

#include "app/core/marks/tool_mode.h"

#include <QCursor>

namespace varnell {

enum class TCursorName {
    ZoomIn,
    ZoomOut,
    CrossW,
    CrossB,
    CrossG,
    CrossRect,
    CrossL,
    CrossD,
    FromImage,
    Crop,
    Eyedropper,
    RectAreaInt,
    RectAreaExt,
    PolyAreaInt,
    PolyAreaExt,
    CrossN,
    DoCrop,
};

// The resource name, for example "CROSSW".
const char* CursorResourceName(TCursorName name);
// The named cursor with its hot spot; the arrow when the picture is missing.
QCursor NamedCursor(TCursorName name);
// The cursor of a tool; no tool and unknown tools use the arrow.
QCursor ToolCursor(TToolMode tool);

} // namespace varnell
