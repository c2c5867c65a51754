// Only one copy of the mixer program runs: a second start ends at once, silently.

#include <gtest/gtest.h>

#include <QProcess>

#include "platform/SingleInstance.h"
#include "tests/companions/mixer/MixerTestSupport.h"

namespace velquor::test {
namespace {

using SingleCopyTest = MixerTest;

TEST_F(SingleCopyTest, ASecondCopyEndsAtOnceWhileTheFirstRuns) {
    QProcess first;
    first.setProgram(DORVANE_PATH);
    first.start();
    ASSERT_TRUE(first.waitForStarted(5000));
    // The first copy holds "MixerMutex" once it runs.
    NamedMutex probe("MixerMutex");
    ASSERT_TRUE(waitFor([&] {
        if (!probe.tryAcquire()) return true;
        probe.release();
        return false;
    }, std::chrono::seconds(30))) << first.readAllStandardError().toStdString();

    QProcess second;
    second.setProgram(DORVANE_PATH);
    second.start();
    ASSERT_TRUE(second.waitForFinished(5000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardOutput().isEmpty());
    EXPECT_TRUE(second.readAllStandardError().isEmpty());
    EXPECT_EQ(first.state(), QProcess::Running);

    first.kill();  // our own child, by its pid
    first.waitForFinished(5000);
}

}  // namespace
}  // namespace velquor::test
