#include "PythonReference.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace velquor::test {

namespace fs = std::filesystem;

namespace {

// The test binary lives in <build>/tests; the build's CMakeCache names the source tree.
fs::path SourceRoot(std::string& error) {
    const fs::path buildDir = fs::read_symlink("/proc/self/exe").parent_path().parent_path();
    std::ifstream cache(buildDir / "CMakeCache.txt");
    const std::string key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
    for (std::string line; std::getline(cache, line);) {
        if (line.rfind(key, 0) == 0) return line.substr(key.size());
    }
    error = "no CMakeCache.txt naming the source tree in " + buildDir.string();
    return {};
}

}  // namespace

fs::path RunPythonReference(const std::string& script, const std::string& outputName, std::string& error) {
    const fs::path root = SourceRoot(error);
    if (root.empty()) return {};
    // Written under a name of this process, then renamed: a parallel run never reads a half-written table.
    const fs::path output = fs::read_symlink("/proc/self/exe").parent_path() / outputName;
    const fs::path partial = output.string() + "." + std::to_string(getpid());
    const std::string command = "/usr/bin/python3 '" + (root / script).string() + "' '" + partial.string() + "'";
    const int status = std::system(command.c_str());
    if (status != 0) {
        std::error_code ignored;
        fs::remove(partial, ignored);
        error = "'" + command + "' failed (status " + std::to_string(WEXITSTATUS(status)) +
                "): the reference needs Debian's python3-scipy and python3-numpy (scripts/install-deps)";
        return {};
    }
    std::error_code renameError;
    fs::rename(partial, output, renameError);
    return renameError ? partial : output;
}

}  // namespace velquor::test
