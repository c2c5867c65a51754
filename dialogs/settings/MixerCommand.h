#pragma once
// Which program the Open Mixer button starts for a "MixerSelection".

#include <string>

namespace velquor {

struct MixerLaunch {
    std::string program;  // empty: nothing to start
    std::string message;  // shown instead, before the tweak window
};

// 0 none (a message), 1 the first desktop volume control found on the path,
// 2 bin1/Dorvane beside the program, 3 the user's program (a message when none).
MixerLaunch MixerCommandOf(int selection, const std::string& externalApplication);

}  // namespace velquor
