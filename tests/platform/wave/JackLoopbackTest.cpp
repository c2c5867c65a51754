// Plays and records through PortAudio on a JACK server that the test starts
// itself (dummy driver, a server name of its own), with the stream's output
// port connected to its input port: the recording must hold the played
// signal, sample for sample, at one constant delay.

#include <filesystem>
#include <memory>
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

#include "platform/wave/PortAudioCard.h"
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
    explicit JackServer(std::string name) : name_(std::move(name)) { start(); }
    ~JackServer() { stop(); }
    void start() {
        pid_ = Spawn({"jackd", "--no-realtime", "-n", name_, "-d", "dummy", "-r", "48000", "-p", "1024"});
    }
    // A server ends on SIGTERM only: one that is killed keeps its place in
    // JACK's table of servers, and a full table lets no server start.
    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        if (WaitFor(pid_, std::chrono::seconds(5)) < 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
        // The clients' semaphores outlive the server; they carry its name.
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator("/dev/shm", ec))
            if (entry.path().filename().string().find(name_) != std::string::npos)
                std::filesystem::remove(entry.path(), ec);
    }
    bool ready() const {
        return pid_ > 0 && RunProgram({"jack_wait", "-s", name_, "-w", "-t", "10"}, std::chrono::seconds(15)) == 0;
    }
    // Starts the server again until it is up; a busy machine sometimes loses a start.
    bool restart(int attempts = 3) {
        for (int i = 0; i < attempts; ++i) {
            stop();
            start();
            if (ready()) return true;
        }
        return false;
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

// ---- the stream's faults -------------------------------------------------------

// A server of its own for each test, and the JACK devices as the lists show them now.
class JackStream : public ::testing::Test {
protected:
    void SetUp() override {
        if (!OnPath("jackd")) GTEST_SKIP() << "jackd2 is not installed (scripts/install-deps)";
        static int serial = 0;
        name_ = "velquor-fault-" + std::to_string(getpid()) + "-" + std::to_string(++serial);
        server_ = std::make_unique<JackServer>(name_);
        ASSERT_TRUE(server_->ready() || server_->restart()) << "the JACK server did not come up";
        setenv("JACK_DEFAULT_SERVER", name_.c_str(), 1);
        test::EnsureCoreApplication();
        findDevices();
        ASSERT_GT(outDevice_, 0u) << "PortAudio lists no JACK output";
        ASSERT_GT(inDevice_, 0u) << "PortAudio lists no JACK input";
    }
    void TearDown() override {
        testing_hooks::HoldPortAudioPump(false);
        close();
    }

    void findDevices() {
        outDevice_ = FindJackDevice<WaveOutCaps>(waveOutGetNumDevs(), waveOutGetDevCaps);
        inDevice_ = FindJackDevice<WaveInCaps>(waveInGetNumDevs(), waveInGetDevCaps);
    }

    // Opens both sides and queues the input ring; nothing runs yet.
    void open() {
        const WaveFormat format = test::PcmFormat(1, 48000, 16);
        ASSERT_EQ(waveOutOpen(&out_, outDevice_, &format, window_.handle(), 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
        ASSERT_EQ(waveInOpen(&in_, inDevice_, &format, window_.handle(), 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
        playBytes_.assign(2 * 4800, 0);
        for (std::size_t i = 0; i < playBytes_.size(); i += 2) playBytes_[i + 1] = static_cast<char>(0x20);
        play_ = WaveHeader{};
        play_.Data = playBytes_.data();
        play_.BufferLength = static_cast<std::uint32_t>(playBytes_.size());
        play_.Flags = WHDR_BEGINLOOP | WHDR_ENDLOOP;
        play_.Loops = 1000;
        ASSERT_EQ(waveOutPrepareHeader(out_, &play_, sizeof(WaveHeader)), MMSYSERR_NOERROR);
        for (int i = 0; i < RingBuffers; ++i) {
            ringBytes_[i].assign(BufferBytes, 0);
            ring_[i] = WaveHeader{};
            ring_[i].Data = ringBytes_[i].data();
            ring_[i].BufferLength = BufferBytes;
            ASSERT_EQ(waveInPrepareHeader(in_, &ring_[i], sizeof(WaveHeader)), MMSYSERR_NOERROR);
            ASSERT_EQ(waveInAddBuffer(in_, &ring_[i], sizeof(WaveHeader)), MMSYSERR_NOERROR);
        }
    }

    // Delivers the posted messages for a while, re-queueing every returned input buffer.
    int run(std::chrono::milliseconds duration) {
        int blocks = 0;
        const auto until = Clock::now() + duration;
        while (Clock::now() < until) {
            ProcessPostedMessages();
            for (; seen_ < window_.messages.size(); ++seen_) {
                const auto& m = window_.messages[seen_];
                if (m.message != MM_WIM_DATA || !m.live) continue;
                ++blocks;
                waveInAddBuffer(in_, reinterpret_cast<WaveHeader*>(m.lParam), sizeof(WaveHeader));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return blocks;
    }

    void close() {
        if (out_ != NoWaveHandle) {
            waveOutReset(out_);
            waveOutUnprepareHeader(out_, &play_, sizeof(WaveHeader));
            EXPECT_EQ(waveOutClose(out_), MMSYSERR_NOERROR);
            out_ = NoWaveHandle;
        }
        if (in_ != NoWaveHandle) {
            waveInReset(in_);
            for (auto& h : ring_) waveInUnprepareHeader(in_, &h, sizeof(WaveHeader));
            EXPECT_EQ(waveInClose(in_), MMSYSERR_NOERROR);
            in_ = NoWaveHandle;
        }
        ProcessPostedMessages();
    }

    WaveDataLoss outputLoss() {
        WaveDataLoss loss;
        EXPECT_EQ(waveOutGetDataLoss(out_, &loss, sizeof loss), MMSYSERR_NOERROR);
        return loss;
    }
    WaveDataLoss inputLoss() {
        WaveDataLoss loss;
        EXPECT_EQ(waveInGetDataLoss(in_, &loss, sizeof loss), MMSYSERR_NOERROR);
        return loss;
    }

    static constexpr int RingBuffers = 4, BufferBytes = 8192;
    std::string name_;
    std::unique_ptr<JackServer> server_;
    unsigned outDevice_ = 0, inDevice_ = 0;
    test::RecordingWindow window_;
    HWaveOut out_ = NoWaveHandle;
    HWaveIn in_ = NoWaveHandle;
    std::vector<char> playBytes_;
    WaveHeader play_;
    std::vector<char> ringBytes_[RingBuffers];
    WaveHeader ring_[RingBuffers];
    std::size_t seen_ = 0;
};

// The output ring is full before the device asks for its first block: a
// quiet run starts with the signal and loses nothing on either side.
TEST_F(JackStream, AQuietRunStartsWithTheSignalAndLosesNothing) {
    open();
    ASSERT_EQ(waveOutWrite(out_, &play_, sizeof(WaveHeader)), MMSYSERR_NOERROR);
    ASSERT_EQ(waveInStart(in_), MMSYSERR_NOERROR);
    EXPECT_GT(run(std::chrono::milliseconds(800)), 0);
    const WaveDataLoss out = outputLoss(), in = inputLoss();
    EXPECT_EQ(out.events, 0u) << out.frames << " frames of silence";
    EXPECT_EQ(in.events, 0u) << in.frames << " frames dropped";
    MMTime played;
    ASSERT_EQ(waveOutGetPosition(out_, &played, sizeof played), MMSYSERR_NOERROR);
    EXPECT_GT(played.Bytes, 2u * 24000);  // the device played from its first block on
}

// A pump that the system holds up: the device keeps asking for output and
// delivering input, the rings run empty and full, and both are counted.
TEST_F(JackStream, AStalledPumpIsCountedAsUnderrunsAndOverruns) {
    open();
    ASSERT_EQ(waveOutWrite(out_, &play_, sizeof(WaveHeader)), MMSYSERR_NOERROR);
    ASSERT_EQ(waveInStart(in_), MMSYSERR_NOERROR);
    run(std::chrono::milliseconds(200));
    testing_hooks::HoldPortAudioPump(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(1800));  // longer than the input ring holds (1.4 s)
    testing_hooks::HoldPortAudioPump(false);
    run(std::chrono::milliseconds(200));
    const WaveDataLoss out = outputLoss(), in = inputLoss();
    EXPECT_GE(out.events, 1u);
    EXPECT_GE(out.frames, 1024u);
    EXPECT_GE(in.events, 1u);
    EXPECT_GE(in.frames, 1024u);
    EXPECT_GT(run(std::chrono::milliseconds(200)), 0);  // and the stream runs on
}

// A stream that cannot start fails the call that started it, with
// PortAudio's reason, instead of leaving a silent device behind.
TEST_F(JackStream, AStreamThatCannotStartFailsTheCallThatStartsIt) {
    open();
    server_->stop();  // the server goes away between the open and the start
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const MMResult r = waveOutWrite(out_, &play_, sizeof(WaveHeader));
    EXPECT_EQ(r, WAVERR_STARTFAILED);
    char text[MaxErrorText];
    ASSERT_EQ(waveOutGetErrorText(r, text, sizeof text), MMSYSERR_NOERROR);
    EXPECT_EQ(std::string(text).rfind("The audio device could not be started. (", 0), 0u) << text;
    EXPECT_EQ(waveInStart(in_), WAVERR_STARTFAILED);  // tried again, failed again
}

// PortAudio fixes its device list when it starts: a server that went away
// and came back is found again when the list is asked for, and opens.
TEST_F(JackStream, ARestartedServerIsFoundAgainAndOpens) {
    server_->stop();
    findDevices();
    EXPECT_EQ(outDevice_, 0u) << "a JACK device is listed without a server";
    ASSERT_TRUE(server_->restart()) << "the JACK server did not come up again";
    findDevices();
    ASSERT_GT(outDevice_, 0u);
    ASSERT_GT(inDevice_, 0u);
    open();
    ASSERT_EQ(waveOutWrite(out_, &play_, sizeof(WaveHeader)), MMSYSERR_NOERROR);
    ASSERT_EQ(waveInStart(in_), MMSYSERR_NOERROR);
    EXPECT_GT(run(std::chrono::milliseconds(400)), 0);
}

// A server that goes away under a running stream: the input still queued is
// counted as lost and comes back, so a recording learns of it, and the sides
// close at once instead of waiting for a server that will not answer. Last
// here: PortAudio keeps that stream and is not started afresh in this process.
TEST_F(JackStream, AServerGoneUnderARunningStreamEndsTheRecordingAndClosesAtOnce) {
    open();
    ASSERT_EQ(waveOutWrite(out_, &play_, sizeof(WaveHeader)), MMSYSERR_NOERROR);
    ASSERT_EQ(waveInStart(in_), MMSYSERR_NOERROR);
    ASSERT_GT(run(std::chrono::milliseconds(300)), 0);
    ASSERT_EQ(inputLoss().events, 0u);
    server_->stop();
    EXPECT_GT(run(std::chrono::milliseconds(1000)), 0);
    const WaveDataLoss in = inputLoss();
    EXPECT_EQ(in.events, 1u);
    EXPECT_GT(in.frames, 0u);
    const auto start = Clock::now();
    close();
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(20)) << "the close waited for the server";
    EXPECT_EQ(WaveOpenHandleCount(), 0u);
}

}  // namespace
}  // namespace velquor
