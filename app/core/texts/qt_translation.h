#pragma once
// Qt's own texts (the buttons and labels of its file, colour and print dialogs) in the language
// of the chosen language file, from the Qt translations installed on the system. The language
// is found from the file's name, which names the language in English ("Russian.ini").

#include <QString>

class QTranslator;

namespace varnell {

// The Qt locale name ("ru_RU") of a language file, or empty for English (Qt's own language)
// and for names that are no language Qt knows.
QString QtLocaleOfLanguageFile(const QString& languageFilePath);

// Loads Qt's translation for the language file into translator and installs it in the
// application; false (and nothing installed) when there is none for that language.
bool InstallQtTranslation(QTranslator& translator, const QString& languageFilePath);

} // namespace varnell
