#pragma once
// Open of the load dialog: reads the named file as the chosen type into the
// program's arrays and banks, opens the window that shows it, adopts its
// sample rate and adds it to the recent files (through DialogHost).
//
// The file's header and trailer are read again first (LoadFileInfo), and the
// data goes to a buffer of its own before anything of the program is cleared,
// so a file that is refused changes nothing.

#include <string>

namespace velquor {

struct LoadRequest {
    std::string folder;     // the folder shown
    std::string name;       // the file-name field (a bare name, or an absolute path)
    std::string extension;  // from the chosen file type: ".ire", ".spe", ".wav", ".tim", ".txt", ".*"
    std::string mruName;    // the recent-file name, when the dialog was opened from the list
};

// True when a file was loaded (the dialog then closes).
bool OpenLoadFile(const LoadRequest& request);

// "name (Loaded)" from a file name: without folder and without its last four characters.
std::string LoadedCaption(const std::string& fileName, const std::string& mruName);

}  // namespace velquor
