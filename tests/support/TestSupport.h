#pragma once
// Shared test fixtures.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace velquor::test {

// A fresh temporary folder, removed at destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Points XDG_CONFIG_HOME and XDG_RUNTIME_DIR at a temporary folder, gives the
// plug-in exchange block a name of this test process (VQ_SHARED_BLOCK_SUFFIX) and
// scripts every message box (answer OK), so nothing touches the user's files
// and no window blocks. Restores the environment afterwards.
class IsolatedEnvironment : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    TempDir temp_;

private:
    std::string oldConfig_, oldRuntime_, oldBlockSuffix_;
    bool hadConfig_ = false, hadRuntime_ = false, hadBlockSuffix_ = false;
};

// Sets PATH to a fresh folder holding empty executables of these names, for
// code that looks programs up on the path; restores PATH at destruction.
class ProgramsOnPath {
public:
    explicit ProgramsOnPath(const std::vector<std::string>& names);
    ~ProgramsOnPath();
    std::filesystem::path operator/(const std::string& name) const { return folder_ / name; }

private:
    TempDir folder_;
    std::string oldPath_;
    bool hadPath_ = false;
};

// The texts of the message boxes shown since the script was last cleared.
std::vector<std::string> ShownMessageTexts();

// Reads a whole file as bytes.
std::string ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);

}  // namespace velquor::test
