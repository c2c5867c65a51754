#pragma once
// Runs a reference script of the source tree with Debian's /usr/bin/python3
// (which has numpy and scipy) and leaves its table beside the test program.

#include <filesystem>
#include <string>

namespace velquor::test {

// `script` is relative to the source tree; the script gets the output path as
// its only argument. Returns the table's path, or an empty path with the
// reason in `error` (never a silent skip).
std::filesystem::path RunPythonReference(const std::string& script, const std::string& outputName,
                                         std::string& error);

}  // namespace velquor::test
