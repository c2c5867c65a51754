#include "tests/support/TurkishLocale.h"

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <filesystem>

namespace velquor::test {

namespace {
bool TurkishCaseMapping() { return std::toupper('i') != 'I' && std::tolower('I') != 'i'; }
}  // namespace

TurkishLocale::TurkishLocale() : old_(std::setlocale(LC_CTYPE, nullptr)) {
    for (const char* name : {"tr_TR.UTF-8", "tr_TR.utf8"})
        if (std::setlocale(LC_CTYPE, name)) {
            active_ = TurkishCaseMapping();
            return;
        }
    const std::string command = "localedef -c -i tr_TR -f UTF-8 '" + (dir_ / "tr_TR.UTF-8").string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) == -1 || !std::filesystem::exists(dir_ / "tr_TR.UTF-8" / "LC_CTYPE")) return;
    if (const char* p = std::getenv("LOCPATH")) oldLocPath_ = p;
    setenv("LOCPATH", dir_.path().c_str(), 1);
    active_ = std::setlocale(LC_CTYPE, "tr_TR.UTF-8") != nullptr && TurkishCaseMapping();
}

TurkishLocale::~TurkishLocale() {
    std::setlocale(LC_CTYPE, old_.c_str());
    if (oldLocPath_)
        setenv("LOCPATH", oldLocPath_->c_str(), 1);
    else
        unsetenv("LOCPATH");
}

}  // namespace velquor::test
