#pragma once
// One running program per user: the first start listens on a local socket named after the main
// window class and the user (readable by that user only); a later start hands over its first
// argument, waits until the first instance has opened it, and ends.

#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;
class QLocalSocket;

namespace varnell {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `name` is the socket name; serverName() gives the program's own.
    explicit SingleInstance(QString name, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The program's socket: in the user's runtime folder when there is one.
    static QString serverName();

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
    void onReadable(QLocalSocket* socket);

    QString name_;
    QLocalServer* server_ = nullptr;
    std::function<void(const QString&)> handler_;
};

} // namespace varnell
