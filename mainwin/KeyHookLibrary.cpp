#include "mainwin/KeyHookLibrary.h"

#include <dlfcn.h>

#include "platform/MessageBox.h"
#include "platform/Paths.h"

namespace velquor {

namespace {

using StartFunc = void (*)(std::int64_t);
using StopFunc = void (*)();

void* library = nullptr;
StartFunc start = nullptr;
StopFunc stop = nullptr;

}  // namespace

std::filesystem::path KnabblePath() { return ExecutableFolder() / "bin1" / "Knabble.so"; }

bool LoadKnabble() {
    if (library) return true;
    const std::filesystem::path file = KnabblePath();
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        MessageDlg("Key library not found: " + file.string() + "\rPause, Ctrl+Break and F5 are not available.",
                   MsgType::Warning);
        return false;
    }
    auto s = reinterpret_cast<StartFunc>(dlsym(handle, "Knabble_Start"));
    auto t = reinterpret_cast<StopFunc>(dlsym(handle, "Knabble_Stop"));
    if (!s || !t) {
        dlclose(handle);
        MessageDlg("The key library " + file.string() + " lacks " + (s ? "Knabble_Stop" : "Knabble_Start") +
                       "\rPause, Ctrl+Break and F5 are not available.",
                   MsgType::Warning);
        return false;
    }
    library = handle;
    start = s;
    stop = t;
    return true;
}

bool KnabbleLoaded() { return library != nullptr; }

void StartKeyHook(std::int64_t window) {
    if (start) start(window);
}

void StopKeyHook() {
    if (stop) stop();
}

}  // namespace velquor
