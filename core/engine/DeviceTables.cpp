/*
 * Lists the wave devices as display texts and records which formats the selected pair can play and
 * record together. EnumWaveDevices clears and refills both name tables, while RunFullDuplexTest
 * fills three result arrays through DuplexResults, one per format. The tables are globals that
 * other code reads directly.
 */
#include "core/engine/DeviceTables.h"

#include <algorithm>
#include <cstdio>

#include "core/engine/DeviceProbe.h"
#include "core/shared/SettingsStore.h"
#include "platform/MessageBox.h"
#include "platform/wave/WaveApi.h"

namespace velquor {

std::array<std::string, DeviceNameEntries> WaveInDeviceNames, WaveOutDeviceNames;
// Every entry is spelled out because an omitted one would start as 0, which means failed, not
// untested.
std::array<int, DuplexRateCount> FullDuplexResult16bit{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    FullDuplexResult24_1bit{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    FullDuplexResult24_2bit{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

std::array<int, DuplexRateCount>& DuplexResults(int format) {
    if (format <= 0) return FullDuplexResult16bit;
    return format == 1 ? FullDuplexResult24_1bit : FullDuplexResult24_2bit;
}

void ResetDuplexResults() {
    FullDuplexResult16bit.fill(-1);
    FullDuplexResult24_1bit.fill(-1);
    FullDuplexResult24_2bit.fill(-1);
}

// The version holds the major number in bits 8 to 15 and the minor in bits 0 to 7, so 0x0205 shows
// as 2.5.
std::string DeviceText(int index, bool input, const std::string& name, unsigned driverVersion) {
    char version[48];
    std::snprintf(version, sizeof version, "Driver Vr.: %u.%u", (driverVersion >> 8) & 0xFF, driverVersion & 0xFF);
    return "[" + std::to_string(index) + "] [" + (input ? "IN " : "OUT ") + name + " - " + version + "]";
}

DeviceCounts EnumWaveDevices() {
    for (auto* table : {&WaveInDeviceNames, &WaveOutDeviceNames}) table->fill(std::string());
    // Entry 0 is reserved, so at most 256 devices fit, the last of them in entry 256.
    const int inputs = static_cast<int>(std::min<unsigned>(waveInGetNumDevs(), DeviceNameEntries - 1));
    const int outputs = static_cast<int>(std::min<unsigned>(waveOutGetNumDevs(), DeviceNameEntries - 1));
    // Without an input the outputs are not listed either, and both counts return as 0.
    if (inputs == 0) {
        WaveInDeviceNames[0] = "No INPUT waveform device available";
        SelectedAudioDeviceIN = -1;
        MessageDlg(WaveInDeviceNames[0], MsgType::Error);
        return {};
    }
    if (outputs == 0) {
        WaveOutDeviceNames[0] = "No OUTPUT waveform device available";
        SelectedAudioDeviceOUT = -1;
        MessageDlg(WaveOutDeviceNames[0], MsgType::Error);
        return {};
    }
    DeviceCounts counts;
    for (int i = 0; i < inputs; ++i) {
        WaveInCaps caps;
        // A failed query ends the whole listing but keeps what was filled: if input device 1
        // fails, inputs is 1 and outputs stays 0.
        if (waveInGetDevCaps(static_cast<unsigned>(i), &caps, sizeof caps) != MMSYSERR_NOERROR) return counts;
        WaveInDeviceNames[i + 1] = DeviceText(i, true, caps.ProductName, caps.DriverVersion);
        counts.inputs = i + 1;
    }
    for (int i = 0; i < outputs; ++i) {
        WaveOutCaps caps;
        if (waveOutGetDevCaps(static_cast<unsigned>(i), &caps, sizeof caps) != MMSYSERR_NOERROR) return counts;
        WaveOutDeviceNames[i + 1] = DeviceText(i, false, caps.ProductName, caps.DriverVersion);
        counts.outputs = i + 1;
    }
    return counts;
}

int FindAuxDevice(int) { return -1; }

bool TestDuplexFormat(int sampleRate, int channels, int bits) {
    return TestDeviceFormats(sampleRate, channels, bits, channels, bits);
}

// Format 1 with i = 7, for example, tests 44100 Hz stereo at 24 bits and stores into
// FullDuplexResult24_1bit[7]. Each test releases and reallocates the device memory, so nothing may
// be playing or recording meanwhile. The DoFDTest setting is not consulted here.
void RunFullDuplexTest() {
    for (int format = 0; format < 3; ++format)
        for (int i = 0; i < DuplexRateCount; ++i)
            DuplexResults(format)[i] = TestDuplexFormat(DuplexTestRates[i], 2, DuplexTestBits[format]) ? 1 : 0;
}

}  // namespace velquor
