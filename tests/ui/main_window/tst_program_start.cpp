// The program as a user starts it: its command line without a display, and one running program
// per display on virtual X servers that the test starts. Every run has a home, a runtime folder
// and a program folder of its own.

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <functional>

#include <unistd.h>

namespace {

constexpr int kStartMs = 15000; // a start, up to its window or its answer

// The folders of one run and the environment that points the program at them.
class RunFolders {
public:
    RunFolders() {
        QDir root(dir.path());
        for (const char* sub : {"home", "runtime", "program/Language"})
            root.mkpath(QLatin1String(sub));
        QFile::setPermissions(runtime(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ExeOwner);
        const QString data = QStringLiteral(VARNELL_SOURCE_DIR "/data/Language/");
        for (const char* name : {"English.ini", "Russian.ini"})
            QFile::copy(data + QLatin1String(name),
                        program() + QStringLiteral("/Language/") + QLatin1String(name));
    }
    QString runtime() const { return dir.path() + QStringLiteral("/runtime"); }
    QString program() const { return dir.path() + QStringLiteral("/program"); }

    // Without any display; `platform` (empty: none) as QT_QPA_PLATFORM.
    QProcessEnvironment environment(const QString& platform = QString()) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QLatin1String(name));
        env.insert(QStringLiteral("HOME"), dir.path() + QStringLiteral("/home"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path() + QStringLiteral("/home"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
        env.insert(QStringLiteral("VARNELL_HOME"), program());
        if (!platform.isEmpty())
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        return env;
    }

    // A small picture for a start to open (a start without one may show the tips dialog).
    QString picture(const QString& name) const {
        QImage image(24, 16, QImage::Format_RGB888);
        image.fill(QColor(90, 140, 200));
        const QString path = dir.path() + u'/' + name;
        image.save(path);
        return path;
    }

    // The sockets of running programs in the runtime folder.
    QStringList sockets() const {
        return QDir(runtime()).entryList({QStringLiteral("TfrmMDIVRParent-*")}, QDir::System);
    }

private:
    QTemporaryDir dir;
};

struct Result {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the program to its end.
Result run(const QStringList& arguments, const QProcessEnvironment& environment) {
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VARNELL_PROGRAM), arguments);
    if (!program.waitForFinished(kStartMs)) {
        program.kill();
        program.waitForFinished();
        return {};
    }
    return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
            QString::fromLocal8Bit(program.readAllStandardOutput()),
            QString::fromLocal8Bit(program.readAllStandardError())};
}

// A process that the test ends, if it has not ended, when it goes out of scope.
class Running {
public:
    Running(const QString& program, const QStringList& arguments,
            const QProcessEnvironment& environment) {
        process_.setProcessEnvironment(environment);
        process_.start(program, arguments);
        process_.waitForStarted();
    }
    ~Running() {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    QProcess& process() { return process_; }
    // Asks the system, not only the state the event loop last saw.
    bool running() { return process_.state() == QProcess::Running && !process_.waitForFinished(0); }

private:
    QProcess process_;
};

// A virtual X server on a display number it finds free itself; empty display when it fails.
class VirtualDisplay {
public:
    VirtualDisplay()
        : server_(QStringLiteral(XVFB_PROGRAM),
                  {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                   QStringLiteral("0"), QStringLiteral("800x600x24"), QStringLiteral("-nolisten"),
                   QStringLiteral("tcp")},
                  QProcessEnvironment::systemEnvironment()) {
        QProcess& p = server_.process();
        QDeadlineTimer deadline(kStartMs);
        while (!p.canReadLine() && p.state() != QProcess::NotRunning && !deadline.hasExpired())
            p.waitForReadyRead(100);
        const QString number = QString::fromLatin1(p.readLine()).trimmed();
        if (!number.isEmpty())
            display_ = u':' + number;
    }
    QString display() const { return display_; }

private:
    Running server_;
    QString display_;
};

bool waitFor(const std::function<bool()>& condition, int ms = kStartMs) {
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

} // namespace

class TestProgramStart : public QObject {
    Q_OBJECT
private slots:
    void answersWithoutADisplay_data();
    void answersWithoutADisplay();
    void unknownOptionIsRefused();
    void oneProgramPerDisplay();
    void withoutAFolderOfItsOwnEachStartRunsAlone();
};

void TestProgramStart::answersWithoutADisplay_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");   // what stdout holds
    QTest::addColumn<QString>("error"); // what the one line on stderr holds, empty: nothing
    const QString version = QStringLiteral("Varnell " VARNELL_VERSION "\n");
    const QString noDisplay = QStringLiteral("Varnell: no display");
    QTest::newRow("--help") << QStringList{"--help"} << "" << 0
                            << "Usage: Varnell [options] [PICTURE...]"
                            << "";
    QTest::newRow("help names the environment") << QStringList{"-h"} << "" << 0 << "VARNELL_HOME"
                                                << "";
    QTest::newRow("--version") << QStringList{"--version"} << "" << 0 << version << "";
    QTest::newRow("-v after a picture") << QStringList{"a.jpg", "-v"} << "" << 0 << version << "";
    QTest::newRow("--version with X asked for")
        << QStringList{"--version"} << "xcb" << 0 << version << "";
    QTest::newRow("a picture") << QStringList{"a.jpg"} << "" << 1 << "" << noDisplay;
    QTest::newRow("nothing") << QStringList{} << "" << 1 << "" << noDisplay;
    QTest::newRow("display servers only") << QStringList{} << "wayland;xcb" << 1 << "" << noDisplay;
}

void TestProgramStart::answersWithoutADisplay() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, platform);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, error);
    RunFolders folders;
    const Result result = run(arguments, folders.environment(platform));
    QCOMPARE(result.exitCode, exitCode);
    if (out.endsWith(u'\n'))
        QCOMPARE(result.out, out);
    else
        QVERIFY2(result.out.contains(out), qPrintable(result.out));
    if (error.isEmpty()) {
        QCOMPARE(result.err, QString());
    } else {
        QVERIFY2(result.err.startsWith(error), qPrintable(result.err));
        QCOMPARE(result.err.count(u'\n'), 1);
        QVERIFY(result.err.endsWith(u'\n'));
    }
}

void TestProgramStart::unknownOptionIsRefused() {
    RunFolders folders;
    const Result result = run({QStringLiteral("--colour"), QStringLiteral("a.jpg")},
                              folders.environment(QStringLiteral("offscreen")));
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.err.contains(QStringLiteral("colour")), qPrintable(result.err));
    QVERIFY(folders.sockets().isEmpty());
}

void TestProgramStart::oneProgramPerDisplay() {
    RunFolders folders;
    VirtualDisplay a;
    VirtualDisplay b;
    if (a.display().isEmpty() || b.display().isEmpty())
        QFAIL("Xvfb did not start");
    auto onDisplay = [&folders](const QString& display) {
        QProcessEnvironment env = folders.environment(QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), display);
        return env;
    };
    // Each running program listens on a socket of its own in the runtime folder.
    auto listening = [&folders](qsizetype programs) {
        return [&folders, programs] { return folders.sockets().size() == programs; };
    };

    Running first(QStringLiteral(VARNELL_PROGRAM), {folders.picture(QStringLiteral("a.bmp"))},
                  onDisplay(a.display()));
    QVERIFY(waitFor(listening(1)));
    // Another display: a program of its own, which goes on running.
    Running other(QStringLiteral(VARNELL_PROGRAM), {folders.picture(QStringLiteral("b.bmp"))},
                  onDisplay(b.display()));
    QVERIFY2(waitFor(listening(2)), qPrintable(other.process().readAllStandardOutput()));
    QVERIFY(other.running());

    // The same display again: the picture goes to the first program and this start ends.
    const QString picture = folders.picture(QStringLiteral("c.bmp"));
    const Result again = run({picture}, onDisplay(a.display()));
    QCOMPARE(again.exitCode, 0);
    QCOMPARE(
        again.out,
        QStringLiteral("Varnell runs already on this display: %1 opens there.\n").arg(picture));
    QVERIFY(first.running());
    QVERIFY(other.running());
    QVERIFY(other.process().readAllStandardOutput().isEmpty());
}

void TestProgramStart::withoutAFolderOfItsOwnEachStartRunsAlone() {
    // No runtime folder, and the folder the program would make for its socket in the temporary
    // folder is open to others: no start may hand its picture over through it.
    RunFolders folders;
    QTemporaryDir temporary;
    const QString own = temporary.filePath(QStringLiteral("varnell-%1").arg(geteuid()));
    QVERIFY(QDir().mkdir(own));
    QVERIFY(QFile::setPermissions(own, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                           QFileDevice::ExeOther));
    QProcessEnvironment env = folders.environment(QStringLiteral("offscreen"));
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.insert(QStringLiteral("TMPDIR"), temporary.path());

    // Each start says so in one line of its own (Qt may add lines about the missing runtime
    // folder) and runs a program of its own.
    auto saysItRunsAlone = [](Running& start) {
        const QString line = QStringLiteral("Varnell: no folder of this user's alone");
        QString err;
        return waitFor([&] {
            start.process().waitForFinished(50);
            err += QString::fromLocal8Bit(start.process().readAllStandardError());
            const qsizetype at = err.indexOf(line);
            return at >= 0 && err.indexOf(u'\n', at) >= 0 && err.count(line) == 1;
        });
    };
    Running first(QStringLiteral(VARNELL_PROGRAM), {folders.picture(QStringLiteral("a.bmp"))}, env);
    QVERIFY(saysItRunsAlone(first));
    Running second(QStringLiteral(VARNELL_PROGRAM), {folders.picture(QStringLiteral("b.bmp"))},
                   env);
    QVERIFY(saysItRunsAlone(second));
    QThread::msleep(500);
    QVERIFY(first.running());
    QVERIFY(second.running());
    QVERIFY(QDir(own).isEmpty(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot));
}

QTEST_GUILESS_MAIN(TestProgramStart)
#include "tst_program_start.moc"
