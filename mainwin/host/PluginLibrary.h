#pragma once
// One load of a plug-in library: dlopen(RTLD_NOW | RTLD_LOCAL) on
// construction, dlclose on destruction. Loads of one path share the library;
// it is unloaded (and its globals and windows go) when the last load ends.

#include <string>

namespace velquor {

class PluginLibrary {
public:
    PluginLibrary() = default;  // no load
    explicit PluginLibrary(const std::string& path);
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;
    PluginLibrary(PluginLibrary&& other) noexcept;
    PluginLibrary& operator=(PluginLibrary&& other) noexcept;

    bool Loaded() const { return handle_ != nullptr; }
    const std::string& Error() const { return error_; }  // the loader's reason when not loaded

    // An export by its exact name, or nullptr.
    void* Symbol(const char* name) const;
    template <typename F>
    F Function(const char* name) const {
        return reinterpret_cast<F>(Symbol(name));
    }

private:
    void* handle_ = nullptr;
    std::string error_;
};

// True when the library of this path is loaded in the process already, so a
// load of it runs none of its code.
bool PluginLibraryResident(const std::string& path);

// A file name the scan takes for a library: ending in ".so" or holding ".so.", any case.
bool IsPluginLibraryName(const std::string& fileName);

}  // namespace velquor
