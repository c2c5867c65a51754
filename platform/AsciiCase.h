#pragma once
// Upper and lower case of the ASCII letters only, whatever the C locale: file
// extensions and names the program compares must not follow the user's
// language (in a Turkish locale toupper('i') is not 'I').

#include <string>

namespace velquor {

std::string AsciiUpper(std::string text);
std::string AsciiLower(std::string text);

}  // namespace velquor
