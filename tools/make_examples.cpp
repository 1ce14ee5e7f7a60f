// Writes the built-in example shows from their descriptions:
//   make_examples <description folder> <picture folder> <output folder>
// Every "ExampleN.txt" of the description folder becomes "ExampleN.shw" in the output folder;
// the pictures they open are looked for in the picture folder, and the shows open them from
// the folder they are played from. A description that cannot be read stops the build.

#include "app/core/texts/language_texts.h"
#include "example_script.h"

#include <QDir>
#include <QFile>

#include <cstdio>

using namespace varnell;

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_examples <descriptions> <pictures> <output>\n");
        return 2;
    }
    const QDir descriptions(QString::fromLocal8Bit(argv[1]));
    const QString pictures = QString::fromLocal8Bit(argv[2]);
    const QDir output(QString::fromLocal8Bit(argv[3]));
    if (!output.exists() && !QDir().mkpath(output.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[3]);
        return 1;
    }
    const QStringList names =
        descriptions.entryList({QStringLiteral("Example*.txt")}, QDir::Files, QDir::Name);
    if (names.isEmpty()) {
        std::fprintf(stderr, "no example descriptions in %s\n", argv[1]);
        return 1;
    }
    const TLanguage noTexts;
    for (const QString& name : names) {
        QFile file(descriptions.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(file.fileName()));
            return 1;
        }
        TShowList show(noTexts);
        TExampleScript script;
        if (!ReadExampleScript(QString::fromUtf8(file.readAll()), pictures, show, script)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(file.fileName()), qPrintable(script.Error));
            return 1;
        }
        const QString target = output.filePath(QFileInfo(name).completeBaseName() + ".shw");
        if (!show.SaveToFile(target)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(target));
            return 1;
        }
    }
    std::printf("%lld example shows written to %s\n", static_cast<long long>(names.size()),
                argv[3]);
    return 0;
}
