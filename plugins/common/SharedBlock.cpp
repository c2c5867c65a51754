/*
 * Finds the host's shared memory by name and keeps one mapping of it for the whole library.
 * PluginSharedBlock opens and checks the object on each call, but maps it again only when its
 * identity has changed. Any failure drops the kept mapping, so callers get null and not a stale
 * block.
 */
#include "plugins/common/SharedBlock.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "plugins/common/VelquorPlugin.h"

namespace velquor {

namespace {

struct KeptMapping {
    unsigned char* address = nullptr;
    dev_t device = 0;
    ino_t inode = 0;

    // A null address alone marks the mapping as empty; device and inode may keep old values.
    void Drop() {
        if (address) munmap(address, SharedBlockSize);
        address = nullptr;
    }
    ~KeptMapping() { Drop(); }
};

KeptMapping& Kept() {
    static KeptMapping kept;
    return kept;
}

}  // namespace

std::string SharedBlockName() {
    std::string name =
        std::string("/") + VQ_SHARED_BLOCK_NAME + "-" + std::to_string(static_cast<unsigned long>(getuid()));
    if (const char* suffix = std::getenv("VQ_SHARED_BLOCK_SUFFIX")) name += suffix;
    return name;
}

unsigned char* PluginSharedBlock() {
    KeptMapping& kept = Kept();
    const int fd = shm_open(SharedBlockName().c_str(), O_RDWR, 0);
    if (fd < 0) {
        kept.Drop();
        return nullptr;
    }
    struct stat st {};
    const bool usable = fstat(fd, &st) == 0 && st.st_uid == getuid() &&
                        st.st_size == static_cast<off_t>(SharedBlockSize) && S_ISREG(st.st_mode);
    if (!usable) {
        close(fd);
        kept.Drop();
        return nullptr;
    }
    // A recreated block can have the same name and size, so device and inode decide.
    if (!kept.address || kept.device != st.st_dev || kept.inode != st.st_ino) {
        kept.Drop();
        void* p = mmap(nullptr, SharedBlockSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (p != MAP_FAILED) {
            kept.address = static_cast<unsigned char*>(p);
            kept.device = st.st_dev;
            kept.inode = st.st_ino;
        }
    }
    // The mapping stays valid after its descriptor is closed.
    close(fd);
    return kept.address;
}

void ReleasePluginSharedBlock() { Kept().Drop(); }

}  // namespace velquor
