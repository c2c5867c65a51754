// Both programs as processes: Velquor offscreen on the simulated card, driven
// by `Telvoke <file> -txt` and `-wav`, checked against the card's model.

#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include <QProcess>
#include <QProcessEnvironment>

#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/ProgramMessages.h"
#include "platform/wave/DeviceModels.h"
#include "plugins/common/SharedBlock.h"
#include "tests/support/Datagrams.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/TestSupport.h"

namespace velquor::test {
namespace {

QString program(const char* name) { return QString::fromStdString((ExecutableFolder() / name).string()); }

class RemoteProgramTest : public IsolatedEnvironment {
protected:
    void SetUp() override {
        IsolatedEnvironment::SetUp();
        TestApp();
        IniFile ini(ConfigFolder() / "Velquor.ini");
        ini.WriteBool("Private", "DoSplash", false);
        ini.WriteBool("General", "OpenInfoWin", true);  // the response is deconvolved for the Info window
        ini.WriteString("SimulatedCard", "Model", "Loudspeaker");
        ini.WriteFloat("SimulatedCard", "NoiseLevel", NoiseOffLevel);
        configure(ini);
        env_ = QProcessEnvironment::systemEnvironment();  // the fixture's folders
        env_.insert("QT_QPA_PLATFORM", "offscreen");
        startVelquor();
    }
    virtual void configure(IniFile&) {}
    void startVelquor() {
        velquor_.setProcessEnvironment(env_);
        velquor_.start(program("Velquor"), {});
        ASSERT_TRUE(velquor_.waitForStarted());
        IniFile shared(ConfigFolder() / "Velquor.ini", {"Shared"});
        for (int i = 0; i < 400 && shared.ReadInteger("Shared", "MainHandle", -1) != velquor_.processId(); ++i)
            usleep(50000);
        ASSERT_EQ(shared.ReadInteger("Shared", "MainHandle", -1), velquor_.processId()) << "Velquor did not start";
    }
    void TearDown() override {
        velquor_.terminate();
        if (!velquor_.waitForFinished(5000)) velquor_.kill();
        velquor_.waitForFinished(5000);
        shm_unlink(SharedBlockName().c_str());  // a killed run leaves its block
        IsolatedEnvironment::TearDown();
    }
    void startTelvoke(QProcess& p, const QStringList& args) {
        p.setProcessEnvironment(env_);
        p.start(program("Telvoke"), args);
    }
    // Runs Telvoke to its end; its exit code.
    int telvoke(const QStringList& args) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        startTelvoke(p, args);
        if (!p.waitForFinished(30000)) {
            p.kill();
            p.waitForFinished();
            return -1;
        }
        return p.exitCode();
    }
    // Sends Velquor a remote command as Telvoke would.
    void command(long long code) {
        ASSERT_TRUE(SendDatagram(ProgramSocketPath(velquor_.processId()), MessageBytes(0x0430, 0x0430, code)));
    }
    static int sharedInteger(const char* key) {
        return IniFile(ConfigFolder() / "Velquor.ini", {"Shared"}).ReadInteger("Shared", key, 0);
    }

    QProcessEnvironment env_;
    QProcess velquor_;
};

// A cycle of 500 passes, far longer than any of these tests waits.
class RemoteLongCycleTest : public RemoteProgramTest {
protected:
    void configure(IniFile& ini) override { ini.WriteInteger("General", "BlocksToBeAveraged", 500); }
};

// Channel 1 of the exported text: title, time step, count, then the values.
std::vector<double> readText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string title, step, count, line;
    std::getline(in, title);
    std::getline(in, step);
    std::getline(in, count);
    std::vector<double> values;
    while (std::getline(in, line)) values.push_back(std::stod(line));
    EXPECT_EQ(values.size(), static_cast<std::size_t>(std::stoi(count)));
    return values;
}

// Telvoke ends only when Velquor has answered the export: the file is complete by then.
bool exportWritten(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::exists(file, ec) && std::filesystem::file_size(file, ec) > 0;
}

std::size_t peakIndex(const std::vector<double>& v) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < v.size(); ++i)
        if (std::fabs(v[i]) > std::fabs(v[at])) at = i;
    return at;
}

TEST_F(RemoteProgramTest, TelvokeMakesVelquorMeasureAndExport) {
    const auto text = temp_ / "response.txt";
    ASSERT_EQ(telvoke({QString::fromStdString(text.string()), "-txt"}), 0);
    ASSERT_TRUE(exportWritten(text)) << "no text export";
    const std::vector<double> measured = readText(text);
    ASSERT_GE(measured.size(), 4097u);

    // One period of the MLS (order 12 at the default 4K recording): lag j at a
    // circular offset from the peak; the model at the default 50 % output level.
    const int period = 4095;
    SimulatedCardConfig config;
    config.Model = "Loudspeaker";
    std::vector<double> expected = SimulatedModelImpulseResponse(config, 48000, period);
    for (double& v : expected) v *= 0.5;
    const std::size_t measuredPeak = peakIndex({measured.begin() + 1, measured.begin() + 1 + period}) + 1;
    const long lag0 = static_cast<long>(measuredPeak) - 1 - static_cast<long>(peakIndex(expected));
    double error = 0, peak = 0;
    for (int j = 0; j < period; ++j) {
        const double m = measured[1 + ((lag0 + j) % period + period) % period];
        error = std::max(error, std::fabs(m - expected[j]));
        peak = std::max(peak, std::fabs(expected[j]));
    }
    EXPECT_LT(20 * std::log10(error / peak), -60);
    EXPECT_EQ(IniFile(ConfigFolder() / "Velquor.ini", {"Shared"}).ReadInteger("Shared", "RemoteHandle", 0), -1);

    // The WAV export of the next run, started at once (the output of the cycle before may still be
    // draining), peaks at SaveWavMaxVal where the text peaks.
    const auto wav = temp_ / "response.wav";
    ASSERT_EQ(telvoke({QString::fromStdString(wav.string()), "-wav"}), 0);
    ASSERT_TRUE(exportWritten(wav)) << "no WAV export";
    QProcess info;
    info.start("soxi", {"-b", QString::fromStdString(wav.string())});
    ASSERT_TRUE(info.waitForFinished(10000));
    EXPECT_EQ(info.readAllStandardOutput().trimmed().toStdString(), "16");
    QProcess sox;
    sox.start("sox", {QString::fromStdString(wav.string()), "-t", "raw", "-e", "signed", "-b", "16", "-"});
    ASSERT_TRUE(sox.waitForFinished(10000));
    const QByteArray raw = sox.readAllStandardOutput();
    info.start("soxi", {"-c", QString::fromStdString(wav.string())});
    ASSERT_TRUE(info.waitForFinished(10000));
    const int channels = info.readAllStandardOutput().trimmed().toInt();
    ASSERT_GE(channels, 1);
    std::vector<double> left;
    for (qsizetype at = 0; at + 2 * channels <= raw.size(); at += 2 * channels)
        left.push_back(static_cast<std::int16_t>(static_cast<std::uint8_t>(raw[at]) |
                                                 (static_cast<std::uint8_t>(raw[at + 1]) << 8)));
    ASSERT_EQ(left.size(), 4096u);  // the recording's frames
    EXPECT_EQ(std::fabs(left[peakIndex(left)]), 32767);
    EXPECT_EQ(peakIndex(left), peakIndex(readText(text)));
}

// Both would publish their handle and post a start: the second start stops the first one's cycle and neither
// hears of an end. One copy runs; the other says so and ends.
TEST_F(RemoteProgramTest, TwoCopiesStartedTogetherOneMeasuresTheOtherEndsWithAnError) {
    const std::filesystem::path files[2] = {temp_ / "first.txt", temp_ / "second.txt"};
    QProcess copies[2];
    for (int i = 0; i < 2; ++i) {
        copies[i].setProcessEnvironment(env_);
        copies[i].setProcessChannelMode(QProcess::ForwardedOutputChannel);
        copies[i].start(program("Telvoke"), {QString::fromStdString(files[i].string()), "-txt"});
    }
    int exported = 0, refused = 0;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(copies[i].waitForFinished(30000)) << "copy " << i << " hangs";
        if (copies[i].exitCode() == 0) {
            EXPECT_TRUE(exportWritten(files[i]));
            ++exported;
        } else {
            EXPECT_NE(copies[i].readAllStandardError().toStdString().find("already running"), std::string::npos);
            EXPECT_FALSE(std::filesystem::exists(files[i]));
            ++refused;
        }
    }
    EXPECT_EQ(exported, 1);
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(IniFile(ConfigFolder() / "Velquor.ini", {"Shared"}).ReadInteger("Shared", "RemoteHandle", 0), -1);
}

// A file Velquor cannot write is no success: Telvoke hears so before Velquor's box, which nobody closes here.
TEST_F(RemoteProgramTest, AnExportIntoAMissingFolderEndsTelvokeWithCode6) {
    const auto target = temp_ / "missing" / "response.wav";
    QProcess p;
    startTelvoke(p, {QString::fromStdString(target.string()), "-wav"});
    ASSERT_TRUE(p.waitForFinished(30000)) << "Telvoke waits on";
    const std::string log = p.readAllStandardError().toStdString();
    EXPECT_EQ(p.exitCode(), 6) << log;
    EXPECT_NE(log.find("Telvoke: Velquor could not save the impulse response"), std::string::npos) << log;
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_EQ(sharedInteger("RemoteHandle"), -1);
}

// A script must learn that its measurement will not come: from a Velquor killed in the middle of the cycle, and
// from a start that found a cycle running and stopped it, as the start command toggles.
TEST_F(RemoteLongCycleTest, TelvokeEndsWithAReasonWhenItsCycleWillNotFinish) {
    struct Case {
        const char* what;
        bool cycleRunsBefore;
        int exitCode;
        const char* reason;
    };
    const Case cases[] = {
        {"Velquor killed", false, 2, "Velquor ended before the measurement finished"},
        {"a cycle ran already", true, 4, "stopped before it finished"},
    };
    for (const Case& c : cases) {
        if (velquor_.state() == QProcess::NotRunning) startVelquor();
        if (c.cycleRunsBefore) {
            command(10);
            usleep(500000);
        }
        const std::string target = (temp_ / "never.txt").string();
        QProcess p;
        startTelvoke(p, {QString::fromStdString(target), "-txt"});
        if (!c.cycleRunsBefore) {
            // Telvoke writes the target and posts the start in one step.
            IniFile shared(ConfigFolder() / "Velquor.ini", {"Shared"});
            for (int i = 0; i < 200 && shared.ReadString("Shared", "SaveFileName", "") != target; ++i) usleep(50000);
            usleep(300000);
            ::kill(static_cast<pid_t>(velquor_.processId()), SIGKILL);
        }
        ASSERT_TRUE(p.waitForFinished(15000)) << c.what << ": Telvoke waits on";
        const std::string log = p.readAllStandardError().toStdString();
        EXPECT_EQ(p.exitCode(), c.exitCode) << c.what << ": " << log;
        EXPECT_NE(log.find(c.reason), std::string::npos) << c.what << ": " << log;
        EXPECT_FALSE(std::filesystem::exists(target)) << c.what;
        EXPECT_EQ(sharedInteger("RemoteHandle"), -1) << c.what;
        velquor_.waitForFinished(100);
    }
}

// A script's time limit or Ctrl+C ends Telvoke through its close, also while a box of its own is open:
// "RemoteHandle" no longer names it, its socket is gone, and a command-line run says that it saved nothing.
TEST_F(RemoteLongCycleTest, AnEndSignalClosesTelvokeAsItsCloseBoxDoes) {
    const std::string target = (temp_ / "never.txt").string();
    struct Case {
        const char* what;
        int signal;
        QStringList args;
        int exitCode;
        const char* reason;  // on stderr; none in manual mode
    };
    const Case cases[] = {
        {"SIGTERM, measuring", SIGTERM, {QString::fromStdString(target), "-txt"}, 5, "closed before"},
        {"SIGINT, measuring", SIGINT, {QString::fromStdString(target), "-txt"}, 5, "closed before"},
        {"SIGHUP, measuring", SIGHUP, {QString::fromStdString(target), "-txt"}, 5, "closed before"},
        {"SIGTERM, box of a command line not recognised", SIGTERM, {QString::fromStdString(target)}, 0, nullptr},
    };
    for (const Case& c : cases) {
        IniFile shared(ConfigFolder() / "Velquor.ini", {"Shared"});
        shared.WriteString("Shared", "SaveFileName", "");
        QProcess p;
        startTelvoke(p, c.args);
        ASSERT_TRUE(p.waitForStarted());
        const auto pid = static_cast<pid_t>(p.processId());
        if (c.reason) {
            // Telvoke writes the target and posts the start in one step.
            for (int i = 0; i < 200 && shared.ReadString("Shared", "SaveFileName", "") != target; ++i) usleep(50000);
            ASSERT_EQ(shared.ReadInteger("Shared", "RemoteHandle", 0), pid) << c.what;
        }
        usleep(300000);
        ::kill(pid, c.signal);
        ASSERT_TRUE(p.waitForFinished(10000)) << c.what << ": Telvoke did not end";
        const std::string log = p.readAllStandardError().toStdString();
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << c.what;
        EXPECT_EQ(p.exitCode(), c.exitCode) << c.what << ": " << log;
        if (c.reason) {
            EXPECT_NE(log.find(c.reason), std::string::npos) << c.what << ": " << log;
            // The long cycle Telvoke started runs on; a fresh Velquor for the next case. Stopping it by a
            // second start instead raced with a start still queued under load.
            velquor_.terminate();
            ASSERT_TRUE(velquor_.waitForFinished(10000)) << c.what;
            startVelquor();
        }
        EXPECT_EQ(sharedInteger("RemoteHandle"), -1) << c.what;
        EXPECT_FALSE(std::filesystem::exists(ProgramSocketPath(pid))) << c.what;
    }
}

// A logout or `kill` ends Velquor through its normal close, also during a cycle and with a box open; a second
// signal (a logout sends SIGHUP right after SIGTERM) neither stops that close nor holds the program.
TEST_F(RemoteLongCycleTest, AnEndSignalClosesVelquorAsItsCloseBoxDoes) {
    struct Case {
        const char* what;
        int signal;
        bool cycleAndBox;
        int secondSignal;
    };
    const Case cases[] = {
        {"SIGTERM, idle", SIGTERM, false, 0},
        {"SIGTERM then SIGHUP, in a cycle with a box open", SIGTERM, true, SIGHUP},
        {"SIGINT, in a cycle with a box open", SIGINT, true, 0},
    };
    const std::filesystem::path block = "/dev/shm" + SharedBlockName();
    for (const Case& c : cases) {
        if (velquor_.state() == QProcess::NotRunning) startVelquor();
        ASSERT_TRUE(std::filesystem::exists(block)) << c.what;
        if (c.cycleAndBox) {
            command(10);
            command(11);  // no file name: an error box with its own event loop
            usleep(500000);
        }
        const auto pid = static_cast<pid_t>(velquor_.processId());
        ::kill(pid, c.signal);
        if (c.secondSignal) ::kill(pid, c.secondSignal);
        ASSERT_TRUE(velquor_.waitForFinished(15000)) << c.what << ": Velquor did not end";
        EXPECT_EQ(velquor_.exitStatus(), QProcess::NormalExit) << c.what;
        EXPECT_EQ(velquor_.exitCode(), 0) << c.what;
        // What the close does: the handle withdrawn, the exchange block and the message socket removed.
        EXPECT_EQ(sharedInteger("MainHandle"), -1) << c.what;
        EXPECT_FALSE(std::filesystem::exists(block)) << c.what;
        EXPECT_FALSE(std::filesystem::exists(ProgramSocketPath(pid))) << c.what;
    }
}

}  // namespace
}  // namespace velquor::test
