/*
 * Answers the program's dialogs from queues filled by a test, without showing message boxes or
 * file dialogs. Each call first records its request, then takes the next scripted answer, or falls
 * back to a default when the queue is empty. File answers also pass through the rules of a real
 * dialog: opening drops files the chosen filter would not list, and saving adds a missing suffix.
 * Answers are used in order, so a test must queue them in the order the program asks.
 */
#include "scripted_dialog_seam.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace varnell {

namespace {

QStringList patternsOf(const QString& filter) {
    // "Name (*.a *.b)" gives *.a and *.b; a filter without parentheses is its own pattern list.
    static const QRegularExpression named(QStringLiteral("^(.*)\\(([^()]*)\\)$"));
    // The pattern accepts only the last pair of parentheses, so "Raw (old) (*.raw)" still gives
    // *.raw.
    const QRegularExpressionMatch match = named.match(filter.trimmed());
    const QString patterns = match.hasMatch() ? match.captured(2) : filter;
    return patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

QString WithDefaultSuffix(const QString& typed, const QString& defaultSuffix) {
    QString suffix = defaultSuffix;
    if (suffix.startsWith(QLatin1Char('.')))
        suffix.remove(0, 1);
    const QFileInfo info(typed);
    // Any dot in the name counts as a suffix: with "jpg", "beach" becomes "beach.jpg" but
    // "beach.v2" stays as typed. An existing folder is also left alone.
    if (suffix.isEmpty() || info.isDir() || info.fileName().contains(QLatin1Char('.')))
        return typed;
    return typed + QLatin1Char('.') + suffix;
}

bool FilterLists(const QString& filter, int filterIndex, const QString& file) {
    if (filter.isEmpty())
        return true;
    const QStringList filters = filter.split(QStringLiteral(";;"));
    // The index counts from 1: for "A (*.a);;B (*.b)", 2 picks *.b. An index out of range, such as
    // 0, falls back to the first filter.
    const QString shown = filterIndex >= 1 && filterIndex <= filters.size()
                              ? filters.at(filterIndex - 1)
                              : filters.first();
    return QDir::match(patternsOf(shown), QFileInfo(file).fileName());
}

MessageAnswer ScriptedDialogSeam::message(QWidget*, const MessageRequest& request) {
    messages.append(request);
    // A scripted answer is returned without checking that the requested buttons offer it.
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

FileDialogAnswer ScriptedDialogSeam::openFiles(QWidget*, const FileDialogRequest& request) {
    fileRequests.append(request);
    if (fileAnswers.isEmpty())
        return {};
    FileDialogAnswer answer = fileAnswers.takeFirst();
    QStringList listed;
    // The conditional chooses the list to append to. Rejected files gather in the member
    // unlistedFiles across calls, so a test can see why a pick was dropped.
    for (const QString& file : answer.files)
        (FilterLists(request.filter, answer.filterIndex, file) ? listed : unlistedFiles) << file;
    answer.files = listed;
    // Nothing picked: the dialog's Open button stays disabled, so the user can only cancel.
    answer.accepted = answer.accepted && !listed.isEmpty();
    return answer;
}

FileDialogAnswer ScriptedDialogSeam::saveFile(QWidget*, const FileDialogRequest& request) {
    fileRequests.append(request);
    if (fileAnswers.isEmpty())
        return {};
    FileDialogAnswer answer = fileAnswers.takeFirst();
    // The filter index comes from the scripted answer, as if the user had switched the filter
    // before saving.
    const QString suffix = request.suffixFromFilter
                               ? FilterSuffix(request.filter, answer.filterIndex)
                               : request.defaultSuffix;
    for (QString& file : answer.files)
        file = WithDefaultSuffix(file, suffix);
    return answer;
}

int ScriptedDialogSeam::runModal(QDialog& dialog) {
    // Recorded before the answer runs, so a dialog opened from within it is listed after this one;
    // its answer is the next in the queue, as this one is already taken off.
    modalDialogs.append(dialog.objectName());
    // The answer sets up the dialog as a user would and names the button; the dialog then
    // ends the way its exec() would.
    const int result =
        modalAnswers.isEmpty() ? unscriptedModal(dialog) : modalAnswers.takeFirst()(dialog);
    dialog.done(result);
    return result;
}

QStringList ScriptedDialogSeam::messageTexts() const {
    QStringList texts;
    for (const MessageRequest& m : messages)
        texts << m.text;
    return texts;
}

QStringList ScriptedDialogSeam::messageTexts(MessageKind kind) const {
    QStringList texts;
    for (const MessageRequest& m : messages)
        if (m.kind == kind)
            texts << m.text;
    return texts;
}

} // namespace varnell
