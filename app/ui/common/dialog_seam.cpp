/*
 * Turns the seam's request structs into Qt's standard dialogs and the user's reply back into
 * answer structs. The filter choice travels as a 1-based index while QFileDialog works with filter
 * texts, so filterAt translates on the way in and indexOfFilter on the way out, both splitting the
 * same ";;" text. FilterSuffix builds on filterAt to find the suffix a save dialog adds. The
 * message box and file dialogs are locals run with exec(), so a call returns only once the user is
 * done, and a cancelled file dialog yields a default answer with accepted false.
 */
#include "dialog_seam.h"

#include "picture_preview.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>

namespace varnell {

namespace {

QMessageBox::Icon iconOf(MessageKind kind) {
    switch (kind) {
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Question:
        return QMessageBox::Question;
    // Information shares the return after the switch, which also catches a value outside the enum.
    case MessageKind::Information:
        break;
    }
    return QMessageBox::Information;
}

QMessageBox::StandardButtons buttonsOf(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::Ok:
        break;
    }
    return QMessageBox::Ok;
}

// Qt's file dialog selects filters by text; the settings keep a 1-based index.
QString filterAt(const QString& filter, int index) {
    const QStringList filters = filter.split(QStringLiteral(";;"));
    // An index out of range, such as 0 or 4 for three filters, falls back to the first filter
    // instead of failing in at().
    if (index < 1 || index > filters.size())
        return filters.value(0);
    return filters.at(index - 1);
}

// Inverse of filterAt: the match must be exact, so for "A (*.a);;B (*.b)" the text "B (*.b)" gives
// 2. Text that is not in the list gives 1.
int indexOfFilter(const QString& filter, const QString& selected) {
    const int i = filter.split(QStringLiteral(";;")).indexOf(selected);
    return i < 0 ? 1 : i + 1;
}

} // namespace

// The first "*." followed by word characters wins: "Images (*.png *.jpg)" gives "png". "All (*)"
// and "All (*.*)" have no match, and captured(1) is then empty.
QString FilterSuffix(const QString& filter, int filterIndex) {
    static const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)"));
    return pattern.match(filterAt(filter, filterIndex)).captured(1);
}

MessageAnswer QtDialogSeam::message(QWidget* parent, const MessageRequest& request) {
    QMessageBox box(iconOf(request.kind), request.caption, request.text, buttonsOf(request.buttons),
                    parent);
    // button() returns null for a button the box was not built with, so one loop serves every
    // button set. The captions are held by pointer to avoid copying them.
    for (auto [button, caption] :
         {std::pair{QMessageBox::Yes, &yesText_}, std::pair{QMessageBox::No, &noText_},
          std::pair{QMessageBox::Cancel, &cancelText_}})
        if (QAbstractButton* b = box.button(button); b != nullptr && !caption->isEmpty())
            b->setText(*caption);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    case QMessageBox::Cancel:
        return MessageAnswer::Cancel;
    default:
        break;
    }
    // Escape on a Yes/No box closes it without a button: that is the No of a question.
    return request.buttons == MessageButtons::Ok      ? MessageAnswer::Ok
           : request.buttons == MessageButtons::YesNo ? MessageAnswer::No
                                                      : MessageAnswer::Cancel;
}

FileDialogAnswer QtDialogSeam::openFiles(QWidget* parent, const FileDialogRequest& request) {
    QFileDialog dialog(parent, request.title, request.folder, request.filter);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.selectNameFilter(filterAt(request.filter, request.filterIndex));
    if (request.preview && previewLoader_) {
        // The preview needs our own widget beside the list, so Qt's own dialog is used.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        attachPicturePreview(dialog, previewLoader_);
    }
    // Stays at its defaults (accepted false, no files, filterIndex 1) unless the dialog is
    // accepted.
    FileDialogAnswer answer;
    if (dialog.exec() != QDialog::Accepted)
        return answer;
    answer.accepted = true;
    answer.files = dialog.selectedFiles();
    answer.filterIndex = indexOfFilter(request.filter, dialog.selectedNameFilter());
    return answer;
}

FileDialogAnswer QtDialogSeam::saveFile(QWidget* parent, const FileDialogRequest& request) {
    QFileDialog dialog(parent, request.title, request.folder, request.filter);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Sets the suffix for the initial filter, since the connection below only reacts when the user
    // picks another one.
    dialog.setDefaultSuffix(request.suffixFromFilter
                                ? FilterSuffix(request.filter, request.filterIndex)
                                : request.defaultSuffix);
    // The lambda holds request and dialog by reference, which works because both outlive exec()
    // below. Switching to a filter without a "*.ext" pattern sets an empty suffix, so the previous
    // filter's suffix is no longer added.
    if (request.suffixFromFilter)
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog, &request](const QString& selected) {
                             dialog.setDefaultSuffix(FilterSuffix(
                                 request.filter, indexOfFilter(request.filter, selected)));
                         });
    dialog.selectNameFilter(filterAt(request.filter, request.filterIndex));
    FileDialogAnswer answer;
    // An accepted answer therefore holds at least one file.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return answer;
    answer.accepted = true;
    answer.files = dialog.selectedFiles();
    answer.filterIndex = indexOfFilter(request.filter, dialog.selectedNameFilter());
    return answer;
}

QColor QtDialogSeam::chooseColor(QWidget* parent, const QColor& initial) {
    return QColorDialog::getColor(initial, parent);
}

bool QtDialogSeam::choosePrinter(QWidget* parent, QPrinter& printer) {
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

int QtDialogSeam::runModal(QDialog& dialog) {
    return dialog.exec();
}

QString QtDialogSeam::chooseFolder(QWidget* parent, const QString& title, const QString& folder) {
    return QFileDialog::getExistingDirectory(parent, title, folder);
}

// Example: "Bitmaps (*.bmp)|*.bmp;*.dib|All|*" becomes "Bitmaps (*.bmp *.dib);;All (*)".
// Parentheses already in a name are cut off and rebuilt from the pattern part, so the pattern part
// decides what is listed.
QString qtFilterFromPipeFilter(const QString& pipeFilter) {
    // "Name|pattern|Name|pattern": patterns are separated by ';' there and by ' ' for Qt.
    const QStringList parts = pipeFilter.split(QLatin1Char('|'));
    QStringList filters;
    // Takes the parts in pairs; a last name without a pattern, or the empty part after a trailing
    // "|", is dropped. Empty input has a single part and gives an empty filter.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts.at(i).trimmed();
        const QString patterns =
            parts.at(i + 1).trimmed().replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt reads the patterns from the parentheses of the name; make sure they are there.
        if (!name.contains(QLatin1Char('(')))
            name += QStringLiteral(" (") + patterns + QLatin1Char(')');
        else
            name = name.left(name.indexOf(QLatin1Char('('))).trimmed() + QStringLiteral(" (") +
                   patterns + QLatin1Char(')');
        filters << name;
    }
    return filters.join(QStringLiteral(";;"));
}

} // namespace varnell
