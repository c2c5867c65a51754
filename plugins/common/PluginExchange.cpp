/*
 * Moves elements between the host's block and the library's static banks, with one pair of banks
 * for each data kind. Both directions judge the bank number before they touch a bank or the block.
 * Both take their length from ElementCount and ask for the block again on each call, so no block
 * address is held here between exchanges.
 */
#include "plugins/common/PluginExchange.h"

#include <algorithm>

#include "platform/MessageBox.h"
#include "plugins/common/ExchangeLayout.h"
#include "plugins/common/SharedBlock.h"

namespace velquor::plugin {

// A copy shorter than the one before leaves the later elements of the bank as they were.
std::array<std::array<Extended, BankElements>, 2> TimeBank{};
std::array<std::array<VqComplexBin, BankElements>, 2> FrequencyBank{};

namespace {

// Elements 0..n, bounded by the bank and by the block in the given layout.
std::size_t ElementCount(DataKind kind, int n) {
    // Clamping comes before the + 1, so a huge n cannot overflow; n = -1 gives a count of 0.
    const std::size_t count = static_cast<std::size_t>(ClampExchangeCount(n) + 1);
    const std::size_t perElement = kind == DataKind::Time ? TimeElementBytes : FrequencyElementBytes;
    // At 16 bytes a bin the block holds 4194816 / 16 = 262176 bins, so for n = 262176 the count of
    // 262177 is cut by one.
    return std::min(count, SharedBlockSize / perElement);
}

double* BinDoubles(VqComplexBin* bins) { return &bins[0].re; }

}  // namespace

int ClampExchangeCount(int n) { return std::clamp(n, -1, VQ_TIME_BANK_LAST); }

void ShareMainToPlugin(DataKind kind, int n, int bank) {
    if (bank > 1) {
        MessageDlg("ShareMainToPlugin: Illegal Bank call ERROR", MsgType::Error);
        return;
    }
    if (bank < 0) return;
    const std::size_t count = ElementCount(kind, n);
    const unsigned char* block = PluginSharedBlock();
    const auto b = static_cast<std::size_t>(bank);
    if (kind == DataKind::Time) {
        if (block) UnpackTimeElements(block, count, TimeBank[b].data());
        else std::fill_n(TimeBank[b].begin(), count, Extended{0});
    } else {
        if (block) UnpackFrequencyElements(block, count, BinDoubles(FrequencyBank[b].data()));
        else std::fill_n(FrequencyBank[b].begin(), count, VqComplexBin{0, 0});
    }
}

void SharePluginToMain(DataKind kind, int n, int bank) {
    if (bank > 2) {
        MessageDlg("SharePluginToMain: Illegal Bank call ERROR", MsgType::Error);
        return;
    }
    if (bank < 0 || bank > 1) return;
    unsigned char* block = PluginSharedBlock();
    if (!block) return;
    const std::size_t count = ElementCount(kind, n);
    const auto b = static_cast<std::size_t>(bank);
    if (kind == DataKind::Time) PackTimeElements(TimeBank[b].data(), count, block);
    else PackFrequencyElements(BinDoubles(FrequencyBank[b].data()), count, block);
}

// Either pointer may be null and its row is then skipped. The host's octave row runs to band 16,
// so bands 15 and 16 keep their values.
void WriteNoBandValues(VqExtended* thirdOctaveBands, VqExtended* octaveBands) {
    if (thirdOctaveBands)
        for (int band = 10; band <= 43; ++band) thirdOctaveBands[band] = 9999.0L;
    if (octaveBands)
        for (int band = 0; band <= 14; ++band) octaveBands[band] = -9999.0L;
}

}  // namespace velquor::plugin
