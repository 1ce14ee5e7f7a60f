#pragma once
// The texts varnell-batch tells the user for failures of the file kit and the engine. The
// kit's texts come from the language file, as in Varnell: the one chosen in Varnell's options,
// else English.ini of the program folder; English texts of the batch's own stand in for any
// text the language file does not have.

#include <cstdint>
#include <string>

namespace varnell {
class TLanguage;
}

namespace varnell::batch {

// Loads the language file into the given text table; needs the Qt application object.
void loadLanguageTexts(TLanguage& texts);

// The user's text for a result code of the file kit, from the text table where it has one.
std::string kitErrorText(int32_t code, const TLanguage& texts);
// The user's text for a result code of the engine.
std::string engineErrorText(int32_t code);

} // namespace varnell::batch
