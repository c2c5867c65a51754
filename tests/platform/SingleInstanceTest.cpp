/*
 * Checks that NamedMutex lets one holder at a time have a name, both within a process and between
 * processes. The lock is a file in the runtime folder, which is where separate processes meet.
 * Child processes run a lambda and report through their exit code, with 0 for the expected
 * outcome, so the parent does the asserting. A lock comes free through release() or through the
 * end of the process that holds it.
 */
#include "platform/SingleInstance.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include "ProcessHelpers.h"
#include "platform/Paths.h"
#include "tests/support/TestSupport.h"

namespace velquor {
namespace {

class NamedMutexTest : public test::IsolatedEnvironment {};

TEST_F(NamedMutexTest, LocksAFileInTheRuntimeFolder) {
    NamedMutex m("OneCopyMutex");
    EXPECT_FALSE(m.held());
    EXPECT_TRUE(m.tryAcquire());
    EXPECT_TRUE(m.held());
    EXPECT_TRUE(m.tryAcquire());  // already ours
    EXPECT_TRUE(std::filesystem::exists(RuntimeFolder() / "OneCopyMutex.lock"));
    m.release();
    EXPECT_FALSE(m.held());
}

TEST_F(NamedMutexTest, ASecondHolderInThisProcessFails) {
    NamedMutex a("MixerMutex"), b("MixerMutex"), other("OneCopyMutex");
    ASSERT_TRUE(a.tryAcquire());
    // a and b share a process, so exclusion has to work per object. A lock owned by the whole
    // process, such as a POSIX record lock, would let b in.
    EXPECT_FALSE(b.tryAcquire());
    EXPECT_TRUE(other.tryAcquire());  // another name is another lock
    a.release();
    EXPECT_TRUE(b.tryAcquire());
}

TEST_F(NamedMutexTest, AnotherProcessCannotTakeItWhileHeld) {
    NamedMutex m("OneCopyMutex");
    ASSERT_TRUE(m.tryAcquire());
    // The exit codes swap meaning: this child returns 0 when it is refused, the one after
    // release() returns 0 when it gets the lock.
    EXPECT_EQ(test::RunInChild([] { return NamedMutex("OneCopyMutex").tryAcquire() ? 1 : 0; }), 0);
    m.release();
    EXPECT_EQ(test::RunInChild([] { return NamedMutex("OneCopyMutex").tryAcquire() ? 0 : 1; }), 0);
}

TEST_F(NamedMutexTest, IsFreedWhenTheHolderExitsOrDies) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // A child takes the lock, tells the parent, then waits to be killed.
    const pid_t child = test::StartChild([&] {
        close(ready[0]);
        NamedMutex m("OneCopyMutex");
        const char ok = m.tryAcquire() ? 'y' : 'n';
        if (write(ready[1], &ok, 1) != 1) return 2;
        for (;;) pause();
    });
    // With the parent's write end closed, a child that dies before writing makes read() return 0
    // instead of blocking forever.
    close(ready[1]);
    char got = 0;
    ASSERT_EQ(read(ready[0], &got, 1), 1);
    close(ready[0]);
    ASSERT_EQ(got, 'y');
    NamedMutex m("OneCopyMutex");
    EXPECT_FALSE(m.tryAcquire());
    kill(child, SIGKILL);  // a crash: nobody releases anything
    // Waiting here makes sure the child is gone before the next attempt; -1 is the result for a
    // child ended by a signal.
    EXPECT_EQ(test::WaitChild(child), -1);
    EXPECT_TRUE(m.tryAcquire());

    // A child that takes it and exits normally without releasing.
    m.release();
    EXPECT_EQ(test::RunInChild([] {
        // static keeps the object alive after the lambda returns, so the lock is still held when
        // the child starts to exit.
        static NamedMutex held("OneCopyMutex");
        return held.tryAcquire() ? 0 : 1;
    }), 0);
    EXPECT_TRUE(m.tryAcquire());
}

TEST_F(NamedMutexTest, AnUnusableRuntimeFolderGivesFalse) {
    const auto blocker = temp_ / "runtime" / "velquor";
    std::filesystem::remove_all(blocker);
    test::WriteFileBytes(blocker, "a file where the folder should be");
    NamedMutex m("OneCopyMutex");
    EXPECT_FALSE(m.tryAcquire());
    EXPECT_FALSE(m.held());
}

}  // namespace
}  // namespace velquor
