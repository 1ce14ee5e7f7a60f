#pragma once
// One running program per user and display: the first start listens on a local socket named
// after the main window class, the user and the display or desktop session (readable by that
// user only); a later start on the same display hands over its first argument, waits until the
// first instance has opened it, and ends. A start on another display runs a program of its own.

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

    // The program's socket for the user and the display of this start: in the user's runtime
    // folder when there is one.
    static QString serverName();

    // The display or desktop session a start's window goes to, as a part of the socket name:
    // WAYLAND_DISPLAY, else DISPLAY without its screen number (":1.0" is the display ":1"),
    // else the platform QT_QPA_PLATFORM names (a start without a display server), else empty.
    // A character that a file name cannot hold becomes '_'.
    static QString displayName(const QProcessEnvironment& environment);

    // Second start: sends `file` (empty: none) to a running instance. Returns true when an
    // instance answered (the caller then ends); false when none runs.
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
