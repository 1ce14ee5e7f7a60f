/*
 * Loads an ini file into an ordered table of sections and answers lookups by section name or
 * number and text position. The loaders replace the whole table, so a section index from
 * IndexOfSection holds only until the next load or Clear.
 */
#include "language_texts.h"

#include "ini_text.h"
#include "platform/core/ini_file.h"

#include <QSet>

#include <new>

namespace varnell {

bool TLanguage::LoadFromFile(const QString& path) {
    IniFile ini;
    if (!ini.loadFromFile(LocalPath(path))) {
        Clear();
        return false;
    }
    return LoadFromIni(ini);
}

bool TLanguage::LoadFromIni(const IniFile& ini) {
    try {
        std::vector<std::string> names = ini.sectionNames();
        // The match is exact, so a section named "language" stays in the table. Erasing
        // invalidates the iterator, hence the break.
        for (auto it = names.begin(); it != names.end(); ++it)
            if (*it == "Language") {
                names.erase(it);
                break;
            }
        QList<Section> sections;
        QSet<QString> taken;
        for (const std::string& name : names) {
            // A section that repeats the name of one already in the table could never be
            // found by its name: it is not stored a second time.
            const QString sectionName = FromIniText(name);
            // Folding the case makes this test agree with IndexOfSection: of "Errors" and "ERRORS"
            // the first is kept.
            const QString key = sectionName.toCaseFolded();
            if (taken.contains(key))
                continue;
            taken.insert(key);
            Section section{sectionName, {}};
            for (const std::string& text : ini.values(name))
                section.texts.append(FromIniText(text));
            sections.append(std::move(section));
        }
        // The table is replaced only once the new list is complete, so running out of memory
        // during the build leaves it empty, not half filled.
        sections_ = std::move(sections);
        return true;
    } catch (const std::bad_alloc&) {
        Clear();
        return false;
    }
}

int TLanguage::IndexOfSection(const QString& name) const {
    for (qsizetype i = 0; i < sections_.size(); ++i)
        if (sections_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

QString TLanguage::GetStringByIndex(int section, int index) const {
    if (section < 0 || section >= sections_.size())
        return {};
    // value() gives an empty string for an index outside the list, negative ones included.
    return sections_[section].texts.value(index);
}

QString TLanguage::GetString(const QString& section, int index) const {
    // An unknown section arrives as -1, which GetStringByIndex answers with an empty text.
    return GetStringByIndex(IndexOfSection(section), index);
}

QString TLanguage::SectionName(int section) const {
    return section >= 0 && section < sections_.size() ? sections_[section].name : QString();
}

int TLanguage::TextCount(int section) const {
    return section >= 0 && section < sections_.size()
               ? static_cast<int>(sections_[section].texts.size())
               : 0;
}

QString TLanguage::ReadLanguageName(const QString& path) {
    IniFile ini;
    // Parses the file on its own, because LoadFromIni drops the "Language" section from the table.
    if (!ini.loadFromFile(LocalPath(path)))
        return {};
    return FromIniText(ini.value("Language", "Language"));
}

} // namespace varnell
