#pragma once
// The program's side of the key-hook library bin1/Knabble.so: loaded at start
// and bound by export name. A missing file or export gets one message and the
// program runs without keys. GUI thread only.

#include <cstdint>
#include <filesystem>

namespace velquor {

constexpr unsigned KeyPressedMessage = 0x0401;

std::filesystem::path KnabblePath();  // ExecutableFolder()/bin1/Knabble.so

// True when both exports are bound (also when already loaded).
bool LoadKnabble();
bool KnabbleLoaded();
// Do nothing while the library is not loaded.
void StartKeyHook(std::int64_t window);
void StopKeyHook();

}  // namespace velquor
