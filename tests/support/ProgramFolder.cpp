// Linked into every test program: a test run by hand finds the program folder
// (build/bin, beside build/tests, with bin1/Prelith.so) without VQ_BIN_DIR.
// A VQ_BIN_DIR set by the caller wins.
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

const bool programFolderSet = [] {
    if (std::getenv("VQ_BIN_DIR")) return false;
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return false;
    return setenv("VQ_BIN_DIR", (exe.parent_path().parent_path() / "bin").c_str(), 0) == 0;
}();

}  // namespace
