#pragma once
// The exchange block as a plug-in sees it: the host's POSIX shared memory,
// opened without creating it, checked (owner is this user, exact size) and
// mapped read/write. The mapping is kept while the library is loaded and
// dropped when it unloads, because mapping the block costs far more than a
// copy of it. Each use checks that the name still names the mapped block, so
// a block the host replaced is mapped afresh.

#include <cstddef>
#include <string>

namespace velquor {

constexpr std::size_t SharedBlockSize = 4194816;

// "/" + block name + "-" + the user id in decimal. Tests that run side by
// side give each process its own block with VQ_SHARED_BLOCK_SUFFIX.
std::string SharedBlockName();

// The mapped block, or nullptr when the host holds none (or one of another
// owner or size). Plug-in side; not thread-safe (GUI thread only).
unsigned char* PluginSharedBlock();

// Drops the kept mapping now (also done at unload).
void ReleasePluginSharedBlock();

}  // namespace velquor
