#pragma once
// MainRecording: the main window's side of recording examples. It owns the Example Master and
// the recorder, opens the master by the hidden Make example item (Ctrl+M), binds the master's
// events to StartRecording, PauseRecording, StopRecording, the player and the show editor, and
// reports the commands the hook cannot see (the Operation menu's items, copy and paste) to the
// recorder.

#include <QObject>

#include <memory>

namespace varnell {

class AppMessageHook;
class ShowHost;
class TExampleRecorder;
class TMasterForm;
class TShowPlayer;
class TfrmMDIVRParent;

class MainRecording final : public QObject {
    Q_OBJECT
public:
    MainRecording(TfrmMDIVRParent& main, ShowHost& host, AppMessageHook& hook, TShowPlayer& player);
    ~MainRecording() override;

    // mnMakeExampleClick: shows the master, placed above the bottom tool bar at the right.
    void mnMakeExampleClick();
    // The master considers itself recording (a recording paused for the editor included).
    bool Recording() const;

    TExampleRecorder& Recorder() { return *recorder_; }
    TMasterForm& Master() { return *master_; }

private:
    TfrmMDIVRParent& main_;
    std::unique_ptr<TExampleRecorder> recorder_;
    std::unique_ptr<TMasterForm> master_;
};

} // namespace varnell
