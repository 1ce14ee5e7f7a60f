#pragma once
// One running program per user and display: the first start listens on a local socket named
// after the main window class, the user and the display or desktop session, in a folder of that
// user's alone; a later start on the same display hands over its first argument, waits until the
// first instance has opened it, and ends. A start on another display runs a program of its own.
// Both ends talk only to a process of their own user.

#include <QObject>
#include <QProcessEnvironment>
#include <QString>

#include <chrono>
#include <functional>

class QLocalServer;
class QLocalSocket;
class QTimer;

namespace varnell {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // How long a later start may take to send its whole message; a connection that has not
    // sent it by then is dropped.
    static constexpr std::chrono::milliseconds kMessageTimeout{3000};

    // `name` is the socket name; serverName() gives the program's own.
    explicit SingleInstance(QString name,
                            std::chrono::milliseconds messageTimeout = kMessageTimeout,
                            QObject* parent = nullptr);
    ~SingleInstance() override;

    // The program's socket for the user and the display of this start, in socketFolder(); empty
    // when there is no such folder (the start then neither hands over nor listens).
    static QString serverName();

    // The folder for the program's socket: XDG_RUNTIME_DIR when it is a folder of the user's
    // alone, otherwise "varnell-<uid>" in TMPDIR (or /tmp), made when missing; empty when that
    // is no folder of the user's alone either.
    static QString socketFolder(const QProcessEnvironment& environment);

    // What isPrivateFolder() does with a folder that is not there.
    enum class Missing { Refuse, Create };
    // Whether `path` is a folder of this user's alone: a folder, not a symbolic link, owned by
    // the (effective) user and with mode 0700, so that nobody else can put a socket there.
    static bool isPrivateFolder(const QString& path, Missing missing);

    // The bytes a later start sends: the length of the file name in UTF-8 (32 bits,
    // little-endian) and the name.
    static QByteArray message(const QString& file);

    // The display or desktop session a start's window goes to, as a part of the socket name:
    // WAYLAND_DISPLAY, else DISPLAY without its screen number (":1.0" is the display ":1"),
    // else the platform QT_QPA_PLATFORM names (a start without a display server), else empty.
    // A character that a file name cannot hold becomes '_'.
    static QString displayName(const QProcessEnvironment& environment);

    // Second start: sends `file` (empty: none) to a running instance. Returns true when an
    // instance of this user answered (the caller then ends); false when none runs or the
    // socket belongs to another user's process (nothing is sent to it).
    static bool handOver(const QString& name, const QString& file, int timeoutMs = 30000);

    // First start: listens for later starts. false when the socket cannot be created.
    bool listen();

    // Called for every hand-over: bring the window to the front and open the file when one
    // was sent (empty text: none). The sender is answered after it returns.
    void setHandler(std::function<void(const QString& file)> handler) {
        handler_ = std::move(handler);
    }

private:
    void onConnection();
    void onReadable(QLocalSocket* socket, QTimer* deadline);
    // Tells the later start that its hand-over is done and lets the connection go.
    void answer(QLocalSocket* socket);

    QString name_;
    std::chrono::milliseconds messageTimeout_;
    QLocalServer* server_ = nullptr;
    std::function<void(const QString&)> handler_;
};

} // namespace varnell
