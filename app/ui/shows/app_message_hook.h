#pragma once
// AppMessageHook: the application-wide message hook, an event filter on the QApplication that
// sees every event before it is delivered. It asks its branches in order: the playback guards
// of a running show first, then the recorder. Input that the show player synthesises comes
// from the hook's own pointing device, by which every branch tells it from the user's.

#include <QObject>

#include <functional>
#include <memory>

class QEvent;
class QPointingDevice;

namespace varnell {

// The extra-information value that marks the player's input; the player's pointing device
// carries it as its system id.
constexpr qint64 kPlayerInputMark = 7;

class AppMessageHook final : public QObject {
    Q_OBJECT
public:
    // A branch sees an event on its way to receiver; true consumes it (it is not delivered).
    using Branch = std::function<bool(QObject* receiver, QEvent* event)>;

    // Installs itself on the application; it is removed again when destroyed.
    explicit AppMessageHook(QObject* parent = nullptr);
    ~AppMessageHook() override;

    // The guards of a running show (set by the player) and the recorder (set by the Example
    // Master's side). Either may be empty.
    void SetPlaybackBranch(Branch branch) { playback_ = std::move(branch); }
    void SetRecordingBranch(Branch branch) { recording_ = std::move(branch); }
    // What runs once the events of a user's action (a button or key pressed or released, a
    // wheel turned) have been delivered: the main window refreshes the enabled state of its
    // commands. Several events in a row give one call.
    void SetAfterInput(std::function<void()> after) { after_ = std::move(after); }

    // The device the player's mouse events come from.
    const QPointingDevice* PlayerDevice() const { return device_.get(); }
    // Whether a mouse event is the player's own.
    bool IsPlayerInput(const QEvent* event) const;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    std::unique_ptr<QPointingDevice> device_;
    Branch playback_;
    Branch recording_;
    std::function<void()> after_;
    bool afterPending_ = false;
};

} // namespace varnell
