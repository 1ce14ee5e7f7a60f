// The single-instance hand-over between two real processes, the folder of its socket and the
// users it talks to.

#include "app/ui/main_window/single_instance.h"
#include "single_instance_peer.h"
#include "tests/support/ui/shell_fixture.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest>

#include <optional>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace varnell;

namespace {

// The states of a folder that the socket's folder is checked against.
enum class Folder { Missing, Ours0700, Ours0755, SomeoneElses, Link };

// Another user the test can give a folder or run a peer as: nobody, when the test runs as root.
std::optional<passwd> otherUser() {
    // The look-up comes first but counts only for root: chown to another user and a start as
    // another user both need it, so any other run gets no value and its callers skip.
    const passwd* nobody = getpwnam("nobody");
    if (geteuid() != 0 || nobody == nullptr)
        return std::nullopt;
    // This copies the struct, but its strings still point into storage that getpwnam reuses. The
    // callers read the numeric pw_uid and pw_gid, which the copy holds itself.
    return *nobody;
}

// Makes `path` a folder in the given state; false when that needs another user and there is
// none.
bool prepare(const QString& path, Folder folder) {
    // The calls below are POSIX ones and take the file system's bytes, not a QString.
    const QByteArray native = QFile::encodeName(path);
    switch (folder) {
    // Nothing is made, so this state holds only for a path that does not exist yet; the tests pass
    // paths in a fresh temporary folder.
    case Folder::Missing:
        return true;
    case Folder::Ours0700:
        // The umask can take bits away from mkdir's mode, so chmod sets the exact bits afterwards.
        // mkdir fails on a path that is already there, which makes the whole call false.
        return mkdir(native.constData(), S_IRWXU) == 0 && chmod(native.constData(), S_IRWXU) == 0;
    case Folder::Ours0755:
        return mkdir(native.constData(), S_IRWXU) == 0 &&
               chmod(native.constData(), S_IRWXU | S_IRGRP | S_IXGRP | S_IROTH | S_IXOTH) == 0;
    case Folder::SomeoneElses: {
        const std::optional<passwd> other = otherUser();
        // Made as our own 0700 folder first and given away afterwards, so it differs from Ours0700
        // in its owner alone and a refusal can be put down to that.
        return other && prepare(path, Folder::Ours0700) &&
               chown(native.constData(), other->pw_uid, other->pw_gid) == 0;
    }
    case Folder::Link:
        // The link points to a folder that would itself pass as Ours0700, so being a link is the
        // one thing wrong with it. The target lies beside it as `path`.target.
        return prepare(path + QStringLiteral(".target"), Folder::Ours0700) &&
               QFile::link(path + QStringLiteral(".target"), path);
    }
    // Each case above returns, so this is reached only by a value outside the enumerators.
    return false;
}

// The type and permission bits of `path` itself, or 0 when it cannot be read. An existing entry
// has type bits set, so 0 cannot be mistaken for a folder without permissions.
mode_t modeOf(const QString& path) {
    struct stat status {};
    // lstat does not follow links, so a link shows as S_IFLNK and not as the folder it points to.
    return lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode : 0;
}

// Answers every dialog as the scripted seam does, and runs `whileShown` while a message box is
// open, as a user who takes a while to read it.
class HoldingSeam final : public DialogSeam {
public:
    // Public, so that a test can read the messages it was given.
    ScriptedDialogSeam scripted;
    // Empty means that no box is held open.
    std::function<void()> whileShown;

    MessageAnswer message(QWidget* parent, const MessageRequest& request) override {
        // Runs before the scripted seam hears of the message, so a message seen in `scripted`
        // means that its hook has already returned.
        if (whileShown)
            whileShown();
        return scripted.message(parent, request);
    }
    // From here on the calls are passed straight on; only message boxes are held.
    FileDialogAnswer openFiles(QWidget* parent, const FileDialogRequest& request) override {
        return scripted.openFiles(parent, request);
    }
    FileDialogAnswer saveFile(QWidget* parent, const FileDialogRequest& request) override {
        return scripted.saveFile(parent, request);
    }
    QColor chooseColor(QWidget* parent, const QColor& initial) override {
        return scripted.chooseColor(parent, initial);
    }
    bool choosePrinter(QWidget* parent, QPrinter& printer) override {
        return scripted.choosePrinter(parent, printer);
    }
    int runModal(QDialog& dialog) override { return scripted.runModal(dialog); }
};

// Where the socket's folder is found.
enum class Where { Runtime, OwnFolder, Nowhere };

} // namespace

// QTest keeps column values in QVariants, which is what these declarations are for. They stand
// outside the namespaces and before the _data functions that use the types.
Q_DECLARE_METATYPE(Folder)
Q_DECLARE_METATYPE(Where)
Q_DECLARE_METATYPE(SingleInstance::Missing)

class TestSingleInstance : public QObject {
    Q_OBJECT
private slots:
    // QtTest fills a table from the slot ending in _data and runs the slot of the same name
    // without it once per row. Slots without such a partner run once.
    void laterStartHandsOverItsFile_data();
    void laterStartHandsOverItsFile();
    void withoutAnInstanceTheStartGoesOn();
    void socketIsTheUsersOnly();
    void staleSocketIsReplaced();
    void programNameIsTheUsersOnTheDisplay();
    void displayNameTellsDisplaysApart_data();
    void displayNameTellsDisplaysApart();
    void strayMessagesOpenNothing_data();
    void strayMessagesOpenNothing();
    void startThatStopsWaitingDuringAnErrorBox();
    void messageCutShortIsDroppedInTime();
    void privateFolderIsTheUsersAlone_data();
    void privateFolderIsTheUsersAlone();
    void socketFolderIsTheUsersAlone_data();
    void socketFolderIsTheUsersAlone();
    void anotherUserIsRefusedBothWays();

private:
    // The process id keeps test runs side by side apart and the counter keeps the tests of one run
    // apart: in process 4242 the first call gives varnell-test-4242-1 and the next
    // varnell-test-4242-2.
    static QString uniqueName() {
        return QStringLiteral("varnell-test-%1-%2")
            .arg(QCoreApplication::applicationPid())
            .arg(++counter_);
    }
    // The peer takes the socket's name first and then the file, if there is one; the result is
    // that of runPeer.
    static int run(const QString& name, const QStringList& extra) {
        return runPeer(QStringList{name} + extra);
    }
    // Runs the peer with `arguments`, as another user when `as` names a program and its
    // arguments that run it so.
    static int runPeer(const QStringList& arguments, const QStringList& as = {}) {
        // The result is the peer's exit code, -1 when it did not start within 5 seconds, or -2
        // when it was still running after 15. A peer that is still running is killed when this
        // object goes.
        QProcess peer;
        // With `as` empty the peer itself is the first entry and mid(1) is empty. Otherwise the
        // first entry is the program that switches the user, and its options, the peer's path and
        // `arguments` follow in that order.
        const QStringList command = as + QStringList{QStringLiteral(SINGLE_INSTANCE_PEER)};
        peer.start(command.first(), command.mid(1) + arguments);
        if (!peer.waitForStarted(5000))
            return -1;
        // The first instance answers from this process's event loop.
        QDeadlineTimer deadline(15000);
        // Waiting for the peer in one blocking call would keep the instance in this process from
        // answering, while the peer waits for that answer. So the loop takes turns: up to 20 ms of
        // events here, then up to 10 ms for the peer.
        while (peer.state() != QProcess::NotRunning && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            peer.waitForFinished(10);
        }
        return peer.state() == QProcess::NotRunning ? peer.exitCode() : -2;
    }
    // Shared by all the tests of the class, as QtTest runs them on one object in one process.
    static inline int counter_ = 0;
};

void TestSingleInstance::laterStartHandsOverItsFile_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("received");
    QTest::newRow("a file") << QStringList{QStringLiteral("/pictures/a b.jpg")}
                            << QStringLiteral("/pictures/a b.jpg");
    // The name has to survive both the command line and the socket's encoding unchanged.
    QTest::newRow("non-ASCII name")
        << QStringList{QStringLiteral("/фото/снимок.png")} << QStringLiteral("/фото/снимок.png");
    // The handler is still called, with an empty file name.
    QTest::newRow("no argument: only to the front") << QStringList{} << QString();
}

void TestSingleInstance::laterStartHandsOverItsFile() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, received);
    const QString name = uniqueName();
    SingleInstance first(name);
    QVERIFY(first.listen());
    QStringList handed;
    // Set before the peer starts; no events run between listen() and here, so no hand-over can
    // come in without a handler.
    first.setHandler([&handed](const QString& file) { handed << file; });
    QCOMPARE(run(name, arguments), 0);
    // One entry exactly, also in the row without an argument: a list holding one empty string
    // differs from an empty list, so a handler that was not called fails here.
    QCOMPARE(handed, QStringList{received});
}

void TestSingleInstance::withoutAnInstanceTheStartGoesOn() {
    // Nobody listens on a fresh name, so the peer must end with another code than the 0 of a
    // hand-over.
    QCOMPARE(run(uniqueName(), {QStringLiteral("/x.bmp")}), 3);
}

void TestSingleInstance::socketIsTheUsersOnly() {
    const QString name = uniqueName();
    SingleInstance first(name);
    QVERIFY(first.listen());
    // QLocalServer puts a name without a folder into the temporary folder on Unix, so the socket
    // shows up there as a file.
    const QFileInfo socket(QDir::tempPath() + QLatin1Char('/') + name);
    QVERIFY(socket.exists());
    // Any one of the four bits makes the test fail. Connecting to a Unix socket on Linux needs
    // write permission on its file, so without these bits other users cannot connect.
    QVERIFY(!(socket.permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                      QFileDevice::ReadOther | QFileDevice::WriteOther)));
}

void TestSingleInstance::staleSocketIsReplaced() {
    const QString name = uniqueName();
    {
        // A socket file left behind by an instance that ended without cleaning up.
        QFile stale(QDir::tempPath() + QLatin1Char('/') + name);
        // Opening for writing makes an empty file, and the end of the block closes it before
        // listen() meets it. A socket cannot be bound to a path that exists, so listen() has to
        // clear it away.
        QVERIFY(stale.open(QIODevice::WriteOnly));
    }
    SingleInstance first(name);
    QVERIFY(first.listen());
    QStringList handed;
    first.setHandler([&handed](const QString& file) { handed << file; });
    // A hand-over shows that a live socket has taken the path, which a true from listen() alone
    // would not.
    QCOMPARE(run(name, {QStringLiteral("/y.png")}), 0);
    QCOMPARE(handed, QStringList{QStringLiteral("/y.png")});
}

void TestSingleInstance::programNameIsTheUsersOnTheDisplay() {
    // serverName() may carry the socket's folder, so only the last part is compared. That works
    // because displayName() leaves no slash in the name.
    const QString name = QFileInfo(SingleInstance::serverName()).fileName();
    // Without USER in the environment the numeric user id stands in.
    const QString user = qEnvironmentVariable("USER", QString::number(getuid()));
    const QString display = SingleInstance::displayName(QProcessEnvironment::systemEnvironment());
    // User u1 on display :1 gives TfrmMDIVRParent-u1-:1; without a display the last dash goes too.
    QCOMPARE(name, QStringLiteral("TfrmMDIVRParent-") + user +
                       (display.isEmpty() ? QString() : QLatin1Char('-') + display));
}

void TestSingleInstance::displayNameTellsDisplaysApart_data() {
    QTest::addColumn<QStringList>("environment"); // NAME=value
    QTest::addColumn<QString>("display");
    QTest::newRow("X display") << QStringList{"DISPLAY=:1"} << ":1";
    // The .0 is a screen of the same X server, so both spellings must lead to the same instance.
    QTest::newRow("its screen is the same display") << QStringList{"DISPLAY=:1.0"} << ":1";
    QTest::newRow("forwarded X") << QStringList{"DISPLAY=localhost:10.0"} << "localhost:10";
    // Wayland wins when both are set, although the X display beside it could be used too.
    QTest::newRow("Wayland session, X beside it")
        << QStringList{"DISPLAY=:0", "WAYLAND_DISPLAY=wayland-0"} << "wayland-0";
    // The display becomes part of a file name, so its slashes turn into underscores.
    QTest::newRow("Wayland socket path")
        << QStringList{"WAYLAND_DISPLAY=/run/user/7/wayland-1"} << "_run_user_7_wayland-1";
    // Without a display the platform plugin's name is used, up to the colon where its options
    // begin.
    QTest::newRow("no display server")
        << QStringList{"QT_QPA_PLATFORM=offscreen:size=800x600"} << "offscreen";
    QTest::newRow("nothing") << QStringList{} << "";
}

void TestSingleInstance::displayNameTellsDisplaysApart() {
    QFETCH(QStringList, environment);
    QFETCH(QString, display);
    QProcessEnvironment env;
    // Cut at the first equals sign only: QT_QPA_PLATFORM=offscreen:size=800x600 gives the name
    // QT_QPA_PLATFORM and the value offscreen:size=800x600, whose own equals sign stays.
    for (const QString& entry : environment)
        env.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
    QCOMPARE(SingleInstance::displayName(env), display);
}

// A message is a length of four bytes, lowest first, and then that many bytes of file name. The
// sizes are passed to QByteArray because the zero bytes would end a plain C string.
void TestSingleInstance::strayMessagesOpenNothing_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("nothing") << QByteArray();
    // Read as a signed 32-bit number the length is -1; the ten bytes are the length and the six of
    // /x.bmp.
    QTest::newRow("negative length") << QByteArray("\xff\xff\xff\xff/x.bmp", 10);
    // The length is 0x7f000000, about two thousand million bytes, with six following.
    QTest::newRow("absurd length") << QByteArray("\x00\x00\x00\x7f/x.bmp", 10);
    // Sixteen bytes are promised and two come before the connection closes.
    QTest::newRow("cut short") << QByteArray("\x10\x00\x00\x00/x", 6);
}

void TestSingleInstance::strayMessagesOpenNothing() {
    QFETCH(QByteArray, bytes);
    const QString name = uniqueName();
    SingleInstance first(name);
    QVERIFY(first.listen());
    int calls = 0;
    first.setHandler([&calls](const QString&) { ++calls; });
    {
        QLocalSocket stray;
        stray.connectToServer(name);
        QVERIFY(stray.waitForConnected(2000));
        stray.write(bytes);
        stray.flush();
        // The instance lives in this process and reads only while events run. This wait lets it
        // see the bytes with the connection still open; the one after the block lets it see the
        // close.
        QTest::qWait(100);
        stray.disconnectFromServer();
    }
    QTest::qWait(100);
    QCOMPARE(calls, 0);
    // The instance still answers a proper start afterwards.
    QCOMPARE(run(name, {QStringLiteral("/z.bmp")}), 0);
    // Exactly one call, so nothing left over from the stray message was delivered along with the
    // proper one.
    QCOMPARE(calls, 1);
}

void TestSingleInstance::startThatStopsWaitingDuringAnErrorBox() {
    // The later start hands over a file that cannot be opened, and stops waiting and goes while
    // the first instance's error box is open.
    ShellFixture shell;
    // The seam and the factory are handed to the window as pointers, so they are declared before
    // it and go after it.
    HoldingSeam seam;
    TfrmMDIChildFactory windows;
    TfrmMDIVRParent window(MainWindowServices{&seam, &windows, shell.folder(), {}});
    QVERIFY(window.created());
    const QString name = uniqueName();
    SingleInstance first(name);
    QVERIFY(first.listen());
    first.setHandler([&window](const QString& file) { window.HandOver(file); });
    // Not started through runPeer, because the hook below has to reach the process while it waits
    // for its answer.
    QProcess peer;
    // Kills the peer while the box is open and then runs events for 300 ms, so that the instance
    // meets the closed connection while it is still inside its handler. Without that inner loop
    // the close would be noticed only after the handler had returned.
    seam.whileShown = [&peer] {
        peer.kill();
        peer.waitForFinished(5000);
        QEventLoop box;
        QTimer::singleShot(300, &box, &QEventLoop::quit);
        box.exec();
    };
    const QString missing = shell.folder() + QStringLiteral("/missing.bmp");
    peer.start(QStringLiteral(SINGLE_INSTANCE_PEER), {name, missing});
    QVERIFY(peer.waitForStarted(5000));
    // Runs events until the hand-over has come in, the hook has returned and the scripted seam has
    // recorded the error.
    QTRY_COMPARE_WITH_TIMEOUT(seam.scripted.messageTexts(MessageKind::Error).size(), 1, 10000);
    QVERIFY(seam.scripted.messageTexts(MessageKind::Error).first().contains(missing));
    // Shows that the peer had really gone during the box, and had not outlived the hook's wait.
    QCOMPARE(peer.state(), QProcess::NotRunning);
    // The hook refers to the peer above and must not hold up a box of the next hand-over.
    seam.whileShown = nullptr;
    // Lets the instance finish with the connection of the peer that has gone.
    QTest::qWait(100);
    // The instance goes on and opens the picture of the next start.
    QCOMPARE(run(name, {shell.picture(QStringLiteral("next.bmp"))}), HandedOver);
    // One window: the missing file left none behind.
    QCOMPARE(window.imageWindows().size(), 1);
}

void TestSingleInstance::messageCutShortIsDroppedInTime() {
    // Short, to keep the test quick; the waits below allow ten times as much, 3000 ms, for a slow
    // machine.
    constexpr std::chrono::milliseconds timeout{300};
    const QString name = uniqueName();
    SingleInstance first(name, timeout);
    QVERIFY(first.listen());
    int calls = 0;
    // The first call waits 600 ms against a timeout of 300. Events run meanwhile, so a timer on
    // the connection would have its chance to fire.
    first.setHandler([&calls, timeout](const QString&) {
        // A handler that takes longer than the timeout keeps its connection all the same.
        if (++calls == 1)
            QTest::qWait(int(timeout.count()) * 2);
    });
    QLocalSocket whole;
    whole.connectToServer(name);
    QVERIFY(whole.waitForConnected(2000));
    // Nine is the length of /slow.bmp, and with the four length bytes that makes 13.
    whole.write(QByteArray("\x09\x00\x00\x00/slow.bmp", 13));
    whole.flush();
    // The instance answers a whole message with one byte. It must arrive although the handler
    // overran the timeout.
    QTRY_COMPARE_WITH_TIMEOUT(whole.bytesAvailable(), qint64(1), int(timeout.count()) * 10);

    // Half of the length: the rest never comes.
    QLocalSocket half;
    half.connectToServer(name);
    QVERIFY(half.waitForConnected(2000));
    half.write(QByteArray("\x10\x00", 2));
    half.flush();
    // The instance must close the connection by itself, since this side neither sends more nor
    // disconnects.
    QTRY_COMPARE_WITH_TIMEOUT(half.state(), QLocalSocket::UnconnectedState,
                              int(timeout.count()) * 10);
    // The one call is that of the whole message.
    QCOMPARE(calls, 1);
}

void TestSingleInstance::privateFolderIsTheUsersAlone_data() {
    QTest::addColumn<Folder>("folder");
    QTest::addColumn<SingleInstance::Missing>("missing");
    QTest::addColumn<bool>("alone");
    using M = SingleInstance::Missing;
    QTest::newRow("missing: made") << Folder::Missing << M::Create << true;
    // The same missing folder as above: the argument alone decides whether it is made.
    QTest::newRow("missing: not to be made") << Folder::Missing << M::Refuse << false;
    QTest::newRow("ours, 0700") << Folder::Ours0700 << M::Refuse << true;
    // Create covers a missing folder only; it does not tighten one that group and others can read.
    QTest::newRow("ours, 0755") << Folder::Ours0755 << M::Create << false;
    QTest::newRow("someone else's, 0700") << Folder::SomeoneElses << M::Create << false;
    // Refused although the folder behind the link would pass.
    QTest::newRow("a link to ours, 0700") << Folder::Link << M::Create << false;
}

void TestSingleInstance::privateFolderIsTheUsersAlone() {
    QFETCH(Folder, folder);
    QFETCH(SingleInstance::Missing, missing);
    QFETCH(bool, alone);
    QTemporaryDir root;
    const QString path = root.filePath(QStringLiteral("folder"));
    if (!prepare(path, folder))
        QSKIP("a folder of another user needs root and the user nobody");
    // Taken before the check, with the type bits, so that both a chmod and a link replaced by a
    // folder would show.
    const mode_t before = modeOf(path);
    QCOMPARE(SingleInstance::isPrivateFolder(path, missing), alone);
    // A folder that was made must be a real one with exactly 0700; one that was not to be made
    // must still be absent, which modeOf gives as 0.
    if (folder == Folder::Missing)
        QCOMPARE(modeOf(path), alone ? mode_t{S_IFDIR | S_IRWXU} : mode_t{0});
    else
        QCOMPARE(modeOf(path), before); // a folder that is refused is left as it is
}

void TestSingleInstance::socketFolderIsTheUsersAlone_data() {
    QTest::addColumn<Folder>("runtime"); // XDG_RUNTIME_DIR, unset for Missing
    QTest::addColumn<Folder>("own");     // varnell-<uid> in TMPDIR
    QTest::addColumn<Where>("where");
    QTest::newRow("runtime folder") << Folder::Ours0700 << Folder::Missing << Where::Runtime;
    QTest::newRow("no runtime folder: own folder made")
        << Folder::Missing << Folder::Missing << Where::OwnFolder;
    QTest::newRow("no runtime folder: own folder there")
        << Folder::Missing << Folder::Ours0700 << Where::OwnFolder;
    // An unfit runtime folder is not an error: it is passed over and the own folder is made, as if
    // the variable were unset.
    QTest::newRow("runtime folder open to others")
        << Folder::Ours0755 << Folder::Missing << Where::OwnFolder;
    QTest::newRow("runtime folder someone else's")
        << Folder::SomeoneElses << Folder::Missing << Where::OwnFolder;
    QTest::newRow("runtime folder a link") << Folder::Link << Folder::Missing << Where::OwnFolder;
    // There is no third choice: an own folder that fails the check leaves no folder at all.
    QTest::newRow("own folder taken by someone else")
        << Folder::Missing << Folder::SomeoneElses << Where::Nowhere;
    QTest::newRow("own folder a link") << Folder::Missing << Folder::Link << Where::Nowhere;
    QTest::newRow("own folder open to others")
        << Folder::Missing << Folder::Ours0755 << Where::Nowhere;
}

void TestSingleInstance::socketFolderIsTheUsersAlone() {
    QFETCH(Folder, runtime);
    QFETCH(Folder, own);
    QFETCH(Where, where);
    QTemporaryDir root;
    const QString runtimePath = root.filePath(QStringLiteral("runtime"));
    // Must be the name that socketFolder() builds from TMPDIR and the effective user id, or the
    // prepared state would never be met.
    const QString ownPath = root.filePath(QStringLiteral("varnell-%1").arg(geteuid()));
    if (!prepare(runtimePath, runtime) || !prepare(ownPath, own))
        QSKIP("a folder of another user needs root and the user nobody");
    QProcessEnvironment environment;
    // Points the search into the test's own folder, so the user's real temporary folder is not
    // touched.
    environment.insert(QStringLiteral("TMPDIR"), root.path());
    if (runtime != Folder::Missing)
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimePath);
    const QString folder = SingleInstance::socketFolder(environment);
    switch (where) {
    case Where::Runtime:
        QCOMPARE(folder, runtimePath);
        break;
    case Where::OwnFolder:
        QCOMPARE(folder, ownPath);
        // Holds for a folder that was just made as well as for one already there.
        QCOMPARE(modeOf(ownPath), mode_t{S_IFDIR | S_IRWXU});
        break;
    case Where::Nowhere:
        // An empty path tells the caller that there is no folder for the socket.
        QCOMPARE(folder, QString());
        break;
    }
}

void TestSingleInstance::anotherUserIsRefusedBothWays() {
    const std::optional<passwd> other = otherUser();
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (!other || setpriv.isEmpty())
        QSKIP("a start of another user needs root, setpriv and the user nobody");
    // The group and the extra groups are dropped along with the user, so that no group right of
    // root is left to the peer.
    const QStringList asOther{setpriv, QStringLiteral("--reuid=%1").arg(other->pw_uid),
                              QStringLiteral("--regid=%1").arg(other->pw_gid),
                              QStringLiteral("--clear-groups")};
    // A trial run: without arguments a peer that starts at all ends with BadArguments. Any other
    // code means that it did not get that far.
    if (runPeer({}, asOther) != BadArguments)
        QSKIP("the user nobody cannot run the peer from the build folder");
    // Both sockets are open to every user, as a socket outside a folder of one's own could be.
    constexpr QFileDevice::Permissions everyone(0x7777); // read, write, search for all
    QTemporaryDir dir;
    // QTemporaryDir makes a folder for its owner alone, which the other user could not enter.
    QVERIFY(QFile::setPermissions(dir.path(), everyone));

    // A start of another user reaches the instance and is dropped; the user's own is answered.
    const QString ours = dir.filePath(QStringLiteral("ours"));
    SingleInstance first(ours);
    QVERIFY(first.listen());
    // Only after listen(), which makes the socket and closes it to others. With the file open, a
    // refusal has to come from the check of the user and not from the file system.
    QVERIFY(QFile::setPermissions(ours, everyone));
    QStringList handed;
    first.setHandler([&handed](const QString& file) { handed << file; });
    QCOMPARE(runPeer({QStringLiteral("--unchecked"), ours, QStringLiteral("/theirs.bmp")}, asOther),
             Dropped);
    QCOMPARE(handed, QStringList());
    // The same instance still serves its own user, so the start before was dropped for its user
    // and not because the instance had stopped.
    QCOMPARE(run(ours, {QStringLiteral("/ours.bmp")}), HandedOver);
    QCOMPARE(handed, QStringList{QStringLiteral("/ours.bmp")});

    // A start sends nothing to an instance of another user and goes on as the first.
    const QString theirs = dir.filePath(QStringLiteral("theirs"));
    QProcess listener;
    listener.start(asOther.first(),
                   asOther.mid(1) + QStringList{QStringLiteral(SINGLE_INSTANCE_PEER),
                                                QStringLiteral("--listen"), theirs});
    // The peer prints its line once it listens; going on earlier could find no socket, and
    // handOver() would then fail for the wrong reason.
    QVERIFY(listener.waitForReadyRead(10000));
    QCOMPARE(listener.readLine().trimmed(), QByteArray("listening"));
    QVERIFY(!SingleInstance::handOver(theirs, QStringLiteral("/ours.bmp"), 2000));
    QVERIFY(listener.waitForFinished(15000));
    // The view from the other side: a false from handOver() alone would not show that no bytes had
    // been sent.
    QCOMPARE(listener.exitCode(), NothingSent);
}

// Supplies main() with the application object that the window test needs. The moc file is included
// after it because the class with Q_OBJECT is declared in this source file.
QTEST_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
