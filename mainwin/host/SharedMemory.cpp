/*
 * Creates one POSIX shared memory block, maps it and keeps its address in a file-level pointer
 * that doubles as the state: non-null means mapped. Mapping and unmapping both test that pointer
 * first, so a repeated call changes nothing. The exit hook unlinks a block that is still mapped
 * when the program ends through exit.
 */
#include "mainwin/host/SharedMemory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/MessageBox.h"
#include "plugins/common/SharedBlock.h"

namespace velquor {

namespace {

unsigned char* view = nullptr;
std::string mappedName;  // the name at creation: the environment may change before exit
bool exitHookInstalled = false;

void UnlinkAtExit() {
    if (view) shm_unlink(mappedName.c_str());
}

}  // namespace

bool MapSharedMemory() {
    if (view) return true;
    const std::string name = SharedBlockName();
    shm_unlink(name.c_str());  // a stale block of a crashed run
    // O_EXCL makes this fail if the name has come back since the unlink, so the block is one
    // created here.
    const int fd = shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    if (fd < 0) {
        MessageDlg("Shared memory " + name + " could not be created: " + std::strerror(errno), MsgType::Error);
        return false;
    }
    fchmod(fd, 0600);  // whatever the umask
    void* p = MAP_FAILED;
    if (ftruncate(fd, static_cast<off_t>(SharedBlockSize)) == 0)
        p = mmap(nullptr, SharedBlockSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    // close may overwrite errno, so the reason for a failed ftruncate or mmap is kept first. The
    // mapping stays valid without the descriptor.
    const int savedErrno = errno;
    close(fd);
    if (p == MAP_FAILED) {
        shm_unlink(name.c_str());
        MessageDlg("Shared memory " + name + " could not be mapped: " + std::strerror(savedErrno), MsgType::Error);
        return false;
    }
    view = static_cast<unsigned char*>(p);
    mappedName = name;
    if (!exitHookInstalled) {
        std::atexit(UnlinkAtExit);
        exitHookInstalled = true;
    }
    return true;
}

void UnmapSharedMemory() {
    if (!view) return;
    munmap(view, SharedBlockSize);
    view = nullptr;
    shm_unlink(mappedName.c_str());
}

unsigned char* SharedMemoryView() { return view; }
std::size_t SharedMemorySize() { return view ? SharedBlockSize : 0; }

}  // namespace velquor
