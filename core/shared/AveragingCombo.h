#pragma once
// The averaging lists (the tool bar's and the settings window's): item index <->
// BlocksToBeAveraged.
//
// Items "1".."16", "32", "64", "128", "256", "1024", "4096" (indexes 0..21).
// Index 22 stands for 2147483615, a count that never completes; the list has
// no entry for it, so selecting it leaves no entry selected.

#include <optional>
#include <string>
#include <vector>

namespace velquor {

constexpr int AveragingComboItems = 22;
constexpr int EndlessBlocksIndex = 22;
constexpr int EndlessBlocks = 2147483615;

std::vector<std::string> AveragingComboTexts();

// The block count of an item index; an index below 0 (no entry) gives index + 1.
int BlocksOfComboIndex(int index);

// The index that shows a block count, or nothing when no entry does (the combo
// stays as it is). endlessToo: the start-up also maps 2147483615 to index 22.
// 0 and below give -1: the tool bar's list then selects no entry.
std::optional<int> ComboIndexOfBlocks(int blocks, bool endlessToo);

}  // namespace velquor
