// The single-instance hand-over between two real processes.

#include "app/ui/main_window/single_instance.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest>

#include <unistd.h>

using namespace varnell;

class TestSingleInstance : public QObject {
    Q_OBJECT
private slots:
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
    void startThatStopsWaitingDuringTheHandler();
    void messageCutShortIsDroppedInTime();

private:
    static QString uniqueName() {
        return QStringLiteral("varnell-test-%1-%2")
            .arg(QCoreApplication::applicationPid())
            .arg(++counter_);
    }
    static int run(const QString& name, const QStringList& extra) {
        QProcess peer;
        peer.start(QStringLiteral(SINGLE_INSTANCE_PEER), QStringList{name} + extra);
        if (!peer.waitForStarted(5000))
            return -1;
        // The first instance answers from this process's event loop.
        QDeadlineTimer deadline(15000);
        while (peer.state() != QProcess::NotRunning && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            peer.waitForFinished(10);
        }
        return peer.state() == QProcess::NotRunning ? peer.exitCode() : -2;
    }
    static inline int counter_ = 0;
};

void TestSingleInstance::laterStartHandsOverItsFile_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("received");
    QTest::newRow("a file") << QStringList{QStringLiteral("/pictures/a b.jpg")}
                            << QStringLiteral("/pictures/a b.jpg");
    QTest::newRow("non-ASCII name")
        << QStringList{QStringLiteral("/фото/снимок.png")} << QStringLiteral("/фото/снимок.png");
    QTest::newRow("no argument: only to the front") << QStringList{} << QString();
}

void TestSingleInstance::laterStartHandsOverItsFile() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, received);
    const QString name = uniqueName();
    SingleInstance first(name);
    QVERIFY(first.listen());
    QStringList handed;
    first.setHandler([&handed](const QString& file) { handed << file; });
    QCOMPARE(run(name, arguments), 0);
    QCOMPARE(handed, QStringList{received});
}

void TestSingleInstance::withoutAnInstanceTheStartGoesOn() {
    QCOMPARE(run(uniqueName(), {QStringLiteral("/x.bmp")}), 3);
}

void TestSingleInstance::socketIsTheUsersOnly() {
    const QString name = uniqueName();
    SingleInstance first(name);
    QVERIFY(first.listen());
    const QFileInfo socket(QDir::tempPath() + QLatin1Char('/') + name);
    QVERIFY(socket.exists());
    QVERIFY(!(socket.permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                      QFileDevice::ReadOther | QFileDevice::WriteOther)));
}

void TestSingleInstance::staleSocketIsReplaced() {
    const QString name = uniqueName();
    {
        // A socket file left behind by an instance that ended without cleaning up.
        QFile stale(QDir::tempPath() + QLatin1Char('/') + name);
        QVERIFY(stale.open(QIODevice::WriteOnly));
    }
    SingleInstance first(name);
    QVERIFY(first.listen());
    QStringList handed;
    first.setHandler([&handed](const QString& file) { handed << file; });
    QCOMPARE(run(name, {QStringLiteral("/y.png")}), 0);
    QCOMPARE(handed, QStringList{QStringLiteral("/y.png")});
}

void TestSingleInstance::programNameIsTheUsersOnTheDisplay() {
    const QString name = QFileInfo(SingleInstance::serverName()).fileName();
    const QString user = qEnvironmentVariable("USER", QString::number(getuid()));
    const QString display = SingleInstance::displayName(QProcessEnvironment::systemEnvironment());
    QCOMPARE(name, QStringLiteral("TfrmMDIVRParent-") + user +
                       (display.isEmpty() ? QString() : QLatin1Char('-') + display));
}

void TestSingleInstance::displayNameTellsDisplaysApart_data() {
    QTest::addColumn<QStringList>("environment"); // NAME=value
    QTest::addColumn<QString>("display");
    QTest::newRow("X display") << QStringList{"DISPLAY=:1"} << ":1";
    QTest::newRow("its screen is the same display") << QStringList{"DISPLAY=:1.0"} << ":1";
    QTest::newRow("forwarded X") << QStringList{"DISPLAY=localhost:10.0"} << "localhost:10";
    QTest::newRow("Wayland session, X beside it")
        << QStringList{"DISPLAY=:0", "WAYLAND_DISPLAY=wayland-0"} << "wayland-0";
    QTest::newRow("Wayland socket path")
        << QStringList{"WAYLAND_DISPLAY=/run/user/7/wayland-1"} << "_run_user_7_wayland-1";
    QTest::newRow("no display server")
        << QStringList{"QT_QPA_PLATFORM=offscreen:size=800x600"} << "offscreen";
    QTest::newRow("nothing") << QStringList{} << "";
}

void TestSingleInstance::displayNameTellsDisplaysApart() {
    QFETCH(QStringList, environment);
    QFETCH(QString, display);
    QProcessEnvironment env;
    for (const QString& entry : environment)
        env.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
    QCOMPARE(SingleInstance::displayName(env), display);
}

void TestSingleInstance::strayMessagesOpenNothing_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("nothing") << QByteArray();
    QTest::newRow("negative length") << QByteArray("\xff\xff\xff\xff/x.bmp", 10);
    QTest::newRow("absurd length") << QByteArray("\x00\x00\x00\x7f/x.bmp", 10);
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
        QTest::qWait(100);
        stray.disconnectFromServer();
    }
    QTest::qWait(100);
    QCOMPARE(calls, 0);
    // The instance still answers a proper start afterwards.
    QCOMPARE(run(name, {QStringLiteral("/z.bmp")}), 0);
    QCOMPARE(calls, 1);
}

void TestSingleInstance::startThatStopsWaitingDuringTheHandler() {
    // The first instance shows an error box for a file it cannot open; the later start stops
    // waiting and goes while the box's own event loop runs.
    const QString name = uniqueName();
    SingleInstance first(name);
    QVERIFY(first.listen());
    QProcess peer;
    int calls = 0;
    first.setHandler([&](const QString&) {
        if (++calls > 1)
            return;
        peer.kill();
        peer.waitForFinished(5000);
        QEventLoop box;
        QTimer::singleShot(300, &box, &QEventLoop::quit);
        box.exec();
    });
    peer.start(QStringLiteral(SINGLE_INSTANCE_PEER), {name, QStringLiteral("/missing.bmp")});
    QVERIFY(peer.waitForStarted(5000));
    QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 10000);
    QCOMPARE(peer.state(), QProcess::NotRunning);
    QTest::qWait(100);
    // The instance goes on and answers the next start.
    QCOMPARE(run(name, {QStringLiteral("/z.bmp")}), 0);
    QCOMPARE(calls, 2);
}

void TestSingleInstance::messageCutShortIsDroppedInTime() {
    constexpr std::chrono::milliseconds timeout{300};
    const QString name = uniqueName();
    SingleInstance first(name, timeout);
    QVERIFY(first.listen());
    int calls = 0;
    first.setHandler([&calls, timeout](const QString&) {
        // A handler that takes longer than the timeout keeps its connection all the same.
        if (++calls == 1)
            QTest::qWait(int(timeout.count()) * 2);
    });
    QLocalSocket whole;
    whole.connectToServer(name);
    QVERIFY(whole.waitForConnected(2000));
    whole.write(QByteArray("\x09\x00\x00\x00/slow.bmp", 13));
    whole.flush();
    QTRY_COMPARE_WITH_TIMEOUT(whole.bytesAvailable(), qint64(1), int(timeout.count()) * 10);

    // Half of the length: the rest never comes.
    QLocalSocket half;
    half.connectToServer(name);
    QVERIFY(half.waitForConnected(2000));
    half.write(QByteArray("\x10\x00", 2));
    half.flush();
    QTRY_COMPARE_WITH_TIMEOUT(half.state(), QLocalSocket::UnconnectedState,
                              int(timeout.count()) * 10);
    QCOMPARE(calls, 1);
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
