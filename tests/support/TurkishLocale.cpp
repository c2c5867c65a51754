/*
 * Tries the installed Turkish locales, then one built through MadeLocales; active_ records whether
 * the case mapping really changed.
 */
#include "tests/support/TurkishLocale.h"

#include <cctype>
#include <clocale>

namespace velquor::test {

namespace {
bool TurkishCaseMapping() { return std::toupper('i') != 'I' && std::tolower('I') != 'i'; }
}  // namespace

// Copied into a string because later setlocale calls may overwrite the returned text.
TurkishLocale::TurkishLocale() : old_(std::setlocale(LC_CTYPE, nullptr)) {
    for (const char* name : {"tr_TR.UTF-8", "tr_TR.utf8"})
        if (std::setlocale(LC_CTYPE, name)) {
            active_ = TurkishCaseMapping();
            return;
        }
    // Make must run first: it sets the LOCPATH that setlocale searches.
    active_ = made_.Make("tr_TR", "tr_TR.UTF-8", "LC_CTYPE") && std::setlocale(LC_CTYPE, "tr_TR.UTF-8") != nullptr &&
              TurkishCaseMapping();
}

TurkishLocale::~TurkishLocale() {
    std::setlocale(LC_CTYPE, old_.c_str());
}

}  // namespace velquor::test
