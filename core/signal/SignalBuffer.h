#pragma once
// The generated output signal: one stimulus period in the output sample
// format, from which the transport fills its looped play buffer.
//
// Samples are little-endian; 8-bit samples are unsigned (value + 128), 24-bit
// samples take three bytes, 32-bit four; a stereo frame holds the same value
// on both channels. Written by the stimulus builder, read by the transport
// and the scope window; GUI thread only.

#include <array>
#include <cstdint>

namespace velquor {

constexpr int SignalBufferBytes = 2097152;  // 2 MB

extern std::array<std::uint8_t, SignalBufferBytes> SignalBuffer;
// Bytes of one stimulus period in SignalBuffer (frame bytes x period); never above SignalBufferBytes.
extern int SignalBytes;

}  // namespace velquor
