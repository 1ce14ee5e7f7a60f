#include "single_instance.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QTimer>

#include <cerrno>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varnell {

namespace {

constexpr char kReady = 1;                      // the first instance has handled the hand-over
constexpr qint32 kMaxNameBytes = 65536;         // a longer message is not a file name
constexpr qint64 kHeaderBytes = sizeof(qint32); // the name's length in bytes, little-endian

constexpr mode_t kPrivateMode = S_IRWXU; // a folder of its owner's alone
constexpr mode_t kModeBits = 07777;

// Whether the process at the other end of the connection runs as this user: the socket's folder
// keeps other users out, and this refuses anyone who reaches the socket all the same.
bool peerIsThisUser(const QLocalSocket& socket) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer,
                      &size) == 0 &&
           size == sizeof peer && peer.uid == geteuid();
}

} // namespace

SingleInstance::SingleInstance(QString name, std::chrono::milliseconds messageTimeout,
                               QObject* parent)
    : QObject(parent), name_(std::move(name)), messageTimeout_(messageTimeout) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverName() {
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString folder = socketFolder(environment);
    if (folder.isEmpty())
        return {};
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = QString::number(getuid());
    QString name = QStringLiteral("TfrmMDIVRParent-") + user;
    if (const QString display = displayName(environment); !display.isEmpty())
        name += u'-' + display;
    return folder + u'/' + name;
}

QString SingleInstance::socketFolder(const QProcessEnvironment& environment) {
    // Where another user could create the socket first, they would be handed the user's files
    // and every start of the user would end at once.
    const QString runtime = environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
    if (!runtime.isEmpty() && isPrivateFolder(runtime, Missing::Refuse))
        return QDir::cleanPath(runtime);
    const QString temporary = environment.value(QStringLiteral("TMPDIR"), QStringLiteral("/tmp"));
    const QString own =
        QDir::cleanPath(temporary + QStringLiteral("/varnell-") + QString::number(geteuid()));
    return isPrivateFolder(own, Missing::Create) ? own : QString();
}

bool SingleInstance::isPrivateFolder(const QString& path, Missing missing) {
    const QByteArray native = QFile::encodeName(path);
    if (native.isEmpty())
        return false;
    if (missing == Missing::Create && mkdir(native.constData(), kPrivateMode) != 0 &&
        errno != EEXIST)
        return false;
    struct stat status {};
    return lstat(native.constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == geteuid() && (status.st_mode & kModeBits) == kPrivateMode;
}

QByteArray SingleInstance::message(const QString& file) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    const QByteArray name = file.toUtf8();
    out << static_cast<qint32>(name.size());
    out.writeRawData(name.constData(), static_cast<int>(name.size()));
    return bytes;
}

QString SingleInstance::displayName(const QProcessEnvironment& environment) {
    QString display = environment.value(QStringLiteral("WAYLAND_DISPLAY"));
    if (display.isEmpty()) {
        // [host]:display[.screen]: the screens of one X server are one display.
        static const QRegularExpression screen(QStringLiteral("(:\\d+)\\.\\d+$"));
        display =
            environment.value(QStringLiteral("DISPLAY")).replace(screen, QStringLiteral("\\1"));
    }
    if (display.isEmpty())
        display = environment.value(QStringLiteral("QT_QPA_PLATFORM")).section(u':', 0, 0);
    for (QChar& c : display)
        if (!c.isLetterOrNumber() && c != u':' && c != u'.' && c != u'-' && c != u'_')
            c = u'_';
    return display;
}

bool SingleInstance::handOver(const QString& name, const QString& file, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(1000))
        return false;
    if (!peerIsThisUser(socket))
        return false;
    socket.write(message(file));
    socket.flush();
    // Synchronous like the window message it replaces: wait until the file is open.
    while (socket.state() == QLocalSocket::ConnectedState && socket.bytesAvailable() < 1)
        if (!socket.waitForReadyRead(timeoutMs))
            break;
    return true;
}

bool SingleInstance::listen() {
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name_)) {
        // A socket left behind by a program that ended abnormally: nobody answers on it.
        QLocalServer::removeServer(name_);
        if (!server_->listen(name_))
            return false;
    }
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::onConnection);
    return true;
}

void SingleInstance::onConnection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        if (!peerIsThisUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A start that has not sent its whole message in time is dropped, so that a message
        // cut short does not hold its connection for ever.
        auto* deadline = new QTimer(socket);
        deadline->setSingleShot(true);
        connect(deadline, &QTimer::timeout, socket, &QLocalSocket::abort);
        deadline->start(messageTimeout_);
        connect(socket, &QLocalSocket::readyRead, this,
                [this, socket, deadline] { onReadable(socket, deadline); });
        if (socket->bytesAvailable() > 0)
            onReadable(socket, deadline);
    }
}

void SingleInstance::onReadable(QLocalSocket* socket, QTimer* deadline) {
    if (socket->bytesAvailable() < kHeaderBytes)
        return;
    QByteArray head = socket->peek(kHeaderBytes);
    QDataStream in(head);
    in.setByteOrder(QDataStream::LittleEndian);
    qint32 size = 0;
    in >> size;
    if (size < 0 || size > kMaxNameBytes) {
        socket->abort();
        return;
    }
    if (socket->bytesAvailable() < kHeaderBytes + size)
        return;
    socket->read(kHeaderBytes);
    const QString file = QString::fromUtf8(socket->read(size));
    // The connection is this hand-over's until it is answered: nothing more is read from it,
    // and it stays alive when the later start stops waiting while the handler runs an event
    // loop of its own (an error box for a file that cannot be opened).
    deadline->stop();
    disconnect(socket, nullptr, this, nullptr);
    disconnect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (handler_)
        handler_(file);
    answer(socket);
}

void SingleInstance::answer(QLocalSocket* socket) {
    if (socket->state() != QLocalSocket::ConnectedState) {
        socket->deleteLater();
        return;
    }
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    socket->write(&kReady, 1);
    socket->flush();
    socket->disconnectFromServer();
}

} // namespace varnell
