#include "tool_cursors.h"

#include <QPixmap>

#include <array>

// The cursor pictures live in a static library: their resources are registered on first use.
static void registerCursorResources() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(cursors);
        return true;
    }();
    (void)registered;
}

namespace varnell {

namespace {

struct CursorPicture {
    const char* name;
    int hotX;
    int hotY;
};

// In the order of TCursorName. Cross cursors have their hot spot in the middle, the lenses in
// the centre of the glass, the pipettes at their tips.
constexpr std::array<CursorPicture, 17> kCursors = {{
    {"ZOOMIN", 12, 12},
    {"ZOOMOUT", 12, 12},
    {"CROSSW", 15, 15},
    {"CROSSB", 15, 15},
    {"CROSSG", 15, 15},
    {"CROSSRECT", 15, 15},
    {"CROSSL", 15, 15},
    {"CROSSD", 15, 15},
    {"FROMIMAGE", 2, 29},
    {"CROP", 15, 15},
    {"EYEDROPPER", 2, 29},
    {"RECTAREAINT", 15, 15},
    {"RECTAREAEXT", 15, 15},
    {"POLYAREAINT", 15, 15},
    {"POLYAREAEXT", 15, 15},
    {"CROSSN", 15, 15},
    {"DOCROP", 15, 15},
}};

constexpr std::array<TCursorName, 17> kToolCursors = {
    TCursorName::ZoomIn, // tool 0 uses the arrow; the entry is not read
    TCursorName::ZoomIn,      TCursorName::ZoomOut,     TCursorName::CrossW,
    TCursorName::CrossB,      TCursorName::CrossG,      TCursorName::CrossRect,
    TCursorName::CrossL,      TCursorName::CrossD,      TCursorName::FromImage,
    TCursorName::Crop,        TCursorName::Eyedropper,  TCursorName::RectAreaInt,
    TCursorName::RectAreaExt, TCursorName::PolyAreaInt, TCursorName::PolyAreaExt,
    TCursorName::CrossN,
};

} // namespace

const char* CursorResourceName(TCursorName name) {
    return kCursors[size_t(name)].name;
}

QCursor NamedCursor(TCursorName name) {
    registerCursorResources();
    const CursorPicture& c = kCursors[size_t(name)];
    const QPixmap picture(QStringLiteral(":/cursors/%1.png").arg(QLatin1String(c.name)));
    if (picture.isNull())
        return QCursor(Qt::ArrowCursor);
    return QCursor(picture, c.hotX, c.hotY);
}

QCursor ToolCursor(TToolMode tool) {
    if (tool == kToolNone || tool >= int(kToolCursors.size()))
        return QCursor(Qt::ArrowCursor);
    return NamedCursor(kToolCursors[size_t(tool)]);
}

} // namespace varnell
