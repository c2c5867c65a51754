/*
 * Replaces each point by the locale's radix character, so 1.5 becomes 1,5 where that is a comma.
 */
#include "plugins/common/ShownNumbers.h"

#include <langinfo.h>

namespace velquor::plugin {

std::string Shown(std::string pointText) {
    const char* radix = nl_langinfo(RADIXCHAR);  // may be more than one byte
    // A missing or empty radix falls back to the point.
    const std::string separator = radix && *radix ? radix : ".";
    if (separator == ".") return pointText;
    std::string shown;
    for (char c : pointText) c == '.' ? shown += separator : shown += c;
    return shown;
}

}  // namespace velquor::plugin
