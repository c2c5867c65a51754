/*
 * Parses two texts, then corrects From before To, whose check relies on the corrected From.
 */
#include "graphs/TimeInterval.h"

#include "platform/NumberFormat.h"

namespace velquor {

std::optional<TimeInterval> ParseTimeInterval(const std::string& from, const std::string& to) {
    const std::optional<Extended> f = TryStrToFloat(Trimmed(from));
    const std::optional<Extended> t = TryStrToFloat(Trimmed(to));
    if (!f || !t) return std::nullopt;
    TimeInterval i{*f, *t};
    // The negated test also catches NaN. Texts -5 and -3 end as 0 and 1.
    if (!(i.FromMs >= 0)) i.FromMs = 0;
    if (i.ToMs < i.FromMs) i.ToMs = i.FromMs + 1;
    return i;
}

}  // namespace velquor
