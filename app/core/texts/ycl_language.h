#pragma once
// The tag translator: components whose Tag is positive take their caption and hint from the
// entry of the language file whose key is that Tag in decimal ("Common" section). An entry is
// "caption|hint" (or just a caption), with "\s" standing for a blank and "\n" for a line feed.
// This is the lookup model; setting the texts on widgets is done by the user interface on top.

#include "platform/core/ini_file.h"

#include <QString>

#include <optional>

namespace varnell {

// Replaces every "\s" by a blank and every "\n" by a line-feed character.
QString DecodeText(const QString& text);

// A tag entry split at its first "|"; without "|" the whole value is the caption.
struct TTagText {
    QString Caption;
    QString Hint;
};
TTagText SplitTagText(const QString& value);

class TYclLanguage {
public:
    // programFolder: the folder of the program; a trailing separator is added when missing.
    explicit TYclLanguage(const QString& programFolder);

    // Closes the file held before, then opens the first existing file of: name, program folder
    // + name, program folder + "Language/" + name, each also tried with its extension replaced
    // by (or extended with) ".ini". With none, there is no ini and every lookup gives its
    // default, so components keep their design texts.
    void LoadLanguage(const QString& name);
    // Uses an ini already in memory (also what a built-in language would come through).
    void SetIni(IniFile ini, const QString& filePath = {});

    bool HasIni() const { return ini_.has_value(); }
    // The file that was opened, empty when there is no ini or it came from memory.
    QString FilePath() const { return filePath_; }
    QString ProgramFolder() const { return programFolder_; }
    QString LastSection() const { return lastSection_; }

    // The decoded value of key = tag in decimal. A non-empty section that differs from the
    // last section becomes the last section; the value is read from the last section. Empty
    // when there is no ini or no such entry.
    QString ReadTagText(int tag, const QString& section);
    // ReadTagText split into caption and hint. Each non-empty part is what a component with a
    // Caption or Hint property gets; empty parts leave the component's text alone.
    TTagText TagText(int tag, const QString& section) {
        return SplitTagText(ReadTagText(tag, section));
    }

private:
    std::optional<IniFile> ini_;
    QString filePath_;
    QString lastSection_;
    QString programFolder_;
};

// The program's tag translator, made on first use for the program folder.
TYclLanguage& YclLanguage();

} // namespace varnell
