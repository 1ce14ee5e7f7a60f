/*
 * Builds one MessageRequest per call and hands it to the seam with the current owner. The boxes
 * that only inform share show(), which looks up their caption at each call and drops the answer;
 * the two questions build their own request because they need the answer back.
 */
#include "message_functions.h"

#include "app/core/files/file_kit.h"
#include "app/core/texts/text_positions.h"
#include "app/core/texts/text_source.h"

namespace varnell {

void MessageFunctions::show(MessageKind kind, int captionPosition, const QString& text) const {
    MessageRequest request;
    request.kind = kind;
    request.caption = texts_.text(QStringLiteral("Common"), captionPosition);
    request.text = text;
    request.buttons = MessageButtons::Ok;
    seam_.message(owner_, request);
}

void MessageFunctions::ShowError(const QString& text) const {
    show(MessageKind::Error, CommonText::ErrorCaption, text);
}

void MessageFunctions::ShowInfo(const QString& text) const {
    show(MessageKind::Information, CommonText::InformationCaption, text);
}

void MessageFunctions::ShowWarning(const QString& text) const {
    show(MessageKind::Warning, CommonText::WarningCaption, text);
}

void MessageFunctions::ShowWriteError() const {
    // This text comes from the input/output section, not from "Common"; kitErrorTextIndex() turns
    // the kit's error code into the position there.
    ShowError(texts_.text(QString::fromLatin1(InputOutputText::kSection),
                          kitErrorTextIndex(kKitWriteError)));
}

bool MessageFunctions::AskYesNo(const QString& text) const {
    MessageRequest request{MessageKind::Question, QString::fromLatin1(kProductName), text,
                           MessageButtons::YesNo};
    // Every answer other than Yes counts as false.
    return seam_.message(owner_, request) == MessageAnswer::Yes;
}

MessageAnswer MessageFunctions::AskYesNoCancel(const QString& text) const {
    MessageRequest request{MessageKind::Question, QString::fromLatin1(kProductName), text,
                           MessageButtons::YesNoCancel};
    return seam_.message(owner_, request);
}

} // namespace varnell
