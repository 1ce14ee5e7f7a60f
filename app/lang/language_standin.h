#pragma once
// STAND-IN for the language texts (ini reader, TLanguage, the tag lookup with DecodeText and
// the file search), to be replaced by the language work when it lands. Reads an ini file into
// sections of texts in key order.

#include "app/lang/text_source.h"

#include <QList>
#include <QPair>
#include <QString>

namespace varnell {

class StandInLanguage final : public TextSource {
public:
    // false when the file cannot be read; the table is then empty.
    bool LoadFromFile(const QString& path);
    QString text(const QString& section, int position) const override;
    QString tagText(int tag, const QString& section) const override;
    static QString ReadLanguageName(const QString& path);

private:
    struct Section {
        QString name;
        QList<QPair<QString, QString>> entries; // key, value in file order; first key wins
    };
    const Section* find(const QString& name) const;
    QList<Section> sections_;
};

// The language file to load: Language/<name> in the program folder, else the build default
// "Russian.ini" there (used without a further test).
QString chooseLanguageFile(const QString& programFolder, const QString& storedName);

// The help file: <name> in the program folder, else the build default help file.
QString chooseHelpFile(const QString& programFolder, const QString& storedName);

} // namespace varnell
