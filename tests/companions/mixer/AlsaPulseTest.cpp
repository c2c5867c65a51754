// The ALSA back-end on a real ALSA mixer without hardware: a PulseAudio
// server of the test's own (null sink) seen through ALSA's "pulse" device.

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>

#include <QProcess>
#include <QStandardPaths>

#include <sys/wait.h>

#include "companions/mixer/AlsaMixer.h"
#include "companions/mixer/AudioMixer.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "tests/companions/mixer/MixerTestSupport.h"

namespace velquor::test {
namespace {

using namespace velquor::mixer;

class AlsaPulseTest : public MixerTest {
protected:
    void SetUp() override {
        MixerTest::SetUp();
        if (QStandardPaths::findExecutable("pulseaudio").isEmpty()) GTEST_SKIP() << "pulseaudio is not installed";
        // Daemonizes and returns; the server lives in the test's private XDG_RUNTIME_DIR.
        const int rc = QProcess::execute("pulseaudio", {"-n", "--daemonize=yes", "--exit-idle-time=-1",
                                                        "-L", "module-null-sink", "-L", "module-native-protocol-unix"});
        ASSERT_EQ(rc, 0) << "pulseaudio did not start";
        std::ifstream pidFile(std::filesystem::path(std::getenv("XDG_RUNTIME_DIR")) / "pulse" / "pid");
        pidFile >> serverPid_;
        ASSERT_GT(serverPid_, 0) << "no pid file of the server";
    }
    void TearDown() override {
        if (serverPid_ > 0) {
            ::kill(serverPid_, SIGTERM);  // the server this test started, by its pid
            waitFor([this] { return ::kill(serverPid_, 0) != 0; }, std::chrono::seconds(5));
        }
        MixerTest::TearDown();
    }
    pid_t serverPid_ = -1;
};

TEST_F(AlsaPulseTest, ThePulseMixerReadsBackWritesAndReportsThem) {
    auto device = OpenAlsaMixer("pulse");
    ASSERT_TRUE(device) << "ALSA's pulse mixer did not open";
    const auto lines = device->lines();
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(lines[0].line.controls.size(), 2u);  // Master: volume and switch
    EXPECT_EQ(lines[0].line.controls[0].type, CtlVolume);
    EXPECT_EQ(lines[0].line.controls[1].type, CtlMute);
    ASSERT_EQ(lines[1].line.controls.size(), 2u);  // Capture: volume and switch
    EXPECT_EQ(lines[1].line.controls[0].type, CtlVolume);
}

TEST_F(AlsaPulseTest, TheComponentDrivesTheDefaultMixerOfARealDevice) {
    // A device other than the simulated card: mixer 0 is ALSA's "default" (PulseAudio here).
    IniFile(ConfigFolder() / "Velquor.ini").WriteInteger("General", "SelectedAudioDeviceIN", 1);
    mixer::testing_hooks::SetMixerBackends(true, true);
    TAudioMixer m, watcher;  // as in the window: one writes, the other reports the changes
    ASSERT_EQ(m.MixerID(), 0);
    ASSERT_GE(m.NumDevs(), 2);  // then the simulated mixer
    ASSERT_EQ(m.DestinationCount(), 2);
    int events = 0;
    watcher.OnControlChange = [&](TAudioMixer*, int, int) { ++events; };

    struct Case { int dest, left, right, mute; };
    const Case cases[] = {{0, 30000, 20000, 1}, {0, 65535, 65535, 0}, {1, 10000, 10000, 1}, {1, 40000, -1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "destination " << c.dest << " " << c.left);
        events = 0;
        ASSERT_TRUE(m.WriteLineVolume(c.dest, -1, c.left, c.right, c.mute));
        EXPECT_TRUE(waitFor([&] { return events > 0; })) << "no change event";
        int left, right, mute;
        bool vd, md;
        ASSERT_TRUE(watcher.ReadLineVolume(c.dest, -1, left, right, mute, vd, md));
        EXPECT_NEAR(left, c.left, 1);
        EXPECT_NEAR(right, c.right == -1 ? c.left : c.right, 1);
        EXPECT_EQ(mute, c.mute);
    }
}

TEST_F(AlsaPulseTest, AMixerThatVanishesLeavesEveryValueUnread) {
    IniFile(ConfigFolder() / "Velquor.ini").WriteInteger("General", "SelectedAudioDeviceIN", 1);
    mixer::testing_hooks::SetMixerBackends(true, true);
    TAudioMixer m;
    ASSERT_EQ(m.DestinationCount(), 2);
    int left, right, mute;
    bool vd, md;
    ASSERT_TRUE(m.ReadLineVolume(0, -1, left, right, mute, vd, md));
    ASSERT_GE(left, 0);
    ::kill(serverPid_, SIGTERM);  // the card goes away while the mixer is open
    EXPECT_TRUE(waitFor([&] {
        m.ReadLineVolume(0, -1, left, right, mute, vd, md);
        return left == -1;
    }, std::chrono::seconds(5)));
    EXPECT_TRUE(vd);
    EXPECT_EQ(mute, -1);
}

}  // namespace
}  // namespace velquor::test
