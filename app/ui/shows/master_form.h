#pragma once
// TMasterForm: the Example Master, a stay-on-top tool window with one row of buttons that
// records, continues, stops, plays, edits, opens and saves the main window's show. It only
// keeps the show's state (recording, playing, modified) and its buttons; the main window does
// the recording and playing through the events it binds.

#include <QPoint>
#include <QRect>
#include <QWidget>

#include <functional>

class QToolButton;

namespace varnell {

class MessageFunctions;
class TShowList;

// Texts of section "Common" that the Example Master asks and warns with.
enum TMasterText : int {
    MasterTextShowChangedSaveIt = 45,
    MasterTextCloseImageWindowsFirst = 47,
};

// What the master calls in the main window.
struct TMasterFormHost {
    std::function<void(bool continueRecording)> onRecord; // StartRecording
    std::function<void(bool paused)> onPause;             // PauseRecording
    std::function<void()> onStop;                         // StopRecording
    std::function<void()> onPlay;                         // PlayShow
    // Runs the show editor modally on the show; true when it was closed with OK. Without an
    // editor Edit changes nothing.
    std::function<bool(TShowList& show)> runEditor;
    // The folder the file dialogs start in (the main window's ImageDirectory).
    std::function<QString()> folder;
};

// Where the master stands: its right edge 2 pixels past the main window's client width from
// the main window's left, its bottom 2 pixels above the bottom tool bar's top (screen y).
QPoint MasterFormPosition(int mainLeft, int mainClientWidth, int bottomToolbarTop,
                          QSize masterSize);

class TMasterForm final : public QWidget {
    Q_OBJECT
public:
    TMasterForm(TShowList& show, const MessageFunctions& messages, TMasterFormHost host,
                QWidget* parent = nullptr);

    void UpdateButtons();
    void SetModified(bool modified);
    // Playback started by the master ended; interrupted or not, the master comes back.
    void PlayFinished(bool interrupted);
    // Playback started by the master broke at command index: the user may cut the show there
    // and record on.
    void PlayBroken(int index);

    void btRecordClick();
    void btContinueClick();
    void btStopClick();
    void btEditClick();
    void btPlayClick();
    void btSaveClick();
    void btSaveAsClick();
    void btOpenClick();

    bool playing() const { return playing_; }
    bool recording() const { return recording_; }
    bool modified() const { return modified_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QToolButton* button(const char* name, const char* text);
    bool saveTo(const QString& path);
    void startRecording(bool continueRecording);

    TShowList& show_;
    const MessageFunctions& messages_;
    TMasterFormHost host_;
    QToolButton* btRecord = nullptr;
    QToolButton* btStop = nullptr;
    QToolButton* btContinue = nullptr;
    QToolButton* btPlay = nullptr;
    QToolButton* btEdit = nullptr;
    QToolButton* btOpen = nullptr;
    QToolButton* btSave = nullptr;
    QToolButton* btSaveAs = nullptr;
    bool playing_ = false;
    bool recording_ = false;
    bool modified_ = false;
};

} // namespace varnell
