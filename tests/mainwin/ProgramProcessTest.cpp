// The program as a process: one copy per user, the abnormal-end mark, an end
// signal while it starts, the run script without a display, and the key
// library's exports.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <set>

#include <QProcess>
#include <QProcessEnvironment>

#include "core/shared/SettingsStore.h"
#include "mainwin/ProgramStart.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "plugins/common/SharedBlock.h"
#include "tests/mainwin/MainWindowFixture.h"
#include "tests/support/TestSupport.h"

namespace velquor::test {

namespace {

QString programPath() { return QString::fromStdString((ExecutableFolder() / "Velquor").string()); }

QProcessEnvironment programEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;  // XDG folders: the fixture's temporary ones
}

class ProgramProcessTest : public MainWindowTest {
protected:
    int storedMainHandle() {
        IniFile ini(ConfigFolder() / "Velquor.ini", {"Shared"});
        return ini.ReadInteger("Shared", "MainHandle", 0);
    }
    void startFirst(QProcess& p) {
        {
            IniFile ini(ConfigFolder() / "Velquor.ini");
            ini.WriteBool("Private", "DoSplash", false);  // the main window at once
        }
        p.setProcessEnvironment(programEnvironment());
        p.start(programPath(), {});
        ASSERT_TRUE(p.waitForStarted());
        ASSERT_TRUE(pumpUntil([&] { return storedMainHandle() == static_cast<int>(p.processId()); },
                              std::chrono::seconds(20)))
            << "MainHandle never named the first copy";
    }
};

}  // namespace

TEST_F(ProgramProcessTest, ASecondCopyEndsAtOnceAndAKilledRunIsNoticedAtTheNextStart) {
    QProcess first;
    startFirst(first);

    QProcess second;
    second.setProcessEnvironment(programEnvironment());
    second.start(programPath(), {});
    ASSERT_TRUE(second.waitForFinished(10000)) << "the second copy did not end";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(storedMainHandle(), static_cast<int>(first.processId()));

    // The first copy made its exchange block at start (the block name of this test process: the
    // program inherits its suffix); a killed run leaves it behind for the next start to replace.
    const std::string block = SharedBlockName();
    EXPECT_TRUE(std::filesystem::exists("/dev/shm" + block));
    ::kill(static_cast<pid_t>(first.processId()), SIGKILL);
    first.waitForFinished(5000);
    shm_unlink(block.c_str());
    const StartValues next = ReadStartValues();
    EXPECT_TRUE(next.previousRunInterrupted);
    EXPECT_GT(next.mainHandle, 0);
}

// A logout or a script's time limit may send SIGTERM while the program starts, before its handler exists: the signal
// waits for it, and the program ends through its close instead of where the signal found it, which left its exchange
// block (4 MB of shared memory) and a half-written settings file behind.
TEST_F(ProgramProcessTest, AnEndSignalWhileStartingClosesTheProgramNormally) {
    {
        IniFile ini(ConfigFolder() / "Velquor.ini");
        ini.WriteBool("Private", "DoSplash", false);
    }
    const auto lockFile = RuntimeFolder() / "OneCopyMutex.lock";
    std::filesystem::remove(lockFile);
    QProcess p;
    p.setProcessEnvironment(programEnvironment());
    p.start(programPath(), {});
    ASSERT_TRUE(p.waitForStarted());
    // The lock is the program's first step: once it is held, the start has begun.
    const auto held = [&] {
        const int fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
        if (!locked) ::flock(fd, LOCK_UN);
        ::close(fd);
        return locked;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!held() && p.state() == QProcess::Running && std::chrono::steady_clock::now() < deadline)
        ::usleep(500);
    ASSERT_TRUE(held());
    ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_FALSE(std::filesystem::exists("/dev/shm" + SharedBlockName()));
    EXPECT_EQ(storedMainHandle(), -1);
}

// A runtime folder that cannot hold the one-copy lock is not another copy: the start says why.
TEST_F(ProgramProcessTest, AnUnusableRuntimeFolderIsNamedInsteadOfEndingUnseen) {
    const auto runtime = temp_ / "runtime";
    std::filesystem::create_directories(runtime);
    WriteFileBytes(runtime / "velquor", "not a folder");
    QProcessEnvironment env = programEnvironment();
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.string()));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(programPath(), {});
    ASSERT_TRUE(p.waitForStarted());
    QByteArray err;
    for (int i = 0; i < 100 && !err.contains('\n'); ++i) {
        p.waitForReadyRead(100);
        err += p.readAllStandardError();
        if (p.state() == QProcess::NotRunning) break;
    }
    err += p.readAllStandardError();
    const bool endedAsIfFine = p.state() == QProcess::NotRunning && p.exitCode() == 0;
    // The error box waits for a user; a logout's SIGTERM still ends the program, which has no close to run.
    ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
    const bool endedBySignal = p.waitForFinished(5000);
    if (!endedBySignal) {
        p.kill();
        p.waitForFinished(5000);
    }
    EXPECT_FALSE(endedAsIfFine);
    EXPECT_TRUE(endedBySignal);
    EXPECT_TRUE(err.contains((runtime / "velquor").string().c_str())) << err.toStdString();
    EXPECT_TRUE(err.contains("it is not a folder")) << err.toStdString();
}

TEST(RunScript, WithoutADisplayItSaysSoAndFails) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    p.setProcessEnvironment(env);
    p.start(QString(VQ_SOURCE_DIR) + "/scripts/run", {});
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_NE(p.exitCode(), 0);
    EXPECT_TRUE(p.readAllStandardError().contains("needs a graphical display"));
}

TEST(KeyLibrary, ExportsExactlyStartAndStop) {
    QProcess nm;
    nm.start("nm", {"-D", "--defined-only", QString::fromStdString((ExecutableFolder() / "bin1" / "Knabble.so").string())});
    ASSERT_TRUE(nm.waitForFinished(10000));
    std::set<std::string> names;
    for (const QByteArray& line : nm.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() < 3) continue;
        // The linker's own markers (__bss_start, _edata, _end) are no exports of the code.
        if (parts[2].startsWith("_edata") || parts[2].startsWith("_end") || parts[2].startsWith("__bss_start")) continue;
        names.insert(parts[2].toStdString());
    }
    EXPECT_EQ(names, (std::set<std::string>{"Knabble_Start", "Knabble_Stop"}));
}

}  // namespace velquor::test
