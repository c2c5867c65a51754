/*
 * Finds the program's folders from environment variables, falling back to the password database,
 * /tmp and /proc. Nothing is cached, so a call looks at the environment and the disk afresh.
 * Failure to create the configuration folder is passed over, whereas the runtime folder is
 * returned only after its type, owner and mode have passed.
 */
#include "platform/Paths.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velquor {

namespace {

// An environment variable that names an absolute path (the XDG rules ignore relative ones).
const char* AbsoluteEnv(const char* name) {
    const char* v = std::getenv(name);
    // An empty value counts as unset too, because its first character is the terminating zero.
    return (v && v[0] == '/') ? v : nullptr;
}

std::filesystem::path HomeFolder() {
    if (const char* home = AbsoluteEnv("HOME")) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    throw std::runtime_error("Velquor cannot find the home folder: HOME is not set");
}

[[noreturn]] void Refuse(const std::filesystem::path& p, const std::string& why) {
    throw std::runtime_error("The runtime folder " + p.string() + " cannot be used: " + why +
                             ". Remove it or set XDG_RUNTIME_DIR to a private folder.");
}

}  // namespace

std::filesystem::path ConfigFolder() {
    std::filesystem::path base;
    if (const char* xdg = AbsoluteEnv("XDG_CONFIG_HOME")) base = xdg;
    else base = HomeFolder() / ".config";
    std::filesystem::path folder = base / "Velquor";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);  // a failure shows at the first write
    return folder;
}

std::filesystem::path RuntimeFolder() {
    std::filesystem::path folder;
    struct stat st {};
    const char* xdg = AbsoluteEnv("XDG_RUNTIME_DIR");
    // stat follows links, so the variable may name a link to a folder. Otherwise user id 1000, for
    // example, gets /tmp/velquor-1000.
    if (xdg && ::stat(xdg, &st) == 0 && S_ISDIR(st.st_mode))
        folder = std::filesystem::path(xdg) / "velquor";
    else
        folder = "/tmp/velquor-" + std::to_string(::getuid());

    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        Refuse(folder, std::string("it cannot be created (") + std::strerror(errno) + ")");
    // lstat: in a shared /tmp another user may have put a link or a folder of theirs in its place.
    if (::lstat(folder.c_str(), &st) != 0) Refuse(folder, std::strerror(errno));
    if (!S_ISDIR(st.st_mode)) Refuse(folder, "it is not a folder");
    // The owner is checked before the mode, so chmod runs only on this user's folder. A link has
    // already failed the folder test, because lstat describes the link itself.
    if (st.st_uid != ::geteuid()) Refuse(folder, "it belongs to another user");
    if ((st.st_mode & 0777) != 0700 && ::chmod(folder.c_str(), 0700) != 0)
        Refuse(folder, std::string("its mode is not 0700 and cannot be set (") + std::strerror(errno) + ")");
    return folder;
}

std::filesystem::path ExecutableFolder() {
    if (const char* bin = std::getenv("VQ_BIN_DIR"); bin && *bin) return bin;
    std::error_code ec;
    // The link gives the executable's own path, whatever the working folder or the command line
    // says.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) throw std::runtime_error("Velquor cannot find its own folder: /proc/self/exe: " + ec.message());
    return exe.parent_path();
}

}  // namespace velquor
