#pragma once
// The pictures an example leaves behind, worked out from the show alone: its commands are read
// as a user's clicks (which tool, which frame on which picture, which colour, mode, gamma and
// operation), and every Start and Repeat asks the engine directly with the request those
// clicks make. A played example must leave exactly these bytes in its windows.

#include "app/core/marks/hatch_area_list.h"
#include "app/core/marks/ref_region_list.h"
#include "app/core/operations/operation_traits.h"
#include "app/core/picture/dib_image.h"
#include "app/core/shows/show_list.h"

#include <QPoint>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace varnell::test {

struct TAnsweredWindow {
    std::unique_ptr<TDIBImage> Picture;
    TRefRegionList Regions;
    THatchAreaList Areas;
};

struct TExampleAnswer {
    // By creation number, as the main window numbers its image windows.
    std::map<int, TAnsweredWindow> Windows;
    QString Error; // what could not be worked out; empty when all went well
};

// What only the live windows know: the collection entry under a client point of the palette
// panel (-1 for none), and the level a click at a client point of the light or dark contrast
// dialog chooses.
struct TLiveControls {
    std::function<int(QPoint client)> PaletteEntryAt;
    std::function<uint8_t(int target, QPoint client)> ContrastLevelAt;
};

TExampleAnswer AnswerExample(const TShowList& show, const TLiveControls& live);

} // namespace varnell::test
