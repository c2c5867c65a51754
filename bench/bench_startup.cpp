// Start-up time of the program: build/bin/Velquor is started 20 times
// offscreen, each time with a fresh configuration folder and without the
// start window, and timed from the spawn to the main window's first paint
// (the program reports it when VQ_REPORT_FIRST_PAINT is set). Prints the
// median, the minimum and the maximum; the goal is a median below 0.3 s.

#include <spawn.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int Runs = 20;
constexpr double GoalSeconds = 0.3;

std::filesystem::path programPath(const char* argv0) {
    if (const char* bin = std::getenv("VQ_BIN_DIR")) return std::filesystem::path(bin) / "Velquor";
    // build/bench/bench_startup -> build/bin/Velquor
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "bin" / "Velquor";
    (void)argv0;
}

std::string exchangeBlockSuffix() { return "-startup-" + std::to_string(getpid()); }

// The killed starts never remove their exchange block (a file under /dev/shm on Linux).
void removeExchangeBlock() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/shm", ec)) {
        const std::string name = entry.path().filename().string();
        const std::string suffix = exchangeBlockSuffix();
        if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            std::filesystem::remove(entry.path(), ec);
    }
}

// Seconds from spawn to the "first paint" line; negative on failure.
double timeOneStart(const std::filesystem::path& program, const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder / "config" / "Velquor");
    std::filesystem::create_directories(folder / "runtime");
    std::filesystem::permissions(folder / "runtime", std::filesystem::perms::owner_all);
    std::ofstream(folder / "config" / "Velquor" / "Velquor.ini") << "[Private]\nDoSplash=0\n";

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        if (v.rfind("XDG_CONFIG_HOME=", 0) && v.rfind("XDG_RUNTIME_DIR=", 0) && v.rfind("QT_QPA_PLATFORM=", 0) &&
            v.rfind("VQ_SHARED_BLOCK_SUFFIX=", 0))
            env.push_back(v);
    }
    // Its own plug-in exchange block: a start replaces the block of that name, and a
    // Velquor the user has open would lose its plug-ins' data.
    env.push_back("VQ_SHARED_BLOCK_SUFFIX=" + exchangeBlockSuffix());
    env.push_back("XDG_CONFIG_HOME=" + (folder / "config").string());
    env.push_back("XDG_RUNTIME_DIR=" + (folder / "runtime").string());
    env.push_back("QT_QPA_PLATFORM=offscreen");
    env.push_back("VQ_REPORT_FIRST_PAINT=1");
    std::vector<char*> envp;
    for (std::string& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string path = program.string();
    char* argv[] = {path.data(), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    double seconds = -1;
    if (spawned == 0) {
        std::string text;
        char buffer[256];
        pollfd p{out[0], POLLIN, 0};
        while (text.find("first paint") == std::string::npos && poll(&p, 1, 20000) > 0) {
            const ssize_t n = read(out[0], buffer, sizeof buffer);
            if (n <= 0) break;
            text.append(buffer, static_cast<std::size_t>(n));
        }
        if (text.find("first paint") != std::string::npos)
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    close(out[0]);
    return seconds;
}

}  // namespace

int main(int, char** argv) {
    const std::filesystem::path program = programPath(argv[0]);
    std::vector<double> times;
    for (int run = 0; run < Runs; ++run) {
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("velquor-startup-" + std::to_string(getpid()) + "-" + std::to_string(run));
        const double t = timeOneStart(program, folder);
        std::filesystem::remove_all(folder);
        if (t < 0) {
            removeExchangeBlock();
            std::fprintf(stderr, "run %d: %s did not paint its main window\n", run + 1, program.c_str());
            return 1;
        }
        times.push_back(t);
    }
    removeExchangeBlock();
    std::sort(times.begin(), times.end());
    const double median = (times[Runs / 2 - 1] + times[Runs / 2]) / 2;
    std::printf("Velquor start to first paint, %d runs: median %.3f s, min %.3f s, max %.3f s (goal: median below %.1f s) %s\n",
                Runs, median, times.front(), times.back(), GoalSeconds, median < GoalSeconds ? "OK" : "SLOW");
    return 0;
}
