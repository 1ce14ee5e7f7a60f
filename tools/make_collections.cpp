// Writes the collections that ship with the program into a folder (normally data/Collection):
//   make_collections <folder>

#include "shipped_collections.h"

#include <QDir>

#include <cstdio>

using namespace varnell;

// Builds each shipped collection in memory and saves it as its own file, stopping at the first
// failure, so files written before that stay in the folder. Exit code 2 means wrong arguments, 1 a
// folder or file error.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_collections <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    for (const TShippedCollection& collection : ShippedCollections()) {
        const QString path = folder.filePath(QString::fromUtf8(collection.fileName));
        // The temporary list lives until this whole condition is evaluated, so it outlasts the
        // save.
        if (!BuildCollection(collection)->SaveToFile(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("%s: %zu colours\n", qPrintable(path), collection.colors.size());
    }
    return 0;
}
