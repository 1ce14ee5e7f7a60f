#pragma once
// The collections folder of a first start: when it lies elsewhere than the program's own
// "Collection" folder (an installed program writes to the user's data folder), the collections
// that ship with the program are copied into it, so that there is something to pick from.

#include <QString>

namespace varnell {

// Copies every "*.col" file of `shipped` that `folder` does not hold yet; files already there
// are left as they are. Nothing when both name the same folder. Returns the number copied.
int SeedCollectionFolder(const QString& folder, const QString& shipped);

} // namespace varnell
