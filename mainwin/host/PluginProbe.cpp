#include "mainwin/host/PluginProbe.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/Paths.h"

extern char** environ;

namespace velquor {

namespace {

using FileKey = std::tuple<std::string, std::uintmax_t, std::int64_t>;

std::map<FileKey, ProbeOutcome>& Results() {
    static std::map<FileKey, ProbeOutcome> results;
    return results;
}

int runs = 0;
bool loaded = false;

// The results of earlier runs of this session: one line per file,
// "outcome size time path", in the per-user runtime folder.
std::filesystem::path CacheFile() { return RuntimeFolder() / "plugin-probes.txt"; }

void LoadCache() {
    if (loaded) return;
    loaded = true;
    std::ifstream in(CacheFile());
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        int outcome = -1;
        std::uintmax_t size = 0;
        std::int64_t time = 0;
        std::string path;
        if (!(fields >> outcome >> size >> time) || outcome < 0 || outcome > static_cast<int>(ProbeOutcome::Hung))
            continue;
        fields.get();  // the one space before the path
        std::getline(fields, path);
        if (!path.empty()) Results()[{path, size, time}] = static_cast<ProbeOutcome>(outcome);
    }
}

void SaveCache() {
    const std::filesystem::path file = CacheFile();
    const std::filesystem::path temporary = file.string() + ".new";
    {
        std::ofstream out(temporary, std::ios::trunc);
        for (const auto& [key, outcome] : Results())
            out << static_cast<int>(outcome) << ' ' << std::get<1>(key) << ' ' << std::get<2>(key) << ' '
                << std::get<0>(key) << '\n';
        if (!out) return;  // a cache that cannot be written only costs probes
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
}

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
    std::string self = std::to_string(getpid());
    std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>(file.c_str()), self.data(), nullptr};

    // The child's output is of no use to the user: it goes nowhere.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // The end signals of a terminal or a logout are the program's to handle; one that ended the probe would count
    // as a crash of the plug-in and keep it out for the rest of the session. The probe ends by itself, by the time
    // limit or with the program (it dies with its parent).
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t endSignals;
    sigemptyset(&endSignals);
    for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&endSignals, s);
    posix_spawnattr_setsigmask(&attributes, &endSignals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    pid_t child = 0;
    const int rc = posix_spawn(&child, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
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
    LoadCache();
    FileKey key;
    const bool keyed = KeyOf(library, key);
    if (keyed) {
        auto it = Results().find(key);
        if (it != Results().end()) return it->second;
    }
    const ProbeOutcome outcome = RunChild(library, options);
    if (keyed && outcome != ProbeOutcome::NoProbe) {
        Results()[key] = outcome;
        SaveCache();
    }
    return outcome;
}

void ClearProbeResults() {
    Results().clear();
    std::error_code ec;
    std::filesystem::remove(CacheFile(), ec);
    loaded = true;
    runs = 0;
}

void ReloadProbeResults() {
    Results().clear();
    loaded = false;
    runs = 0;
}

int ProbeRuns() { return runs; }

}  // namespace velquor
