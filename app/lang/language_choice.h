#pragma once
// The language and help part of the Options dialog as plain functions: the files to choose
// from, which one is selected at first, the language name shown for a file, and storing the
// choice (it takes effect at the next start).

#include <QString>
#include <QStringList>

namespace varnell {

// File names (without folder) of <program folder>/Language/*.ini, sorted.
QStringList languageFileChoices(const QString& programFolder);
// File names of the help files in the program folder (*.html), sorted.
QStringList helpFileChoices(const QString& programFolder);

// Index of the stored name in the list, or 0 (the first entry) when it is not listed; -1 for
// an empty list.
int initialChoice(const QStringList& choices, const QString& storedName);

// The language's own name, shown beside the list, of a file of the Language folder.
QString languageNameOfChoice(const QString& programFolder, const QString& fileName);

// OK of the Options dialog: stores the selected names as "LanguageFileName" and "HelpFileName"
// of "DirSection"; an empty name (nothing selected) stores nothing.
void storeLanguageChoice(const QString& languageFile, const QString& helpFile);

// The names stored now, with the build defaults when nothing is stored.
QString storedLanguageFileName();
QString storedHelpFileName();

} // namespace varnell
