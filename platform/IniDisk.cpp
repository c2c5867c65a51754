/*
 * Reads, locks and replaces whole files with plain POSIX calls. A write goes to a fresh temporary
 * beside the target, is forced to disk and then renamed over it, so a reader finds either the old
 * content or the new. The process id in the temporary's name keeps writers apart, and
 * RemoveStaleTemporaries reads it back to learn whether the writer still runs.
 */
#include "platform/IniDisk.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velquor::ini {

namespace {

std::string ErrnoText(const std::string& what, const std::filesystem::path& p, int err) {
    return what + " " + p.string() + ": " + std::strerror(err);
}

// write may take only part of the text, so the loop goes on from where it stopped. On false, errno
// still holds the reason and the caller must read it at once.
bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

constexpr const char* TemporaryInfix = ".tmp.";
constexpr std::time_t StaleTemporarySeconds = 3600;

// True for "<name>.tmp.<pid>.<count>", our temporary name of a write of `name`.
bool IsTemporaryOf(const std::string& file, const std::string& name, pid_t& pid) {
    const std::string prefix = name + TemporaryInfix;
    if (file.compare(0, prefix.size(), prefix) != 0) return false;
    const std::string rest = file.substr(prefix.size());
    const std::size_t dot = rest.find('.');
    auto digits = [](const std::string& t) {
        // At most nine digits, so the number fits a pid_t. After the prefix, "1234.7" passes with
        // pid 1234, while "1234.7.bak" is refused.
        return !t.empty() && t.size() < 10 && t.find_first_not_of("0123456789") == std::string::npos;
    };
    if (dot == std::string::npos || !digits(rest.substr(0, dot)) || !digits(rest.substr(dot + 1))) return false;
    pid = static_cast<pid_t>(std::stol(rest.substr(0, dot)));
    return true;
}

}  // namespace

ReadResult ReadWholeFile(const std::filesystem::path& p, std::string& out, std::string& error) {
    out.clear();
    struct stat before {};
    // Tested before the open, because opening a device can already have an effect. The fstat below
    // tests again what was really opened, in case the path changed in between.
    if (::stat(p.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) {
        error = p.string() + " is not a regular file";
        return ReadResult::Failed;
    }
    // O_NONBLOCK keeps the open from waiting for a writer if a FIFO has taken the file's place.
    int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        error = ErrnoText("cannot open", p, errno);
        return ReadResult::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = p.string() + " is not a regular file";
        ::close(fd);
        return ReadResult::Failed;
    }
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = ErrnoText("cannot read", p, errno);
            ::close(fd);
            return ReadResult::Failed;
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ReadResult::Ok;
}


FileLock::FileLock(const std::filesystem::path& p) {
    fd_ = ::open(p.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        error_ = ErrnoText("cannot open the lock file", p, errno);
        return;
    }
    // Waits as long as another holder keeps the lock; an interrupting signal only restarts the
    // wait.
    while (::flock(fd_, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        error_ = ErrnoText("cannot lock", p, errno);
        ::close(fd_);
        fd_ = -1;
        return;
    }
}

FileLock::~FileLock() {
    // Closing the descriptor releases the lock; the lock file itself stays.
    if (fd_ >= 0) ::close(fd_);
}

bool IsReadOnly(const std::filesystem::path& target) {
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0) return false;
    // access lets the super-user write even without write permission bits, so the mode is tested
    // as well. A target that cannot be examined, such as a missing one, counts as writable.
    return ::access(target.c_str(), W_OK) != 0 || (st.st_mode & 0222) == 0;
}



void RemoveStaleTemporaries(const std::filesystem::path& target) {
    std::error_code ec;
    const auto folder = target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
    const std::string name = target.filename().string();
    const std::time_t now = std::time(nullptr);
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        pid_t pid = 0;
        if (!IsTemporaryOf(entry.path().filename().string(), name, pid)) continue;
        struct stat st {};
        if (::lstat(entry.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
        // Signal 0 only asks whether the process exists. EPERM would mean it runs under another
        // user, so only ESRCH counts as gone. The age test below covers a pid that another process
        // has since taken.
        const bool writerGone = pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH;
        const bool old = now - st.st_mtime > StaleTemporarySeconds;
        if (writerGone || old) ::unlink(entry.path().c_str());
    }
}

bool ReplaceFile(const std::filesystem::path& target, const std::string& text, std::string& error) {
    static std::atomic<unsigned> counter{0};
    std::filesystem::path tmp = target;
    tmp += TemporaryInfix + std::to_string(::getpid()) + "." + std::to_string(counter++);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) { error = ErrnoText("cannot create", tmp, errno); return false; }
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);  // keep the file's mode
    bool ok = WriteAll(fd, text);
    int err = errno;
    // Without the flush, a power loss after the rename could leave the new name on a file whose
    // data never reached the disk.
    if (ok && ::fsync(fd) != 0) { ok = false; err = errno; }
    if (::close(fd) != 0 && ok) { ok = false; err = errno; }
    if (ok && ::rename(tmp.c_str(), target.c_str()) != 0) {
        error = ErrnoText("cannot replace", target, errno);
        ::unlink(tmp.c_str());
        return false;
    }
    if (!ok) {
        error = ErrnoText("cannot write", tmp, err);
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace velquor::ini
