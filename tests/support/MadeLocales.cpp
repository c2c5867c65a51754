/*
 * Compiles locales into a temporary folder with localedef, and points LOCPATH there from the first
 * success until destruction.
 */
#include "tests/support/MadeLocales.h"

#include <cstdlib>
#include <filesystem>

namespace velquor::test {

bool MadeLocales::Make(const std::string& source, const std::string& name, const std::string& category) {
    const std::string command =
        "localedef -c -i '" + source + "' -f UTF-8 '" + (dir_ / name).string() + "' >/dev/null 2>&1";
    // The exit status is not trusted, since localedef -c can report warnings yet write the locale.
    if (std::system(command.c_str()) == -1 || !std::filesystem::exists(dir_ / name / category)) return false;
    // Saved once, or a second call would record this folder as the old value.
    if (!pathSet_) {
        if (const char* p = std::getenv("LOCPATH")) oldLocPath_ = p;
        setenv("LOCPATH", dir_.path().c_str(), 1);
        pathSet_ = true;
    }
    return true;
}

MadeLocales::~MadeLocales() {
    if (!pathSet_) return;
    if (oldLocPath_)
        setenv("LOCPATH", oldLocPath_->c_str(), 1);
    else
        unsetenv("LOCPATH");
}

}  // namespace velquor::test
