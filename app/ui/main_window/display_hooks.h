#pragma once
// What the main window shows beyond its standard layout: the controls of every operation
// (the Operation menu and the filter panel; the processing-file items of the File menu are
// always shown).

namespace varnell {

struct MainControls;

// Shows the controls of every operation, or hides them as the standard layout does.
void ShowAllOperations(const MainControls& controls, bool all);

} // namespace varnell
