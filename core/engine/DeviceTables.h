#pragma once
// The device-name tables and the full-duplex test results that the settings
// window fills and the main window shows.
//
// Entry i + 1 of a name table holds the text of device i ("[i] [IN name -
// Driver Vr.: h.l]"); entry 0 holds the "no device" text when a direction has
// no device, and is empty otherwise. Device 0 is the simulated card.
// GUI thread only.

#include <array>
#include <string>

namespace velquor {

constexpr int DeviceNameEntries = 257;
extern std::array<std::string, DeviceNameEntries> WaveInDeviceNames, WaveOutDeviceNames;

// Results per test rate: 1 passed, 0 failed, -1 not tested.
constexpr int DuplexRateCount = 11;
constexpr std::array<int, DuplexRateCount> DuplexTestRates = {5000,  8000,  11025, 16000, 22050, 24000,
                                                              32000, 44100, 48000, 88200, 96000};
extern std::array<int, DuplexRateCount> FullDuplexResult16bit, FullDuplexResult24_1bit, FullDuplexResult24_2bit;

// The three formats of the test in list order: stereo 16, 24 and 32 (24 in four bytes) bits.
constexpr std::array<int, 3> DuplexTestBits = {16, 24, 32};
std::array<int, DuplexRateCount>& DuplexResults(int format);  // 0..2

void ResetDuplexResults();

// "[i] [OUT name - Driver Vr.: 1.0]".
std::string DeviceText(int index, bool input, const std::string& name, unsigned driverVersion);

// Fills both tables from the wave devices. No input (or output) device: that
// table's entry 0 gets the "no device" text, the selection becomes -1 and an
// error box says so. Returns the numbers of input and output devices listed.
struct DeviceCounts {
    int inputs = 0;
    int outputs = 0;
};
DeviceCounts EnumWaveDevices();

// No auxiliary CD or line-input device exists on Linux: always -1.
int FindAuxDevice(int kind);

// Whether the selected output and input devices open together with the format.
bool TestDuplexFormat(int sampleRate, int channels, int bits);

// All 33 tests in list order, results stored.
void RunFullDuplexTest();

}  // namespace velquor
