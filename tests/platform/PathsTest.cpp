/*
 * Checks how the config, runtime and executable folders are derived from environment variables,
 * and what is done with a runtime folder that already exists. Each test points the variables at a
 * temporary folder through EnvGuard, then calls the function and looks at the resulting path, mode
 * or exception. The environment belongs to the whole process, so the guard must put it back before
 * the next test runs.
 */
#include "platform/Paths.h"

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ProcessHelpers.h"
#include "tests/support/TestSupport.h"

namespace velquor {
namespace {

// Sets environment variables for one test and puts the old values back.
class EnvGuard {
public:
    ~EnvGuard() {
        // Goes backwards because a name may be set several times in one test: the first entry
        // saved holds the original value, so it has to be restored last.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) setenv(it->first.c_str(), it->second->c_str(), 1);
            else unsetenv(it->first.c_str());
        }
    }
    void set(const std::string& name, const std::optional<std::string>& value) {
        const char* old = std::getenv(name.c_str());
        // Copies the old text before setenv can invalidate the pointer. nullopt records that the
        // variable was absent, which differs from being empty.
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value) setenv(name.c_str(), value->c_str(), 1);
        else unsetenv(name.c_str());
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

mode_t ModeOf(const std::filesystem::path& p) {
    struct stat st {};
    // lstat reports on a link itself rather than its target. The mask keeps the setuid, setgid and
    // sticky bits, so comparing with 0700 also demands that these are clear.
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

class PathsTest : public ::testing::Test {
protected:
    test::TempDir dir_;
    // Declared after dir_ and so destroyed first: the variables stop pointing at the temporary
    // folder before it goes away.
    EnvGuard env_;
};

TEST_F(PathsTest, ConfigFolderFollowsXdgConfigHome) {
    env_.set("XDG_CONFIG_HOME", (dir_ / "cfg").string());
    EXPECT_EQ(ConfigFolder(), dir_ / "cfg" / "Velquor");
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "cfg" / "Velquor"));
}

TEST_F(PathsTest, ConfigFolderFallsBackToHomeDotConfig) {
    env_.set("HOME", dir_.path().string());
    env_.set("XDG_CONFIG_HOME", std::nullopt);
    EXPECT_EQ(ConfigFolder(), dir_ / ".config" / "Velquor");
    env_.set("XDG_CONFIG_HOME", "relative/ignored");
    EXPECT_EQ(ConfigFolder(), dir_ / ".config" / "Velquor");
    // Set but empty counts the same as not set.
    env_.set("XDG_CONFIG_HOME", "");
    EXPECT_EQ(ConfigFolder(), dir_ / ".config" / "Velquor");
}

TEST_F(PathsTest, RuntimeFolderIsPrivateInXdgRuntimeDir) {
    env_.set("XDG_RUNTIME_DIR", dir_.path().string());
    const auto folder = RuntimeFolder();
    EXPECT_EQ(folder, dir_ / "velquor");
    EXPECT_EQ(ModeOf(folder), 0700u);
    EXPECT_EQ(RuntimeFolder(), folder);  // a second call finds it as it is
}

TEST_F(PathsTest, RuntimeFolderTightensTheModeOfItsOwnFolder) {
    env_.set("XDG_RUNTIME_DIR", dir_.path().string());
    std::filesystem::create_directory(dir_ / "velquor");
    // An explicit chmod, since the mode given by create_directory depends on the umask.
    ASSERT_EQ(::chmod((dir_ / "velquor").c_str(), 0775), 0);
    EXPECT_EQ(RuntimeFolder(), dir_ / "velquor");
    EXPECT_EQ(ModeOf(dir_ / "velquor"), 0700u);
}

TEST_F(PathsTest, RuntimeFolderRefusesAFileOrALinkInItsPlace) {
    env_.set("XDG_RUNTIME_DIR", dir_.path().string());
    test::WriteFileBytes(dir_ / "velquor", "not a folder");
    EXPECT_THROW(RuntimeFolder(), std::runtime_error);
    std::filesystem::remove(dir_ / "velquor");
    std::filesystem::create_directory(dir_ / "elsewhere");
    // The link leads to a real folder, so a check that follows links would accept it.
    std::filesystem::create_directory_symlink(dir_ / "elsewhere", dir_ / "velquor");
    try {
        RuntimeFolder();
        ADD_FAILURE() << "a symbolic link was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("not a folder"), std::string::npos) << e.what();
    }
}

TEST_F(PathsTest, RuntimeFolderRefusesAnotherUsersFolder) {
    env_.set("XDG_RUNTIME_DIR", dir_.path().string());
    std::filesystem::create_directory(dir_ / "velquor");
    if (test::RunningAsRoot()) {
        ASSERT_EQ(::chown((dir_ / "velquor").c_str(), test::NobodyId, test::NobodyId), 0);
        try {
            RuntimeFolder();
            ADD_FAILURE() << "another user's folder was accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("another user"), std::string::npos) << e.what();
        }
    } else {
        // Without root the test cannot give a folder away; a child running as root is not available either.
        GTEST_SKIP() << "needs root to create a folder owned by another user";
    }
}

TEST_F(PathsTest, RuntimeFolderWithoutXdgIsInTmp) {
    env_.set("XDG_RUNTIME_DIR", std::nullopt);
    // /tmp is shared by all users, so the user id in the name keeps their folders apart.
    const std::filesystem::path expected = "/tmp/velquor-" + std::to_string(::getuid());
    EXPECT_EQ(RuntimeFolder(), expected);
    EXPECT_EQ(ModeOf(expected), 0700u);
    env_.set("XDG_RUNTIME_DIR", (dir_ / "missing").string());  // a folder that does not exist is not used
    EXPECT_EQ(RuntimeFolder(), expected);
}

TEST_F(PathsTest, ExecutableFolderIsVqBinDirOrTheProgramsFolder) {
    // This path need not exist: the variable's value is returned as it stands.
    env_.set("VQ_BIN_DIR", "/some/where/bin");
    EXPECT_EQ(ExecutableFolder(), "/some/where/bin");
    env_.set("VQ_BIN_DIR", std::nullopt);
    const auto folder = ExecutableFolder();
    // Ties this test to the name of its own binary, which must be platform_tests.
    EXPECT_TRUE(std::filesystem::exists(folder / "platform_tests")) << folder;
}

}  // namespace
}  // namespace velquor
