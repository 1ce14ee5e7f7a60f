#pragma once
// The one seam every modal interaction of the program goes through: message boxes, questions,
// file dialogs, the colour and printer dialogs and the program's own modal dialogs. The program
// uses QtDialogSeam; tests install a seam that answers from a script and never waits.

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QWidget;
class QPrinter;

namespace varnell {

enum class MessageKind { Error, Information, Warning, Question };

enum class MessageButtons { Ok, YesNo, YesNoCancel };

enum class MessageAnswer { Ok, Yes, No, Cancel };

struct MessageRequest {
    MessageKind kind = MessageKind::Information;
    QString caption;
    QString text;
    MessageButtons buttons = MessageButtons::Ok;
};

struct FileDialogRequest {
    QString title;
    QString folder;
    QString filter;       // Qt filter text: "Name (*.a *.b);;Other (*.c)"
    int filterIndex = 1;  // 1-based, as the stored settings keep it
    bool preview = false; // open dialog with the picture preview
    // Save dialog: the suffix given to a name typed without one (empty: none).
    QString defaultSuffix;
    // Save dialog: the default suffix is that of the chosen filter's first pattern, and
    // follows the user's choice of filter.
    bool suffixFromFilter = false;
};

// The suffix of the first "*.ext" pattern of filter number filterIndex (1-based, the first for
// one out of range) of a Qt filter text; empty when it has none.
QString FilterSuffix(const QString& filter, int filterIndex);

struct FileDialogAnswer {
    bool accepted = false;
    QStringList files;   // in the dialog's order
    int filterIndex = 1; // 1-based
};

class DialogSeam {
public:
    virtual ~DialogSeam() = default;
    virtual MessageAnswer message(QWidget* parent, const MessageRequest& request) = 0;
    virtual FileDialogAnswer openFiles(QWidget* parent, const FileDialogRequest& request) = 0;
    virtual FileDialogAnswer saveFile(QWidget* parent, const FileDialogRequest& request) = 0;
    // Colour dialog: the chosen colour, or an invalid colour when cancelled.
    virtual QColor chooseColor(QWidget* parent, const QColor& initial) = 0;
    // Printer dialog on the given printer: true when the user accepted.
    virtual bool choosePrinter(QWidget* parent, QPrinter& printer) = 0;
    // Runs one of the program's own modal dialogs; returns its result code.
    virtual int runModal(QDialog& dialog) = 0;
    // Folder dialog: the chosen folder, or an empty text when cancelled (what a seam without
    // folder answers gives).
    virtual QString chooseFolder(QWidget* parent, const QString& title, const QString& folder) {
        return {};
    }
};

// The seam of the running program: Qt's standard dialogs.
class QtDialogSeam final : public DialogSeam {
public:
    // Loads the picture shown beside the open dialog's file list (null image: no preview).
    using PreviewLoader = std::function<QImage(const QString& path)>;
    void setPreviewLoader(PreviewLoader loader) { previewLoader_ = std::move(loader); }
    // Captions of the Yes, No and Cancel buttons of message boxes in the program's language;
    // an empty caption keeps Qt's own.
    void setAnswerTexts(const QString& yes, const QString& no, const QString& cancel) {
        yesText_ = yes;
        noText_ = no;
        cancelText_ = cancel;
    }

    MessageAnswer message(QWidget* parent, const MessageRequest& request) override;
    FileDialogAnswer openFiles(QWidget* parent, const FileDialogRequest& request) override;
    FileDialogAnswer saveFile(QWidget* parent, const FileDialogRequest& request) override;
    QColor chooseColor(QWidget* parent, const QColor& initial) override;
    bool choosePrinter(QWidget* parent, QPrinter& printer) override;
    int runModal(QDialog& dialog) override;
    QString chooseFolder(QWidget* parent, const QString& title, const QString& folder) override;

private:
    PreviewLoader previewLoader_;
    QString yesText_;
    QString noText_;
    QString cancelText_;
};

// Converts the stored "Name|*.a;*.b|Other|*.c" filter form of the language file to Qt's form.
QString qtFilterFromPipeFilter(const QString& pipeFilter);

} // namespace varnell
