/*
 * Turns numeric result codes into sentences for the user and loads the text table that some of
 * them come from. For the file kit, the loaded table is asked first, then the built-in English
 * list, and last a sentence with the bare number, so a code never ends in an empty message. Engine
 * codes do not use the table and are matched directly.
 */
#include "batch_texts.h"

#include "app/core/files/file_kit.h"
#include "app/core/picture/dib_image.h"
#include "app/core/storage/folder_settings.h"
#include "app/core/storage/program_folder.h"
#include "app/core/storage/registry_settings.h"
#include "app/core/texts/language_files.h"
#include "app/core/texts/language_texts.h"
#include "tintcore.h"

#include <array>

namespace varnell::batch {

namespace {

// The kit's result codes in words, in the order of its error texts (kitErrorTextIndex).
constexpr std::array<const char*, 10> kKitErrorTexts{
    "the file cannot be opened",
    "the file cannot be read",
    "the file is not a file of the format its extension names",
    "this variant of the format is not supported",
    "the file is damaged",
    "the picture is too large, or memory ran out",
    "the file cannot be created",
    "the file cannot be written (is the disk full?)",
    "unsupported file type (use .bmp, .jpg, .tif, .png or .pcx)",
    "internal error of the file library",
};

constexpr const char* kDefaultLanguageFile = "English.ini";

} // namespace

void loadLanguageTexts(TLanguage& texts) {
    const QString stored = ReadSettingString(QString::fromLatin1(kDirSection),
                                             QStringLiteral("LanguageFileName"), QString());
    // A missing setting reads as an empty string, the default passed above, and so falls back to
    // the English file. ChooseLanguageFile makes the final choice from the program folder and this
    // name.
    const QString name = stored.isEmpty() ? QString::fromLatin1(kDefaultLanguageFile) : stored;
    texts.LoadFromFile(ChooseLanguageFile(programFolder(), name));
}

std::string kitErrorText(int32_t code, const TLanguage& texts) {
    // Negative codes are answered before the table is asked, so they read as a stop and not as a
    // failure.
    if (code < 0)
        return "stopped";
    const std::string text = TDIBImage::ErrorText(code, texts).toStdString();
    if (!text.empty())
        return text;
    const int index = kitErrorTextIndex(code);
    // Both ends are tested because the index comes from outside this file; a code without a place
    // in the list goes on to the numbered sentence.
    if (index >= 0 && index < int(kKitErrorTexts.size()))
        return kKitErrorTexts[size_t(index)];
    return "the file kit failed with code " + std::to_string(code);
}

std::string engineErrorText(int32_t code) {
    switch (code) {
    case TNC_INVALID_REQUEST:
        return "the processing cannot be applied to this picture";
    case TNC_OUT_OF_MEMORY:
        return "out of memory";
    case TNC_CANNOT_READ_FILE:
        return "the processing file cannot be read";
    case TNC_NOT_PROCESSING_FILE:
        return "not a processing file";
    case TNC_NO_PRESET:
        return "no processing file is loaded";
    default:
        // Keeps the number, so a code without a case of its own can still be told apart.
        return "the engine failed with code " + std::to_string(code);
    }
}

} // namespace varnell::batch
