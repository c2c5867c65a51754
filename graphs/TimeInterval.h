#pragma once
// The view interval typed in "User Input": From and To in milliseconds.

#include <optional>
#include <string>

#include "platform/math/Extended.h"

namespace velquor {

struct TimeInterval {
    Extended FromMs = 0;
    Extended ToMs = 20;
};

// Both texts as decimal numbers (point or comma); a negative From becomes 0
// and a To below From becomes From + 1. Nothing when a text is not a number.
std::optional<TimeInterval> ParseTimeInterval(const std::string& from, const std::string& to);

}  // namespace velquor
