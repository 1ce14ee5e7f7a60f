// A later start of the program reduced to its hand-over, and the other ends that the
// single-instance test runs as another user (exit codes in single_instance_peer.h):
//   NAME [FILE]             hands FILE (or nothing) to the instance listening on NAME.
//   --unchecked NAME FILE   sends the hand-over without asking whose instance listens, as a
//                           start of another user could, and tells whether it was answered.
//   --listen NAME           listens on NAME, open to every user, says "listening" on stdout,
//                           waits for one start and tells whether it sent anything.

#include "single_instance_peer.h"
#include "app/ui/main_window/single_instance.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>

#include <cstdio>

namespace {

constexpr int kWaitMs = 10000;

int sendUnchecked(const QString& name, const QString& file) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(kWaitMs))
        return NoInstance;
    socket.write(varnell::SingleInstance::message(file));
    socket.flush();
    while (socket.bytesAvailable() < 1 && socket.waitForReadyRead(kWaitMs)) {
    }
    return socket.bytesAvailable() > 0 ? Answered : Dropped;
}

int listenForOne(const QString& name) {
    QLocalServer server;
    server.setSocketOptions(QLocalServer::WorldAccessOption);
    QLocalServer::removeServer(name);
    if (!server.listen(name))
        return BadArguments;
    std::puts("listening");
    std::fflush(stdout);
    if (!server.waitForNewConnection(kWaitMs))
        return NoStart;
    QLocalSocket* start = server.nextPendingConnection();
    while (start->state() == QLocalSocket::ConnectedState && start->bytesAvailable() == 0)
        start->waitForReadyRead(kWaitMs);
    return start->bytesAvailable() > 0 ? SomethingSent : NothingSent;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.value(1) == QStringLiteral("--unchecked") && args.size() == 4)
        return sendUnchecked(args.at(2), args.at(3));
    if (args.value(1) == QStringLiteral("--listen") && args.size() == 3)
        return listenForOne(args.at(2));
    if (args.size() < 2)
        return BadArguments;
    return varnell::SingleInstance::handOver(args.at(1), args.value(2)) ? HandedOver : NoInstance;
}
