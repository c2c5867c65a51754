/*
 * Changes the number format of the C++ streams and of the C functions together, since the two are
 * set separately. The constructor tries installed locales for a comma and otherwise compiles its
 * own; the destructor puts back what was saved.
 */
#include "tests/support/CommaLocale.h"

#include <clocale>

namespace velquor::test {

namespace {
// The std::locale it is given to counts references to it and deletes it.
struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};
}  // namespace

CommaLocale::CommaLocale(const std::string& decimalPoint)
    : oldGlobal_(std::locale::global(std::locale(std::locale::classic(), new CommaPunct))) {
    // Copied into a string, because a later setlocale call may overwrite the returned text.
    old_ = std::setlocale(LC_NUMERIC, nullptr);
    if (decimalPoint == "<U002C>")
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "it_IT.UTF-8"})
            if (std::setlocale(LC_NUMERIC, name)) {
                active_ = true;
                return;
            }
    const std::string source = (made_.Folder() / "comma").string();
    WriteFileBytes(source, "LC_NUMERIC\ndecimal_point \"" + decimalPoint +
                               "\"\nthousands_sep \"<U002E>\"\ngrouping 3;3\nEND LC_NUMERIC\n");
    // Both steps must succeed: the compiled locale must also be accepted by setlocale.
    active_ = made_.Make(source, "xx_XX.UTF-8", "LC_NUMERIC") && std::setlocale(LC_NUMERIC, "xx_XX.UTF-8") != nullptr;
}

CommaLocale::~CommaLocale() {
    std::setlocale(LC_NUMERIC, old_.c_str());
    std::locale::global(oldGlobal_);
}

}  // namespace velquor::test
