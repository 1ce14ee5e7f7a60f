#pragma once
// The 8-bit texts of stored files. Files of earlier Windows versions hold texts in a
// Windows code page; files written here hold UTF-8. A text reads as UTF-8 when its bytes are
// valid UTF-8, otherwise in the code page the caller names. A text written back unchanged keeps
// its original bytes, so that loading and saving a file does not rewrite what the user did not
// touch.

#include <QByteArray>
#include <QString>

namespace varnell {

// The 8-bit code pages of stored texts: Cyrillic for Russian, Western for every other language.
enum class TCodePage { Windows1251, Windows1252 };

// The code page of a language named as a show names it ("Russian" or "Русский", "English").
TCodePage CodePageOfLanguage(const QString& language);

// The text of stored bytes: UTF-8 when they are valid UTF-8, else the code page's characters.
QString DecodeStoredText(const QByteArray& bytes, TCodePage codePage);

// The code page's characters of bytes from a fixed table, as DecodeStoredText reads when Qt
// has no converter for the code page; bytes undefined in it read as U+FFFD.
QString DecodeByCodePageTable(const QByteArray& bytes, TCodePage codePage);

// The bytes to store for text: original when it still decodes to text, else text as UTF-8.
QByteArray StoredBytes(const QString& text, const QByteArray& original, TCodePage codePage);

} // namespace varnell
