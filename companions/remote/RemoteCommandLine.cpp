/*
 * Only the argument count decides the mode: `file -foo` is still a command-line run, with neither
 * save requested, because the flags are compared separately.
 */
#include "companions/remote/RemoteCommandLine.h"

#include <strings.h>

namespace velquor::remote {

RemoteCommandLine ParseRemoteCommandLine(const std::vector<std::string>& args) {
    RemoteCommandLine c;
    if (args.empty()) return c;
    if (args.size() >= 2) {
        c.SaveTxtRequested = ::strcasecmp(args[1].c_str(), "-txt") == 0;
        c.SaveWavRequested = ::strcasecmp(args[1].c_str(), "-wav") == 0;
    }
    if (args.size() == 2) {
        c.CommandLineMode = true;
        c.FileName = args[0];
    } else {
        c.Recognised = false;
    }
    return c;
}

}  // namespace velquor::remote
