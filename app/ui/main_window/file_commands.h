#pragma once
// The main window's file commands: opening pictures (Open, recent files, dropped and handed-over
// files), Save as with the option dialogs, and Send image to.

#include "app/core/storage/folder_settings.h"
#include "app/core/storage/local_settings.h"
#include "app/ui/files/picture_seam.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;

namespace varnell {

class ImageWindow;
class MessageFunctions;
class RecentFiles;

struct FileCommandHost {
    // Opens a window for a loaded picture with the given name; the window takes the picture.
    std::function<ImageWindow*(std::unique_ptr<Picture>, const QString& name)> newImageWindow;
    // Busy text while a file is read or written (shown after the configured delay).
    std::function<void(const QString& text)> showBusyText;
    std::function<void()> hideBusyText;
    std::function<void()> recentFilesChanged;
    // The kit's progress reports while a file is read or written (null: none).
    KitProgressFunc progress = nullptr;
    // File > Open's dialog is about to show, and the first file it returned (empty when it
    // was cancelled): the example recorder replaces the dialog by the file.
    std::function<void()> openDialogStarts;
    std::function<void(const QString& chosen)> openDialogEnds;
};

class FileCommands {
public:
    FileCommands(const MessageFunctions& messages, PictureKit& kit, TLocalSettings& local,
                 Folders& folders, RecentFiles& recent, FileCommandHost host)
        : messages_(messages), kit_(kit), local_(local), folders_(folders), recent_(recent),
          host_(std::move(host)) {}

    // One file into a new window; reports its own errors. True when a window opened.
    bool OpenImageFile(const QString& path);

    // File > Open: the dialog, then every chosen file in order; opened files become recent.
    void mnOpenClick(QWidget* parent);

    // The save dialog for a window's picture (Save as and the save request of a closing
    // window). True when the picture was saved.
    bool saveImageAs(QWidget* parent, ImageWindow& window);
    // Saving under a chosen name, with the option dialog of its format.
    bool saveImageUnder(QWidget* parent, ImageWindow& window, const QString& path);

    // Send image to: the saved file of the window, attached to a new message of the user's mail
    // program (xdg-email). The mail program runs beside the program and is never waited for;
    // its failure is reported when it ends with one.
    void mnSendToClick(ImageWindow* window);

    QString pictureFilter() const;

private:
    bool askExportOptions(QWidget* parent, const QString& suffix);

    const MessageFunctions& messages_;
    PictureKit& kit_;
    TLocalSettings& local_;
    Folders& folders_;
    RecentFiles& recent_;
    FileCommandHost host_;
    // Parent of the mail programs still running, and the context of their signals, so that
    // none reports to this object after it is gone.
    QObject mailRuns_;
};

// The program that hands a file to the user's mail program, and its arguments.
QString mailProgram();
QStringList mailArguments(const QString& file);

} // namespace varnell
