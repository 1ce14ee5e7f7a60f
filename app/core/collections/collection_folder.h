#pragma once
// The collections folder at start. The program writes its collections only into a folder of
// its own: the program's "Collection" folder in a build tree, the user's data folder for an
// installed program, whose shipped collections are copied there so that there is something to
// pick from and the shipped files themselves are never written.

#include "app/core/storage/folder_settings.h"

#include <QString>

namespace varnell {

// Copies every "*.col" file of `shipped` that `folder` does not hold yet; files already there
// are left as they are. Nothing when both name the same folder. Returns the number copied.
int SeedCollectionFolder(const QString& folder, const QString& shipped);

// Sets up `folders` for the session. The stored collection folder stays, unless none is stored
// yet or it is the `shipped` folder while the program writes elsewhere (an installed program's
// folder, stored by a root run of an earlier version): then the folder becomes
// <writeFolder>/Collection, seeded with the shipped collections; a collection file of the
// shipped folder becomes the user's copy of it, and without a collection file the shipped
// colour checker is shown. Returns true when the folder was set up anew.
bool PlaceCollectionFolder(Folders& folders, const QString& writeFolder, const QString& shipped);

// Where the collection of `path` is saved when the user picks no file (on closing, or before
// another collection is opened): that file, unless it lies in the `shipped` folder of a program
// whose own collection folder is another one (an installed program): then the file of that
// name in <writeFolder>/Collection, so that a shipped file is never written.
QString CollectionSaveTarget(const QString& path, const QString& writeFolder,
                             const QString& shipped);

} // namespace varnell
