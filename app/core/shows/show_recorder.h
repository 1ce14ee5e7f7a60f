#pragma once
// TShowRecorder: turns the mouse actions of a user's session into the commands of a show.
// Each action becomes a movement to its target and the button event there, relative to the
// control or window that was hit (HitTest); a press and a release at the same point make one
// click, and a pause of a second follows every completed click. The commands that the mouse
// cannot show (menu items run from code, pop-up commands, File > Open) are told to it by the
// command handlers.

#include "show_commands.h"
#include "show_hit_test.h"

#include <QString>

namespace varnell {

class TShowList;

// The pause after a completed click, in milliseconds.
constexpr int32_t RecordClickDelay = 1000;

class TShowRecorder {
public:
    explicit TShowRecorder(TShowList& show) : show_(show) {}

    // Records one mouse action (or one of the application's own messages).
    void Record(const TRecordInput& input, const THitScene& scene);
    // A click on a menu item that ran from code: the movement there and the click, each
    // followed by a pause.
    void RecordClickOn(uint8_t target);
    // A pop-up menu command at the cursor, relative to the previous mouse command.
    void RecordPopupCommand(TIntPoint cursor, const THitScene& scene);
    // File > Open starts: the click that invoked it goes (with what followed it), the
    // movement to it stays, since playback opens the file directly.
    void TrimForOpenFile();
    // File > Open returned a file.
    void RecordOpenFile(const QString& path);

    // A caption drag of an image window started; its drop is the next non-client movement.
    bool WindowMovePending() const { return windowMovePending_; }

private:
    void add(TShowCmdMouse command, TShowMouseEvent event);
    void delay();

    TShowList& show_;
    bool windowMovePending_ = false;
};

} // namespace varnell
