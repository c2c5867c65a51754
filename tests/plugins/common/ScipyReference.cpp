#include "ScipyReference.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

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

std::vector<Extended> ReadNumbers(std::istringstream& in, int count) {
    std::vector<Extended> values;
    values.reserve(count);
    for (std::string word; count > 0 && in >> word; --count) values.push_back(std::strtold(word.c_str(), nullptr));
    return values;
}

bool Parse(const fs::path& path, ReferenceTable& table) {
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        std::istringstream in(line);
        std::string tag;
        in >> tag;
        if (tag == "design") {
            ReferenceDesign d;
            std::string fsText, lowText, highText, rippleText;
            in >> d.name >> d.prototype >> d.kind >> d.order >> fsText >> lowText >> highText >> rippleText;
            d.fs = std::strtold(fsText.c_str(), nullptr);
            d.low = std::strtold(lowText.c_str(), nullptr);
            d.high = std::strtold(highText.c_str(), nullptr);
            d.ripple = std::strtold(rippleText.c_str(), nullptr);
            table.designs.push_back(d);
            continue;
        }
        if (table.designs.empty()) continue;
        ReferenceDesign& d = table.designs.back();
        int count = 0;
        if (tag == "poles") {
            in >> count;
            d.poles = ReadNumbers(in, 2 * count);
        } else if (tag == "num") {
            in >> count;
            d.numerator = ReadNumbers(in, count);
        } else if (tag == "den") {
            in >> count;
            d.denominator = ReadNumbers(in, count);
        } else if (tag == "mag") {
            in >> count;
            d.magnitude = ReadNumbers(in, 2 * count);
        } else if (tag == "filter") {
            std::string name;
            in >> name >> d.first >> count;
            d.x.reserve(count);
        } else if (tag == "x") {
            d.x = ReadNumbers(in, 1 << 30);
        } else if (tag == "y") {
            d.y = ReadNumbers(in, 1 << 30);
        }
    }
    return !table.designs.empty();
}

ReferenceTable Generate() {
    ReferenceTable table;
    const fs::path root = SourceRoot(table.error);
    if (root.empty()) return table;
    const fs::path script = root / "tests/plugins/common/iir_scipy_reference.py";
    // Written under a name of this process, then renamed: a parallel run never reads a half-written table.
    const fs::path output = fs::read_symlink("/proc/self/exe").parent_path() / "iir_scipy_reference.txt";
    const fs::path partial = output.string() + "." + std::to_string(getpid());
    const std::string command = "/usr/bin/python3 '" + script.string() + "' '" + partial.string() + "'";
    const int status = std::system(command.c_str());
    if (status != 0) {
        std::error_code ignored;
        fs::remove(partial, ignored);
        table.error = "'" + command + "' failed (status " + std::to_string(WEXITSTATUS(status)) +
                      "): the reference needs Debian's python3-scipy and python3-numpy (scripts/install-deps)";
        return table;
    }
    std::error_code renameError;
    fs::rename(partial, output, renameError);
    if (!Parse(renameError ? partial : output, table)) table.error = "no designs in " + output.string();
    return table;
}

}  // namespace

std::string ReferenceDesign::Describe() const {
    std::ostringstream s;
    s << name << " prototype " << prototype << " kind " << kind << " order " << order << " fs " << double(fs)
      << " edges " << double(low) << ".." << double(high) << " ripple " << double(ripple);
    return s.str();
}

const ReferenceTable& ScipyReference() {
    static const ReferenceTable table = Generate();
    return table;
}

}  // namespace velquor::test
