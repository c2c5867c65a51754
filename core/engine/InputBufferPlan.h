#pragma once
// The input-buffer plan: how many recording buffers circulate, how large each
// one is, and which of them carry the data window.
//
// One pass of the ring covers (StepBlocks + 2) stimulus periods (for an MLS
// shorter than the recording, periods of the recording's length made of whole
// sequence periods), so the data window starts at the same phase of the
// looped stimulus in every pass; the
// data buffers, copied back to back, cover at least one whole period; buffer
// 3 is always the first data buffer; no buffer reaches MaxInputBufferBytes.
// Sizes are in bytes; arrays are indexed from 1. GUI thread only.

#include <array>
#include <functional>

namespace velquor {

constexpr int MaxInputBuffers = 8;
constexpr int MaxInputBufferBytes = 8388608;  // 8 MB: no buffer may reach this

extern int InputBufferCount;  // N, 6 or 8; -1 when no plan fits
extern int FirstDataBuffer;
extern int LastDataBuffer;
extern std::array<int, MaxInputBuffers + 1> InputBufferSize;  // elements 1..N

struct InputBufferLayout {
    int count = -1;
    int first = 0;
    int last = 0;
    std::array<int, MaxInputBuffers + 1> size{};  // elements 1..count

    int passBytes() const;
    int dataBytes() const;  // buffers first..last
};

// The plan for a format, without messages or globals. `adjust` is the
// hardware-adjustment cell D (-6..6; any other value counts as 0);
// `addedInputSamples` is 0 or 2. `mlsOrder` is the order of an MLS stimulus
// (0 for other signals): an MLS shorter than the recording gets a pass of
// whole sequence periods. count stays -1 when no plan fits: a length that is
// not 2^12..2^18 whole frames, another sample width, or a step outside
// 1..MaxStepBlocks.
//
// Lag 0 of a zero-latency loopback lands, for every length, where the
// 4096-frame plan of the same channels and width puts it; only the 128 KB
// 16-bit rows, tuned on real cards, keep their own phase.
InputBufferLayout ComputeInputBufferPlan(int bytesInBuffer, int channels, int bits, int stepBlocks,
                                         int addedInputSamples, int adjust, int mlsOrder = 0);

// The cell of the hardware-adjustment table that belongs to a format.
int InputBufferAdjustment(int bytesInBuffer, int channels, int bits, int addedInputSamples);

// Plans for the format, AddedInputSamples and the MLSType's order and stores
// the result in the globals above (channels and step used clamped); shows
// "ERROR #41" when no plan fits and "ERROR: Too Large Buffer" (then ends the
// program) for a buffer of 8 MB or more.
void PlanInputBuffers(int bytesInBuffer, int channels, int bits, int& stepBlocks);

// What "ends the program" does (tests replace it); the default exits the process.
void SetProgramEndHandler(std::function<void()> handler);

}  // namespace velquor
