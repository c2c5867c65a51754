#pragma once
// A folder of locales made for a test with localedef, where the C library looks
// for locales (LOCPATH) while it lives; the old LOCPATH comes back afterwards.

#include <optional>
#include <string>

#include "tests/support/TestSupport.h"

namespace velquor::test {

class MadeLocales {
public:
    MadeLocales() = default;
    ~MadeLocales();
    MadeLocales(const MadeLocales&) = delete;
    MadeLocales& operator=(const MadeLocales&) = delete;
    // Makes locale `name` from `source` (a locale such as "tr_TR" or a source
    // file) in UTF-8; true when its `category` (e.g. "LC_CTYPE") was written.
    bool Make(const std::string& source, const std::string& name, const std::string& category);
    TempDir& Folder() { return dir_; }

private:
    TempDir dir_;
    std::optional<std::string> oldLocPath_;
    bool pathSet_ = false;
};

}  // namespace velquor::test
