#pragma once
// ShowHost: what the example player, the Example Master with its recorder and the show tools
// need of the main window. The main window implements it, so that the shows code never
// depends on the main window's own classes.

#include <QList>
#include <QString>

class QIODevice;
class QMainWindow;

namespace varnell {

class DialogSeam;
class ImageWindow;
class MessageFunctions;
class TextSource;
class TShowList;

class ShowHost {
public:
    virtual ~ShowHost() = default;

    // The main window: its frame, controls, menus and tool dialogs are the targets of shows.
    virtual QMainWindow& Window() = 0;
    // The one show of the main window, shared by the player, the recorder and the play dialog.
    virtual TShowList& Show() = 0;

    // Closes every image window; with ask the save questions come first. False when one of
    // them stays open (the user cancelled its question).
    virtual bool CloseAll(bool ask) = 0;
    // Opens a picture with the routine of File > Open, which reports its own errors.
    virtual bool OpenImageFile(const QString& path) = 0;
    // The main window's caption without an example's name.
    virtual QString BaseCaption() const = 0;
    // An image operation runs: the player waits and the recorder records nothing.
    virtual bool Busy() const = 0;
    virtual QList<ImageWindow*> ImageWindows() const = 0;
    virtual ImageWindow* ActiveImageWindow() const = 0;

    // The state snapshot of a show: the configuration block, the palette and the gamma list,
    // in this order. Reading restores all three and refreshes every control from them; false
    // when the stream does not hold them (what was read before stays restored).
    virtual void WriteStateSnapshot(QIODevice& stream) = 0;
    virtual bool ReadStateSnapshot(QIODevice& stream) = 0;

    // The playing speed (the ShowSpeed setting, 1..20).
    virtual int ShowSpeed() const = 0;
    virtual void SetShowSpeed(int speed) = 0;

    virtual const TextSource& Texts() const = 0;
    virtual const MessageFunctions& Messages() const = 0;
    virtual DialogSeam& Seam() = 0;
    // The program folder (examples live in its "Images" folder) and the last picture folder.
    virtual QString ProgramFolder() const = 0;
    virtual QString ImageDirectory() const = 0;
    // Help context n of the program's help file.
    virtual void ShowHelp(int context) = 0;
    // Refreshes the enabled state of every command.
    virtual void UpdateControls() = 0;
};

// The image window with that creation number, or null.
ImageWindow* ImageWindowById(const ShowHost& host, int windowId);

} // namespace varnell
