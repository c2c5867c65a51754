/*
 * Gives tests temporary files and a controlled environment, plus small helpers for file bytes and
 * message texts. The environment helpers save each old value with a flag telling unset from empty,
 * then overwrite the variable, and finally restore or unset it. Their folders are TempDir members,
 * so they are deleted only after the variables have been put back.
 */
#include "tests/support/TestSupport.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "platform/MessageBox.h"
#include "platform/ReportOnce.h"

namespace velquor::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velquor-test-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so pattern holds the real folder name
    // afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

ProgramsOnPath::ProgramsOnPath(const std::vector<std::string>& names) {
    if (const char* v = std::getenv("PATH")) { hadPath_ = true; oldPath_ = v; }
    for (const std::string& name : names) {
        // The unnamed stream closes at the end of this statement, so the file exists before its
        // permissions change.
        std::ofstream(folder_ / name) << "#!/bin/sh\n";
        std::filesystem::permissions(folder_ / name, std::filesystem::perms::owner_all);
    }
    // PATH is replaced, not extended, so programs installed on the machine are not found through
    // it.
    setenv("PATH", folder_.path().c_str(), 1);
}

ProgramsOnPath::~ProgramsOnPath() {
    if (hadPath_) setenv("PATH", oldPath_.c_str(), 1); else unsetenv("PATH");
}

void IsolatedEnvironment::SetUp() {
    if (const char* v = std::getenv("XDG_CONFIG_HOME")) { hadConfig_ = true; oldConfig_ = v; }
    if (const char* v = std::getenv("XDG_RUNTIME_DIR")) { hadRuntime_ = true; oldRuntime_ = v; }
    if (const char* v = std::getenv("VQ_SHARED_BLOCK_SUFFIX")) { hadBlockSuffix_ = true; oldBlockSuffix_ = v; }
    std::filesystem::create_directories(temp_ / "config");
    std::filesystem::create_directories(temp_ / "runtime");
    std::filesystem::permissions(temp_ / "runtime", std::filesystem::perms::owner_all);
    setenv("XDG_CONFIG_HOME", (temp_ / "config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (temp_ / "runtime").c_str(), 1);
    // Test processes and the programs they start run side by side: each has a block of its own.
    setenv("VQ_SHARED_BLOCK_SUFFIX", ("-test-" + std::to_string(getpid())).c_str(), 1);
    // Message scripts and reports are process-wide, so leftovers from an earlier test in the same
    // program are cleared here.
    testing_hooks::SetMessageAnswers({});
    testing_hooks::ClearShownMessages();
    testing_hooks::ForgetReports();
}

void IsolatedEnvironment::TearDown() {
    if (hadConfig_) setenv("XDG_CONFIG_HOME", oldConfig_.c_str(), 1); else unsetenv("XDG_CONFIG_HOME");
    if (hadRuntime_) setenv("XDG_RUNTIME_DIR", oldRuntime_.c_str(), 1); else unsetenv("XDG_RUNTIME_DIR");
    if (hadBlockSuffix_) setenv("VQ_SHARED_BLOCK_SUFFIX", oldBlockSuffix_.c_str(), 1);
    else unsetenv("VQ_SHARED_BLOCK_SUFFIX");
}

std::string ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    // A missing file and an empty one both give an empty string.
    s << in.rdbuf();
    return s.str();
}

void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> ShownMessageTexts() {
    std::vector<std::string> texts;
    for (const auto& m : testing_hooks::ShownMessages()) texts.push_back(m.text);
    return texts;
}

}  // namespace velquor::test
