#pragma once
// The main window's recent-file list: the entries under File/Exit, the
// reload of a clicked entry through the load dialog, and the "MRU Files -
// Show Open Dialog" option.

#include <filesystem>
#include <string>

namespace velquor {

class TMainForm;
class TMRUFiles;

// "MRU Files.txt" beside the program.
std::filesystem::path RecentFilesPath();

// Makes the list of the main window, reads the stored list and connects the option.
TMRUFiles* InstallRecentFiles(TMainForm& form);

// A clicked entry: the load dialog opens in the entry's folder with the entry
// preset ("MRU+++" + name, and the extension); "CalibComp"/"DefDataDir" is
// restored afterwards.
void MRUFilesClick(TMainForm& form, const std::string& fileName);

}  // namespace velquor
