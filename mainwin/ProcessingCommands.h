#pragma once
// The "Processing" items of the main menu and of the quick menu: one table of
// captions, item names (the main menu's and the quick menu's) and commands.

class QMenu;

namespace velquor {

class TMainForm;

// Appends the processing items to menu, named as the main menu (quickMenu
// false) or the quick menu names them; both run the same commands.
void AddProcessingItems(TMainForm& form, QMenu* menu, bool quickMenu);

}  // namespace velquor
