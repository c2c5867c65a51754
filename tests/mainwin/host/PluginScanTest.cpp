// Finding and filing plug-ins: the valid row, and every faulty file leaving
// the host up with the table untouched and, where it is a fault, a message.

#include <dlfcn.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "core/shared/SharedTypes.h"
#include "mainwin/host/PluginDataExchange.h"
#include "mainwin/host/PluginLibrary.h"
#include "mainwin/host/PluginManager.h"
#include "mainwin/host/PluginProbe.h"
#include "tests/mainwin/host/PluginHostFixture.h"

extern char** environ;

namespace velquor::test {
namespace {

using ScanTest = PluginHostTest;

bool AnyRowFilled() {
    for (int s = FirstPluginSlot; s <= LastPluginSlot; ++s)
        if (!PluginTable[static_cast<std::size_t>(s)].FileName.empty()) return true;
    return false;
}

bool AnyMessageContains(const std::vector<std::string>& messages, const std::string& part) {
    for (const auto& m : messages)
        if (m.find(part) != std::string::npos) return true;
    return false;
}

TEST_F(ScanTest, ValidPluginFillsItsWholeRow) {
    Install("TestPlugin");
    ScanPlugins();
    const PlugInfo& row = PluginTable[200];
    EXPECT_EQ(row.FileName, "TestPlugin.so");
    EXPECT_EQ(row.Name, "Test Plugin");
    EXPECT_EQ(row.Version, "0.1.2");
    EXPECT_EQ(row.DataType, "Time");
    EXPECT_EQ(row.OpenType, "OnRequest");
    EXPECT_EQ(row.RefreshType, "Auto");
    EXPECT_EQ(row.Description, "Answers the host's tests");
    EXPECT_EQ(row.Credits, "Velquor tests");
    EXPECT_EQ(row.Validate, "VelquorWinPlugin");
    EXPECT_EQ(row.ItemsYAxis, "Test Y");
    EXPECT_EQ(row.ItemsYScale, "Test 0..9");
    EXPECT_EQ(row.MinYScale, -3);
    EXPECT_EQ(row.MaxYScale, 9);
    EXPECT_EQ(row.OffsetYScale, 2);
    EXPECT_EQ(row.ToPlugScheme, (std::array<std::uint8_t, 5>{255, 0, 1, 255, 255}));
    EXPECT_EQ(row.ToMainScheme, (std::array<std::uint8_t, 5>{1, 2, 255, 255, 255}));
    EXPECT_EQ(row.OpenCount, 0);
    EXPECT_TRUE(TakeMessages().empty());
}

struct FaultyFile {
    const char* variant;   // built variant, or "" for a file written here
    const char* fileName;  // name in the plug-in folder
    const char* message;   // part of the expected message; "" for a silent refusal
};

class FaultyFileTest : public PluginHostTest, public ::testing::WithParamInterface<FaultyFile> {};

TEST_P(FaultyFileTest, IsLeftOutAndTheHostGoesOn) {
    const FaultyFile& f = GetParam();
    if (*f.variant) {
        Install(f.variant, f.fileName);
    } else {
        WriteFileBytes(Folder() / f.fileName, "this is no library\n");
    }
    Install("TestPlugin", "zz_Good.so");  // scanned after the faulty file

    ScanPlugins();

    const auto messages = TakeMessages();
    if (*f.message) {
        EXPECT_TRUE(AnyMessageContains(messages, f.message)) << (messages.empty() ? "no message" : messages[0]);
        EXPECT_TRUE(AnyMessageContains(messages, f.fileName));
    } else {
        EXPECT_TRUE(messages.empty()) << messages[0];
    }
    EXPECT_EQ(PluginTable[200].FileName, "zz_Good.so");
    for (int s = FirstPluginSlot; s <= LastPluginSlot; ++s) {
        if (s == 200) continue;
        EXPECT_TRUE(PluginTable[static_cast<std::size_t>(s)].FileName.empty()) << "slot " << s;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, FaultyFileTest,
    ::testing::Values(FaultyFile{"TestPluginWrongValidate", "a.so", ""}, FaultyFile{"TestPluginInvisible", "a.so", ""},
                      FaultyFile{"TestPluginTag7", "a.so", "slot 7"},
                      FaultyFile{"TestPluginTag999", "a.so", "slot 999"},
                      FaultyFile{"TestPluginNoGetTag", "a.so", "slot -1"},
                      FaultyFile{"TestPluginNoGetValidate", "a.so", ""}, FaultyFile{"ForeignLibrary", "a.so", ""},
                      FaultyFile{"", "x.so", "Plugin x.so not found"}, FaultyFile{"TestPluginCrash", "a.so", "crashed"},
                      FaultyFile{"TestPluginHang", "a.so", "did not answer"}));

TEST_F(ScanTest, LibraryNamesOfAnyCaseAndWithFurtherExtensionsAreScanned) {
    Install("TestPlugin", "UPPER.SO");
    Install("TestPluginFreq", "versioned.so.1");
    Install("TestPluginAllNone", "notalibrary.txt");
    Install("TestPluginScope", ".hidden.so");
    std::filesystem::create_directory(Folder() / "folder.so");
    ScanPlugins();
    EXPECT_EQ(PluginTable[200].FileName, "UPPER.SO");
    EXPECT_EQ(PluginTable[201].FileName, "versioned.so.1");
    EXPECT_TRUE(PluginTable[204].FileName.empty());
    EXPECT_TRUE(PluginTable[207].FileName.empty());
}

TEST_F(ScanTest, NoFolderLeavesEverySlotEmpty) {
    std::filesystem::remove_all(Folder());
    ScanPlugins();
    EXPECT_FALSE(AnyRowFilled());
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(ScanTest, DuplicateTagGoesToTheLaterFileWithAMessage) {
    Install("TestPlugin", "a_first.so");
    Install("TestPlugin", "b_second.so");
    ScanPlugins();
    EXPECT_EQ(PluginTable[200].FileName, "b_second.so");
    const auto messages = TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("a_first.so"), std::string::npos);
    EXPECT_NE(messages[0].find("b_second.so"), std::string::npos);
}

TEST_F(ScanTest, GarbageSchemeEntriesCountAsNoneReportedOnce) {
    Install("TestPluginGarbageScheme");
    ScanPlugins();
    const PlugInfo& row = PluginTable[203];
    EXPECT_EQ(row.ToPlugScheme, (std::array<std::uint8_t, 5>{255, 0, 1, 255, 255}));  // 7 and 200 are no bank
    EXPECT_EQ(row.ToMainScheme, (std::array<std::uint8_t, 5>{1, 2, 255, 255, 255}));  // 9 and 0 are no response
    EXPECT_EQ(TakeMessages().size(), 1u);
    ASSERT_TRUE(OpenPlugin(row.FileName));
    RunPluginAction(row.FileName, 203);
    EXPECT_TRUE(TakeMessages().empty());  // once per file
}

TEST_F(ScanTest, MissingIdentityExportsLeaveDefaultsSilently) {
    struct Case {
        const char* variant;
        std::function<void(const PlugInfo&)> check;
    };
    const Case cases[] = {
        {"TestPluginNoGetRefreshType", [](const PlugInfo& r) { EXPECT_EQ(r.RefreshType, "Manual"); }},
        {"TestPluginNoGetItemsYAxis", [](const PlugInfo& r) { EXPECT_EQ(r.ItemsYAxis, ""); }},
        {"TestPluginNoGetMaxYScale",
         [](const PlugInfo& r) {
             EXPECT_EQ(r.MaxYScale, 0);
             EXPECT_EQ(r.MinYScale, -3);
         }},
        {"TestPluginNoGetName", [](const PlugInfo& r) { EXPECT_EQ(r.Name, ""); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        StartOver();
        Install(c.variant);
        ScanPlugins();
        ASSERT_EQ(PluginTable[200].FileName, std::string(c.variant) + ".so");
        c.check(PluginTable[200]);
        EXPECT_TRUE(TakeMessages().empty());
    }
}

TEST_F(ScanTest, ProbeResultIsKeptUntilTheFileChanges) {
    ClearProbeResults();
    Install("TestPlugin");
    ScanPlugins();
    ScanPlugins();
    EXPECT_EQ(ProbeRuns(), 1);
    ReloadProbeResults();  // the next start of the program
    ScanPlugins();
    EXPECT_EQ(ProbeRuns(), 0);
    Install("TestPluginFreq", "TestPlugin.so");  // other size and time
    ScanPlugins();
    EXPECT_EQ(ProbeRuns(), 1);
    EXPECT_EQ(PluginTable[201].FileName, "TestPlugin.so");
}

// A stand-in for the program, forked: `start` starts the probe on the library (with the command line the host
// uses) and returns its id, which comes back here; then the stand-in waits to be killed, or
// with `dieAtOnce` ends. This process adopts the orphaned probe. The probe's id is 0 when none was named.
struct ProbeOfAProgram {
    pid_t host = 0, probe = 0;
    ProbeOfAProgram(std::string library, bool dieAtOnce, const std::function<pid_t(char** argv)>& start) {
        prctl(PR_SET_CHILD_SUBREAPER, 1);
        std::string program = VQ_TEST_PROBE;
        int ends[2];
        if (pipe(ends) != 0) return;
        host = fork();
        if (host == 0) {
            std::string self = std::to_string(getpid());
            char* argv[] = {program.data(), library.data(), self.data(), nullptr};
            const pid_t started = start(argv);
            if (started <= 0 || write(ends[1], &started, sizeof started) != sizeof started) _exit(1);
            if (dieAtOnce) _exit(0);
            for (;;) pause();
        }
        close(ends[1]);
        if (read(ends[0], &probe, sizeof probe) != sizeof probe) probe = 0;
        close(ends[0]);
    }
    ~ProbeOfAProgram() {
        EndProgram();
        prctl(PR_SET_CHILD_SUBREAPER, 0);
    }
    // Kills the stand-in unless it has ended by itself, and reaps it.
    void EndProgram() {
        if (host <= 0) return;
        kill(host, SIGKILL);
        waitpid(host, nullptr, 0);
        host = 0;
    }
    // The probe's wait status when it ends within the limit; otherwise it is killed.
    std::optional<int> End(std::chrono::milliseconds limit) const {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (waitpid(probe, &status, WNOHANG) != probe) {
            if (std::chrono::steady_clock::now() >= deadline) {
                kill(probe, SIGKILL);
                waitpid(probe, nullptr, 0);
                return std::nullopt;
            }
            usleep(10000);
        }
        return status;
    }
};

// A program killed while it probes a plug-in that hangs at load must not leave the probe behind, asleep for ever.
TEST_F(ScanTest, TheProbeEndsWithTheProgramThatStartedIt) {
    ProbeOfAProgram run(VariantPath("TestPluginHang"), false, [](char** argv) {
        pid_t probe = 0;
        return posix_spawn(&probe, argv[0], nullptr, nullptr, argv, environ) == 0 ? probe : 0;
    });
    ASSERT_GT(run.probe, 0);
    usleep(300000);  // the probe is inside the plug-in's load by now
    run.EndProgram();
    EXPECT_TRUE(run.End(std::chrono::seconds(5))) << "the probe outlived its program";
}

// A program killed before its probe got as far as asking to die with it: the probe, an orphan already, ends at once
// instead of loading the plug-in.
TEST_F(ScanTest, AProbeWhoseProgramHasEndedLoadsNothing) {
    ProbeOfAProgram run(VariantPath("TestPluginHang"), true, [](char** argv) {
        const pid_t parent = getpid(), probe = fork();
        if (probe == 0) {
            while (getppid() == parent) usleep(1000);
            execv(argv[0], argv);
            _exit(127);
        }
        return probe;
    });
    ASSERT_GT(run.probe, 0);
    const std::optional<int> status = run.End(std::chrono::seconds(3));  // the plug-in would hang for ever
    ASSERT_TRUE(status) << "the orphaned probe loaded the plug-in";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 4) << *status;
}

// Ctrl+C in a terminal or a logout reaches the probe too; a probe ended so is no verdict on the plug-in, which the
// results kept for the session would otherwise leave out as crashed at every later start.
TEST_F(ScanTest, AnEndSignalToTheProbeIsNoCrashOfThePlugin) {
    ClearProbeResults();
    std::atomic<bool> probing{true};
    std::thread signaller([&] {
        while (probing) {
            std::error_code ec;
            for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
                std::ifstream stat(entry.path() / "stat");
                std::string pid, name, state;
                long long parent = 0;
                if (stat >> pid >> name >> state >> parent && parent == getpid() &&
                    name.find("VelquorPlugin") != std::string::npos)
                    kill(static_cast<pid_t>(std::stoll(pid)), SIGTERM);
            }
            usleep(20000);
        }
    });
    const ProbeOutcome outcome = ProbePluginFile(VariantPath("TestPluginHang"), {VQ_TEST_PROBE, 1500});
    probing = false;
    signaller.join();
    EXPECT_EQ(outcome, ProbeOutcome::Hung);  // the time limit ended it, as without the signal
    ClearProbeResults();
}

TEST(PluginLibraryName, EndsInSoOrHoldsSoDotInAnyCase) {
    EXPECT_TRUE(IsPluginLibraryName("a.so"));
    EXPECT_TRUE(IsPluginLibraryName("A.SO"));
    EXPECT_TRUE(IsPluginLibraryName("a.So.2"));
    EXPECT_FALSE(IsPluginLibraryName("a.sox"));
    EXPECT_FALSE(IsPluginLibraryName("also"));
    EXPECT_FALSE(IsPluginLibraryName("a.dll"));
}

// The library exports the interface and nothing else.
TEST(TestPluginExports, ExactlyTheTwentyNineNames) {
    const std::string command = "nm -D --defined-only " + std::string(VQ_TEST_PLUGIN_DIR) + "/TestPlugin.so";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    char line[512];
    std::vector<std::string> names;
    while (std::fgets(line, sizeof line, pipe.get())) {
        std::string s(line);
        const auto space = s.rfind(' ');
        names.push_back(s.substr(space + 1, s.size() - space - 2));
    }
    EXPECT_EQ(names.size(), 29u);
    PluginLibrary library(std::string(VQ_TEST_PLUGIN_DIR) + "/TestPlugin.so");
    for (const char* name : {"GetTag", "MainToPlugParam", "SetWindowInfoMode", "GetOctaveValues", "GetPlugViewValue",
                             "TestActionNow", "CommandToPlug", "GetMemoryAllocation"})
        EXPECT_NE(library.Symbol(name), nullptr) << name;
}

}  // namespace
}  // namespace velquor::test
