#include "mainwin/host/PluginProbe.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <thread>
#include <tuple>
#include <vector>

extern char** environ;

namespace velquor {

namespace {

using FileKey = std::tuple<std::string, std::uintmax_t, std::int64_t>;

std::map<FileKey, ProbeOutcome>& Results() {
    static std::map<FileKey, ProbeOutcome> results;
    return results;
}

int runs = 0;

bool KeyOf(const std::filesystem::path& library, FileKey& key) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(library, ec);
    if (ec) return false;
    const auto time = std::filesystem::last_write_time(library, ec);
    if (ec) return false;
    key = {std::filesystem::absolute(library).string(), size,
           static_cast<std::int64_t>(time.time_since_epoch().count())};
    return true;
}

ProbeOutcome RunChild(const std::filesystem::path& library, const ProbeOptions& options) {
    const std::string program = options.program.string();
    const std::string file = library.string();
    std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>(file.c_str()), nullptr};

    // The child's output is of no use to the user: it goes nowhere.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int rc = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return ProbeOutcome::NoProbe;
    ++runs;

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(options.timeLimitMs);
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) break;
        if (done < 0) return ProbeOutcome::Crashed;
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return ProbeOutcome::Hung;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 3)) return ProbeOutcome::Answered;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) return ProbeOutcome::NoProbe;  // exec failed
    return ProbeOutcome::Crashed;
}

}  // namespace

ProbeOutcome ProbePluginFile(const std::filesystem::path& library, const ProbeOptions& options) {
    FileKey key;
    const bool keyed = KeyOf(library, key);
    if (keyed) {
        auto it = Results().find(key);
        if (it != Results().end()) return it->second;
    }
    const ProbeOutcome outcome = RunChild(library, options);
    if (keyed && outcome != ProbeOutcome::NoProbe) Results()[key] = outcome;
    return outcome;
}

void ClearProbeResults() {
    Results().clear();
    runs = 0;
}

int ProbeRuns() { return runs; }

}  // namespace velquor
