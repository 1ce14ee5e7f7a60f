/*
 * Reads an ini file into a list of sections and answers lookups from it, by position with text or
 * by numeric key with tagText. LoadFromFile has to run first; a section, position or tag that is
 * not found gives an empty string. ReadLanguageName goes to a file directly and leaves the loaded
 * table alone. The two choose functions only build paths and load nothing.
 */
#include "language_standin.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace varnell {

bool StandInLanguage::LoadFromFile(const QString& path) {
    sections_.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    bool skippedLanguage = false;
    Section* current = nullptr;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString name = line.mid(1, line.size() - 2).trimmed();
            // The first section spelled exactly [Language] stays out of the table: with current
            // null, its keys are dropped below. ReadLanguageName therefore has to read the file
            // itself.
            if (!skippedLanguage && name == QStringLiteral("Language")) {
                skippedLanguage = true;
                current = nullptr;
                continue;
            }
            sections_.append(Section{name, {}});
            // Appending may move the list's storage, so the pointer is taken again after each new
            // section.
            current = &sections_.last();
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        // Drops lines before the first kept section, lines without "=" (-1) and lines with an
        // empty key (0).
        if (current == nullptr || eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        // Only the first "=" divides the line: "a=b=c" gives the key "a" and the value "b=c".
        QString value = line.mid(eq + 1).trimmed();
        // A later key of the same name yields the first one's value, as the ini lookup does.
        for (const auto& entry : current->entries)
            if (entry.first.compare(key, Qt::CaseInsensitive) == 0) {
                value = entry.second;
                break;
            }
        // A repeated key still takes a place of its own, which keeps the positions after it in
        // step with the file: A=1, A=2, B=3 are stored as 1, 1, 3 at positions 0 to 2.
        current->entries.append({key, value});
    }
    return true;
}

// The first section of that name wins, whatever its case. The pointer holds only until the next
// load changes the list.
const StandInLanguage::Section* StandInLanguage::find(const QString& name) const {
    for (const Section& s : sections_)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

QString StandInLanguage::text(const QString& section, int position) const {
    const Section* s = find(section);
    if (s == nullptr || position < 0 || position >= s->entries.size())
        return {};
    return s->entries.at(position).second;
}

QString StandInLanguage::tagText(int tag, const QString& section) const {
    const Section* s = find(section);
    if (s == nullptr)
        return {};
    // Keys are compared as text, so tag 7 finds "7" but not "07".
    const QString key = QString::number(tag);
    for (const auto& entry : s->entries)
        if (entry.first == key) {
            QString value = entry.second;
            // Loading trims the values, so "\s" is how a text keeps a space at its start or end.
            // Only tagText decodes these marks; text returns them as stored.
            value.replace(QStringLiteral("\\s"), QStringLiteral(" "));
            value.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
            return value;
        }
    return {};
}

QString StandInLanguage::ReadLanguageName(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    bool inLanguage = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inLanguage = line.compare(QStringLiteral("[Language]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        if (inLanguage && eq > 0 &&
            line.left(eq).trimmed().compare(QStringLiteral("Language"), Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1).trimmed();
    }
    return {};
}

QString chooseLanguageFile(const QString& programFolder, const QString& storedName) {
    const QString folder = programFolder + QStringLiteral("/Language/");
    const QString name = storedName.isEmpty() ? QStringLiteral("Russian.ini") : storedName;
    if (QFileInfo(folder + name).isFile())
        return folder + name;
    return folder + QStringLiteral("Russian.ini");
}

QString chooseHelpFile(const QString& programFolder, const QString& storedName) {
    const QString name = storedName.isEmpty() ? QStringLiteral("Russian.html") : storedName;
    const QString path = programFolder + QLatin1Char('/') + name;
    if (QFileInfo(path).isFile())
        return path;
    // Returned without a test, so the path may name a file that does not exist.
    return programFolder + QStringLiteral("/Russian.html");
}

} // namespace varnell
