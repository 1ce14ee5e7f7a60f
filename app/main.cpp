// Varnell: reads its command line before any window system is touched, so that --help and
// --version work without a display; then one running program per user and display: a later
// start on the same display hands its first picture to the running program and ends, the first
// creates the main window and runs the event loop.

#include "app/core/storage/program_folder.h"
#include "app/ui/common/dialog_seam.h"
#include "app/ui/common/icons.h"
#include "app/ui/image_window/mdi_child.h"
#include "app/ui/main_window/mdi_parent.h"
#include "app/ui/main_window/single_instance.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <optional>

#include <unistd.h>

namespace {

constexpr int kExitDone = 0;
constexpr int kExitCannotStart = 1;
constexpr int kExitBadArguments = 2;

const QString kProgram = QStringLiteral("Varnell");

// The options' texts are English: the language file is chosen only once the window is made.
const char kDescription[] =
    "Corrects the colours of photographs by reference colours.\n"
    "\n"
    "Each PICTURE (BMP, JPEG, TIFF, PNG or PCX) opens in a window of its own. When Varnell\n"
    "runs already on this display, the first PICTURE opens there instead, that window comes\n"
    "to the front and this start ends.";

const char kEnvironment[] =
    "\n"
    "Environment:\n"
    "  VARNELL_HOME     the program folder (language files, examples, help, collections);\n"
    "                   by default the folder of the program or ../share/varnell beside it\n"
    "  DISPLAY, WAYLAND_DISPLAY\n"
    "                   the display the window goes to; one Varnell runs on each\n"
    "  LC_ALL, LC_MESSAGES, LANG\n"
    "                   the language of a first start (English or Russian; change it in\n"
    "                   Options)\n"
    "  XDG_RUNTIME_DIR  where the running Varnell listens for later starts, when it is a\n"
    "                   folder of this user's alone (mode 0700); otherwise varnell-<uid> in\n"
    "                   TMPDIR or /tmp, made so; without either, each start runs on its own\n"
    "  VARNELL_SHOW_TIME_SCALE\n"
    "                   a factor from 0 to 1 for the waits of a playing example (its notes,\n"
    "                   pauses and the pause between the examples of Play all); 1 when unset\n"
    "\n"
    "Exit status: 0, 1 when the program cannot start, 2 for bad arguments.\n";

struct CommandLine {
    QCommandLineParser parser;
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Show this help and exit.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Show the version and exit.")};

    CommandLine() {
        parser.setApplicationDescription(QString::fromLatin1(kDescription));
        parser.addOption(help);
        parser.addOption(version);
        parser.addPositionalArgument(QStringLiteral("PICTURE"), QStringLiteral("Pictures to open."),
                                     QStringLiteral("[PICTURE...]"));
    }
};

void printOut(const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

void printError(const QString& text) {
    std::fputs((kProgram + QStringLiteral(": ") + text + u'\n').toLocal8Bit().constData(), stderr);
}

// The window system's platform that a start asks for: the -platform argument, else
// QT_QPA_PLATFORM; empty for Qt's default.
QString requestedPlatform(const QStringList& arguments) {
    const qsizetype at = arguments.indexOf(QStringLiteral("-platform"));
    if (at > 0 && at + 1 < arguments.size())
        return arguments.at(at + 1);
    return qEnvironmentVariable("QT_QPA_PLATFORM");
}

// Whether the window has somewhere to go: a display server named in the environment, or a
// platform that needs none (offscreen, a frame buffer, ...). Qt itself would abort without one.
bool hasDisplay(const QStringList& arguments) {
    if (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return true;
    // A list of platforms is tried in order; a name may carry options after a colon.
    for (const QString& entry : requestedPlatform(arguments).split(u';', Qt::SkipEmptyParts)) {
        const QString name = entry.section(u':', 0, 0).trimmed();
        if (name != QStringLiteral("xcb") && !name.startsWith(QStringLiteral("wayland")))
            return true;
    }
    return false;
}

// What the command line asks for before a window system is there: an exit status for --help,
// --version and a missing display, nullopt to go on. Qt's own options (-platform, -display,
// ...) are not known yet and pass here; the full check follows once Qt has taken them.
std::optional<int> answerWithoutDisplay(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    CommandLine line;
    line.parser.parse(QCoreApplication::arguments());
    if (line.parser.isSet(line.help)) {
        // The usage line names the program, not the path it was started by.
        const QString usage = QStringLiteral("Usage: Varnell [options] [PICTURE...]\n");
        printOut(usage + line.parser.helpText().section(u'\n', 1) +
                 QString::fromLatin1(kEnvironment));
        return kExitDone;
    }
    if (line.parser.isSet(line.version)) {
        printOut(kProgram + u' ' + QCoreApplication::applicationVersion() + u'\n');
        return kExitDone;
    }
    if (!hasDisplay(QCoreApplication::arguments())) {
        printError(QStringLiteral("no display to show the window on (neither DISPLAY nor "
                                  "WAYLAND_DISPLAY is set); start it in a desktop session"));
        return kExitCannotStart;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication::setOrganizationName(QStringLiteral("Orrowin"));
    QCoreApplication::setApplicationName(kProgram);
    QCoreApplication::setApplicationVersion(QStringLiteral(VARNELL_VERSION));
    if (const std::optional<int> status = answerWithoutDisplay(argc, argv))
        return *status;

    QApplication app(argc, argv);
    QApplication::setWindowIcon(varnell::programIcon(varnell::IconId::Program));

    CommandLine line;
    if (!line.parser.parse(QApplication::arguments())) {
        printError(line.parser.errorText() + QStringLiteral("\nTry 'Varnell --help'."));
        return kExitBadArguments;
    }
    QStringList files = line.parser.positionalArguments();
    for (QString& file : files)
        file = QFileInfo(file).absoluteFilePath(); // the first instance has another folder

    // Without a folder of the user's alone for the socket there is no safe hand-over: this start
    // runs on its own, neither handing over nor taking hand-overs.
    const QString name = varnell::SingleInstance::serverName();
    if (name.isEmpty()) {
        printError(QStringLiteral("no folder of this user's alone (mode 0700) for the "
                                  "single-instance socket, neither XDG_RUNTIME_DIR nor "
                                  "varnell-%1 in the temporary folder: this start runs without "
                                  "handing over to a running Varnell")
                       .arg(geteuid()));
    } else if (varnell::SingleInstance::handOver(name, files.value(0))) {
        printOut(files.isEmpty()
                     ? QStringLiteral("Varnell runs already on this display: its window comes "
                                      "to the front.\n")
                     : QStringLiteral("Varnell runs already on this display: %1 opens there.\n")
                           .arg(files.first()));
        return kExitDone;
    }
    std::optional<varnell::SingleInstance> instance;
    if (!name.isEmpty()) {
        instance.emplace(name);
        instance->listen();
    }

    varnell::QtDialogSeam seam;
    varnell::TfrmMDIChildFactory windows;
    varnell::TfrmMDIVRParent window(
        varnell::MainWindowServices{&seam, &windows, varnell::programFolder(), files});
    if (!window.created())
        return kExitCannotStart;
    if (instance)
        instance->setHandler([&window](const QString& file) { window.HandOver(file); });
    window.showAsPlaced();
    return QApplication::exec();
}
