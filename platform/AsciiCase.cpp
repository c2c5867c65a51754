/*
 * Shifts letters by the fixed distance of 32 between the two ASCII ranges; other bytes, UTF-8
 * sequences included, pass unchanged.
 */
#include "platform/AsciiCase.h"

namespace velquor {

std::string AsciiUpper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string AsciiLower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace velquor
