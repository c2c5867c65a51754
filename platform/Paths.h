#pragma once
// Where the program's files live.

#include <filesystem>

namespace velquor {

// $XDG_CONFIG_HOME/Velquor (~/.config/Velquor when unset); created on demand.
std::filesystem::path ConfigFolder();
// Per-user runtime folder, mode 0700: $XDG_RUNTIME_DIR/velquor, else /tmp/velquor-<uid>.
std::filesystem::path RuntimeFolder();
// The folder of the running executable; "Data", "plugins" and "bin1" lie beside it.
// VQ_BIN_DIR overrides it (tests run from another folder).
std::filesystem::path ExecutableFolder();

}  // namespace velquor
