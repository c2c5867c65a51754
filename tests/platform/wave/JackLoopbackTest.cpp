// Plays and records through PortAudio on a JACK server that the test starts
// itself (dummy driver, a server name of its own), with the stream's output
// port connected to its input port: the recording must hold the played
// signal, sample for sample, at one constant delay.

#include <filesystem>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/wave/WaveApi.h"
#include "tests/platform/wave/WaveTestSupport.h"

extern char** environ;

namespace velquor {
namespace {

using Clock = std::chrono::steady_clock;

pid_t Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Waits for a child at most `timeout`; its exit status, or -1 when it did not end.
int WaitFor(pid_t pid, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    int status = 0;
    while (Clock::now() < deadline) {
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

int RunProgram(const std::vector<std::string>& args, std::chrono::milliseconds timeout) {
    const pid_t pid = Spawn(args);
    if (pid < 0) return -1;
    const int status = WaitFor(pid, timeout);
    if (status < 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    return status;
}

bool OnPath(const std::string& program) {
    return RunProgram({"sh", "-c", "command -v " + program}, std::chrono::seconds(5)) == 0;
}

// A JACK server on the dummy driver; stopped when the object goes, pass or fail.
class JackServer {
public:
    explicit JackServer(std::string name) : name_(std::move(name)) {
        pid_ = Spawn({"jackd", "--no-realtime", "-n", name_, "-d", "dummy", "-r", "48000", "-p", "1024"});
    }
    ~JackServer() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        if (WaitFor(pid_, std::chrono::seconds(5)) < 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        // The clients' semaphores outlive the server; they carry its name.
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator("/dev/shm", ec))
            if (entry.path().filename().string().find(name_) != std::string::npos)
                std::filesystem::remove(entry.path(), ec);
    }
    bool ready() const {
        return pid_ > 0 && RunProgram({"jack_wait", "-s", name_, "-w", "-t", "10"}, std::chrono::seconds(15)) == 0;
    }

private:
    std::string name_;
    pid_t pid_ = -1;
};

// The last port whose name begins with `prefix`, as jack_lsp lists them.
std::string PortNamed(const std::string& prefix) {
    std::string found;
    FILE* lsp = popen("timeout 10 jack_lsp 2>/dev/null", "r");
    if (!lsp) return found;
    char line[512];
    while (std::fgets(line, sizeof(line), lsp)) {
        std::string port(line);
        while (!port.empty() && (port.back() == '\n' || port.back() == '\r')) port.pop_back();
        if (port.rfind(prefix, 0) == 0) found = port;
    }
    pclose(lsp);
    return found;
}

template <typename Caps, typename GetCaps>
unsigned FindJackDevice(unsigned count, GetCaps getCaps) {
    for (unsigned d = 1; d < count; ++d) {
        Caps caps;
        if (getCaps(d, &caps, sizeof(caps)) == MMSYSERR_NOERROR &&
            std::string(caps.ProductName).find("JACK") != std::string::npos)
            return d;
    }
    return 0;
}

TEST(JackLoopback, RecordsThePlayedSignalAtAConstantDelay) {
    if (!OnPath("jackd") || !OnPath("jack_connect")) GTEST_SKIP() << "jackd2 is not installed (scripts/install-deps)";
    const std::string name = "velquor-test-" + std::to_string(getpid());
    JackServer server(name);
    ASSERT_TRUE(server.ready()) << "the JACK server did not come up";
    setenv("JACK_DEFAULT_SERVER", name.c_str(), 1);
    test::EnsureCoreApplication();

    const unsigned outDevice = FindJackDevice<WaveOutCaps>(waveOutGetNumDevs(), waveOutGetDevCaps);
    const unsigned inDevice = FindJackDevice<WaveInCaps>(waveInGetNumDevs(), waveInGetDevCaps);
    ASSERT_GT(outDevice, 0u) << "PortAudio lists no JACK output";
    ASSERT_GT(inDevice, 0u) << "PortAudio lists no JACK input";

    test::RecordingWindow window;
    const WaveFormat format = test::PcmFormat(1, 48000, 16);
    HWaveOut out = NoWaveHandle;
    HWaveIn in = NoWaveHandle;
    ASSERT_EQ(waveOutOpen(&out, outDevice, &format, window.handle(), 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
    ASSERT_EQ(waveInOpen(&in, inDevice, &format, window.handle(), 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);

    // One period of a pseudo-random signal, looped for far longer than the test runs.
    constexpr int Period = 4801;
    std::vector<std::int16_t> period(Period);
    std::uint32_t state = 99;
    for (auto& v : period) {
        state = state * 1664525u + 1013904223u;
        v = static_cast<std::int16_t>((static_cast<std::int32_t>(state >> 16) - 32768) / 2);
    }
    std::vector<char> playBytes(2 * Period);
    for (int i = 0; i < Period; ++i) {
        playBytes[2 * i] = char(period[i] & 0xFF);
        playBytes[2 * i + 1] = char((period[i] >> 8) & 0xFF);
    }
    WaveHeader play;
    play.Data = playBytes.data();
    play.BufferLength = static_cast<std::uint32_t>(playBytes.size());
    play.Flags = WHDR_BEGINLOOP | WHDR_ENDLOOP;
    play.Loops = 200;

    constexpr int RingBuffers = 4, BufferBytes = 8192;
    std::vector<std::vector<char>> ringBytes(RingBuffers, std::vector<char>(BufferBytes));
    std::vector<WaveHeader> ring(RingBuffers);
    for (int i = 0; i < RingBuffers; ++i) {
        ring[i].Data = ringBytes[i].data();
        ring[i].BufferLength = BufferBytes;
        ASSERT_EQ(waveInPrepareHeader(in, &ring[i], sizeof(WaveHeader)), MMSYSERR_NOERROR);
        ASSERT_EQ(waveInAddBuffer(in, &ring[i], sizeof(WaveHeader)), MMSYSERR_NOERROR);
    }
    ASSERT_EQ(waveOutPrepareHeader(out, &play, sizeof(WaveHeader)), MMSYSERR_NOERROR);
    ASSERT_EQ(waveOutWrite(out, &play, sizeof(WaveHeader)), MMSYSERR_NOERROR);
    ASSERT_EQ(waveInStart(in), MMSYSERR_NOERROR);

    // The ports exist once the stream runs (their numbers grow each time a
    // stream is opened); join output to input.
    const std::string outPort = PortNamed("PortAudio:out_"), inPort = PortNamed("PortAudio:in_");
    ASSERT_FALSE(outPort.empty());
    ASSERT_FALSE(inPort.empty());
    EXPECT_EQ(RunProgram({"jack_connect", outPort, inPort}, std::chrono::seconds(10)), 0);
    const auto connected = Clock::now();

    // Record, re-queueing every returned buffer, until 1.5 s after the connection.
    std::vector<char> recorded;
    std::size_t seen = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (recorded.size() < 2u * 72000 && Clock::now() < deadline) {
        ProcessPostedMessages();
        for (; seen < window.messages.size(); ++seen) {
            const auto& m = window.messages[seen];
            if (m.message != MM_WIM_DATA || !m.live) continue;
            auto* h = reinterpret_cast<WaveHeader*>(m.lParam);
            if (Clock::now() > connected + std::chrono::milliseconds(300))
                recorded.insert(recorded.end(), h->Data, h->Data + h->BytesRecorded);
            waveInAddBuffer(in, h, sizeof(WaveHeader));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    waveOutReset(out);
    waveInReset(in);
    waveOutUnprepareHeader(out, &play, sizeof(WaveHeader));
    for (auto& h : ring) waveInUnprepareHeader(in, &h, sizeof(WaveHeader));
    EXPECT_EQ(waveOutClose(out), MMSYSERR_NOERROR);
    EXPECT_EQ(waveInClose(in), MMSYSERR_NOERROR);
    ProcessPostedMessages();

    ASSERT_GE(recorded.size(), 2u * 72000) << "too little was recorded in time";
    const auto samples = test::Samples16(recorded);
    // The delay (modulo the period) from the first samples, then every sample.
    int delay = -1;
    for (int d = 0; d < Period && delay < 0; ++d) {
        bool match = true;
        for (int i = 0; i < 64 && match; ++i) match = samples[i] == period[(i + Period - d) % Period];
        if (match) delay = d;
    }
    ASSERT_GE(delay, 0) << "the played signal is not in the recording";
    for (std::size_t i = 0; i < samples.size(); ++i)
        ASSERT_EQ(samples[i], period[(i + Period - delay) % Period]) << "sample " << i << " of the recording";
}

}  // namespace
}  // namespace velquor
