#pragma once
// Creates the Settings window with the program's file and folder choosers,
// program start and equalisation-file check, and makes it the main window's
// Settings command.

namespace velquor {

class TMainForm;
class TSettings;

TSettings* CreateSettingsForm(TMainForm* main);

}  // namespace velquor
