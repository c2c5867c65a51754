// Only one copy of the mixer program runs: a second start ends at once, silently.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>

#include <QProcess>

#include "platform/Paths.h"
#include "tests/companions/mixer/MixerTestSupport.h"

namespace velquor::test {
namespace {

// Whether process `pid` holds the flock of `file`, read from /proc/locks: a
// probe that tried the lock itself could make the program it watches think
// another copy runs.
bool HoldsLock(qint64 pid, const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return false;
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream fields(line);
        std::string number, kind, mode, access, holder, where;
        fields >> number >> kind >> mode >> access >> holder >> where;
        const std::string inode = where.substr(where.rfind(':') + 1);
        if (kind == "FLOCK" && holder == std::to_string(pid) && inode == std::to_string(st.st_ino)) return true;
    }
    return false;
}

using SingleCopyTest = MixerTest;

TEST_F(SingleCopyTest, ASecondCopyEndsAtOnceWhileTheFirstRuns) {
    QProcess first;
    first.setProgram(DORVANE_PATH);
    first.start();
    ASSERT_TRUE(first.waitForStarted(5000));
    // The first copy holds "MixerMutex" once it runs.
    const std::filesystem::path lock = RuntimeFolder() / "MixerMutex.lock";
    ASSERT_TRUE(waitFor([&] { return HoldsLock(first.processId(), lock); }, std::chrono::seconds(30)))
        << first.readAllStandardError().toStdString();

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

// Without a usable runtime folder no lock can be taken, so no copy could be
// kept single: the program says why instead of ending unseen.
TEST_F(SingleCopyTest, ARuntimeFolderThatCannotBeUsedIsNamed) {
    TempDir runtime;
    WriteFileBytes(runtime / "velquor", "");  // a file where the folder belongs
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.path().string()));
    QProcess mixer;
    mixer.setProcessEnvironment(env);
    mixer.setProgram(DORVANE_PATH);
    mixer.start();
    ASSERT_TRUE(mixer.waitForStarted(5000));
    QByteArray err;
    waitFor([&] {
        err += mixer.readAllStandardError();
        return err.contains("not a folder") || mixer.state() == QProcess::NotRunning;
    }, std::chrono::seconds(30));
    err += mixer.readAllStandardError();
    EXPECT_TRUE(err.contains((runtime / "velquor").string().c_str())) << err.toStdString();
    if (mixer.state() == QProcess::NotRunning) {
        EXPECT_NE(mixer.exitCode(), 0);
    }
    mixer.kill();  // our own child, by its pid: it waits in its message box
    mixer.waitForFinished(5000);
}

}  // namespace
}  // namespace velquor::test
