#pragma once
// The message functions every form uses to speak to the user: an error, information or warning
// box captioned from "Common" texts 35, 36, 37, and a Yes/No question captioned with the
// product name. They go through the dialog seam, so that tests can answer them.

#include "app/core/texts/format_text.h"
#include "dialog_seam.h"

#include <QString>

class QWidget;

namespace varnell {

class TextSource;

inline constexpr char kProductName[] = "Varnell";
inline constexpr char kVersionText[] = "1.12";

class MessageFunctions {
public:
    MessageFunctions(DialogSeam& seam, const TextSource& texts, QWidget* owner = nullptr)
        : seam_(seam), texts_(texts), owner_(owner) {}

    void ShowError(const QString& text) const;
    void ShowInfo(const QString& text) const;
    void ShowWarning(const QString& text) const;
    // A file of the program could not be saved: the file kit's text for a write error.
    void ShowWriteError() const;
    // true when the user answered Yes.
    bool AskYesNo(const QString& text) const;
    // Yes, No or Cancel, captioned with the product name (the close question of a window).
    MessageAnswer AskYesNoCancel(const QString& text) const;

    DialogSeam& seam() const { return seam_; }
    const TextSource& texts() const { return texts_; }
    QWidget* owner() const { return owner_; }
    void setOwner(QWidget* owner) { owner_ = owner; }

private:
    void show(MessageKind kind, int captionPosition, const QString& text) const;

    DialogSeam& seam_;
    const TextSource& texts_;
    QWidget* owner_;
};

} // namespace varnell
