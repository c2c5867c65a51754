#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "core/shared/SettingsStore.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "tests/support/TestSupport.h"

namespace velquor {
namespace {

// Every key LoadSettings writes on a fresh installation, in order, with its stored default.
const char* const FreshInstallation = R"(Private|LLog|1
Private|QuickHelp|1
Private|DoSplash|1
PCM_IN|Channels|1
PCM_IN|Sampling Frequency|48000
PCM_IN|Bits|16
PCM_IN|Bytes in Buffer|8192
PCM_OUT|Channels|1
PCM_OUT|Sampling Frequency|48000
PCM_OUT|Bits|16
PCM_OUT|Bytes in Buffer|8190
General|BlocksToBeAveraged|4
MLS|Type|2
MLS|Level (%)|50
General|Average-Repeat|0
General|SubModeAverage|0
General|StepBlocks|2
Advanced|RemoveOffset|1
Advanced|NormalizeCIR|0
Advanced|InvertMLSpol|0
Advanced|DiscardifCPUOVERLOAD|1
Advanced|BeepLoosefoc|1
Advanced|HaltLoosefoc|0
Advanced|HaltInOutDiff|0
Advanced|AsyncMode|0
Advanced|BlindedMode|0
Advanced|NCIRValue|100
Advanced|InOutMaxDiffValue|100
Advanced|AddedPlayCycles|0
FFTFHT|OrdineFFT|12
FFTFHT|WeighWind|0
FFTFHT|WeighWindType|0
FFTFHT|ShowWeighWind|1
FFTFHT|PhaseShiftSelections|0
FFTFHT|TransFuncMeas|0
FFTFHT|SignalAmplitmVolt|1000
CalibComp|LatencyTimeCalibManual|1
MLS|Wrap|0
CalibComp|InputEqFile|<none>
CalibComp|InputEqFileSelect|0
CalibComp|InputEqFileOp|1
CalibComp|FreqWeighting|0
CalibComp|WeightType|0
CalibComp|MicCompensation|0
CalibComp|MicCompsFreq[01]|50
CalibComp|MicCompsFreq[02]|100
CalibComp|MicCompsFreq[03]|200
CalibComp|MicCompsFreq[04]|400
CalibComp|MicCompsFreq[05]|800
CalibComp|MicCompsFreq[06]|1000
CalibComp|MicCompsFreq[07]|2000
CalibComp|MicCompsFreq[08]|4000
CalibComp|MicCompsFreq[09]|6000
CalibComp|MicCompsFreq[10]|8000
CalibComp|MicCompsFreq[11]|10000
CalibComp|MicCompsFreq[12]|12500
CalibComp|MicCompsFreq[13]|15000
CalibComp|MicCompsFreq[14]|20000
CalibComp|MicCompsFreq[15]|22000
CalibComp|MicCompsGain[01]|0
CalibComp|MicCompsGain[02]|0
CalibComp|MicCompsGain[03]|0
CalibComp|MicCompsGain[04]|0
CalibComp|MicCompsGain[05]|0
CalibComp|MicCompsGain[06]|0
CalibComp|MicCompsGain[07]|0
CalibComp|MicCompsGain[08]|0
CalibComp|MicCompsGain[09]|0
CalibComp|MicCompsGain[10]|0
CalibComp|MicCompsGain[11]|0
CalibComp|MicCompsGain[12]|0
CalibComp|MicCompsGain[13]|0
CalibComp|MicCompsGain[14]|0
CalibComp|MicCompsGain[15]|0
CalibComp|OutputEqFile|<none>
CalibComp|OutputEqFileSelect|0
CalibComp|OutputEqFileNormalization|1
CalibComp|OutPinkWeight|0
CalibComp|OutputEqFileOp|1
CalibComp|FreeFieldIrFile|<none>
CalibComp|CalSignalUnits|0
CalibComp|CalSignalKind|0
CalibComp|CalSignalPFSLeft|1
CalibComp|CalSignalPFSRight|1
CalibComp|SampledKind|0
CalibComp|LabelLin|Volts Peak
CalibComp|LabelLinSqu|Volts² Peak
CalibComp|LabelLog|dBV Peak
CalibComp|LabelLinTF|Volts/V Peak
CalibComp|LabelLinSquTF|Volts²/V² Peak
CalibComp|LabelLogTF|dBV/V Peak
CalibComp|ConstantMoltLeftScope|1
CalibComp|ConstantMoltRightScope|1
CalibComp|ConstantMoltSpec|1
CalibComp|LevelSetCalSignalPFSLeft|1
CalibComp|LevelSetCalSignalPFSRight|1
Geometry|DistSpMic1_AB|100
Geometry|DistSpBarr_AC|200
Geometry|WidthBarr_CD|50
Geometry|DistBarrMic2_DE|100
Geometry|HeightSp_FG|100
Geometry|HeightBarr_FH|200
Geometry|DistAxis_IL|0
Geometry|Temperature|20
FOptions|SaveWavMaxVal|32767
FOptions|LoadWavAsCheck|0
FOptions|NormWavIR1|1
FOptions|SaveAsTimChann|0
FOptions|ExpOpt1|0
FOptions|ExpOpt2|0
FOptions|ExpOpt3|1
FOptions|ExpOpt4|1
FOptions|ExpOpt5|0
FOptions|ExpOpt6|0
FOptions|ExpOpt7|0
FOptions|IRexpFrom|0
FOptions|IRexpTo|4095
FOptions|IRexpChan1|1
FOptions|IRexpChan2|0
FOptions|ScopeexpFrom|0
FOptions|ScopeexpTo|4095
FOptions|ScopeexpChan1|1
FOptions|ScopeexpChan2|0
FreqOverlay|FreqOverColor1|65535
FreqOverlay|FreqOverEnabled1|0
FreqOverlay|FreqOverFile1|
FreqOverlay|FreqOverOffset1|0
FreqOverlay|FreqOverColor2|65280
FreqOverlay|FreqOverEnabled2|0
FreqOverlay|FreqOverFile2|
FreqOverlay|FreqOverOffset2|0
FreqOverlay|FreqOverColor3|16711935
FreqOverlay|FreqOverEnabled3|0
FreqOverlay|FreqOverFile3|
FreqOverlay|FreqOverOffset3|0
FreqOverlay|FreqOverColor4|16711680
FreqOverlay|FreqOverEnabled4|0
FreqOverlay|FreqOverFile4|
FreqOverlay|FreqOverOffset4|0
)";

class SettingsStoreTest : public test::IsolatedEnvironment {
protected:
    void SetUp() override {
        IsolatedEnvironment::SetUp();
        SettingsRegistry.reset();
    }
    void TearDown() override {
        SettingsRegistry.reset();
        IsolatedEnvironment::TearDown();
    }
    std::filesystem::path file() const { return ConfigFolder() / "Velquor.ini"; }
    // Seeds the file with values written before LoadSettings runs.
    void seed(const std::string& section, const std::string& key, const std::string& value) {
        Settings().WriteString(section, key, value);
    }
    std::string stored(const std::string& section, const std::string& key) {
        IniFile fresh(file());
        return fresh.ReadString(section, key, "<missing>");
    }
};

TEST_F(SettingsStoreTest, FreshLoadWritesEveryKeyWithItsDefaultInOrder) {
    LoadSettings();

    IniFile written(file());
    std::istringstream expected(FreshInstallation);
    std::string line;
    std::vector<std::string> expectedKeys;
    while (std::getline(expected, line)) {
        const auto a = line.find('|'), b = line.rfind('|');
        const std::string section = line.substr(0, a), key = line.substr(a + 1, b - a - 1), value = line.substr(b + 1);
        EXPECT_EQ(written.ReadString(section, key, "<missing>"), value) << section << "/" << key;
        expectedKeys.push_back(section + "/" + key);
    }
    std::vector<std::string> tableKeys;
    for (const SettingKey& k : LoadSettingsKeys()) tableKeys.push_back(std::string(k.section) + "/" + k.key);
    EXPECT_EQ(tableKeys, expectedKeys);

    // Nothing else was written: the sections hold exactly the table's keys.
    size_t keysOnDisk = 0;
    for (const std::string& section : written.ReadSections()) keysOnDisk += written.ReadSection(section).size();
    EXPECT_EQ(keysOnDisk, expectedKeys.size());

    EXPECT_EQ(PcmInBytesInBuffer, 8192);
    EXPECT_EQ(PcmOutBytesInBuffer, 8190);
    EXPECT_EQ(MicCompsFreq[15], 22000);
    EXPECT_EQ(FreqOverColor3, 16711935);
    EXPECT_EQ(AmpliCalibration.CalSignalUnits, 1);
    EXPECT_EQ(AmpliCalibration.CalSignalKind, 1);
    EXPECT_EQ(AmpliCalibration.ConstantMoltSpec, 1);
    EXPECT_EQ(AmpliCalibration.LabelLinSquTF, "Volts\u00b2/V\u00b2 Peak");
}

TEST_F(SettingsStoreTest, CodedKeysConvertOnTheWayInAndKeepTheStoredNumber) {
    seed("CalibComp", "CalSignalUnits", "2");
    seed("CalibComp", "SampledKind", "1");
    LoadSettings();
    EXPECT_EQ(AmpliCalibration.CalSignalUnits, 4);
    EXPECT_EQ(AmpliCalibration.SampledKind, 2);
    EXPECT_EQ(stored("CalibComp", "CalSignalUnits"), "2");

    seed("CalibComp", "CalSignalUnits", "7");
    LoadSettings();
    EXPECT_EQ(AmpliCalibration.CalSignalUnits, 4);  // unchanged
    EXPECT_EQ(stored("CalibComp", "CalSignalUnits"), "7");
}

TEST_F(SettingsStoreTest, TextIsNormalisedWhenWrittenBack) {
    struct Case { const char* section; const char* key; const char* text; const char* writtenBack; };
    const Case cases[] = {
        {"Advanced", "AsyncMode", "5", "1"},
        {"Advanced", "AsyncMode", "abc", "0"},           // not a number: default
        {"General", "StepBlocks", "3.5", "2"},            // not a whole number: default
        {"CalibComp", "CalSignalPFSLeft", "1.50", "1.5"},
        {"CalibComp", "CalSignalPFSLeft", "2,25", "2.25"}, // written in a comma locale
        {"CalibComp", "CalSignalPFSLeft", "junk", "1"},
        {"CalibComp", "ConstantMoltSpec", "0.000001", "1E-6"},
    };
    for (const Case& c : cases) {
        seed(c.section, c.key, c.text);
        LoadSettings();
        EXPECT_EQ(stored(c.section, c.key), c.writtenBack) << c.key << "=" << c.text;
    }
    EXPECT_EQ(AmpliCalibration.ConstantMoltSpec, 1e-6L);
}

TEST_F(SettingsStoreTest, MissingSignalTypeReadsAsTwo) {
    MLSType = 19;
    LoadSettings();
    EXPECT_EQ(MLSType, 2);
}

TEST_F(SettingsStoreTest, PcmFormatRoundTrip) {
    std::uint8_t channels = 0, bits = 0;
    int rate = 0, bytes = 0;
    ReadPcmOutFormat(channels, rate, bits, bytes);
    EXPECT_EQ(channels, 1);
    EXPECT_EQ(rate, 48000);
    EXPECT_EQ(bits, 16);
    EXPECT_EQ(bytes, 8190);

    WritePcmInFormat(2, 44100, 24, 3 * 2 * 16384);
    ReadPcmInFormat(channels, rate, bits, bytes);
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(rate, 44100);
    EXPECT_EQ(bits, 24);
    EXPECT_EQ(bytes, 98304);
    EXPECT_EQ(stored("PCM_IN", "Sampling Frequency"), "44100");
}

TEST_F(SettingsStoreTest, UnwritableStoreKeepsValuesAndReportsOnce) {
    // A configuration folder that cannot be created (a file stands in its way).
    const auto blocker = temp_ / "blocked";
    test::WriteFileBytes(blocker, "x");
    setenv("XDG_CONFIG_HOME", blocker.c_str(), 1);
    testing_hooks::ClearShownMessages();

    LoadSettings();
    LoadSettings();
    EXPECT_EQ(PcmInSamplingFrequency, 48000);
    EXPECT_EQ(MLSType, 2);
    EXPECT_TRUE(Settings().WriteInteger("MLS", "Type", 5) == false);
    EXPECT_EQ(Settings().ReadInteger("MLS", "Type", 0), 5);  // kept in memory

    const auto shown = testing_hooks::ShownMessages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].text.find("cannot be written"), std::string::npos);
}

TEST_F(SettingsStoreTest, TwoProcessesWritingSharedKeysLoseNeither) {
    Settings().WriteInteger("Shared", "MainHandle", -1);
    SettingsRegistry.reset();
    constexpr int Rounds = 60;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        for (int i = 0; i < Rounds; ++i) Settings().WriteInteger("Shared", "RemoteHandle", 1000 + i);
        _exit(0);
    }
    for (int i = 0; i < Rounds; ++i) Settings().WriteInteger("Shared", "MainHandle", 2000 + i);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));

    // The reader re-reads the shared section, so it sees the other program's last write.
    EXPECT_EQ(Settings().ReadInteger("Shared", "RemoteHandle", 0), 1000 + Rounds - 1);
    EXPECT_EQ(Settings().ReadInteger("Shared", "MainHandle", 0), 2000 + Rounds - 1);
}

TEST(SettingsClamps, ValuesThatIndexFixedArraysStayInRange) {
    const struct { int stored, used; } rates[] = {{500, 1000}, {192000, 96000}, {44100, 44100}, {0, 1000}, {-8000, 1000}};
    for (const auto& r : rates) {
        PcmInSamplingFrequency = PcmOutSamplingFrequency = r.stored;
        EXPECT_EQ(InputSampleRate(), r.used) << r.stored;
        EXPECT_EQ(OutputSampleRate(), r.used) << r.stored;
    }
    const struct { int ordine, order; } orders[] = {{25, 18}, {0, 1}, {-3, 1}, {12, 12}};
    for (const auto& o : orders) {
        OrdineFFT = o.ordine;
        EXPECT_EQ(FFTOrder(), o.order) << o.ordine;
        EXPECT_EQ(FFTLength(), 1 << o.order) << o.ordine;
    }
    EXPECT_EQ(ClampedSignalType(40), 22);
    EXPECT_EQ(ClampedSignalType(-1), 0);
    EXPECT_EQ(ClampedBytesInBuffer(100, 1, 16), 8192);
    EXPECT_EQ(ClampedBytesInBuffer(1 << 30, 2, 24), 3 * 2 * 262144);
    EXPECT_EQ(ClampedBytesInBuffer(65536, 2, 16), 65536);
}

}  // namespace
}  // namespace velquor
