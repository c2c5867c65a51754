#include "tests/support/CommaLocale.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>

namespace velquor::test {

namespace {
struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};
}  // namespace

CommaLocale::CommaLocale(const std::string& decimalPoint)
    : oldGlobal_(std::locale::global(std::locale(std::locale::classic(), new CommaPunct))) {
    old_ = std::setlocale(LC_NUMERIC, nullptr);
    if (decimalPoint == "<U002C>")
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "it_IT.UTF-8"})
            if (std::setlocale(LC_NUMERIC, name)) {
                active_ = true;
                return;
            }
    const std::string source = (dir_ / "comma").string();
    WriteFileBytes(source, "LC_NUMERIC\ndecimal_point \"" + decimalPoint +
                               "\"\nthousands_sep \"<U002E>\"\ngrouping 3;3\nEND LC_NUMERIC\n");
    const std::string command =
        "localedef -c -i '" + source + "' -f UTF-8 '" + (dir_ / "xx_XX.UTF-8").string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) == -1 || !std::filesystem::exists(dir_ / "xx_XX.UTF-8" / "LC_NUMERIC")) return;
    if (const char* p = std::getenv("LOCPATH")) oldLocPath_ = p;
    setenv("LOCPATH", dir_.path().c_str(), 1);
    active_ = std::setlocale(LC_NUMERIC, "xx_XX.UTF-8") != nullptr;
}

CommaLocale::~CommaLocale() {
    std::setlocale(LC_NUMERIC, old_.c_str());
    if (oldLocPath_)
        setenv("LOCPATH", oldLocPath_->c_str(), 1);
    else
        unsetenv("LOCPATH");
    std::locale::global(oldGlobal_);
}

}  // namespace velquor::test
