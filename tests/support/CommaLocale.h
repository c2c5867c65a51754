#pragma once
// Switches LC_NUMERIC to a locale with a decimal comma, an installed one or else
// one made for the test with localedef (only its LC_NUMERIC part), and sets the
// C++ global locale to one whose numbers use a decimal comma. Restores both.
// Given another decimal point (localedef's "<Uxxxx>" form), LC_NUMERIC gets a
// locale made with that one.

#include <locale>
#include <string>

#include "tests/support/MadeLocales.h"

namespace velquor::test {

class CommaLocale {
public:
    explicit CommaLocale(const std::string& decimalPoint = "<U002C>");
    ~CommaLocale();
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;
    // True when the C functions really write the decimal point asked for.
    bool active() const { return active_; }

private:
    MadeLocales made_;
    std::string old_;
    std::locale oldGlobal_;
    bool active_ = false;
};

}  // namespace velquor::test
