/*
 * Holds the shipped colours as constant tables and turns them into palette lists on request. The
 * two table functions feed ShippedCollections, which keeps one shared copy for the whole run.
 * BuildCollection takes one of its elements and makes a new list from it, with ShippedComment
 * joining the two texts of each colour. The tables stay plain data, so a caller can compare a
 * built or saved list with its source.
 */
#include "shipped_collections.h"

#include "app/core/collections/collection_texts.h"

namespace varnell {

namespace {

// The 24 patches of the standard colour-checker chart, row by row from the top left, with the
// sRGB values (D65) its maker publishes for the chart.
std::vector<TShippedColor> colorCheckerPatches() {
    // Each row fills TShippedColor by position: name, remark, red, green, blue. The channels are
    // unsigned char, so a constant above 255 inside these braces does not compile. The row number
    // in a remark follows from six patches to a row: patch 13 is the first of row 3.
    return {
        {"dark skin", "Patch 1 of the 24-patch colour checker chart (row 1)", 115, 82, 68},
        {"light skin", "Patch 2 of the 24-patch colour checker chart (row 1)", 194, 150, 130},
        {"blue sky", "Patch 3 of the 24-patch colour checker chart (row 1)", 98, 122, 157},
        {"foliage", "Patch 4 of the 24-patch colour checker chart (row 1)", 87, 108, 67},
        {"blue flower", "Patch 5 of the 24-patch colour checker chart (row 1)", 133, 128, 177},
        {"bluish green", "Patch 6 of the 24-patch colour checker chart (row 1)", 103, 189, 170},
        {"orange", "Patch 7 of the 24-patch colour checker chart (row 2)", 214, 126, 44},
        {"purplish blue", "Patch 8 of the 24-patch colour checker chart (row 2)", 80, 91, 166},
        {"moderate red", "Patch 9 of the 24-patch colour checker chart (row 2)", 193, 90, 99},
        {"purple", "Patch 10 of the 24-patch colour checker chart (row 2)", 94, 60, 108},
        {"yellow green", "Patch 11 of the 24-patch colour checker chart (row 2)", 157, 188, 64},
        {"orange yellow", "Patch 12 of the 24-patch colour checker chart (row 2)", 224, 163, 46},
        {"blue", "Patch 13 of the 24-patch colour checker chart (row 3)", 56, 61, 150},
        {"green", "Patch 14 of the 24-patch colour checker chart (row 3)", 70, 148, 73},
        {"red", "Patch 15 of the 24-patch colour checker chart (row 3)", 175, 54, 60},
        {"yellow", "Patch 16 of the 24-patch colour checker chart (row 3)", 231, 199, 31},
        {"magenta", "Patch 17 of the 24-patch colour checker chart (row 3)", 187, 86, 149},
        {"cyan", "Patch 18 of the 24-patch colour checker chart (row 3)", 8, 133, 161},
        {"white 9.5", "Patch 19 of the 24-patch colour checker chart (row 4), density 0.05", 243,
         243, 242},
        {"neutral 8", "Patch 20 of the 24-patch colour checker chart (row 4), density 0.23", 200,
         200, 200},
        {"neutral 6.5", "Patch 21 of the 24-patch colour checker chart (row 4), density 0.44", 160,
         160, 160},
        {"neutral 5", "Patch 22 of the 24-patch colour checker chart (row 4), density 0.70", 122,
         122, 121},
        {"neutral 3.5", "Patch 23 of the 24-patch colour checker chart (row 4), density 1.05", 85,
         85, 85},
        {"black 2", "Patch 24 of the 24-patch colour checker chart (row 4), density 1.50", 52, 52,
         52},
    };
}

// Colours met in everyday photographs. They are typical values to start from, not
// measurements: a reference taken from the scene itself is always better.
std::vector<TShippedColor> everydayColors() {
    // Names are not unique across the collections: "dark skin" is 86, 56, 40 here but 115, 82, 68
    // in the chart, so look a colour up within its collection. The gray card's 119 fits its
    // remark: 119 / 255 is about 0.467, which the sRGB curve turns into about 0.18 of linear
    // light.
    return {
        {"pale skin", "Skin tone: very light skin in soft daylight", 243, 214, 198},
        {"fair skin", "Skin tone: fair skin in daylight", 232, 190, 172},
        {"light tan skin", "Skin tone: lightly tanned skin", 214, 164, 130},
        {"medium skin", "Skin tone: medium skin in daylight", 190, 134, 100},
        {"olive skin", "Skin tone: olive skin in daylight", 168, 122, 86},
        {"brown skin", "Skin tone: brown skin in daylight", 128, 84, 58},
        {"dark skin", "Skin tone: dark brown skin in daylight", 86, 56, 40},
        {"blue sky", "Sky: clear blue sky high above the horizon", 74, 120, 190},
        {"pale sky", "Sky: clear sky near the horizon", 170, 200, 230},
        {"overcast sky", "Sky: evenly overcast sky", 200, 205, 210},
        {"white cloud", "Sky: sunlit white cloud", 236, 238, 242},
        {"green grass", "Grass: a lawn in sunlight", 104, 150, 52},
        {"grass in shade", "Grass: a lawn in the shade", 58, 92, 38},
        {"dry grass", "Grass: dry grass in late summer", 190, 170, 110},
        {"white", "Neutral: white paper, the lightest neutral of a scene", 245, 245, 245},
        {"light gray", "Neutral: light gray", 200, 200, 200},
        {"gray card", "Neutral: the 18 per cent gray card (L* 50)", 119, 119, 119},
        {"dark gray", "Neutral: dark gray", 70, 70, 70},
        {"black", "Neutral: black cloth, the darkest neutral of a scene", 25, 25, 25},
    };
}

} // namespace

const std::vector<TShippedCollection>& ShippedCollections() {
    // Filled on the first call and kept until the program ends, so references to it stay valid
    // between calls. A new collection has to be inserted at its place by file name, not just
    // appended.
    static const std::vector<TShippedCollection> collections = {
        {"Colour checker.col", colorCheckerPatches()},
        {"Everyday colours.col", everydayColors()},
    };
    return collections;
}

// Both texts are decoded as UTF-8, so a non-ASCII character in the tables must be stored in that
// encoding. A name must not contain a line break, or its tail would run into the remark.
QString ShippedComment(const TShippedColor& color) {
    return QString::fromUtf8(color.name) + QLatin1Char('\n') + QString::fromUtf8(color.remark);
}

// Every call builds a separate list that the caller owns, so changing it leaves the shared tables
// untouched.
std::unique_ptr<TPaletteList> BuildCollection(const TShippedCollection& collection) {
    auto list = std::make_unique<TPaletteList>();
    // Entries are added in table order, which for the chart is patch order.
    for (const TShippedColor& color : collection.colors)
        list->Add(TPaletteList::NewEntry(PackColor(color.red, color.green, color.blue),
                                         ShippedComment(color)));
    return list;
}

} // namespace varnell
