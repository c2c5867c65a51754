#pragma once
// The "Room" model of the simulated sound card: a synthetic room response,
// applied to the card's output by the convolution of the "ImpulseFile" model.
//
// The response is a direct sound of height Direct at lag 0 and, PreDelayMs
// later, a reverberant tail: one seeded white noise split sharply into the
// nine octave bands (contiguous edges at the geometric means of neighbouring
// centres, 63 / sqrt 2 Hz below the first and 16000 sqrt 2 Hz, or half the
// rate, above the last), each band decaying by 60 dB in its own T60 and
// carrying ReverbLevelDb dB of the energy the direct sound has in that band.
// The tail lasts until the slowest band has fallen 100 dB.
//
// Keys of section "SimulatedCard" (defaults in brackets): "RoomDirect" (1),
// "RoomPreDelay" (10 ms), "RoomT60_63" .. "RoomT60_16000" (1.2, 1.1, 1.0,
// 0.9, 0.9, 0.8, 0.7, 0.6, 0.5 s), "RoomReverbLevel" (0 dB), "RoomSeed" (1);
// "Gain", "Latency", "NoiseLevel" and "RightGain" apply as for every model.

#include <array>
#include <vector>

#include "platform/wave/DeviceModels.h"

namespace velquor {

constexpr const char* RoomModelName = "Room";
constexpr std::array<int, 9> RoomOctaveCentres{63, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};

struct RoomConfig {
    double Direct = 1.0;
    double PreDelayMs = 10.0;
    std::array<double, 9> T60{1.2, 1.1, 1.0, 0.9, 0.9, 0.8, 0.7, 0.6, 0.5};  // s, per octave band
    double ReverbLevelDb = 0.0;
    int Seed = 1;
};

// Values brought into the range the response can be made with: T60 0.05..5 s,
// pre-delay 0..1000 ms, reverb level -100..40 dB, a finite direct sound.
RoomConfig SanitisedRoomConfig(RoomConfig config);

// The room's response at `sampleRate` (lag 0 first), before gain and latency;
// at most 2^18 samples.
std::vector<double> RoomImpulseResponse(const RoomConfig& config, int sampleRate);

// Reads the room keys (a missing key gets its default, written to the store).
RoomConfig ReadRoomSettings();

// Both input channels hear the room; models for another rate are refused.
DeviceModelMaker MakeRoomModels(const SimulatedCardConfig& config, const RoomConfig& room, int sampleRate);

}  // namespace velquor
