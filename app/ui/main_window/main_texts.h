#pragma once
// The main window's texts by position: the sections "Main Menu", "Main Toolbar" and
// "Bottom Toolbar" bound to its components. Tool buttons show their hint as their text too
// (the text appears in the tool bar's overflow menu).

#include "app/ui/common/form_translator.h"

#include <span>

namespace varnell {

std::span<const TextBinding> mainWindowTexts();

} // namespace varnell
