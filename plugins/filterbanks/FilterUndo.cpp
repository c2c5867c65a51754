#include "plugins/filterbanks/FilterUndo.h"

#include <algorithm>
#include <cstring>

namespace velquor::brennic {

namespace {

constexpr std::uint64_t FnvOffset = 1469598103934665603ull;
constexpr std::uint64_t FnvPrime = 1099511628211ull;

// Only the ten bytes of the x87 value carry bits; the padding is undefined.
std::uint64_t Mix(std::uint64_t hash, Extended value) {
    std::uint8_t bytes[ExtendedBytes];
    PackExtended(value, bytes);
    for (std::uint8_t b : bytes) hash = (hash ^ b) * FnvPrime;
    return hash;
}

std::string Letters(std::initializer_list<bool> tests) {
    std::string s;
    for (bool t : tests) s += t ? 'T' : 'F';
    return s;
}

}  // namespace

std::uint64_t Fingerprint(std::span<const Extended> channel0, std::span<const Extended> channel1, int N) {
    const auto isZero = [N](std::span<const Extended> c) {
        return std::all_of(c.begin(), c.begin() + N + 1, [](Extended v) { return v == 0; });
    };
    if (isZero(channel0) && isZero(channel1)) return 0;
    std::uint64_t hash = Mix(FnvOffset, static_cast<Extended>(N));
    for (int i = 0; i <= N; ++i) hash = Mix(Mix(hash, channel0[i]), channel1[i]);
    return hash == 0 ? 1 : hash;  // 0 stays the mark of all-zero data
}

std::string IllegalFilterText(const IIRFilter& filter, int sampleRate) {
    const int nyquist = sampleRate / 2;
    const std::string tail = " is greater than Nyquist Frequency (" + std::to_string(nyquist) + " Hz)";
    if (filter.GetLowCut() >= nyquist) return "ILLEGAL FILTER: Low-Cut Frequency" + tail;
    if (filter.GetHighCut() > nyquist) return "ILLEGAL FILTER: High-Cut Frequency" + tail;
    return {};
}

FilterActionResult FilterUndo::ActionNow(std::span<Extended> channel0, std::span<Extended> channel1, int N,
                                         bool enabled, const IIRFilter& filter, int sampleRate) {
    FilterActionResult result;
    // No data to work on: the banks go back untouched.
    if (N < 0 || channel0.size() <= std::size_t(N) || channel1.size() <= std::size_t(N)) return result;
    lastN_ = N;
    currentSum_ = Fingerprint(channel0, channel1, N);
    if (unfilteredSum_ == 0) unfilteredSum_ = currentSum_;
    if (currentSum_ == unfilteredSum_)
        Save(channel0, channel1, N);
    else
        Restore(channel0, channel1, N);

    result.state = Letters({currentSum_ == unfilteredSum_, currentSum_ == 0, unfilteredSum_ == 0,
                            currentSum_ == filteredSum_});
    if (result.state == "TFFF")
        result.instruction = Instruction::CheckToFilter;
    else if (result.state == "FFFT" || result.state == "FFFF")
        result.instruction = Instruction::UncheckToUndo;

    if (!enabled) return result;
    result.illegalFilter = IllegalFilterText(filter, sampleRate);
    if (!result.illegalFilter.empty()) return result;

    Filter(channel0, N, filter);
    Filter(channel1, N, filter);
    result.filtered = true;
    currentSum_ = Fingerprint(channel0, channel1, N);
    if (unfilteredSum_ == 0) unfilteredSum_ = currentSum_;
    if (filteredSum_ == 0) filteredSum_ = currentSum_;
    return result;
}

void FilterUndo::Save(std::span<const Extended> channel0, std::span<const Extended> channel1, int N) {
    saved_[0].assign(channel0.begin(), channel0.begin() + N + 1);
    saved_[1].assign(channel1.begin(), channel1.begin() + N + 1);
}

// A response longer than the saved copy gets zeros beyond it.
void FilterUndo::Restore(std::span<Extended> channel0, std::span<Extended> channel1, int N) const {
    std::span<Extended> channels[2] = {channel0, channel1};
    for (int c = 0; c < 2; ++c) {
        const int kept = std::min<int>(N + 1, static_cast<int>(saved_[c].size()));
        std::copy_n(saved_[c].begin(), kept, channels[c].begin());
        std::fill(channels[c].begin() + kept, channels[c].begin() + N + 1, Extended{0});
    }
}

// The first L + 1 input samples are discarded, the filter starts from rest
// after them, and its output lands two samples late.
void FilterUndo::Filter(std::span<Extended> channel, int N, const IIRFilter& filter) {
    const int L = filter.FilterOrder;
    std::fill(channel.begin(), channel.begin() + std::min(L, N) + 1, Extended{0});
    work_.assign(static_cast<std::size_t>(N) + 1, Extended{0});
    if (L + 1 <= N) filter.FilterFromRest(channel.data(), work_.data(), L + 1, N);
    for (int i = N; i >= 2; --i) channel[i] = work_[i - 2];
    channel[0] = 0;
    if (N >= 1) channel[1] = 0;
}

}  // namespace velquor::brennic
