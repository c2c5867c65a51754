#pragma once
// Telvoke's command line: `Telvoke file -txt | -wav`.

#include <string>
#include <vector>

namespace velquor::remote {

struct RemoteCommandLine {
    bool CommandLineMode = false;
    bool SaveTxtRequested = false, SaveWavRequested = false;
    std::string FileName;
    bool Recognised = true;  // false: "ERROR: Command not recognized", manual mode
};

// args without the program name. Two parameters start a command-line run;
// none is manual mode; any other count is not recognised, but a second
// parameter "-txt" or "-wav" (any case) is still remembered.
RemoteCommandLine ParseRemoteCommandLine(const std::vector<std::string>& args);

}  // namespace velquor::remote
