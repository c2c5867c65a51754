// The host's exchange block: name, mode, a stale block replaced, gone at the end.

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "mainwin/host/SharedMemory.h"
#include "plugins/common/SharedBlock.h"
#include "tests/mainwin/host/PluginHostFixture.h"

namespace velquor::test {
namespace {

using SharedMemoryTest = PluginHostTest;  // the fixture maps the block

struct stat StatOfBlock() {
    struct stat st {};
    const int fd = shm_open(SharedBlockName().c_str(), O_RDONLY, 0);
    EXPECT_GE(fd, 0);
    if (fd >= 0) {
        fstat(fd, &st);
        close(fd);
    }
    return st;
}

bool BlockExists() {
    const int fd = shm_open(SharedBlockName().c_str(), O_RDONLY, 0);
    if (fd >= 0) close(fd);
    return fd >= 0;
}

TEST_F(SharedMemoryTest, BlockIsTheUsersOwnWithModeSixHundred) {
    const struct stat st = StatOfBlock();
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_uid, getuid());
    EXPECT_EQ(st.st_size, 4194816);
    ASSERT_NE(SharedMemoryView(), nullptr);
    EXPECT_EQ(SharedMemorySize(), 4194816u);
}

TEST_F(SharedMemoryTest, StaleBlockIsReplacedAndUnmapRemovesIt) {
    UnmapSharedMemory();
    EXPECT_FALSE(BlockExists());
    // A crashed run left a block of another size and mode behind.
    const int fd = shm_open(SharedBlockName().c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, 4096), 0);
    close(fd);
    ASSERT_TRUE(MapSharedMemory());
    const struct stat st = StatOfBlock();
    EXPECT_EQ(st.st_size, 4194816);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    UnmapSharedMemory();
    EXPECT_FALSE(BlockExists());
    EXPECT_EQ(SharedMemoryView(), nullptr);
}

TEST_F(SharedMemoryTest, ProgramEndWithoutUnmapRemovesTheBlock) {
    UnmapSharedMemory();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child's exit runs the atexit handlers, as the program's end does.
        std::exit(MapSharedMemory() && SharedMemoryView() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_FALSE(BlockExists());
    ASSERT_TRUE(MapSharedMemory());  // the fixture expects it again
}

}  // namespace
}  // namespace velquor::test
