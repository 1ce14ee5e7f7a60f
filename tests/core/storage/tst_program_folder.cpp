// Where the program folder is found and where the program writes: a build tree writes into its
// own folder, an installed program (found as ../share/varnell, or carrying the install marker)
// never does, whoever runs it.
#include "app/core/storage/program_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace varnell;

namespace {

// A tree with an executable's folder "bin" and the folders a program folder may be.
struct Tree {
    QTemporaryDir root;
    Tree() {
        QDir dir(root.path());
        dir.mkpath(QStringLiteral("build/Language"));
        dir.mkpath(QStringLiteral("bin"));
        dir.mkpath(QStringLiteral("share/varnell/Language"));
        dir.mkpath(QStringLiteral("home"));
        dir.mkpath(QStringLiteral("packaged"));
        QFile marker(dir.filePath(QStringLiteral("packaged/")) +
                     QLatin1String(kInstalledMarkerName));
        marker.open(QIODevice::WriteOnly);
    }
    QString path(const char* name) const { return root.filePath(QLatin1String(name)); }
};

} // namespace

TEST(ProgramFolder, IsFoundByTheEnvironmentThenBesideTheExecutableThenInstalled) {
    const Tree t;
    struct Case {
        const char* home;
        const char* executable;
        const char* expected;
        ProgramFolderKind kind;
    };
    for (const Case& c : {
             Case{"home", "build", "home", ProgramFolderKind::Named},
             Case{"", "build", "build", ProgramFolderKind::BesideExecutable},
             Case{"", "bin", "share/varnell", ProgramFolderKind::Installed},
         }) {
        SCOPED_TRACE(c.expected);
        const ProgramFolder f =
            locateProgramFolder(*c.home ? t.path(c.home) : QString(), t.path(c.executable));
        EXPECT_EQ(f.path, t.path(c.expected));
        EXPECT_EQ(f.kind, c.kind);
    }
}

TEST(ProgramFolder, AnInstalledFolderIsNeverWrittenEvenWhenItIsWritable) {
    const Tree t;
    const QString user = t.path("user");
    struct Case {
        const char* folder;
        ProgramFolderKind kind;
        const char* expected; // nullptr: the user's data folder
    };
    for (const Case& c : {
             Case{"build", ProgramFolderKind::BesideExecutable, "build"},
             Case{"home", ProgramFolderKind::Named, "home"},
             // Writable here (as for root), but installed: found as ../share/varnell, or
             // marked by the install rules however it was found.
             Case{"share/varnell", ProgramFolderKind::Installed, nullptr},
             Case{"packaged", ProgramFolderKind::Named, nullptr},
             Case{"packaged", ProgramFolderKind::BesideExecutable, nullptr},
             // A folder that cannot be written to.
             Case{"missing", ProgramFolderKind::Named, nullptr},
         }) {
        SCOPED_TRACE(c.folder);
        const ProgramFolder folder{t.path(c.folder), c.kind};
        EXPECT_EQ(programWriteFolder(folder, user), c.expected ? t.path(c.expected) : user);
    }
}
