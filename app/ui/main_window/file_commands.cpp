/*
 * Opens, saves and mails pictures for the main window. Opening and saving both check the
 * extension, run the file kit under a busy cursor with optional host callbacks for text and
 * progress, and then sort the result code: positive is reported, other nonzero codes end quietly.
 * The menu commands wrap these steps with file dialogs and remember the folder and filter. Mailing
 * starts an external composer on the saved file and watches it through signals.
 */
#include "file_commands.h"

#include "app/core/storage/recent_files.h"
#include "app/core/texts/text_positions.h"
#include "app/core/texts/text_source.h"
#include "app/ui/common/busy_cursor.h"
#include "app/ui/common/message_functions.h"
#include "app/ui/files/export_options_dialogs.h"
#include "app/ui/image_window/image_window_seam.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

namespace varnell {

namespace {

QString common(const MessageFunctions& m, int position) {
    return m.texts().text(QStringLiteral("Common"), position);
}

} // namespace

// Filter texts are in the pipe-separated form; the built-in list steps in when the text source has
// none, and either one is converted for Qt.
QString FileCommands::pictureFilter() const {
    QString filter =
        messages_.texts().text(QStringLiteral("Main Dialogs"), MainDialogsText::PictureFilter);
    if (filter.isEmpty())
        filter = QStringLiteral("All formats (*.bmp;*.jpg;*.tif;*.png;*.pcx)|*.bmp;*.jpg;*.tif;"
                                "*.png;*.pcx|Bitmaps (*.bmp)|*.bmp|JPEG (*.jpg)|*.jpg|TIFF "
                                "(*.tif)|*.tif|PNG (*.png)|*.png|PCX (*.pcx)|*.pcx");
    return qtFilterFromPipeFilter(filter);
}

bool FileCommands::OpenImageFile(const QString& path) {
    // The cheap checks on the path come first, so a missing or unsupported file never reaches the
    // loader.
    if (!QFileInfo(path).isFile()) {
        messages_.ShowError(FormatText(common(messages_, CommonText::FileNotFound), {path}));
        return false;
    }
    if (!isSupportedPictureExtension(path)) {
        messages_.ShowError(messages_.texts().text(QStringLiteral("INPUT_OUTPUT"),
                                                   InputOutputText::OnlyKnownFileTypes));
        return false;
    }
    PictureLoadResult loaded;
    {
        // The inner block ends the busy cursor before any message box below can open.
        BusyCursor cursor;
        if (host_.showBusyText)
            host_.showBusyText(
                FormatText(common(messages_, CommonText::Loading), {QFileInfo(path).fileName()}));
        loaded = kit_.load(path, host_.progress);
        if (host_.hideBusyText)
            host_.hideBusyText();
    }
    if (loaded.code > 0) {
        messages_.ShowError(kit_.errorText(loaded.code));
        return false;
    }
    if (loaded.code != 0 || !loaded.picture)
        return false; // stopped by the user: nothing to report
    // Only pictures with 24 bits per pixel get a window; others load but are refused here.
    if (loaded.picture->BitCount() != 24) {
        messages_.ShowError(common(messages_, CommonText::Only24BitPictures));
        return false;
    }
    BusyCursor cursor;
    // The window takes over the picture. Null means that none was opened, and the file then counts
    // as not opened.
    ImageWindow* window = host_.newImageWindow(std::move(loaded.picture), path);
    if (window == nullptr)
        return false;
    // The picture was just read from its file, so it starts without unsaved changes.
    window->setSaved(true);
    return true;
}

void FileCommands::mnOpenClick(QWidget* parent) {
    FileDialogRequest request;
    request.title = messages_.texts()
                        .text(QStringLiteral("Main Menu"), MainMenuText::Open)
                        .remove(QLatin1Char('&'));
    request.folder = folders_.ImageDirectory;
    request.filter = pictureFilter();
    request.filterIndex = local_.OpenFilterIndex;
    request.preview = true;
    if (host_.openDialogStarts)
        host_.openDialogStarts();
    const FileDialogAnswer answer = messages_.seam().openFiles(parent, request);
    const bool chosen = answer.accepted && !answer.files.isEmpty();
    // Called after a cancelled dialog too, with an empty name, so that each openDialogStarts has
    // its counterpart.
    if (host_.openDialogEnds)
        host_.openDialogEnds(chosen ? answer.files.first() : QString());
    if (!chosen)
        return;
    // Folder and filter are remembered before loading, so they stay even if no file opens.
    folders_.ImageDirectory = QFileInfo(answer.files.first()).absolutePath();
    local_.OpenFilterIndex = answer.filterIndex;
    bool changed = false;
    // add stands before changed in the condition on purpose: with changed first, the short circuit
    // would skip adding every file after the first that altered the list. Files that fail to open
    // are not added.
    for (const QString& file : answer.files)
        if (OpenImageFile(file))
            changed = recent_.add(file) || changed;
    if (changed && host_.recentFilesChanged)
        host_.recentFilesChanged();
}

// False means cancelled or not saved. The folder and filter choice are kept even when the save
// then fails.
bool FileCommands::saveImageAs(QWidget* parent, ImageWindow& window) {
    FileDialogRequest request;
    request.title = messages_.texts()
                        .text(QStringLiteral("Main Menu"), MainMenuText::SaveAs)
                        .remove(QLatin1Char('&'));
    request.folder = folders_.ImageDirectory;
    request.filter = pictureFilter();
    request.filterIndex = local_.SaveFilterIndex;
    request.suffixFromFilter = true;
    const FileDialogAnswer answer = messages_.seam().saveFile(parent, request);
    if (!answer.accepted || answer.files.isEmpty())
        return false;
    folders_.ImageDirectory = QFileInfo(answer.files.first()).absolutePath();
    local_.SaveFilterIndex = answer.filterIndex;
    return saveImageUnder(parent, window, answer.files.first());
}

// The suffix is compared exactly, so it must arrive in lower case. True means go on, either
// because the dialog was confirmed or because none is due; false stops the save before anything is
// written.
bool FileCommands::askExportOptions(QWidget* parent, const QString& suffix) {
    const TextSource& texts = messages_.texts();
    if (suffix == QStringLiteral("tif") && local_.ShowTiffOptions) {
        TTIFFOptions dialog(texts, local_.TiffCompression, local_.ShowTiffOptions, parent);
        return messages_.seam().runModal(dialog) == kModalOk;
    }
    if (suffix == QStringLiteral("jpg") && local_.ShowJpegOptions) {
        TJPEGOptions dialog(texts, local_.JpegQuality, local_.ShowJpegOptions, parent);
        return messages_.seam().runModal(dialog) == kModalOk;
    }
    if (suffix == QStringLiteral("png") && local_.ShowPngOptions) {
        TPNGOptions dialog(texts, local_.PngInterlaced, local_.ShowPngOptions, parent);
        return messages_.seam().runModal(dialog) == kModalOk;
    }
    return true;
}

bool FileCommands::saveImageUnder(QWidget* parent, ImageWindow& window, const QString& path) {
    if (!isSupportedPictureExtension(path)) {
        messages_.ShowError(messages_.texts().text(QStringLiteral("INPUT_OUTPUT"),
                                                   InputOutputText::OnlyKnownFileTypes));
        return false;
    }
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (!askExportOptions(parent, suffix))
        return false;
    // Collected only after the options dialog, which is given the same settings.
    const ImageExportOptions options{local_.PngInterlaced, local_.TiffCompression,
                                     local_.JpegQuality};
    int result = 0;
    {
        BusyCursor cursor;
        if (host_.showBusyText)
            host_.showBusyText(
                FormatText(common(messages_, CommonText::Saving), {QFileInfo(path).fileName()}));
        result = kit_.save(window.picture(), path, options, host_.progress);
        if (host_.hideBusyText)
            host_.hideBusyText();
    }
    // A negative result also fails the save, but without a message.
    if (result > 0)
        messages_.ShowError(kit_.errorText(result));
    if (result != 0)
        return false;
    // Reached only on success, so a failed or stopped save leaves the window's name and saved
    // state as they were. The path is made absolute so that the name does not depend on the
    // working directory.
    const QString full = QFileInfo(path).absoluteFilePath();
    folders_.ImageDirectory = QFileInfo(full).absolutePath();
    window.setFileName(full);
    window.setSaved(true);
    return true;
}

// Searches the executable path; the result is empty when the program is not installed there.
QString mailProgram() {
    return QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
}

QStringList mailArguments(const QString& file) {
    return {QStringLiteral("--attach"), file};
}

void FileCommands::mnSendToClick(ImageWindow* window) {
    if (window == nullptr)
        return;
    const QString program = mailProgram();
    if (program.isEmpty()) {
        messages_.ShowInfo(common(messages_, CommonText::NoMailProgram));
        return;
    }
    // The file on disk is what gets attached, so unsaved changes would be missing from the mail,
    // and a window without a file has nothing to attach.
    if (!window->saved() || !QFileInfo(window->fileName()).isFile()) {
        messages_.ShowInfo(common(messages_, CommonText::SaveBeforeSending));
        return;
    }
    // Started with an argument list, never through a shell: the file name stays one argument.
    // A composer stays open as long as the user writes, so the program goes on meanwhile.
    auto* mail = new QProcess(&mailRuns_);
    // Runs inside a signal of the process itself, so the object is released with deleteLater
    // instead of being deleted at once.
    const auto failed = [this, mail] {
        messages_.ShowError(common(messages_, CommonText::PictureNotSent));
        mail->deleteLater();
    };
    // A crash or a nonzero exit code counts as failure; a normal end only releases the process
    // object.
    QObject::connect(mail, &QProcess::finished, &mailRuns_,
                     [mail, failed](int code, QProcess::ExitStatus status) {
                         if (status != QProcess::NormalExit || code != 0)
                             failed();
                         else
                             mail->deleteLater();
                     });
    // A process that fails to start never emits finished, so that case is handled here. Other
    // errors are left alone: a crash also emits finished, and handling both would show the message
    // twice.
    QObject::connect(mail, &QProcess::errorOccurred, &mailRuns_,
                     [failed](QProcess::ProcessError error) {
                         if (error == QProcess::FailedToStart)
                             failed();
                     });
    // Started after both connections are made, so that an early failure is not missed.
    mail->start(program, mailArguments(QFileInfo(window->fileName()).absoluteFilePath()));
}

} // namespace varnell
