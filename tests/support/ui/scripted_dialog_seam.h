#pragma once
// A dialog seam for tests: every message, file dialog and modal dialog is answered from a
// script and recorded; nothing waits for a person. An unscripted message is answered with its
// "negative" button (OK, No or Cancel), an unscripted file dialog is cancelled.

#include "app/ui/common/dialog_seam.h"

#include <QDialog>
#include <QList>

#include <functional>

namespace varnell {

class ScriptedDialogSeam final : public DialogSeam {
public:
    QList<MessageRequest> messages;
    QList<MessageAnswer> messageAnswers;
    QList<FileDialogRequest> fileRequests;
    QList<FileDialogAnswer> fileAnswers;
    QList<std::function<int(QDialog&)>> modalAnswers;
    QStringList modalDialogs; // objectName of every dialog run

    MessageAnswer message(QWidget*, const MessageRequest& request) override {
        messages.append(request);
        if (!messageAnswers.isEmpty())
            return messageAnswers.takeFirst();
        switch (request.buttons) {
        case MessageButtons::Ok:
            return MessageAnswer::Ok;
        case MessageButtons::YesNo:
            return MessageAnswer::No;
        case MessageButtons::YesNoCancel:
            break;
        }
        return MessageAnswer::Cancel;
    }
    FileDialogAnswer openFiles(QWidget*, const FileDialogRequest& request) override {
        fileRequests.append(request);
        return fileAnswers.isEmpty() ? FileDialogAnswer{} : fileAnswers.takeFirst();
    }
    FileDialogAnswer saveFile(QWidget*, const FileDialogRequest& request) override {
        fileRequests.append(request);
        return fileAnswers.isEmpty() ? FileDialogAnswer{} : fileAnswers.takeFirst();
    }
    QColor chooseColor(QWidget*, const QColor&) override { return {}; }
    bool choosePrinter(QWidget*, QPrinter&) override { return false; }
    int runModal(QDialog& dialog) override {
        modalDialogs.append(dialog.objectName());
        // The answer sets up the dialog as a user would and names the button; the dialog then
        // ends the way its exec() would.
        const int result =
            modalAnswers.isEmpty() ? int(QDialog::Rejected) : modalAnswers.takeFirst()(dialog);
        dialog.done(result);
        return result;
    }
    QStringList messageTexts() const {
        QStringList texts;
        for (const MessageRequest& m : messages)
            texts << m.text;
        return texts;
    }
};

} // namespace varnell
