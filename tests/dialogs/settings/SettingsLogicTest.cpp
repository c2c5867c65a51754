// The settings window's logic without its window: buffer arithmetic, what OK
// stores, the typed-number check, the level formulas and label sets, the
// calibration keys, configuration files, device texts and the duplex test.

#include <cmath>
#include <filesystem>

#include <gtest/gtest.h>

#include "core/engine/DeviceTables.h"
#include "core/shared/SettingsStore.h"
#include "core/shared/SignalOrder.h"
#include "dialogs/settings/AmplitudeCalibration.h"
#include "dialogs/settings/ConfigurationFile.h"
#include "dialogs/settings/SettingsWorkingCopy.h"
#include "dialogs/settings/TypedFields.h"
#include "platform/IniFile.h"
#include "platform/MessageBox.h"
#include "platform/NumberFormat.h"
#include "platform/ProgramLauncher.h"
#include "platform/wave/SimulatedCard.h"
#include "tests/dialogs/settings/SettingsFixture.h"
#include "tests/support/TestSupport.h"

namespace velquor::test {
namespace {

// An index stands for 4096 samples doubled index times. Bytes follow from sample width and channel
// count, so the same index gives different byte counts, and the way back needs the same width and
// channels.
TEST(BufferArithmetic, IndexRoundTripsForEveryLengthWidthAndChannelCount) {
    for (int bytesPerSample : {2, 3, 4})
        for (int channels : {1, 2})
            for (int index = 0; index < 7; ++index) {
                const int bytes = BufferBytesOfIndex(index, bytesPerSample, channels);
                EXPECT_EQ(bytes, (4096 << index) * bytesPerSample * channels);
                EXPECT_EQ(IndexOfBufferBytes(bytes, bytesPerSample, channels), index)
                    << bytesPerSample << " bytes, " << channels << " channels";
            }
    // Index 6 is 4096 << 6 = 262144 samples; times 3 bytes and 2 channels that makes 1572864
    // bytes.
    EXPECT_EQ(BufferBytesOfIndex(6, BytesPerInputSample(24), 2), 1572864);
    EXPECT_EQ(BytesPerInputSample(32), 4);
}

// Typed values are limited to -100..100, and 0 becomes 1. So 150 is stored as 100 and -150 as
// -100, while -1 keeps its sign and its size.
TEST(StoredValues, NcirValueIsClampedAndNeverZero) {
    const std::pair<int, int> cases[] = {{0, 1}, {150, 100}, {-150, -100}, {50, 50}, {-1, -1}};
    for (auto [typed, stored] : cases) EXPECT_EQ(StoredNCIRValue(typed), stored) << typed;
}

// Both arguments are list indices: the step is index + 1, and buffer indices 5 and 6 are the two
// longest. Index 2 means step 3, which becomes 4 there but stays 3 at buffer index 4. Steps 2 and
// 8 pass unchanged even at the longest buffer.
TEST(StoredValues, StepThreeBecomesFourForTheLongestBuffers) {
    EXPECT_EQ(StoredStepBlocks(2, 5), 4);  // 128K
    EXPECT_EQ(StoredStepBlocks(2, 6), 4);  // 256K
    EXPECT_EQ(StoredStepBlocks(2, 4), 3);
    EXPECT_EQ(StoredStepBlocks(1, 6), 2);
    EXPECT_EQ(StoredStepBlocks(7, 6), 8);
}

// The fields are, in order, sample rate, NCIR value, largest in/out difference, wrapping, left
// level and right level. The all-good set is checked first, so each case below fails because of
// the one field that it spoils.
TEST(TypedFieldsCheck, EachBadFieldIsNamed) {
    const TypedFields good{"48000", "100", "100", "0", "1", "1"};
    ASSERT_TRUE(CheckTypedFields(good, true).values);
    struct Case {
        TypedFields fields;
        const char* named;
        bool badRate;
    };
    const Case cases[] = {
        {{"abc", "100", "100", "0", "1", "1"}, "Sample-Rate", true},
        {{"0", "100", "100", "0", "1", "1"}, "Sample-Rate", true},
        {{"999", "100", "100", "0", "1", "1"}, "Sample-Rate", true},
        {{"96001", "100", "100", "0", "1", "1"}, "Sample-Rate", true},
        {{"48000", "x", "100", "0", "1", "1"}, "NCIRValue", false},
        {{"48000", "100", "1.5", "0", "1", "1"}, "InOutMaxDiffValue", false},
        // A negative largest difference would halt every measurement at its first block.
        {{"48000", "100", "-1", "0", "1", "1"}, "below 0", false},
        {{"48000", "100", "100", "2147483648", "1", "1"}, "outside -2147483648..2147483647", false},
        {{"48000", "-99999999999", "100", "0", "1", "1"}, "outside -2147483648..2147483647", false},
        {{"48000", "100", "100", "", "1", "1"}, "I.R. Wrapping", false},
        {{"48000", "100", "100", "0", "one", "1"}, "Input Level LEFT", false},
        {{"48000", "100", "100", "0", "0", "1"}, "Input Level LEFT", false},
        {{"48000", "100", "100", "0", "1", "-1"}, "Input Level RIGHT", false},
    };
    for (const Case& c : cases) {
        const TypedCheck check = CheckTypedFields(c.fields, true);
        EXPECT_FALSE(check.values) << c.named;
        // The test looks for a fragment of the message, so the wording around the field name or
        // the range may change.
        EXPECT_NE(check.message.find(c.named), std::string::npos) << check.message;
        // badRate separates a refused sample rate from the other errors; it must stay false when
        // the rate itself was good.
        EXPECT_EQ(check.badRate, c.badRate) << c.named;
    }
    // Both limits are inside the range: a largest difference of 0 and a wrapping of -2147483648
    // are accepted.
    EXPECT_TRUE(CheckTypedFields({"48000", "100", "0", "-2147483648", "1", "1"}, true).values);
    // In dB SPL a level of 0 or below is a level like any other.
    EXPECT_TRUE(CheckTypedFields({"48000", "100", "100", "0", "0", "-3"}, false).values);
    // The accepted rates start at 1000 Hz itself, while 96001 is already too high.
    EXPECT_EQ(ValidSampleRate("88200"), 88200);
    EXPECT_EQ(ValidSampleRate("1000"), 1000);
    EXPECT_FALSE(ValidSampleRate("96001"));
}

// Builds a record holding just the three codes that the level formulas read here. The codes are
// passed as int so that a test can also give one that has no meaning, such as units 3.
AmpliCalibrationInfo calibration(int units, int kind, int view) {
    AmpliCalibrationInfo c;
    c.CalSignalUnits = static_cast<std::uint8_t>(units);
    c.CalSignalKind = static_cast<std::uint8_t>(kind);
    c.SampledKind = static_cast<std::uint8_t>(view);
    return c;
}

// The expected 99.98474 corresponds to a full scale of about 32772, because 32767 / 32772 =
// 0.9998474. Dividing by 32767 or 32768 would give 100 or 99.997 and fail here.
TEST(LevelFormulas, PercentUsesTheOddFullScale) {
    EXPECT_NEAR(static_cast<double>(PercentOfFullScale(32767)), 99.98474, 1e-5);
    EXPECT_EQ(FloatToStrF(PercentOfFullScale(32767), FloatFormat::Fixed, 4, 2), "99.98");
}

// The multiplier is the stated level, turned into a peak, divided by the measured share of full
// scale. A stated 1 V peak at 50 percent gives 1 / 0.5 = 2. An RMS statement is first raised by
// the square root of 2, and an SPL statement is first turned from decibels into 10^(level / 20).
TEST(LevelFormulas, CasesOfThePage) {
    struct Case {
        int units, kind, view;
        double stated, percent, peak, spectrum, multiplier;
    };
    const double sqrt2 = std::sqrt(2.0);
    const Case cases[] = {
        {UnitsVolts, KindPeak, KindPeak, 1, 50, 1, 0, 2},
        {UnitsVolts, KindRms, KindRms, 1, 100, sqrt2, 0, sqrt2},
        {UnitsMilliVolts, KindPeak, KindRms, 2, 100, 2, 20 * std::log10(2 / sqrt2), 2},
        {UnitsSpl, KindPeak, KindPeak, 94, 100, std::pow(10.0, 94 / 20.0), 94, std::pow(10.0, 94 / 20.0)},
        {UnitsSpl, KindRms, KindRms, 94, 50, std::pow(10.0, 94 / 20.0) * sqrt2, 94, 2 * sqrt2 * std::pow(10.0, 4.7)},
    };
    for (const Case& c : cases) {
        const LevelOutcome out = ComputeChannelLevel(calibration(c.units, c.kind, c.view), c.stated, c.percent, "LEFT");
        ASSERT_TRUE(out.level) << out.error;
        // Peak and multiplier reach about 70000 and 140000, so their tolerance is relative; the
        // spectrum level can be 0 and needs an absolute one.
        EXPECT_NEAR(static_cast<double>(out.level->peak), c.peak, 1e-9 * c.peak);
        EXPECT_NEAR(static_cast<double>(out.level->spectrumDb), c.spectrum, 1e-9);
        EXPECT_NEAR(static_cast<double>(out.level->multiplier), c.multiplier, 1e-9 * c.multiplier);
    }
    const LevelOutcome spl = ComputeChannelLevel(calibration(UnitsSpl, KindPeak, KindPeak), 94, 100, "LEFT");
    EXPECT_EQ(FloatToStrF(spl.level->peak, FloatFormat::Fixed, 7, 2), "50118.72");
    EXPECT_EQ(FloatToStrF(spl.level->spectrumDb, FloatFormat::Fixed, 4, 2), "94.00");
}

// A refusal leaves level empty and puts the channel name into error. Zero percent means that no
// signal arrived, which would otherwise be a division by zero.
TEST(LevelFormulas, SilentChannelsAndNonPositiveVoltsAreRefusedWithAReason) {
    const AmpliCalibrationInfo volts = calibration(UnitsVolts, KindPeak, KindPeak);
    EXPECT_NE(ComputeChannelLevel(volts, 1, 0, "RIGHT").error.find("RIGHT channel received no signal"),
              std::string::npos);
    for (double stated : {0.0, -1.0}) {
        const LevelOutcome out = ComputeChannelLevel(volts, stated, 50, "LEFT");
        EXPECT_FALSE(out.level);
        EXPECT_NE(out.error.find("LEFT Input Level must be above 0"), std::string::npos);
    }
    // 0 dB SPL is a valid level, as 10^(0 / 20) is 1, whereas 0 V has no usable scale. Units code
    // 3 belongs to no unit and is refused.
    EXPECT_TRUE(ComputeChannelLevel(calibration(UnitsSpl, KindPeak, KindPeak), 0, 50, "LEFT").level);
    EXPECT_FALSE(ComputeChannelLevel(calibration(3, KindPeak, KindPeak), 1, 50, "LEFT").level);
    // A level whose scale leaves the number range: 10^(100000/20) is beyond
    // the extended range (stored as "INF", it read back as 1), 10^(-1E4000/20)
    // is 0 (every measurement read 0); huge Volts on a faint channel overflow too.
    const struct {
        int units;
        Extended stated, percent;
    } unusable[] = {{UnitsSpl, 100000, 50}, {UnitsSpl, -1e4000L, 50}, {UnitsVolts, 1e4930L, 0.001L}};
    // The third entry is in range as stated but overflows when scaled: 1e4930 / 0.00001 is 1e4935,
    // and the extended type ends near 1.19e4932.
    for (const auto& u : unusable) {
        const LevelOutcome out =
            ComputeChannelLevel(calibration(u.units, KindPeak, KindPeak), u.stated, u.percent, "LEFT");
        EXPECT_FALSE(out.level) << static_cast<double>(out.level ? out.level->multiplier : 0);
        EXPECT_NE(out.error.find("LEFT"), std::string::npos);
    }
    // The limit is the number range and not a plausible loudness: 1000 dB gives 10^50, which fits
    // easily.
    EXPECT_TRUE(ComputeChannelLevel(calibration(UnitsSpl, KindPeak, KindPeak), 1000, 50, "LEFT").level);
}

// Slot 0 of a set holds the linear label, slot 2 the logarithmic one and slot 5 the logarithmic
// transfer function label. The SPL sets carry the same slot 5 text as the Volts sets, so that slot
// does not tell the two units apart.
TEST(LabelSets, SixSetsInRecordOrder) {
    struct Case {
        int units, view;
        const char *lin, *log, *logTf;
    };
    const Case cases[] = {
        {UnitsVolts, KindPeak, "Volts Peak", "dBV Peak", "dBV/V Peak"},
        {UnitsVolts, KindRms, "Volts RMS", "dBV RMS", "dBV/V RMS"},
        {UnitsMilliVolts, KindPeak, "mVolts Peak", "dBmV Peak", "dBmV/V Peak"},
        {UnitsMilliVolts, KindRms, "mVolts RMS", "dBmV RMS", "dBmV/V RMS"},
        {UnitsSpl, KindPeak, "mPascals Peak", "SPL Peak (dB)", "dBV/V Peak"},
        {UnitsSpl, KindRms, "mPascals RMS", "SPL RMS (dB)", "dBV/V RMS"},
    };
    for (const Case& c : cases) {
        const auto set = CalibrationLabelSet(c.units, c.view);
        ASSERT_TRUE(set);
        EXPECT_EQ((*set)[0], c.lin);
        EXPECT_EQ((*set)[2], c.log);
        EXPECT_EQ((*set)[5], c.logTf);
    }
    // Slots 1 and 4 hold the squared units. The bytes C2 B2 are the superscript two in UTF-8, so
    // these labels compare equal as UTF-8 text and not in a single-byte encoding.
    EXPECT_EQ((*CalibrationLabelSet(UnitsSpl, KindRms))[4], "mPascals\xC2\xB2/V\xC2\xB2 RMS");
    EXPECT_EQ((*CalibrationLabelSet(UnitsMilliVolts, KindPeak))[1], "mVolts\xC2\xB2 Peak");
    EXPECT_FALSE(CalibrationLabelSet(0, KindPeak));
}

// These tests need the temporary directory but neither the card nor the engine, so they use the
// base environment directly.
class CalibrationKeys : public IsolatedEnvironment {};

// The record and the file number the same choices differently. SPL is the third unit and is
// written as 2, and RMS is the second kind and is written as 1; reading has to map them back to
// the record's codes.
TEST_F(CalibrationKeys, StoreCodesAreZeroOneTwoAgainstOneTwoFour) {
    IniFile ini(temp_ / "c.ini");
    AmpliCalibrationInfo c = calibration(UnitsSpl, KindRms, KindRms);
    c.CalSignalPFSLeft = 12.5;
    c.ConstantMoltSpec = 2;
    SetCalibrationLabels(c, *CalibrationLabelSet(UnitsSpl, KindRms));
    WriteCalibrationKeys(ini, c);
    EXPECT_EQ(ini.ReadInteger("CalibComp", "CalSignalUnits", -1), 2);
    EXPECT_EQ(ini.ReadInteger("CalibComp", "CalSignalKind", -1), 1);
    EXPECT_EQ(ini.ReadString("CalibComp", "CalSignalPFSLeft", ""), "12.5");
    AmpliCalibrationInfo back;
    // ReadCalibrationKeys returns the name of the first key that it could not read, so an empty
    // result is the success case.
    ASSERT_FALSE(ReadCalibrationKeys(ini, back));
    EXPECT_EQ(back.CalSignalUnits, UnitsSpl);
    EXPECT_EQ(back.SampledKind, KindRms);
    EXPECT_EQ(back.CalSignalPFSLeft, 12.5L);
    EXPECT_EQ(back.LabelLog, "SPL RMS (dB)");
    ini.WriteInteger("CalibComp", "CalSignalUnits", 1);
    // The choices can be read again over a filled record: the file's 1 becomes the millivolt code.
    ReadCalibrationChoices(ini, back);
    EXPECT_EQ(back.CalSignalUnits, UnitsMilliVolts);
}

// Reading is all or nothing. The 7 for the left channel is a good number, yet the record keeps its
// 3 because another key of the same section cannot be read.
TEST_F(CalibrationKeys, ANumberThatIsNotOneLeavesTheRecordAndNamesTheKey) {
    IniFile ini(temp_ / "c.ini");
    ini.WriteString("CalibComp", "CalSignalPFSLeft", "7");
    ini.WriteString("CalibComp", "ConstantMoltSpec", "two");
    AmpliCalibrationInfo c = calibration(UnitsVolts, KindPeak, KindPeak);
    c.CalSignalPFSLeft = 3;
    EXPECT_EQ(ReadCalibrationKeys(ini, c), "ConstantMoltSpec");
    EXPECT_EQ(c.CalSignalPFSLeft, 3);
}

class ConfigurationFiles : public IsolatedEnvironment {};

// The file gives just the input rate. The output rate falls back to 44100, not to the input's
// 48000, and this is what sets ratesDiffer.
TEST_F(ConfigurationFiles, MissingKeysTakeTheFileDefaults) {
    WriteFileBytes(temp_ / "a.ini", "[PCM_IN]\nSampling Frequency=48000\n");
    SettingsWorkingCopy copy;
    const ConfigurationLoad load = LoadConfiguration(temp_ / "a.ini", copy);
    ASSERT_TRUE(load.loaded);
    EXPECT_TRUE(load.ratesDiffer);
    EXPECT_EQ(copy.InSampleRate, 48000);
    EXPECT_EQ(copy.OutSampleRate, 44100);
    EXPECT_EQ(copy.SignalType, 2);
    EXPECT_EQ(copy.Level, 50);
    EXPECT_EQ(copy.OrdineFFT, 12);
    EXPECT_FALSE(copy.NormalizeCIR);
    EXPECT_FALSE(copy.DiscardifCPUOVERLOAD);
}

// The key in a file lacks the CPU part of the field's name. A file that uses the field's name is
// read as if the key were absent, and the default is false.
TEST_F(ConfigurationFiles, TheOverloadFlagHasItsOwnNameInFiles) {
    SettingsWorkingCopy copy;
    WriteFileBytes(temp_ / "a.ini", "[Advanced]\nDiscardifCPUOVERLOAD=1\n");
    LoadConfiguration(temp_ / "a.ini", copy);
    EXPECT_FALSE(copy.DiscardifCPUOVERLOAD);
    WriteFileBytes(temp_ / "b.ini", "[Advanced]\nDiscardifOVERLOAD=1\n");
    LoadConfiguration(temp_ / "b.ini", copy);
    EXPECT_TRUE(copy.DiscardifCPUOVERLOAD);
}

TEST_F(ConfigurationFiles, SaveThenLoadGivesTheSameSetUp) {
    SettingsWorkingCopy a;
    a.InChannels = 2;
    a.InBits = 24;
    a.InSampleRate = a.OutSampleRate = 22050;
    // 98304 bytes are 16384 samples of 3 bytes on 2 channels, so the buffer agrees with the 24 bit
    // stereo format set above.
    a.InBytesInBuffer = 98304;
    a.OutBits = 8;
    a.SignalType = 13;
    a.Level = 33;
    a.AverageRepeat = true;
    a.StepBlocks = 5;
    a.HaltInOutDiff = false;
    a.DiscardifCPUOVERLOAD = false;
    a.NCIRValue = -40;
    a.OrdineFFT = 15;
    a.WeighWind = 3;
    a.WeighWindType = 2;
    a.TransFuncMeas = true;
    a.InputEqFile = "/data/in.spe";
    a.OutputEqFileOp = 0;
    a.Calibration = calibration(UnitsMilliVolts, KindRms, KindRms);
    a.Calibration.CalSignalPFSRight = 41.25;
    a.Calibration.ConstantMoltLeftScope = 0.125;
    SetCalibrationLabels(a.Calibration, *CalibrationLabelSet(UnitsMilliVolts, KindRms));
    ASSERT_TRUE(SaveConfiguration(temp_ / "a.ini", a));
    EXPECT_EQ(IniFile(temp_ / "a.ini").ReadInteger("Advanced", "DiscardifOVERLOAD", -1), 0);

    SettingsWorkingCopy b;
    // Set before loading, to show that a value without a key in the file stays as it was and is
    // not reset to a default.
    b.Wrap = 77;
    ASSERT_TRUE(LoadConfiguration(temp_ / "a.ini", b).loaded);
    // Saving the loaded copy and comparing bytes covers the keys that have no check of their own:
    // a value written by Save but not restored by Load would make the two files differ.
    ASSERT_TRUE(SaveConfiguration(temp_ / "b.ini", b));
    EXPECT_EQ(ReadFileBytes(temp_ / "a.ini"), ReadFileBytes(temp_ / "b.ini"));
    EXPECT_EQ(b.InBytesInBuffer, 98304);
    EXPECT_EQ(b.Calibration.LabelLin, "mVolts RMS");
    EXPECT_EQ(b.Wrap, 77);  // the file holds no Wrap
}

// Type=9 is readable and stands first in the file, but the copy still has its initial signal type,
// so a refused file changes nothing here.
TEST_F(ConfigurationFiles, ACalibrationNumberThatIsNotOneRefusesTheFile) {
    WriteFileBytes(temp_ / "a.ini", "[MLS]\nType=9\n[CalibComp]\nConstantMoltLeftScope=1,2,3\n");
    SettingsWorkingCopy copy;
    const ConfigurationLoad load = LoadConfiguration(temp_ / "a.ini", copy);
    EXPECT_FALSE(load.loaded);
    EXPECT_EQ(load.badKey, "ConstantMoltLeftScope");
    EXPECT_EQ(copy.SignalType, SettingsWorkingCopy{}.SignalType);
}

// Choice 0 asks for a mixer, 1 is the desktop's volume control, 2 the program in bin1 under the
// given directory, and 3 the path chosen by the user. An empty path for choice 3 gives a message
// instead of a program.
TEST(MixerCommands, EachChoiceStartsItsProgramOrSaysWhy) {
    EXPECT_EQ(ChooseMixer(0, "", "/opt/vq").message, "No Mixer Application selected. click Ok to choose one");
    EXPECT_TRUE(ChooseMixer(0, "", "/opt/vq").program.empty());
    const MixerChoice own = ChooseMixer(2, "", "/opt/vq");
    EXPECT_EQ(std::filesystem::path(own.program).filename(), "Dorvane");
    EXPECT_EQ(std::filesystem::path(own.program).parent_path().filename(), "bin1");
    EXPECT_EQ(ChooseMixer(3, "/opt/mixer", "/opt/vq").program, "/opt/mixer");
    EXPECT_EQ(ChooseMixer(3, "", "/opt/vq").message,
              "Please select the Mixer Application provided by the audio device manufacturer");
    EXPECT_TRUE(ChooseMixer(1, "", "/opt/vq").message.empty());
}

TEST(MixerCommands, TheDesktopVolumeControlIsTheFirstFoundOnThePath) {
    {
        // pavucontrol-qt is picked although it is listed second, so the order of preference comes
        // from ChooseMixer and not from this list.
        const ProgramsOnPath path({"gnome-control-center", "pavucontrol-qt"});
        EXPECT_EQ(ChooseMixer(1, "", "/opt/vq").program, (path / "pavucontrol-qt").string());
    }
    const ProgramsOnPath none({});
    const MixerChoice m = ChooseMixer(1, "", "/opt/vq");
    EXPECT_TRUE(m.program.empty());
    EXPECT_TRUE(m.message.empty());  // nothing to start, nothing to ask
}

// Valid indices are 0 to 22. One step beyond either end gives an empty text, and the blanks inside
// the texts are part of what is compared.
TEST(SignalTypes, TwentyThreeTextsBlanksIncluded) {
    EXPECT_EQ(SignalTypeText(0), "1K     MLS  (Taps 10,7)");
    EXPECT_EQ(SignalTypeText(15), "128K MLS  (Taps 17,3)");
    EXPECT_EQ(SignalTypeText(22), "Custom Signal");
    EXPECT_EQ(SignalTypeText(23), "");
    EXPECT_EQ(SignalTypeText(-1), "");
}

// The high byte of the version is the major number and the low byte the minor one, both shown in
// decimal: 0x050A reads 5.10.
TEST(DeviceTexts, IndexKindNameAndDriverVersion) {
    EXPECT_EQ(DeviceText(0, true, "X", 0x050A), "[0] [IN X - Driver Vr.: 5.10]");
    EXPECT_EQ(DeviceText(3, false, "Card", 0x0100), "[3] [OUT Card - Driver Vr.: 1.0]");
}

class DeviceTablesTest : public SettingsTest {};

TEST_F(DeviceTablesTest, TheSimulatedCardComesFirst) {
    const DeviceCounts counts = EnumWaveDevices();
    ASSERT_GE(counts.outputs, 1);
    ASSERT_GE(counts.inputs, 1);
    // The name tables are shifted by one: slot 0 is an empty entry, and device 0 stands in slot 1.
    EXPECT_EQ(WaveOutDeviceNames[1], "[0] [OUT Simulated Sound Card - Driver Vr.: 1.0]");
    EXPECT_EQ(WaveInDeviceNames[1], "[0] [IN Simulated Sound Card - Driver Vr.: 1.0]");
    EXPECT_EQ(WaveOutDeviceNames[0], "");
    EXPECT_EQ(FindAuxDevice(1), -1);
}

TEST_F(DeviceTablesTest, ARefusedFormatFailsOnlyItsOwnEntry) {
    SelectedAudioDeviceIN = SelectedAudioDeviceOUT = 0;
    SimulatedCard::RefuseFormat(88200, 32);
    RunFullDuplexTest();
    // A result is 1 for passed, 0 for failed and -1 for not tested. Refusing 88200 Hz at 32 bit
    // may put a single 0 in the third format's table; the other rates and formats must still pass.
    for (int format = 0; format < 3; ++format)
        for (int i = 0; i < DuplexRateCount; ++i)
            EXPECT_EQ(DuplexResults(format)[i], format == 2 && DuplexTestRates[i] == 88200 ? 0 : 1)
                << format << " " << DuplexTestRates[i];
    ResetDuplexResults();
    EXPECT_EQ(FullDuplexResult24_2bit[9], -1);
}

}  // namespace
}  // namespace velquor::test
