#pragma once
// Reference places: what is marked on one image window and how Start corrects it, kept in a
// small text file (".vref") so that a series of pictures can be measured anew at the same
// places. A processing file repeats one correction table on every picture; a references file
// repeats the marks, so that each picture is corrected by what it shows there.
//
// The file is UTF-8 text, one item per line, words separated by blanks; empty lines and lines
// that start with '#' are skipped. The first item is the version line, then in any order:
//
//   varnell-references 1
//   picture WIDTH HEIGHT            the picture the places were marked on, in pixels
//   places pixels|fractions         placed as written, or as fractions of the picture's size
//   color-mode 0|1|2                colour, colour and brightness, brightness
//   gamma TONE                      0.01 .. 9.99
//   light LEVEL / dark LEVEL        the light and dark contrast levels, 0 .. 255
//   auto yes|no                     automatic white and black points
//   reference-color R G B           the colour of the colour references, 0 .. 255 each
//   region KIND LEFT TOP RIGHT BOTTOM [#RRGGBB] [active]
//                                   KIND: black white gray color light dark negative
//   area exclude|include X,Y X,Y X,Y ...   a hatch area, three corners or more
//
// Regions and areas are kept in the order written. Rectangles are in picture pixels, right and
// bottom exclusive, inside the picture line's size.

#include "app/core/marks/hatch_area_list.h"
#include "app/core/marks/ref_region_list.h"
#include "app/core/picture/dib_image.h"
#include "tintcore.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace varnell {

// The version this program writes and the only one it reads.
inline constexpr int kReferencePlacesVersion = 1;
inline constexpr char kReferencePlacesExtension[] = ".vref";

// How the places are put on a picture of another size.
enum class TPlaceUnits : uint8_t {
    Pixels,    // where they are written
    Fractions, // at the same fractions of the picture's width and height
};

struct TReferencePlaces {
    int32_t PictureWidth = 1;
    int32_t PictureHeight = 1;
    TPlaceUnits Units = TPlaceUnits::Pixels;
    std::vector<TRefRegion> Regions;
    std::vector<THatchArea> Areas;
    uint8_t ColorMode = 0;
    double Tone = 1.0;
    uint8_t LightLevel = 255;
    uint8_t DarkLevel = 0;
    bool AutoCorrection = true;
    std::array<uint8_t, 3> ReferenceColor{}; // blue, green, red

    bool operator==(const TReferencePlaces& other) const;
};

// The text of a references file.
QByteArray WriteReferencePlaces(const TReferencePlaces& places);

struct TPlacesReading {
    std::optional<TReferencePlaces> Places;
    std::string Error; // why the text is not a references file, with its line
};
TPlacesReading ReadReferencePlaces(const QByteArray& text);

// The file's text; an empty error text when it was written.
std::string SaveReferencePlaces(const TReferencePlaces& places, const QString& path);
TPlacesReading LoadReferencePlaces(const QString& path);

// Puts the places' regions and areas on a picture of the given size, in their order, into the
// empty lists given; an empty error text when every one lies inside the picture.
std::string PlaceReferences(const TReferencePlaces& places, int32_t width, int32_t height,
                            TRefRegionList& regions, THatchAreaList& areas);

// What a correction by places came to: where a place does not fit the picture, or the
// engine's result.
struct TPlacesCorrection {
    std::string PlaceError;  // empty when every place lies inside the picture
    int32_t Engine = TNC_OK; // the engine's result when it was asked

    bool Done() const { return PlaceError.empty() && Engine == TNC_OK; }
};

// Corrects the picture in place as Start does with the places' marks and values on it: the
// references are measured on this picture.
TPlacesCorrection CorrectByPlaces(TDIBImage& picture, const TReferencePlaces& places);

} // namespace varnell
