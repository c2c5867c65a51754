#pragma once
// The host's exchange block: POSIX shared memory of 4,194,816 bytes under the
// per-user name of SharedBlockName(), mode 0600. MapSharedMemory creates it at
// start (a stale block left by a crashed run is removed first) and maps it for
// the whole run; UnmapSharedMemory unmaps and unlinks it. The block is also
// unlinked when the program exits without UnmapSharedMemory.

#include <cstddef>

namespace velquor {

// False (with an error box) when the block cannot be created or mapped; the
// exchanges then move nothing.
bool MapSharedMemory();
void UnmapSharedMemory();

// The mapped block, or nullptr.
unsigned char* SharedMemoryView();
std::size_t SharedMemorySize();

}  // namespace velquor
