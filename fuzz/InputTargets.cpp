// libFuzzer targets of the other files a user hands the program: the
// settings file, the microphone compensation table, equalisation spectra,
// the stimulus WAV files, the simulated card's impulse responses and the
// impedance plug-in's text files. Built like ReaderTargets.cpp: one
// executable per target, named by VQ_FUZZ_TARGET.
//
// Each input becomes the file the unit reads; besides the sanitizers'
// findings a target aborts when a load breaks its contract or loses data.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <unistd.h>

#include "core/dsp/CompensationTables.h"
#include "core/dsp/Equalisation.h"
#include "core/engine/ImpulseFileDevice.h"
#include "core/files/DataFileIo.h"
#include "core/shared/SettingsStore.h"
#include "core/shared/SharedTypes.h"
#include "core/signal/SignalBuffer.h"
#include "core/signal/StimulusFiles.h"
#include "fuzz/FuzzTargetChoice.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "plugins/impedance/ImpedanceFiles.h"

#ifndef VQ_FUZZ_TARGET
#error "VQ_FUZZ_TARGET names the target"
#endif

namespace velquor {
namespace {

namespace fs = std::filesystem;

// Aborting is what makes libFuzzer count the input as a crash and keep it.
void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

// A folder of this process, removed at exit; the program's configuration
// and executable folders point into it.
const fs::path& Scratch() {
    // The folder is made and the environment set on the first call. That call has to come before
    // any unit asks for its folders, or the unit would look in the user's own configuration.
    static const fs::path dir = [] {
        const char* tmp = std::getenv("TMPDIR");
        fs::path d = fs::path(tmp && *tmp ? tmp : "/tmp") / ("velquor-fuzz-" + std::to_string(getpid()));
        fs::create_directories(d / "Data");
        setenv("XDG_CONFIG_HOME", d.c_str(), 1);
        setenv("VQ_BIN_DIR", d.c_str(), 1);
        testing_hooks::SetMessageAnswers({});
        std::atexit([] { std::error_code ec; fs::remove_all(Scratch(), ec); });
        return d;
    }();
    return dir;
}

// The stream closes on return, so the bytes are on disk before the unit under test opens the file.
void WriteInput(const fs::path& file, const std::uint8_t* data, std::size_t size) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Both ends are included. A value that overflows the cast to double fails as well.
bool FiniteBank(int bank, int first, int last) {
    for (int k = first; k <= last; ++k)
        if (!std::isfinite(static_cast<double>(DataBank[bank][k].Re)) ||
            !std::isfinite(static_cast<double>(DataBank[bank][k].Im)))
            return false;
    return true;
}

// Every key of the settings file by section, as read by the store itself.
using KeyMap = std::map<std::pair<std::string, std::string>, std::string>;
// A key listed twice fills one entry, so later comparisons rest on what ReadString answers and not
// on the raw lines.
KeyMap AllKeys(IniFile& ini) {
    KeyMap keys;
    for (const std::string& section : ini.ReadSections())
        for (const std::string& key : ini.ReadSection(section))
            keys[{section, key}] = ini.ReadString(section, key, "");
    return keys;
}

std::string Lower(std::string s) {
    // The detour through unsigned char is needed because tolower is undefined for negative values,
    // which bytes above 127 become where char is signed.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Takes a snapshot of the keys, lets the program load the file, then reads it again and compares.
// Loaded keys are exempt from the comparison, since loading may correct them.
void SettingsFile(const std::uint8_t* data, std::size_t size) {
    const fs::path file = ConfigFolder() / "Velquor.ini";
    WriteInput(file, data, size);
    KeyMap before;
    {
        // The inner scope ends this reader before LoadSettings works on the same file; the keys
        // live on in the map.
        IniFile original(file);
        before = AllKeys(original);
    }
    LoadSettings();
    std::uint8_t channels = 0, bits = 0;
    int rate = 0, bytes = 0;
    ReadPcmInFormat(channels, rate, bits, bytes);
    Require(InputSampleRate() >= MinSampleRate && InputSampleRate() <= MaxSampleRate, "an input rate out of range");
    Require(FFTLength() >= 2, "an FFT length below 2");
    // The keys the program does not load must survive its rewrite of the file.
    std::map<std::pair<std::string, std::string>, bool> loaded;
    for (const SettingKey& k : LoadSettingsKeys()) loaded[{Lower(k.section), Lower(k.key)}] = true;
    IniFile after(file);
    for (const auto& [name, value] : before) {
        // Compared in lower case, so a loaded key is recognised however the file spells its
        // section or name.
        if (loaded.count({Lower(name.first), Lower(name.second)})) continue;
        // The default is a text that no ordinary value equals, which tells a key that vanished
        // from one that is present but blank.
        Require(after.ReadString(name.first, name.second, "\x01missing") == value, "a key of the file was lost");
    }
}

void MicCompensationFile(const std::uint8_t* data, std::size_t size) {
    WriteInput(MicCompensationDataFile(), data, size);
    // Emptied first, so that the test below judges the gains of this input and not those left by
    // the one before.
    ClearCompensationTable(MicCompCurve);
    MicCompMode = 1;
    // The low three bits of the length choose an order of 10 to 17 and the fourth bit the rate, so
    // the two vary independently: 5 bytes give order 15 at 192000, 13 bytes order 15 at 44100.
    const int order = 10 + static_cast<int>(size % 8);
    const int rate = (size & 8) ? 44100 : 192000;
    BuildMicCompensation(order, rate, {}, {}, 0, 0);
    for (const Extended v : MicCompCurve) Require(std::isfinite(static_cast<double>(v)), "a gain that is no number");
}

void EqualisationFile(const std::uint8_t* data, std::size_t size) {
    const std::string file = (Scratch() / "eq.spe").string();
    WriteInput(file, data, size);
    constexpr int Length = 4096;
    // Bins 0 to 4097 start from the same known value for each input. Bin 4097 lies one past the
    // length and serves as the guard that must come back unchanged.
    for (int k = 0; k <= Length + 1; ++k) DataBank[1][k] = {1.0L, -0.5L};
    const Extended marker = DataBank[1][Length + 1].Re;
    CompensateInputEq(1, 3, Length, static_cast<int>(size % 2), file);
    Require(!ReadFileIsOpen(), "the reader left its file open");
    Require(FiniteBank(1, 1, Length), "an equalised bin that is no number");
    Require(DataBank[1][Length + 1].Re == marker, "a bin past the length changed");
}

void StimulusFile(const std::uint8_t* data, std::size_t size) {
    const std::string file = (Scratch() / "signal.wav").string();
    WriteInput(file, data, size);
    // The bits of the input's length choose the case: bit 0 the channels, bit 1 the sample width,
    // bit 2 the function called. 7 bytes mean two channels of 24 bits through CopyUserMlsFile.
    const OutputFormat format{(size & 1) ? 2 : 1, 48000, (size & 2) ? 24 : 16};
    const int signalBytes = format.frameBytes() * 1024;
    // The byte just past the period guards against a copy that runs over; byte 0 shows whether a
    // refused file was partly copied.
    SignalBuffer[signalBytes] = 0xA5;
    SignalBuffer[0] = 0x5A;
    // The last argument of CopyUserMlsFile takes both signs: a length of 4 gives -1496, one of
    // 2999 gives 1499.
    const bool copied = (size & 4)
                            ? CopyUserMlsFile(file, format, signalBytes, static_cast<long long>(size % 3000) - 1500)
                            : CopyCustomWavSignal(file, format, signalBytes);
    Require(!ReadFileIsOpen(), "the reader left its file open");
    Require(SignalBuffer[signalBytes] == 0xA5, "a copy past the period");
    Require(copied || SignalBuffer[0] == 0x5A, "a refused file changed the signal");
}

void ImpulseResponseFile(const std::uint8_t* data, std::size_t size) {
    // An odd length is read as a WAV file, an even one as an .ire file, so one target reaches
    // both.
    const std::string file = (Scratch() / ((size & 1) ? "response.wav" : "response.ire")).string();
    WriteInput(file, data, size);
    std::vector<double> response;
    int rate = 0;
    std::string error;
    const bool loaded = LoadDeviceResponse(file, response, rate, error);
    Require(!ReadFileIsOpen(), "the reader left its file open");
    // Holds in both directions: a refusal must give a reason, and a success must leave the error
    // empty.
    Require(loaded == error.empty(), "a refusal without its reason");
    if (!loaded) return;
    Require(!response.empty(), "a response without samples");
    for (const double v : response) Require(std::isfinite(v), "a response sample that is no number");
    // The simulated card must run on what loaded.
    ImpulseFileModel model(response, 1.0, 0);
    // The first sample is 1 and the other 63 are 0, a unit impulse. The output is not compared
    // with anything; the run itself is the test.
    float in[64] = {1.0f};
    double out[64];
    model.process(in, 1, out, 64);
}

void ImpedanceFile(const std::uint8_t* data, std::size_t size) {
    const fs::path file = Scratch() / "impedance.txt";
    WriteInput(file, data, size);
    const auto loaded = ombrix::ReadImpedanceFile(file);
    if (!loaded) return;
    Require(loaded->SampleRate > 0, "an impedance file with no rate");
    // A power of two shares no bit with the number below it: 4096 & 4095 is 0, while 6000 & 5999
    // is 5984 and fails.
    Require(loaded->FftSize >= 4096 && loaded->FftSize <= 65536 && (loaded->FftSize & (loaded->FftSize - 1)) == 0,
            "an impedance file of an impossible size");
    for (const ComplexValue& v : loaded->Values)
        Require(std::isfinite(static_cast<double>(v.Re)) && std::isfinite(static_cast<double>(v.Im)),
                "an impedance that is no number");
}

struct Target {
    const char* name;
    void (*run)(const std::uint8_t* data, std::size_t size);
};

// The names must match the VQ_FUZZ_TARGET values of the build: a name not found here aborts at the
// first input.
const Target Targets[] = {
    {"SettingsFile", SettingsFile},       {"MicCompensationFile", MicCompensationFile},
    {"EqualisationFile", EqualisationFile}, {"StimulusFile", StimulusFile},
    {"ImpulseResponseFile", ImpulseResponseFile}, {"ImpedanceFile", ImpedanceFile},
};

const Target& SelectedTarget() {
    static const Target& target = ChooseFuzzTarget(Targets, VQ_FUZZ_TARGET);
    return target;
}

}  // namespace
}  // namespace velquor

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Comes first because it redirects the folders and scripts the message boxes, which the target
    // relies on.
    velquor::Scratch();
    velquor::testing_hooks::ClearShownMessages();
    velquor::SelectedTarget().run(data, size);
    return 0;
}
