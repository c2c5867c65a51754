#pragma once
// Switches LC_CTYPE to Turkish, where the C library's toupper('i') is no 'I'
// and tolower('I') no 'i' (dotted and dotless i): an installed tr_TR locale or
// one made for the test with localedef. Restores the old LC_CTYPE.

#include <string>

#include "tests/support/MadeLocales.h"

namespace velquor::test {

class TurkishLocale {
public:
    TurkishLocale();
    ~TurkishLocale();
    TurkishLocale(const TurkishLocale&) = delete;
    TurkishLocale& operator=(const TurkishLocale&) = delete;
    // True when the C library's case mapping of 'i' and 'I' is the Turkish one.
    bool active() const { return active_; }

private:
    MadeLocales made_;
    std::string old_;
    bool active_ = false;
};

}  // namespace velquor::test
