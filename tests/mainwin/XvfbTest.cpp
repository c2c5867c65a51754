// The real program on a real X server: started under Xvfb with a fresh
// configuration, driven with xdotool through its menus (real key events),
// pictured, and closed through File > Exit.
//
// The Sampling Info log cannot be read from outside the program: the test
// sees the cycle start by the Sampling Info window that opens with it and
// waits for the cycle's length (4 passes of 4K at 48 kHz, under 2 s) with a
// wide margin before it takes the picture.

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include <QProcess>
#include <QProcessEnvironment>

#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "plugins/common/SharedBlock.h"
#include "plugins/common/VelquorPlugin.h"
#include "tests/support/TestSupport.h"

namespace velquor::test {

namespace {

bool onPath(const char* tool) {
    return QProcess::execute("sh", {"-c", QString("command -v %1 >/dev/null").arg(tool)}) == 0;
}

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Runs xdotool on the display; its standard output.
std::string xdotool(const QString& display, const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    p.setProcessEnvironment(env);
    p.start("xdotool", args);
    p.waitForFinished(15000);
    return p.readAllStandardOutput().trimmed().toStdString();
}

// True when the 24/32-bit XWD picture of the screen holds more than one colour.
bool pictureVaries(const std::string& xwd) {
    if (xwd.size() < 100) return false;
    const auto be32 = [&](std::size_t at) {
        return (std::uint32_t(std::uint8_t(xwd[at])) << 24) | (std::uint32_t(std::uint8_t(xwd[at + 1])) << 16) |
               (std::uint32_t(std::uint8_t(xwd[at + 2])) << 8) | std::uint32_t(std::uint8_t(xwd[at + 3]));
    };
    const std::size_t header = be32(0);
    const std::size_t colours = be32(19 * 4);
    const std::size_t start = header + colours * 12;
    if (start + 8 > xwd.size()) return false;
    const std::string first = xwd.substr(start, 4);
    for (std::size_t at = start; at + 4 <= xwd.size(); at += 4)
        if (xwd.compare(at, 4, first) != 0) return true;
    return false;
}

}  // namespace

TEST(Xvfb, TheProgramMeasuresOnAnXServerAndClosesThroughItsMenu) {
    if (!onPath("xvfb-run") || !onPath("Xvfb")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps)";
    if (!onPath("xdotool") || !onPath("xwd")) GTEST_SKIP() << "xdotool or xwd is not installed (scripts/install-deps)";

    TempDir folder;
    // The server picks a free display and names it on its standard output, so
    // runs beside other X servers (other test runs among them) never share one.
    QProcess server;
    server.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
    ASSERT_TRUE(server.waitForStarted());
    QByteArray chosen;
    for (int i = 0; i < 100 && !chosen.contains('\n'); ++i) {
        server.waitForReadyRead(100);
        chosen += server.readAllStandardOutput();
    }
    ASSERT_TRUE(chosen.contains('\n')) << "Xvfb named no display";
    const QString display = ":" + QString::fromLatin1(chosen.trimmed());
    const std::string socket = "/tmp/.X11-unix/X" + display.mid(1).toStdString();
    for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i) sleepMs(50);
    ASSERT_TRUE(std::filesystem::exists(socket)) << "Xvfb did not come up on " << display.toStdString();

    // A fresh configuration; the Sampling Info window opens with the cycle, no start window.
    std::filesystem::create_directories(folder / "config" / "Velquor");
    std::filesystem::create_directories(folder / "runtime");
    std::filesystem::permissions(folder / "runtime", std::filesystem::perms::owner_all);
    std::ofstream(folder / "config" / "Velquor" / "Velquor.ini") << "[Private]\nDoSplash=0\n[General]\nOpenInfoWin=1\n";
    // A block name of this run's own, so tests running beside it never count.
    const std::string blockSuffix = "-xvfb-" + std::to_string(getpid());
    setenv("VQ_SHARED_BLOCK_SUFFIX", blockSuffix.c_str(), 1);
    const std::filesystem::path block = "/dev/shm" + SharedBlockName();
    unsetenv("VQ_SHARED_BLOCK_SUFFIX");

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("XDG_CONFIG_HOME", QString::fromStdString((folder / "config").string()));
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString((folder / "runtime").string()));
    env.insert("VQ_SHARED_BLOCK_SUFFIX", QString::fromStdString(blockSuffix));
    program.setProcessEnvironment(env);
    program.start(QString::fromStdString((ExecutableFolder() / "Velquor").string()), {});
    ASSERT_TRUE(program.waitForStarted());

    const std::string main = xdotool(display, {"search", "--sync", "--onlyvisible", "--name", "^Velquor$"});
    ASSERT_FALSE(main.empty()) << "no main window";
    const QString window = QString::fromStdString(main.substr(0, main.find('\n')));
    // Measure > Start/Stop SYNC Rec/Play, by keys: File's mnemonic, two menus right, third item.
    xdotool(display, {"windowfocus", window});
    sleepMs(300);
    xdotool(display, {"key", "alt+f"});
    sleepMs(300);
    xdotool(display, {"key", "Right", "Right"});
    sleepMs(300);
    xdotool(display, {"key", "Down", "Down", "Return"});
    const std::string info = xdotool(display, {"search", "--sync", "--onlyvisible", "--name", "^Sampling Info$"});
    EXPECT_FALSE(info.empty()) << "the cycle did not start";
    sleepMs(6000);

    const QString shot = QString::fromStdString((folder / "screen.xwd").string());
    QProcess xwd;
    QProcessEnvironment xenv = QProcessEnvironment::systemEnvironment();
    xenv.insert("DISPLAY", display);
    xwd.setProcessEnvironment(xenv);
    xwd.setStandardOutputFile(shot);
    xwd.start("xwd", {"-root", "-silent"});
    ASSERT_TRUE(xwd.waitForFinished(15000));
    EXPECT_TRUE(pictureVaries(ReadFileBytes(shot.toStdString()))) << "the screen is one flat colour";
    EXPECT_FALSE(xdotool(display, {"search", "--onlyvisible", "--name", "^Velquor$"}).empty());
    EXPECT_FALSE(xdotool(display, {"search", "--onlyvisible", "--name", "^Sampling Info$"}).empty());

    // The program's exchange block lives while it runs.
    EXPECT_TRUE(std::filesystem::exists(block)) << "the program made no exchange block";

    // Help > Version Info: the start window (283 x 187) without its timer. It closes when it loses the
    // activation, so it must take it; the main window taking the focus then closes it.
    const auto startWindow = [&] {
        std::istringstream ids(xdotool(display, {"search", "--onlyvisible", "--classname", "^Velquor$"}));
        for (std::string id; std::getline(ids, id);)
            if (xdotool(display, {"getwindowgeometry", QString::fromStdString(id)}).find("Geometry: 283x187") !=
                std::string::npos)
                return id;
        return std::string();
    };
    xdotool(display, {"windowfocus", window});
    sleepMs(300);
    xdotool(display, {"key", "alt+h"});
    sleepMs(300);
    xdotool(display, {"key", "Down", "Return"});
    std::string start;
    for (int i = 0; i < 50 && (start = startWindow()).empty(); ++i) sleepMs(100);
    ASSERT_FALSE(start.empty()) << "Version Info showed no start window";
    // It activates itself once mapped; the main window must take the focus after that, however slow the machine.
    for (int i = 0; i < 50 && xdotool(display, {"getwindowfocus"}) != start; ++i) sleepMs(100);
    ASSERT_EQ(xdotool(display, {"getwindowfocus"}), start) << "the start window did not take the focus";
    xdotool(display, {"windowfocus", window});
    for (int i = 0; i < 50 && !startWindow().empty(); ++i) sleepMs(100);
    EXPECT_TRUE(startWindow().empty()) << "the start window stayed after the main window took the focus";

    // File > Exit (mnemonic x); without the start window there is no question.
    xdotool(display, {"windowfocus", window});
    sleepMs(300);
    xdotool(display, {"key", "alt+f"});
    sleepMs(300);
    xdotool(display, {"key", "x"});
    ASSERT_TRUE(program.waitForFinished(15000)) << "the program did not close";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(IniFile(folder / "config" / "Velquor" / "Velquor.ini").ReadInteger("Shared", "MainHandle", 0), -1);

    // Nothing left behind: no shared block, no socket.
    EXPECT_FALSE(std::filesystem::exists(block)) << "the exchange block outlived the program";
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder / "runtime")) {
        struct stat st {};
        ASSERT_EQ(::lstat(e.path().c_str(), &st), 0);
        EXPECT_FALSE(S_ISSOCK(st.st_mode)) << e.path();
    }
    server.terminate();
    server.waitForFinished(5000);
}

}  // namespace velquor::test
