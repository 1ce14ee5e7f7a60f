/*
 * Finds a language file, keeps it in memory as an ini and answers lookups by numeric tag.
 * LoadLanguage passes a file it could read to SetIni; ReadTagText then fetches an entry and
 * decodes it. The section is remembered between calls, so a lookup with an empty section depends
 * on the lookups before it.
 */
#include "ycl_language.h"

#include "app/core/storage/program_folder.h"
#include "ini_text.h"

#include <QDir>
#include <QFileInfo>

namespace varnell {

namespace {

QString withTrailingSeparator(const QString& folder) {
    return folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/';
}

// The name with its extension replaced by ".ini", or ".ini" appended when it has none.
QString withIniExtension(const QString& name) {
    const qsizetype slash = name.lastIndexOf(u'/');
    const qsizetype dot = name.lastIndexOf(u'.');
    // A dot before the last slash belongs to a folder name: "v1.2/english" becomes
    // "v1.2/english.ini", while "english.lng" becomes "english.ini".
    if (dot > slash)
        return name.left(dot) + QStringLiteral(".ini");
    return name + QStringLiteral(".ini");
}

bool isFile(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isFile();
}

} // namespace

QString DecodeText(const QString& text) {
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The bounds test lets a lone backslash at the end through as it is, and other pairs such
        // as "\t" are copied unchanged.
        if (text[i] == u'\\' && i + 1 < text.size()) {
            if (text[i + 1] == u's') {
                result += u' ';
                ++i;
                continue;
            }
            if (text[i + 1] == u'n') {
                result += u'\n';
                ++i;
                continue;
            }
        }
        result += text[i];
    }
    return result;
}

TTagText SplitTagText(const QString& value) {
    const qsizetype bar = value.indexOf(u'|');
    if (bar < 0)
        return {value, {}};
    return {value.left(bar), value.mid(bar + 1)};
}

TYclLanguage::TYclLanguage(const QString& programFolder)
    : programFolder_(withTrailingSeparator(programFolder)) {}

void TYclLanguage::LoadLanguage(const QString& name) {
    // Clearing first means that a failed load leaves no ini at all instead of the previous
    // language. The last section is kept.
    ini_.reset();
    filePath_.clear();
    const QString candidates[] = {name, programFolder_ + name,
                                  programFolder_ + QStringLiteral("Language/") + name};
    for (const QString& candidate : candidates) {
        for (const QString& path : {candidate, withIniExtension(candidate)}) {
            if (!isFile(path))
                continue;
            IniFile ini;
            if (ini.loadFromFile(LocalPath(path)))
                SetIni(std::move(ini), QFileInfo(path).absoluteFilePath());
            // The first existing file is the one used, even when it cannot be read.
            return;
        }
    }
}

void TYclLanguage::SetIni(IniFile ini, const QString& filePath) {
    ini_ = std::move(ini);
    filePath_ = filePath;
}

QString TYclLanguage::ReadTagText(int tag, const QString& section) {
    if (!ini_)
        return {};
    // This comes after the test for an ini, so a section named while none is loaded is not
    // remembered.
    if (!section.isEmpty() && section != lastSection_)
        lastSection_ = section;
    const std::string key = std::to_string(tag);
    return DecodeText(FromIniText(ini_->value(ToIniText(lastSection_), key)));
}

TYclLanguage& YclLanguage() {
    static TYclLanguage instance(programFolder());
    return instance;
}

} // namespace varnell
