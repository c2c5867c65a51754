#include "core/engine/InputBufferPlan.h"

#include <cmath>
#include <cstdlib>

#include "core/shared/SettingsStore.h"
#include "core/shared/SignalOrder.h"
#include "core/signal/HardwareAdjustment.h"
#include "platform/MessageBox.h"

namespace velquor {

int InputBufferCount = -1;
int FirstDataBuffer = 0;
int LastDataBuffer = 0;
std::array<int, MaxInputBuffers + 1> InputBufferSize{};

namespace {

std::function<void()>& ProgramEnd() {
    static std::function<void()> handler = [] { std::exit(EXIT_FAILURE); };
    return handler;
}

// a[1..6]: the first |D| take the sign of D, the rest are 0.
std::array<int, 7> Spread(int d) {
    std::array<int, 7> a{};
    if (d < -6 || d > 6) return a;
    for (int i = 1; i <= std::abs(d); ++i) a[i] = d > 0 ? 1 : -1;
    return a;
}

// log2 of the frames per channel when bytes hold 2^12..2^18 whole frames, else 0.
int OrderOfLength(int bytes, int frameBytes) {
    if (frameBytes <= 0 || bytes <= 0 || bytes % frameBytes != 0) return 0;
    const int frames = bytes / frameBytes;
    for (int k = MinBufferOrder; k <= MaxBufferOrder; ++k)
        if (frames == (1 << k)) return k;
    return 0;
}

using Sizes = std::array<int, MaxInputBuffers + 1>;

InputBufferLayout Layout(int count, int first, int last, const Sizes& sizes) {
    InputBufferLayout l;
    l.count = count;
    l.first = first;
    l.last = last;
    l.size = sizes;
    return l;
}

// The rows of 4096 frames and of 128 KB, as tuned on real cards.
InputBufferLayout TabledPlan(int k, int channels, int bits, int s, int S, int A, const std::array<int, 7>& a) {
    if (k == 8 && channels == 1 && bits == 16)
        return Layout(6, 3, 4, {0, 4096 + 2 * A + a[6], 4096 + 2 * A + a[4], 4096 + 2 * A + a[3],
                                4096 + 2 * A + a[2], 4090 + 2 * A + a[1], (8190 + 2 * A) * S - 4094 - 6 * A + a[5]});
    if ((k == 12 && channels == 1 && bits == 24) || (k == 16 && channels == 1 && bits == 32))
        return Layout(6, 3, 4, {0, s * (2048 + A + a[6]), s * (2048 + A + a[4]), s * (2048 + A + a[3]),
                                s * (2048 + A + a[2]), s * (2045 + A + a[1]),
                                s * S * (4095 + A + a[5]) - s * (2047 + 3 * A)});
    if (k == 16 && channels == 2 && bits == 16)
        return Layout(6, 3, 4, {0, 8192 + 4 * A + 2 * a[6], 8192 + 4 * A + 2 * a[4], 8192 + 4 * A + 2 * a[3],
                                8192 + 4 * A + 2 * a[2], 8192 + 4 * A + 2 * a[1],
                                (16380 + 4 * A + 2 * a[5]) * S - 8200 - 12 * A});
    if ((k == 24 && channels == 2 && bits == 24) || (k == 32 && channels == 2 && bits == 32))
        return Layout(6, 3, 4, {0, s * (4095 + A + a[6]), s * (4095 + A + a[4]), s * (4095 + A + a[3]),
                                s * (4095 + A + a[2]), s * (4095 + A + a[1]),
                                s * S * (8190 + 2 * A + a[5]) - s * (4095 + A)});
    if (k == 128 && channels == 2 && bits == 16 && A == 1)
        return Layout(8, 3, 6, {0, 65526 + 2 * a[6], 65542, 32772, 32772, 32772, 32772, 32768,
                                2 * (a[1] + a[2] + a[3] + a[4]) + (131072 + 2 * a[5]) * S - 32780});
    if (k == 128 && channels == 2 && bits == 16 && A == 0)
        return Layout(8, 3, 6, {0, 65532 + 2 * a[6], 65532 + 2 * a[4], 32768, 32768 + 2 * a[3], 32768 + 2 * a[2],
                                32768, 32768 + 2 * a[1], 131068 * S - 32768 + 2 * a[5]});
    if (k == 128 && channels == 1 && bits == 16 && A == 1)
        return Layout(8, 3, 6, {0, 65532, 65540 + 2 * a[6], 32768 + 2 * a[5], 32768 + 2 * a[4], 32768 + 2 * a[3],
                                32768 + 2 * a[2], 32780 + 2 * a[1], 131072 * S - 32780});
    if (k == 128 && channels == 1 && bits == 16 && A == 0)
        // The data window covers the whole period of 65535 frames: buffers 3..5
        // are a sample longer than the rest of the ring suggests and buffer 7
        // gives those bytes back, so the pass and the data phase are unchanged.
        return Layout(8, 3, 6, {0, 65530, 65538 + 2 * a[6], 32768 + 2 * a[5], 32768 + 2 * a[4],
                                32768 + 2 * a[3], 32766 + 2 * a[2], 32772 + 2 * a[1], 131070 * S - 32770});
    return {};
}

// Where the data window of the 4096-frame row of a format starts, in frames
// into the stimulus period. Every other plan of that format starts its data
// window at this phase too, so that lag 0 of the deconvolution lands on the
// same element for every length, and one latency calibration serves them all.
long long DataPhaseOfFamily(int channels, int bits, int s, int S, int A) {
    const int frameBytes = channels * s;
    const InputBufferLayout row = TabledPlan(4 * frameBytes, channels, bits, s, S, A, Spread(0));
    if (row.count < 0) return 0;
    const long long leadIn = (static_cast<long long>(row.size[1]) + row.size[2]) / frameBytes;
    return leadIn % (4095 + A);
}

// The plan of every length and signal that has no row of its own: four data
// buffers of a quarter of the length each, two lead-in buffers that end at the
// family's data phase, and two buffers after the data that close the pass, so
// that no single buffer grows with the step alone. `unit` is the period the
// data phase is kept in (the MLS period); the pass is (S + 2) stimulus periods
// of `repeats` units each.
InputBufferLayout GeneralPlan(int frames, int frameBytes, int s, int S, long long unit, long long repeats,
                              long long phase, const std::array<int, 7>& a) {
    const long long passFrames = (S + 2LL) * repeats * unit;
    const long long quarter = frames / 4;
    const long long aroundData = passFrames - 4 * quarter;
    // The lead-in nearest to half of what surrounds the data that ends at the phase.
    const long long halfway = aroundData / 2;
    const long long leadIn = phase + unit * ((halfway - phase + unit / 2) / unit);
    const long long after = aroundData - leadIn;
    if (leadIn < 2 || after < 2) return {};
    const long long sizesFrames[MaxInputBuffers + 1] = {0,       leadIn / 2, leadIn - leadIn / 2, quarter, quarter,
                                                        quarter, quarter,    after / 2,           after - after / 2};
    Sizes sizes{};
    const int unitOf[MaxInputBuffers + 1] = {0, 0, 6, 5, 4, 3, 2, 1, 0};  // buffer -> adjustment index
    for (int i = 1; i <= MaxInputBuffers; ++i) {
        const long long bytes = sizesFrames[i] * frameBytes + (unitOf[i] ? a[unitOf[i]] * s : 0);
        if (bytes <= 0 || bytes >= MaxInputBufferBytes * 4LL) return {};
        sizes[i] = static_cast<int>(bytes);
    }
    return Layout(8, 3, 6, sizes);
}

}  // namespace

int InputBufferLayout::passBytes() const {
    int sum = 0;
    for (int i = 1; i <= count; ++i) sum += size[i];
    return sum;
}

int InputBufferLayout::dataBytes() const {
    int sum = 0;
    for (int i = first; i <= last && i <= count; ++i) sum += size[i];
    return sum;
}

int InputBufferAdjustment(int bytesInBuffer, int channels, int bits, int addedInputSamples) {
    if (channels != 1 && channels != 2) return 0;
    const int order = OrderOfLength(bytesInBuffer, channels * (bits / 8));
    AdjustArray* table = AdjustArrayOf(bits, addedInputSamples == 2, channels);
    if (!table || order == 0) return 0;
    return (*table)[order];
}

InputBufferLayout ComputeInputBufferPlan(int bytesInBuffer, int channels, int bits, int stepBlocks,
                                         int addedInputSamples, int adjust, int mlsOrder) {
    if ((channels != 1 && channels != 2) || (bits != 16 && bits != 24 && bits != 32) || stepBlocks < 1 ||
        stepBlocks > MaxStepBlocks)
        return {};
    const int s = bits / 8;
    const int order = OrderOfLength(bytesInBuffer, s * channels);
    if (order == 0) return {};
    const int A = addedInputSamples / 2 == 1 ? 1 : 0;
    const auto a = Spread(adjust);
    // A shorter MLS repeats 2^(order - mlsOrder) times in a period of the
    // recording's length, so that every pass is whole periods of the sequence.
    const bool shortMls = A == 0 && mlsOrder >= MinMLSOrder && mlsOrder < order;
    InputBufferLayout plan;
    if (!shortMls) {
        const int k = static_cast<int>(std::nearbyint(bytesInBuffer / 1024.0));
        plan = TabledPlan(k, channels, bits, s, stepBlocks, A, a);
    }
    if (plan.count < 0) {
        const long long unit = shortMls ? (1LL << mlsOrder) - 1 : (1LL << order) - 1 + A;
        const long long repeats = shortMls ? 1LL << (order - mlsOrder) : 1;
        const long long phase = DataPhaseOfFamily(channels, bits, s, stepBlocks, A) % unit;
        plan = GeneralPlan(1 << order, s * channels, s, stepBlocks, unit, repeats, phase, a);
    }
    for (int i = 1; i <= plan.count; ++i)
        if (plan.size[i] <= 0) return {};
    return plan;
}

void SetProgramEndHandler(std::function<void()> handler) { ProgramEnd() = std::move(handler); }

void PlanInputBuffers(int bytesInBuffer, int channelCount, int bits, int& stepBlocks) {
    InputBufferCount = -1;
    // Settings are outside input: the step and the channels are used clamped, the stored values stay.
    const int channels = ClampedChannels(channelCount);
    const int adjust = InputBufferAdjustment(bytesInBuffer, channels, bits, AddedInputSamples);
    const int mlsOrder = MLSType >= 0 && MLSType < FirstNonMlsSignalType ? SignalOrderOfType(MLSType) : 0;
    const InputBufferLayout plan = ComputeInputBufferPlan(bytesInBuffer, channels, bits, ClampedStepBlocks(stepBlocks),
                                                          AddedInputSamples, adjust, mlsOrder);
    InputBufferSize.fill(0);
    if (plan.count < 0) {
        // Ignore leaves N at -1: recording then produces no blocks.
        if (MessageDlg("ERROR #41", MsgType::Error, MsgButtons::AbortIgnore) == MsgResult::Abort) ProgramEnd()();
        return;
    }
    InputBufferCount = plan.count;
    FirstDataBuffer = plan.first;
    LastDataBuffer = plan.last;
    InputBufferSize = plan.size;
    for (int i = 1; i <= InputBufferCount; ++i) {
        if (InputBufferSize[i] >= MaxInputBufferBytes) {
            MessageDlg("ERROR: Too Large Buffer", MsgType::Error);
            ProgramEnd()();
            InputBufferCount = -1;  // in case the program goes on: allocate nothing
            return;
        }
    }
}

}  // namespace velquor
