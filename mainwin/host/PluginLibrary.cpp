/*
 * Owns one dlopen handle per object, so a library stays loaded as long as some object holds it. A
 * null handle means no load, and the destructor, the moves and Symbol all test for it, so they
 * work on an empty or moved-from object.
 */
#include "mainwin/host/PluginLibrary.h"

#include <dlfcn.h>

#include <utility>

#include "platform/AsciiCase.h"

namespace velquor {

PluginLibrary::PluginLibrary(const std::string& path) {
    dlerror();
    // RTLD_NOW makes an unresolved function fail here, not in a later call.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* reason = dlerror();
        error_ = reason ? reason : "unknown error";
    }
}

PluginLibrary::~PluginLibrary() {
    if (handle_) dlclose(handle_);
}

PluginLibrary::PluginLibrary(PluginLibrary&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), error_(std::move(other.error_)) {}

PluginLibrary& PluginLibrary::operator=(PluginLibrary&& other) noexcept {
    if (this != &other) {
        if (handle_) dlclose(handle_);
        handle_ = std::exchange(other.handle_, nullptr);
        error_ = std::move(other.error_);
    }
    return *this;
}

void* PluginLibrary::Symbol(const char* name) const { return handle_ ? dlsym(handle_, name) : nullptr; }

bool PluginLibraryResident(const std::string& path) {
    // A hit adds a reference, so it must be closed again even though nothing new was loaded.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

bool IsPluginLibraryName(const std::string& fileName) {
    const std::string lower = AsciiLower(fileName);
    const bool endsInSo = lower.size() > 3 && lower.compare(lower.size() - 3, 3, ".so") == 0;
    return endsInSo || lower.find(".so.") != std::string::npos;
}

}  // namespace velquor
