#include "plugins/common/ShownNumbers.h"

#include <langinfo.h>

namespace velquor::plugin {

std::string Shown(std::string pointText) {
    const char* radix = nl_langinfo(RADIXCHAR);  // may be more than one byte
    const std::string separator = radix && *radix ? radix : ".";
    if (separator == ".") return pointText;
    for (auto point = pointText.find('.'); point != std::string::npos; point = pointText.find('.', point))
        pointText.replace(point, 1, separator), point += separator.size();
    return pointText;
}

}  // namespace velquor::plugin
