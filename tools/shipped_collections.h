#pragma once
// The colour collections that ship with the program (the "Collection" folder): built here from
// tables of named colours, written by make_collections and checked by the tests.

#include "app/core/collections/palette_list.h"

#include <QString>

#include <memory>
#include <vector>

namespace varnell {

struct TShippedColor {
    const char* name;   // the first line of the comment
    const char* remark; // the rest of the comment
    unsigned char red, green, blue;
};

struct TShippedCollection {
    const char* fileName; // in the "Collection" folder
    std::vector<TShippedColor> colors;
};

// Every collection that ships, in file-name order.
const std::vector<TShippedCollection>& ShippedCollections();

// The comment of a shipped colour: its name, a line break, the remark.
QString ShippedComment(const TShippedColor& color);

// The collection as the program keeps it: entries with colour and comment, no pictures.
std::unique_ptr<TPaletteList> BuildCollection(const TShippedCollection& collection);

} // namespace varnell
