#pragma once
// A dialog seam for tests: every message, file dialog, colour and printer dialog and modal
// dialog is answered from a script and recorded; nothing waits for a person. An unscripted
// message is answered with its "negative" button (OK, No or Cancel), an unscripted file dialog
// is cancelled. A scripted file dialog answer is what the user typed or picked; the seam turns
// it into what Qt's file dialog would give the program: a save dialog adds the request's
// default suffix to a name without one, an open dialog gives only the files its filter lists.

#include "app/ui/common/dialog_seam.h"

#include <QColor>
#include <QDialog>
#include <QList>
#include <QStringList>

#include <functional>

namespace varnell {

class ScriptedDialogSeam final : public DialogSeam {
public:
    using ModalAnswer = std::function<int(QDialog&)>;

    QList<MessageRequest> messages;
    QList<MessageAnswer> messageAnswers;
    QList<FileDialogRequest> fileRequests;
    QList<FileDialogAnswer> fileAnswers;
    QStringList unlistedFiles; // scripted for an open dialog whose filter does not list them
    // Each modal dialog takes the next answer; when none is left, unscriptedModal answers.
    QList<ModalAnswer> modalAnswers;
    ModalAnswer unscriptedModal = [](QDialog&) { return int(QDialog::Rejected); };
    QStringList modalDialogs; // objectName of every dialog run
    QColor colorAnswer;       // invalid: the colour dialog is cancelled
    std::function<bool(QPrinter&)> printerAnswer = [](QPrinter&) { return false; };
    QStringList folderAnswers; // each folder dialog takes the next; none left: cancelled

    MessageAnswer message(QWidget*, const MessageRequest& request) override;
    FileDialogAnswer openFiles(QWidget*, const FileDialogRequest& request) override;
    FileDialogAnswer saveFile(QWidget*, const FileDialogRequest& request) override;
    QColor chooseColor(QWidget*, const QColor&) override { return colorAnswer; }
    bool choosePrinter(QWidget*, QPrinter& printer) override { return printerAnswer(printer); }
    int runModal(QDialog& dialog) override;
    QString chooseFolder(QWidget*, const QString&, const QString&) override {
        return folderAnswers.isEmpty() ? QString() : folderAnswers.takeFirst();
    }

    QStringList messageTexts() const;
    QStringList messageTexts(MessageKind kind) const;
};

// The file a save dialog with the default suffix gives for a typed name: Qt adds the suffix
// (without a leading dot) when the name has no dot at all and is not a folder.
QString WithDefaultSuffix(const QString& typed, const QString& defaultSuffix);

// Whether an open dialog showing filter number filterIndex (1-based, the first for one out of
// range) of a Qt filter text lists the file. The patterns are those in the parentheses of the
// filter's name, or the name itself without them; they are matched without regard to case.
bool FilterLists(const QString& filter, int filterIndex, const QString& file);

} // namespace varnell
