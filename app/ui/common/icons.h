#pragma once
// Icons of the tool buttons: the desktop theme's icon where it has one, otherwise a small
// picture drawn for this program.

#include <QIcon>

namespace varnell {

enum class IconId {
    Open,
    SaveAs,
    Print,
    PrintAll,
    ZoomIn,
    Zoom1to1,
    ZoomOut,
    FitImageToWindow,
    Eyedropper,
    Crop,
    ExtHatchRect,
    IntHatchRect,
    ExtHatchPoly,
    IntHatchPoly,
    DeleteHatch,
    Start,
    Repeat,
    NextWindow,
    Tile,
    CloseAll,
    RefWhite,
    RefBlack,
    RefGray,
    RefColor,
    RefLight,
    RefDark,
    RefNegative,
    FromImage,
    ShowPictures,
    HidePictures,
    FilterRegions,
    CollectionOrganizer,
    Cut,
    Copy,
    Paste,
    EditEntry,
    Program,
    Undo,
    Redo,
    BeforeAfter
};

QIcon programIcon(IconId id);

} // namespace varnell
