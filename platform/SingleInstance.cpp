#include "platform/SingleInstance.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/Paths.h"

namespace velquor {

NamedMutex::NamedMutex(const std::string& name) : name_(name) {}

NamedMutex::~NamedMutex() { release(); }

bool NamedMutex::tryAcquire() {
    if (fd_ >= 0) return true;
    error_.clear();
    std::filesystem::path file;
    try {
        file = RuntimeFolder() / (name_ + ".lock");
    } catch (const std::runtime_error& e) {
        error_ = e.what();
        return false;
    }
    // CLOEXEC: a started program must not inherit (and so keep) the lock.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error_ = "The lock file " + file.string() + " cannot be opened: " + std::strerror(errno) + ".";
        return false;
    }
    int r;
    do r = ::flock(fd, LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    if (r != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void NamedMutex::release() {
    // The file stays: removing it would let two holders lock two different files.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace velquor
