#include "message_functions.h"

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
    show(MessageKind::Error, 35, text);
}

void MessageFunctions::ShowInfo(const QString& text) const {
    show(MessageKind::Information, 36, text);
}

void MessageFunctions::ShowWarning(const QString& text) const {
    show(MessageKind::Warning, 37, text);
}

bool MessageFunctions::AskYesNo(const QString& text) const {
    MessageRequest request{MessageKind::Question, QString::fromLatin1(kProductName), text,
                           MessageButtons::YesNo};
    return seam_.message(owner_, request) == MessageAnswer::Yes;
}

MessageAnswer MessageFunctions::AskYesNoCancel(const QString& text) const {
    MessageRequest request{MessageKind::Question, QString::fromLatin1(kProductName), text,
                           MessageButtons::YesNoCancel};
    return seam_.message(owner_, request);
}

} // namespace varnell
