#include "core/shared/AveragingCombo.h"

#include <algorithm>
#include <array>

namespace velquor {

namespace {
constexpr std::array<int, 6> LargeCounts = {32, 64, 128, 256, 1024, 4096};  // indexes 16..21
}

std::vector<std::string> AveragingComboTexts() {
    std::vector<std::string> texts;
    for (int i = 1; i <= 16; ++i) texts.push_back(std::to_string(i));
    for (int n : LargeCounts) texts.push_back(std::to_string(n));
    return texts;
}

int BlocksOfComboIndex(int index) {
    if (index <= 15) return index + 1;
    if (index <= 21) return LargeCounts[index - 16];
    return EndlessBlocks;
}

std::optional<int> ComboIndexOfBlocks(int blocks, bool endlessToo) {
    if (blocks <= 0) return -1;  // no entry
    if (blocks <= 16) return blocks - 1;
    for (int i = 0; i < static_cast<int>(LargeCounts.size()); ++i)
        if (LargeCounts[i] == blocks) return 16 + i;
    if (endlessToo && blocks == EndlessBlocks) return EndlessBlocksIndex;
    return std::nullopt;
}

}  // namespace velquor
