#pragma once
// Records, flags, message numbers and result codes of the wave device layer.
//
// The shapes follow the classic wave interface so that the engine reads like
// its description: a format record, a buffer header with flags and a loop
// count, a time record, device capabilities. Handles are small integers that
// are never reused within a process, so a stale handle is always recognised.

#include <cstddef>
#include <cstdint>

namespace velquor {

using MMResult = unsigned;

constexpr MMResult MMSYSERR_NOERROR = 0;
constexpr MMResult MMSYSERR_ERROR = 1;
constexpr MMResult MMSYSERR_BADDEVICEID = 2;
constexpr MMResult MMSYSERR_ALLOCATED = 4;
constexpr MMResult MMSYSERR_INVALHANDLE = 5;
constexpr MMResult MMSYSERR_NODRIVER = 6;
constexpr MMResult MMSYSERR_NOMEM = 7;
constexpr MMResult MMSYSERR_INVALFLAG = 10;
constexpr MMResult MMSYSERR_INVALPARAM = 11;
constexpr MMResult WAVERR_BADFORMAT = 32;
constexpr MMResult WAVERR_STILLPLAYING = 33;
constexpr MMResult WAVERR_UNPREPARED = 34;

// Codes of this layer beyond the classic set.
constexpr MMResult WAVERR_STARTFAILED = 40;  // the device's stream could not be started
constexpr MMResult WAVERR_DATALOST = 41;     // the device lost samples: an underrun or an overrun

// Posted to the callback window: wParam = the device handle, lParam = the header.
constexpr unsigned MM_WOM_DONE = 0x3BD;
constexpr unsigned MM_WIM_DATA = 0x3C0;

// Open flags. A window callback is the only kind of callback there is.
constexpr std::uint32_t CALLBACK_WINDOW = 0x00010000;
constexpr std::uint32_t WAVE_ALLOWSYNC = 0x0002;

constexpr std::uint16_t WAVE_FORMAT_PCM = 1;

struct WaveFormat {
    std::uint16_t FormatTag = 0;
    std::uint16_t Channels = 0;
    std::uint32_t SamplesPerSec = 0;
    std::uint32_t AvgBytesPerSec = 0;
    std::uint16_t BlockAlign = 0;
    std::uint16_t BitsPerSample = 0;
    std::uint16_t Size = 0;  // extra bytes after the record; always 0 for PCM
};

// Header flags.
constexpr std::uint32_t WHDR_DONE = 0x01;
constexpr std::uint32_t WHDR_PREPARED = 0x02;
constexpr std::uint32_t WHDR_BEGINLOOP = 0x04;
constexpr std::uint32_t WHDR_ENDLOOP = 0x08;
constexpr std::uint32_t WHDR_INQUEUE = 0x10;

// One buffer handed to a device. Flags are written by the device side while
// the header is queued; read them through WaveHeaderFlags from another thread.
// A loop covers a single header that carries both loop flags.
struct WaveHeader {
    char* Data = nullptr;
    std::uint32_t BufferLength = 0;
    std::uint32_t BytesRecorded = 0;
    std::uintptr_t User = 0;
    std::uint32_t Flags = 0;
    std::uint32_t Loops = 0;
    WaveHeader* Next = nullptr;  // reserved for the device
    std::uintptr_t Reserved = 0;
};

constexpr std::uint32_t TIME_BYTES = 0x0004;

// A device position. Only byte positions are kept.
struct MMTime {
    std::uint32_t Type = TIME_BYTES;
    std::uint64_t Bytes = 0;
};

constexpr int ProductNameChars = 128;  // including the terminating zero

struct WaveOutCaps {
    std::uint16_t Mid = 0;
    std::uint16_t Pid = 0;
    std::uint32_t DriverVersion = 0;  // high byte major, low byte minor
    char ProductName[ProductNameChars] = {};
    std::uint32_t Formats = 0;
    std::uint16_t Channels = 0;
    std::uint32_t Support = 0;
};

struct WaveInCaps {
    std::uint16_t Mid = 0;
    std::uint16_t Pid = 0;
    std::uint32_t DriverVersion = 0;
    char ProductName[ProductNameChars] = {};
    std::uint32_t Formats = 0;
    std::uint16_t Channels = 0;
};

// Samples a device lost since its side was opened: on the output, device
// periods that ran short while queued data waited (underruns; the missing
// frames were played as silence); on the input, blocks the device delivered
// that found no room, in its ring or in the program's queued buffers
// (overruns; their frames were dropped).
struct WaveDataLoss {
    std::uint64_t events = 0;
    std::uint64_t frames = 0;
};

using HWaveOut = std::uint32_t;
using HWaveIn = std::uint32_t;
constexpr std::uint32_t NoWaveHandle = 0;

// Longest system error text, terminating zero included.
constexpr int MaxErrorText = 256;

}  // namespace velquor
