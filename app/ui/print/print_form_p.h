#pragma once
// What the Print dialog's source files share: the positions of its texts in the language
// section "Print", the component names and small helpers.

#include "app/core/texts/text_source.h"

#include <QString>

namespace varnell {

namespace print_form {

inline const QString kPrint = QStringLiteral("Print");
inline const QString kCommon = QStringLiteral("Common");

// Positions of the dialog's texts in the language section "Print".
enum TPrintText {
    txCaption = 0,
    txPage1 = 1, // to 4
    txClear = 5,
    txDelete = 6,
    txTop = 7,
    txLeft = 8,
    txWidth = 9,
    txHeight = 10,
    txMm = 11,
    txInch = 12,
    txKeepAspect = 13, // the five check boxes follow in TPrintFlag order
    txTitle = 18,
    txFont = 19,
    txCopies = 20,
    txPrinterSetup = 21,
    txStart = 22,
    txImageSize = 23,
    txPageSize = 24,
    txImage = 25,
    txPrinter = 26,
};

// English wording where the language file has no text.
inline QString textOr(const TextSource& texts, const QString& section, int position,
                      const char* fallback) {
    const QString t = texts.text(section, position);
    return t.isEmpty() ? QString::fromLatin1(fallback) : t;
}

inline const char* const kFlagNames[5] = {"chbKeepAspectRatio", "chbFitToPage", "chb1to1",
                                          "chbCenterHorizontally", "chbCenterVertically"};
inline const char* const kFlagTexts[5] = {"Keep aspect ratio", "Fit to page", "Print 1 to 1",
                                          "Center horizontally", "Center vertically"};
inline const char* const kFieldNames[4] = {"edtLeft", "edtTop", "edtWidth", "edtHeight"};

} // namespace print_form
} // namespace varnell
