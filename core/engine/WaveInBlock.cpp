// The per-buffer routines of the wave layer: the returned input buffer, the
// held peaks, the buffer clears, the ring-position predicates and the start.

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "core/engine/InputBufferPlan.h"
#include "core/engine/WaveIO.h"

namespace velquor {

namespace {

// Sample `index` (counted from 0) of width s bytes at the start of buffer, as
// a signed value: 16 bits as they are, 24 bits times 256, 32 bits as they are.
// False when the sample lies past the buffer.
bool SampleAt(std::span<const std::uint8_t> buffer, std::int64_t index, int s, std::int64_t& value) {
    const std::int64_t at = index * s;
    if (index < 0 || at + s > static_cast<std::int64_t>(buffer.size())) return false;
    const std::uint8_t* p = buffer.data() + at;
    switch (s) {
    case 2: value = static_cast<std::int16_t>(p[0] | p[1] << 8); return true;
    case 3:
        value = static_cast<std::int32_t>(std::uint32_t(p[0]) << 8 | std::uint32_t(p[1]) << 16 |
                                          std::uint32_t(p[2]) << 24);
        return true;
    case 4:
        value = static_cast<std::int32_t>(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                                          std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24);
        return true;
    default: return false;
    }
}

void Hold(std::int64_t value, std::int64_t& peak) {
    if (std::llabs(value) > std::llabs(peak)) peak = value;
}

// The held peaks over the start of the accumulation buffer. 24-bit values
// stay in 32-bit units (sample x 256); 32-bit values are brought to 16-bit
// units by a division by 65536 toward zero.
void ScanPeaks(std::span<const std::uint8_t> buffer, int bytes, int channels, int bits, std::int64_t& left,
               std::int64_t& right) {
    const int s = bits / 8;
    if (s < 2 || s > 4) return;
    std::int64_t v = 0;
    if (channels == 1) {
        const std::int64_t last = bytes / (2 * s) - 2 * s;
        const int shift = s == 2 ? 0 : 1;
        for (std::int64_t k = 0; k <= last; ++k) {
            if (!SampleAt(buffer, k + shift, s, v)) break;
            if (s == 4) v /= 65536;
            Hold(v, left);
            Hold(v, right);
        }
    } else {
        const std::int64_t last = bytes / (4 * s) - 4 * s;
        std::int64_t r = 0;
        for (std::int64_t k = 0; k <= last; ++k) {
            if (!SampleAt(buffer, 2 * k, s, v) || !SampleAt(buffer, 2 * k + 1, s, r)) break;
            if (s == 4) {
                v /= 65536;
                r /= 65536;
            }
            Hold(v, left);
            Hold(r, right);
        }
    }
}

// Where buffer `index` starts in the data window: the planned sizes of the
// data buffers before it, so the window stays contiguous when sizes differ.
std::int64_t DataOffset(int index) {
    std::int64_t offset = 0;
    for (int i = FirstDataBuffer; i < index && i <= MaxInputBuffers; ++i) offset += InputBufferSize[i];
    return offset;
}

// Samples the devices lost since they were opened put the recording out of
// step with the stimulus for good: no later block may reach the average.
// Sets the status ("Sampling ERROR", the wave layer's text and the counts) and
// returns true when there were any.
bool DeviceLostSamples(HWaveIn inHandle, HWaveOut outHandle) {
    WaveDataLoss in, out;
    if (waveInGetDataLoss(inHandle, &in, sizeof in) != MMSYSERR_NOERROR) in = {};
    if (waveOutGetDataLoss(outHandle, &out, sizeof out) != MMSYSERR_NOERROR) out = {};
    if (in.events == 0 && out.events == 0) return false;
    WaveIOStatus = "Sampling ERROR";
    WaveErrorText(WAVERR_DATALOST, WaveIOStatus);
    if (out.events > 0)
        WaveIOStatus += "\rOutput underruns: " + std::to_string(out.events) + " (" + std::to_string(out.frames) +
                        " frames of silence)";
    if (in.events > 0)
        WaveIOStatus += "\rInput overruns: " + std::to_string(in.events) + " (" + std::to_string(in.frames) +
                        " frames dropped)";
    return true;
}

}  // namespace

void WaveInBlockDone(HWaveIn inHandle, std::span<std::uint8_t> buffer, WaveHeader* header, std::int64_t& inBytes,
                     std::int64_t& outBytes, HWaveOut outHandle, MMTime* inTime, MMTime* outTime, int channels,
                     int bits, std::int64_t& peakLeft, std::int64_t& peakRight) {
    const int index = WaveInBufferIndex(header);
    if (index == 0 || index > InputBufferCount) {
        WaveIOStatus = "UnPrepareWaveIn ERROR";
        WaveErrorText(MMSYSERR_INVALPARAM, WaveIOStatus);
        return;
    }
    CurrentInputBuffer = index;
    UnprepareWaveInBuffer(inHandle, index);
    const int bytes = InputBufferSize[index];

    GetInOutPositions(inHandle, inTime, outHandle, outTime);
    inBytes = inTime ? static_cast<std::int64_t>(inTime->Bytes) : 0;
    outBytes = outTime ? static_cast<std::int64_t>(outTime->Bytes) : 0;
    if (DeviceLostSamples(inHandle, outHandle)) return;

    const int s = bits / 8;
    if (IsDataBuffer() && s >= 2 && s <= 4 && InputBuffers[index]) {
        const std::int64_t offset = DataOffset(index);
        const std::int64_t room = static_cast<std::int64_t>(buffer.size()) - offset;
        // The buffer was prepared with its length at that time; a plan made since may be longer.
        const std::int64_t n = std::min<std::int64_t>({bytes, room, static_cast<std::int64_t>(header->BufferLength)});
        if (n > 0) std::memcpy(buffer.data() + offset, InputBuffers[index], static_cast<std::size_t>(n));
    }

    if (++BufferCounter >= InputBufferCount) {
        BufferCounter = 0;
        if (++PassCounter >= BlocksPerCycle) {
            CycleRunning = false;
            PassCounter = 0;
        }
    }

    const int previous = index == 1 ? InputBufferCount : index - 1;
    PrepareWaveInBuffer(inHandle, previous, InputBufferSize[previous]);
    if (WaveIOStatus == "OK") QueueWaveInBuffer(inHandle, previous);

    ScanPeaks(buffer, bytes, channels, bits, peakLeft, peakRight);
}

void ClearBuffer(std::span<std::uint8_t> buffer, int lastIndex) {
    if (lastIndex < 0 || buffer.empty()) return;
    const std::size_t end = std::min<std::size_t>(static_cast<std::size_t>(lastIndex) + 1, buffer.size());
    std::fill(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(end), std::uint8_t{0});
}

void ClearRecBufferTail(std::span<std::uint8_t> buffer, int bytes) {
    const int current = CurrentInputBuffer >= 1 && CurrentInputBuffer <= MaxInputBuffers ? CurrentInputBuffer : 0;
    const std::int64_t from = std::max<std::int64_t>(0, std::int64_t(InputBufferSize[current]) * BufferCounter);
    const std::int64_t to = std::min<std::int64_t>(bytes / 2, static_cast<std::int64_t>(buffer.size()));
    if (from < to) std::fill(buffer.begin() + from, buffer.begin() + to, std::uint8_t{0});
}

int BytesPerFrame(int channels, int bits) { return channels * bits >> 3; }
double BufferSeconds(int sampleRate, int count) { return sampleRate > 0 ? double(count) / sampleRate / 2.0 : 0.0; }

bool IsLeadInBuffer() { return CurrentInputBuffer < FirstDataBuffer; }
bool IsDataBuffer() { return CurrentInputBuffer >= FirstDataBuffer && CurrentInputBuffer <= LastDataBuffer; }
bool IsLastDataBuffer() { return CurrentInputBuffer == LastDataBuffer; }
bool IsPastDataBuffer() { return CurrentInputBuffer > LastDataBuffer; }
bool IsProcessingBuffer() { return CurrentInputBuffer == LastDataBuffer + 1; }

void WaitMs(int milliseconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < until) std::this_thread::yield();
}

void StartPlayAndRecord(HWaveOut outHandle, WaveHeader* outHeader, HWaveIn inHandle) {
    BufferCounter = 0;
    PassCounter = 0;
    const MMResult played = waveOutWrite(outHandle, outHeader, sizeof(WaveHeader));
    const MMResult recorded = waveInStart(inHandle);
    WaveIOStatus = "OK";
    if (played != MMSYSERR_NOERROR) {
        WaveIOStatus = "Play ERROR";
        WaveErrorText(played, WaveIOStatus);
    } else if (recorded != MMSYSERR_NOERROR) {
        WaveIOStatus = "Record ERROR";
        WaveErrorText(recorded, WaveIOStatus);
    }
}

void GetInOutPositions(HWaveIn inHandle, MMTime* inTime, HWaveOut outHandle, MMTime* outTime) {
    if (inTime && waveInGetPosition(inHandle, inTime, sizeof(MMTime)) != MMSYSERR_NOERROR) inTime->Bytes = 0;
    if (outTime && waveOutGetPosition(outHandle, outTime, sizeof(MMTime)) != MMSYSERR_NOERROR) outTime->Bytes = 0;
}

}  // namespace velquor
