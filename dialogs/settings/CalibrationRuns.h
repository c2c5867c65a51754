#pragma once
// The device side of the latency and amplitude calibrations: the user's
// measurement state saved and restored around the test format, opening the
// devices, starting the one test cycle and reading its result. The engine
// ends the cycle and calls the settings window back (SettingsWindowHost).
//
// The saved state holds the input and the output format, so neither side is
// left in the test format; it is restored after the cycle, after a device
// that does not open, and when the window closes while a test is prepared.
// No widgets; GUI thread only.

#include <cstdint>
#include <optional>

#include "core/engine/MeasurementSetup.h"

namespace velquor {

struct SavedMeasurementState {
    std::uint8_t inChannels = 1, inBits = 16, outChannels = 1, outBits = 16;
    int inRate = 48000, inBytes = 8192, outRate = 48000, outBytes = 8190;
    int stepBlocks = 2, signalType = 2, blocksToBeAveraged = 4, wrap = 0;
};

// The test formats: stereo 16 bits, one block, one step (the format and the
// latency test's sizes are in core/engine/MeasurementSetup.h, where the
// measurements' Wrap correction uses them).

// Peaks this close to the end of the test period count as lags before 0.
constexpr int EarlyLagSamples = 4;
constexpr int LevelTestBytes = 131072;   // 32768 stereo frames
constexpr int LevelTestSignalType = 21;  // 1 kHz sine
constexpr int LevelCalibPlayLoops = 32768;
constexpr int LatencyCalibPlayLoops = 4;

// Any calibration prepared or running.
bool CalibrationBusy();

// From the store (the user's set-up, whatever the program holds now).
SavedMeasurementState TakeMeasurementState();
// Writes the state back, reloads the settings and derives the measurement from them.
void RestoreMeasurementState(const SavedMeasurementState& state);

// Writes the test format (both sides when `withOutput`, else the input only),
// reloads the settings and derives the measurement: signal, plan, tables.
void ApplyCalibrationFormat(int sampleRate, int bytesInBuffer, int signalType, bool withOutput, bool wrapZero);

enum class CalibrationOpen { Opened, InputFailed, OutputFailed };
// Stops whatever runs, then opens the input and, when asked, the output
// (playing it at once when `playNow`). A failure closes what opened.
CalibrationOpen OpenCalibrationDevices(bool withOutput, bool playNow);
// Stops and closes both devices.
void CloseCalibrationDevices();

// Starts the prepared devices: output and input together, or the input alone
// while the output already plays. Sets the running flags of the engine.
bool StartCalibrationCycle(bool withOutput);

// Rate of the latency test: 44100, or the typed rate.
// Rate of the level test: 48000 when the saved input rate is 48000, else 44100.
int LevelTestRate(int savedInputRate);

// 1 - p, with p the 1-based peak of channel 1 over the test's 4096 points;
// a peak in the last EarlyLagSamples of the period counts as p - period.
// Empty when channel 1 shows no clear peak (nothing connected to it, or the
// loop-back on channel 2): its peak is then noise, and so would be the Wrap.
std::optional<int> LatencyProposal();
// A loop-back's response peaks at about sqrt(4095) = 64 times its rms over
// the test period (a room at 10 to 50), noise alone at about 4 and above 6
// once in some 100000 runs.
constexpr long double LoopBackPeakToRms = 6;

// Largest magnitudes of channel 1 and 2 in the recorded stereo 16-bit block,
// and their rms values.
struct StereoPeaks {
    int left = 0;
    int right = 0;
    double leftRms = 0;
    double rightRms = 0;
};
StereoPeaks RecordedPeaks();
// A sine peaks at sqrt(2) times its rms; noise alone (a channel left
// unconnected) at about 4 times over the level test's block.
constexpr double SinePeakToRmsLimit = 2;
// A recorded magnitude from which a 16-bit channel counts as clipped.
constexpr int ClippedPeak = 32767;

}  // namespace velquor
