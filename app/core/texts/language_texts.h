#pragma once
// The text table: every section of the language file as an ordered list of texts. Forms and
// messages ask for text n of section S; a text that is not there is the empty text.

#include <QList>
#include <QString>
#include <QStringList>

namespace varnell {

class IniFile;

class TLanguage {
public:
    // Reads the file as an ini file and fills the table from it; false (and the table empty)
    // when the file cannot be read.
    bool LoadFromFile(const QString& path);
    // Replaces the table by the sections of the ini in file order, leaving out the first one
    // named exactly "Language"; each section's texts are the values of its keys in key order.
    bool LoadFromIni(const IniFile& ini);
    void Clear() { sections_.clear(); }

    // Position of the section, letter case ignored; -1 when there is none.
    int IndexOfSection(const QString& name) const;
    QString GetStringByIndex(int section, int index) const;
    QString GetString(const QString& section, int index) const;

    int SectionCount() const { return static_cast<int>(sections_.size()); }
    QString SectionName(int section) const;
    // Number of texts of a section, 0 for an index out of range.
    int TextCount(int section) const;

    // The value of key "Language" in section "Language" of the file: the language's own name;
    // empty when missing or unreadable.
    static QString ReadLanguageName(const QString& path);

private:
    struct Section {
        QString name;
        QStringList texts;
    };
    QList<Section> sections_;
};

} // namespace varnell
