// The latency and amplitude calibrations run on the simulated card, from
// the buttons of the Calibration page to what OK stores, and what a
// measurement then shows.

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "core/engine/DeviceTables.h"
#include "core/engine/EngineValues.h"
#include "core/engine/MeasurementCycle.h"
#include "core/engine/MeasurementSetup.h"
#include "core/engine/MeasurementState.h"
#include "core/engine/WaveIO.h"
#include "core/files/DataFileHeader.h"
#include "core/files/DataFileIo.h"
#include "core/scales/BinDisplayValue.h"
#include "core/shared/DeviceState.h"
#include "core/shared/SettingsStore.h"
#include "core/shared/SharedTypes.h"
#include "core/shared/SignalOrder.h"
#include "core/spectra/WindowedTransform.h"
#include "dialogs/settings/RadioGroup.h"
#include "dialogs/settings/SettingsWin.h"
#include "platform/MessageBox.h"
#include "platform/wave/SimulatedCard.h"
#include "platform/wave/WaveApi.h"
#include "tests/dialogs/settings/SettingsFixture.h"

namespace velquor::test {
namespace {

class CalibrationTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        form_ = std::make_unique<TSettings>();
        IrWindowCount = 1;  // the measurement after OK computes its response
    }
    void TearDown() override {
        IrWindowCount = 0;
        form_.reset();
        SettingsTest::TearDown();
    }
    void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Detect Now!, Go!, and the cycle; the proposal shown.
    int detectLatency() {
        click(form_->Button3);
        EXPECT_FALSE(form_->Button3->isEnabled());
        EXPECT_TRUE(form_->Button18->isEnabled());
        click(form_->Button18);
        EXPECT_TRUE(runUntilIdle());
        EXPECT_FALSE(LatencyCalibrationRunning);
        EXPECT_FALSE(form_->Button18->isEnabled());
        return form_->Edit5->text().toInt();
    }

    // One measurement cycle in a calibration's format: stereo 16 bits at 48 kHz, one block.
    bool measureInTestFormat(int bytes, int signalType) {
        WritePcmInFormat(2, 48000, 16, bytes);
        WritePcmOutFormat(2, 48000, 16, bytes);
        Settings().WriteInteger("MLS", "Type", signalType);
        Settings().WriteInteger("General", "StepBlocks", 1);
        Settings().WriteInteger("General", "BlocksToBeAveraged", 1);
        LoadSettings();
        ApplyMeasurementSettings();
        if (SampAndMLSCycle() != CycleCommandResult::Started) return false;
        return runUntilIdle();
    }

    // The INTERNAL sine stated as 1 Volt peak on both channels, run to its end.
    bool calibrateOneVolt() {
        form_->show();
        form_->RadioGroup6->ClickItem(0);
        form_->Edit10->setText("1");
        form_->Edit16->setText("1");
        click(form_->Button10);
        click(form_->Button14);
        return runUntilIdle();
    }

    static int peakIndex(int n) {
        int index = 0;
        Extended peak = 0;
        FindPeak(ImpulseResponse1.data(), n, index, peak);
        return index;
    }

    std::unique_ptr<TSettings> form_;
};

TEST_F(CalibrationTest, LatencyProposalsFollowTheLoopBackDelay) {
    // A first run writes the keys that only showing the window and opening the card add.
    form_->show();
    detectLatency();
    form_->BitBtn2->click();
    const int latencies[] = {0, 1, 145, 4000};
    int proposals[4];
    for (int i = 0; i < 4; ++i) {
        useCard("Loopback", 1.0, latencies[i]);
        const std::string before = storeBytes();
        form_->show();
        proposals[i] = detectLatency();
        EXPECT_TRUE(ShownMessageTexts().empty());
        form_->BitBtn2->click();
        EXPECT_EQ(storeBytes(), before) << "Cancel keeps the user's Wrap and format";
    }
    constexpr int period = 4095;
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(((proposals[0] - proposals[i]) % period + period) % period, latencies[i] % period) << latencies[i];

    // OK stores the last proposal; a cycle in the test format then peaks at element 1.
    form_->show();
    detectLatency();
    form_->BitBtn1->click();
    ASSERT_FALSE(form_->isVisible());
    EXPECT_EQ(Wrap, proposals[3]);
    EXPECT_TRUE(LatencyTimeCalibManual);
    ASSERT_TRUE(measureInTestFormat(16384, 2));
    EXPECT_EQ(peakIndex(4096), 1);
}

// A user MLS file stands in for the measurement's sequence, not for the
// calibration's: the mono file does not fit the stereo test format, which
// showed a format error and switched the file off. The Wrap proposed then
// moves the file's response as it moves the generated one.
TEST_F(CalibrationTest, TheUserMlsFileIsKeptAndWrappedLikeTheGeneratedSequence) {
    // Type 2's sequence from its taps 12, 11, 10 and 2, started with twelve ones, at +-12000.
    constexpr int period = 4095, amplitude = 12000;
    std::vector<int> bits(period + 12, 1);
    for (int t = 0; t < period; ++t) bits[t + 12] = bits[t] ^ bits[t + 1] ^ bits[t + 2] ^ bits[t + 10];
    std::vector<std::int16_t> samples(period);
    for (int t = 0; t < period; ++t) samples[t] = static_cast<std::int16_t>(bits[t] ? amplitude : -amplitude);
    const std::string file = (temp_ / "user mls.wav").string();
    ASSERT_TRUE(WriteWavHeader(file, 2 * period, 48000, 2, 16, "MONO"));
    WriteBlock(samples.data(), 2 * samples.size());
    ASSERT_TRUE(CloseWriteFile());

    WritePcmInFormat(1, 48000, 16, 8192);
    WritePcmOutFormat(1, 48000, 16, 8190);
    Settings().WriteInteger("MLS", "Type", 2);
    Settings().WriteString("MLS", "CustomMLSFileName", file);
    Settings().WriteBool("MLS", "UseCustomMLS", true);
    LoadSettings();
    CustomMLSFileName = file;
    UseCustomMLS = true;
    useCard("Loopback", 1.0, 145);
    form_->show();
    detectLatency();
    form_->BitBtn1->click();
    EXPECT_TRUE(ShownMessageTexts().empty());
    EXPECT_TRUE(UseCustomMLS);
    EXPECT_TRUE(Settings().ReadBool("MLS", "UseCustomMLS", false));

    // The file's measurement against the generated sequence's, both with the Wrap just stored.
    int peaks[2] = {0, 0};
    for (const bool userFile : {true, false}) {
        UseCustomMLS = userFile;
        ApplyMeasurementSettings();
        ASSERT_EQ(SampAndMLSCycle(), CycleCommandResult::Started);
        ASSERT_TRUE(runUntilIdle());
        peaks[userFile ? 0 : 1] = peakIndex(4096);
        if (userFile) {
            // Unity gain: the file's amplitude in 16-bit full scale, less the
            // sequence's mean that the offset removal takes.
            EXPECT_NEAR(static_cast<double>(ImpulseResponse1[peaks[0]]), amplitude / 32768.0 * (1 - 1.0 / 4096), 1e-4);
        }
    }
    EXPECT_TRUE(ShownMessageTexts().empty());
    EXPECT_EQ(peaks[0], peaks[1]);
    EXPECT_EQ(peaks[1], 1);  // not 146 nor 2: the latency is wrapped away in this format too
}

// The proposal is found on a 4K sequence but serves every length: a loop-back
// of almost no latency (the simulated card's default) must not be wrapped a
// whole test period back, which put a 16K sequence's peak at element 12289.
TEST_F(CalibrationTest, TheProposalPutsTheFirstSampleFirstForLongerSequencesToo) {
    for (int latency : {0, 1, 2, 145}) {
        useCard("Loopback", 1.0, latency);
        form_->show();
        const int proposal = detectLatency();
        form_->BitBtn1->click();
        ASSERT_TRUE(measureInTestFormat(16384 * 4, 6)) << latency;  // 16K MLS, stereo 16 bits
        EXPECT_EQ(peakIndex(16384), 1) << "latency " << latency << ", proposal " << proposal;
        Settings().WriteInteger("MLS", "Wrap", 0);
    }
}

// The calibration runs in stereo 16 bits, but its Wrap serves every format
// and length: each format's data window and deconvolution input start at
// their own phase of the period, and a mono 16-bit measurement peaked at
// element 2, a stereo 24-bit one at 3 and a 128 KB mono one at 4.
TEST_F(CalibrationTest, OneCalibrationPutsThePeakFirstInEveryFormatAndLength) {
    struct Format { int channels, bits, frames, mlsOrder; };
    const Format formats[] = {{1, 16, 4096, 12},  {1, 24, 4096, 12},  {1, 32, 4096, 12}, {2, 16, 4096, 12},
                              {2, 24, 4096, 12},  {2, 32, 4096, 12},  {2, 16, 32768, 15}, {1, 16, 65536, 16},
                              {2, 24, 32768, 15}, {1, 32, 16384, 13}, {1, 16, 16384, 12}};
    auto typeOfOrder = [](int order) {
        int type = 0;
        while (type < FirstNonMlsSignalType - 1 && SignalOrderOfType(type) != order) ++type;
        return type;
    };
    for (int latency : {0, 145}) {
        useCard("Loopback", 1.0, latency);
        form_->show();
        detectLatency();
        form_->BitBtn1->click();
        ASSERT_TRUE(LatencyTimeCalibManual);
        for (const Format& f : formats) {
            SCOPED_TRACE(::testing::Message() << "latency " << latency << ", " << f.channels << " x " << f.bits
                                              << " bits, " << f.frames << " frames, MLS order " << f.mlsOrder);
            const int bytes = f.frames * f.channels * (f.bits / 8);
            WritePcmInFormat(f.channels, 48000, f.bits, bytes);
            WritePcmOutFormat(f.channels, 48000, f.bits, bytes);
            Settings().WriteInteger("MLS", "Type", typeOfOrder(f.mlsOrder));
            LoadSettings();
            ApplyMeasurementSettings();
            ASSERT_EQ(MLSOrder, f.mlsOrder);
            ASSERT_EQ(SampAndMLSCycle(), CycleCommandResult::Started);
            ASSERT_TRUE(runUntilIdle());
            EXPECT_EQ(peakIndex(1 << f.mlsOrder), 1);
            if (f.channels == 2) {
                int index = 0;
                Extended peak = 0;
                FindPeak(ImpulseResponse2.data(), 1 << f.mlsOrder, index, peak);
                EXPECT_EQ(index, 1) << "channel 2";
            }
        }
        Settings().WriteInteger("MLS", "Wrap", 0);
    }
}

// The peak-position check starts again with the calibration's cycle: a 16K
// measurement before it left its expected position, and the calibration's 4K
// peak was reported as an error against it.
// Nothing looped back into channel 1: its response is silence or noise,
// whose largest sample proposed a Wrap of 1 or anywhere in the period
// (-413, -3049) and ticked the calibration on. The user's Wrap stays.
TEST_F(CalibrationTest, NoLoopBackOnChannelOneLeavesTheWrap) {
    for (double noiseDb : {-300.0, -60.0}) {
        useCard("Loopback", 0.0, 145);
        Settings().WriteFloat("SimulatedCard", "NoiseLevel", noiseDb);
        Settings().WriteInteger("MLS", "Wrap", -7);
        Settings().WriteBool("CalibComp", "LatencyTimeCalibManual", false);
        LoadSettings();
        form_->show();
        EXPECT_EQ(detectLatency(), -7) << noiseDb;
        const auto shown = ShownMessageTexts();
        ASSERT_EQ(shown.size(), 1u) << noiseDb;
        EXPECT_NE(shown[0].find("No loop-back found on channel 1"), std::string::npos);
        EXPECT_FALSE(form_->CheckBox11->isChecked());
        form_->BitBtn1->click();
        EXPECT_EQ(Wrap, -7);
        EXPECT_FALSE(LatencyTimeCalibManual);
        testing_hooks::ClearShownMessages();
    }
    // A faint loop-back in noise is still found.
    useCard("Loopback", 0.01, 145);
    Settings().WriteFloat("SimulatedCard", "NoiseLevel", -60);
    form_->show();
    const int faint = detectLatency();
    EXPECT_TRUE(ShownMessageTexts().empty());
    form_->BitBtn2->click();
    useCard("Loopback", 1.0, 145);
    form_->show();
    EXPECT_EQ(detectLatency(), faint);
    form_->BitBtn2->click();
}

TEST_F(CalibrationTest, TheCalibrationCycleChecksItsPeakAfresh) {
    useCard("Loopback", 1.0, 0);
    ASSERT_TRUE(measureInTestFormat(16384 * 4, 6));
    ASSERT_GT(ExpectedPeakPosition, 4096);
    PeakPositionError = true;  // as a disturbed earlier measurement leaves it
    form_->show();
    detectLatency();
    form_->BitBtn2->click();
    EXPECT_FALSE(PeakPositionError) << PeakCheckText;
    EXPECT_LT(ExpectedPeakPosition, 4096) << PeakCheckText;
}

TEST_F(CalibrationTest, WrapIsTheOnlyKeyAnOkAfterDetectionChanges) {
    form_->show();
    detectLatency();
    form_->BitBtn1->click();
    Settings().WriteInteger("MLS", "Wrap", 0);
    useCard("Loopback", 1.0, 145);
    const std::string withCard = storeBytes();
    form_->show();
    const int proposal = detectLatency();
    form_->BitBtn1->click();
    Settings().WriteInteger("MLS", "Wrap", 0);
    EXPECT_EQ(storeBytes(), withCard);
    EXPECT_NE(proposal, 0);
}

TEST_F(CalibrationTest, OneCalibrationAtATime) {
    form_->show();
    form_->TestSR->ClickItem(1);  // "44100 Hz "
    click(form_->Button3);
    ASSERT_TRUE(LatencyCalibrationPending);
    EXPECT_EQ(PcmInSamplingFrequency, 44100);
    EXPECT_EQ(PcmInChannels, 2);
    EXPECT_EQ(PcmOutBytesInBuffer, 16384);
    click(form_->Button10);
    click(form_->Button11);
    EXPECT_FALSE(LevelCalibrationPending);
    EXPECT_FALSE(form_->Button14->isEnabled());
    // Nor do the duplex test, the rate check or a configuration load touch the prepared devices.
    bool asked = false;
    SettingsWindowHooks hooks;
    hooks.ChooseFile = [&asked](const SettingsWindowHooks::FileRequest&) -> std::optional<std::string> {
        asked = true;
        return std::nullopt;
    };
    form_->SetHooks(std::move(hooks));
    click(form_->SpeedButton1);
    EXPECT_EQ(FullDuplexResult16bit[0], -1);
    click(form_->Button7);
    EXPECT_FALSE(asked);
    form_->Edit2->setText("44100");
    emit form_->Edit2->textEdited("44100");
    EXPECT_EQ(WaveOpenHandleCount(), 2u);  // the prepared output and input, still open
    // Closing while prepared closes the devices and restores the format.
    form_->BitBtn2->click();
    EXPECT_FALSE(LatencyCalibrationPending);
    EXPECT_EQ(PcmInBytesInBuffer, 8192);
    EXPECT_EQ(PcmOutBytesInBuffer, 8190);
    EXPECT_EQ(MLSType, 2);
}

// A prepared calibration (for INTERNAL its sine playing) does not hold the
// window open: every way out stops it, closes the devices and restores the
// format; the window shows its calibrate buttons again next time, and the
// next measurement runs.
TEST_F(CalibrationTest, APreparedCalibrationEndsWithTheWindowAndCanBePreparedAgain) {
    const struct {
        QPushButton* TSettings::*calibrate;
        bool* pending;
    } calibrations[] = {{&TSettings::Button10, &LevelCalibrationPending},
                        {&TSettings::Button11, &LevelCalibrationPending},
                        {&TSettings::Button3, &LatencyCalibrationPending}};
    for (const auto& c : calibrations)
        for (int way = 0; way < 3; ++way) {
            SCOPED_TRACE(way);
            form_->show();
            const std::string stored = storeBytes();
            ASSERT_TRUE((form_.get()->*c.calibrate)->isEnabled());
            click(form_.get()->*c.calibrate);
            ASSERT_TRUE(*c.pending);
            if (way == 0) click(form_->BitBtn2);
            else if (way == 1) QTest::keyClick(form_.get(), Qt::Key_Escape);
            else click(form_->BitBtn1);
            EXPECT_FALSE(form_->isVisible());
            EXPECT_FALSE(Playing);
            EXPECT_FALSE(*c.pending);
            EXPECT_EQ(WaveOpenHandleCount(), 0u);
            EXPECT_EQ(PcmInBytesInBuffer, 8192);
            EXPECT_EQ(MLSType, 2);
            if (way < 2) {
                EXPECT_EQ(storeBytes(), stored);
            }
            EXPECT_TRUE(ShownMessageTexts().empty());
            form_->show();
            for (QPushButton* b : {form_->Button3, form_->Button10, form_->Button11}) EXPECT_TRUE(b->isEnabled());
            for (QPushButton* b : {form_->Button14, form_->Button15, form_->Button18}) EXPECT_FALSE(b->isEnabled());
            click(form_->BitBtn2);
            ApplyMeasurementSettings();
            ASSERT_EQ(SampAndMLSCycle(), CycleCommandResult::Started);
            EXPECT_TRUE(runUntilIdle());
        }
}

// The asynchronous mode restarts a cycle for ever: a calibration ignores it,
// records its block and ends, and the stored mode is back afterwards.
TEST_F(CalibrationTest, CalibrationsEndInTheAsynchronousModeToo) {
    Settings().WriteBool("Advanced", "AsyncMode", true);
    LoadSettings();
    const struct {
        QPushButton *calibrate, *go;
        bool* running;
    } runs[] = {{form_->Button10, form_->Button14, &LevelCalibrationRunning},
                {form_->Button11, form_->Button15, &LevelCalibrationRunning},
                {form_->Button3, form_->Button18, &LatencyCalibrationRunning}};
    form_->show();
    for (const auto& r : runs) {
        SCOPED_TRACE(r.calibrate->text().toStdString());
        click(r.calibrate);
        click(r.go);
        ASSERT_TRUE(*r.running);
        EXPECT_TRUE(runUntilIdle());
        EXPECT_FALSE(*r.running);
        EXPECT_FALSE(CycleRunning);
        EXPECT_TRUE(AsyncMode);
        EXPECT_TRUE(r.calibrate->isEnabled());
        testing_hooks::ClearShownMessages();
    }
    click(form_->BitBtn2);
}

// A test cycle stopped halfway (a device error or a guard of the engine inside
// a returned block, the stop key or command) ends the calibration without a
// result, as Cancel would. Its running flag stayed set: Detect Now! and the
// calibrate buttons did nothing for the rest of the run, and every later
// measurement ended as the calibration, with its proposal in the page or two
// level warnings.
TEST_F(CalibrationTest, AStoppedCalibrationKeepsTheOldValuesAndCanRunAgain) {
    useCard("Loopback", 1.0, 145);
    Settings().WriteInteger("MLS", "Wrap", -7);
    Settings().WriteString("CalibComp", "CalSignalPFSLeft", "40");
    LoadSettings();
    // The card fails as the engine queues a returned buffer again.
    const auto cardFailure = [] {
        SimulatedCard::FailNextCall(WaveCall::Queue, WaveDirection::Input, MMSYSERR_ERROR);
        for (int step = 0; step < 100 && Recording; ++step) {
            SimulatedCard::Advance(2048);
            ProcessPostedMessages();
        }
    };
    const auto stopCommand = [] { SampAndMLSCycle(); };
    const std::function<void()> stops[] = {cardFailure, stopCommand};
    const struct {
        QPushButton *TSettings::*calibrate, *TSettings::*go;
    } runs[] = {{&TSettings::Button3, &TSettings::Button18}, {&TSettings::Button10, &TSettings::Button14}};
    for (const auto& stop : stops)
        for (const auto& run : runs) {
            SCOPED_TRACE((form_.get()->*run.calibrate)->text().toStdString());
            form_->show();
            click(form_.get()->*run.calibrate);
            click(form_.get()->*run.go);
            SimulatedCard::Advance(2048);
            ProcessPostedMessages();
            ASSERT_TRUE(Recording);
            stop();
            EXPECT_FALSE(LatencyCalibrationRunning || LevelCalibrationRunning);
            EXPECT_FALSE(LatencyCalibrationPending || LevelCalibrationPending);
            EXPECT_EQ(PcmInBytesInBuffer, 8192);
            EXPECT_EQ(MLSType, 2);
            for (QPushButton* b : {form_->Button3, form_->Button10, form_->Button11}) EXPECT_TRUE(b->isEnabled());
            for (QPushButton* b : {form_->Button14, form_->Button15, form_->Button18}) EXPECT_FALSE(b->isEnabled());
            EXPECT_EQ(form_->Edit5->text(), "-7");
            EXPECT_EQ(form_->Edit9->text(), "40.00");
            form_->BitBtn1->click();
            ASSERT_FALSE(form_->isVisible());
            EXPECT_EQ(Wrap, -7);
            EXPECT_EQ(AmpliCalibration.CalSignalPFSLeft, 40);
            testing_hooks::ClearShownMessages();
            ASSERT_EQ(SampAndMLSCycle(), CycleCommandResult::Started);
            ASSERT_TRUE(runUntilIdle());
            EXPECT_TRUE(ShownMessageTexts().empty()) << ShownMessageTexts().front();
            EXPECT_EQ(form_->Edit5->text(), "-7");
        }
    form_->show();
    EXPECT_NE(detectLatency(), -7);
    form_->BitBtn2->click();
}

TEST_F(CalibrationTest, APlayDeviceThatDoesNotOpenLeavesNothingBehind) {
    form_->show();
    SimulatedCard::FailNextCall(WaveCall::Open, WaveDirection::Output, MMSYSERR_ALLOCATED);
    click(form_->Button3);
    const auto shown = ShownMessageTexts();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "Error Opening Play Device");
    EXPECT_FALSE(LatencyCalibrationPending);
    EXPECT_TRUE(form_->Button3->isEnabled());
    EXPECT_FALSE(form_->Button18->isEnabled());
    EXPECT_EQ(PcmInChannels, 1);
    EXPECT_EQ(PcmOutBytesInBuffer, 8190);
    EXPECT_TRUE(dialogHost_.controlsEnabled);
    EXPECT_EQ(dialogHost_.Count("LiberaMouseMain"), 1);
    form_->BitBtn2->click();
}

TEST_F(CalibrationTest, EqualisationBlocksTheCalibrations) {
    form_->show();
    form_->CheckBox13->setChecked(true);
    click(form_->Button3);
    click(form_->Button10);
    const auto shown = ShownMessageTexts();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0],
              "Output Compensation must be UNCHECKED to proceed...\rPlease UNCHECK Output Compensation "
              "and close Settings Window before calibrating");
    EXPECT_FALSE(LatencyCalibrationPending);
    EXPECT_FALSE(LevelCalibrationPending);
    form_->BitBtn2->click();
}

TEST_F(CalibrationTest, InternalLevelsFollowTheCardGainOnBothChannels) {
    for (double gain : {1.0, 0.5, 0.1}) {
        useCard("Loopback", gain, 0, 0.5);
        form_->show();
        click(form_->Button10);
        ASSERT_TRUE(form_->Button14->isEnabled()) << gain;
        EXPECT_TRUE(Playing);
        click(form_->Button14);
        ASSERT_TRUE(runUntilIdle()) << gain;
        const double expected = 50.0 * gain;  // the user's level, 50 %
        const double left = form_->Edit9->text().toDouble(), right = form_->Edit15->text().toDouble();
        EXPECT_LT(std::fabs(20 * std::log10(form_->WorkingCopy().Calibration.CalSignalPFSLeft / expected)), 0.05)
            << left;
        EXPECT_LT(std::fabs(20 * std::log10(form_->WorkingCopy().Calibration.CalSignalPFSRight / (expected * 0.5))),
                  0.05)
            << right;
        EXPECT_EQ(PcmInBytesInBuffer, 8192);  // restored, each side to its own values
        EXPECT_EQ(PcmOutBytesInBuffer, 8190);
        EXPECT_EQ(MLSType, 2);
        form_->BitBtn2->click();
    }
}

TEST_F(CalibrationTest, AfterOkTheSameSineReadsOneVoltPeak) {
    ASSERT_TRUE(calibrateOneVolt());
    EXPECT_EQ(form_->Edit11->text(), "1.00");
    form_->BitBtn1->click();
    ASSERT_FALSE(form_->isVisible());
    ASSERT_TRUE(measureInTestFormat(131072, 21));
    EXPECT_LT(std::fabs(20 * std::log10(std::fabs(ScopePeakLeft))), 0.05) << static_cast<double>(ScopePeakLeft);
}

// A transfer function refers the response to the stimulus amplitude: after
// the level calibration the MLS played at the sine's level reaches the input
// at 1 Volt peak, so with "Signal Amplitude" 1000 mV a wire reads 0 dB V/V
// (it read -3.01 dB) and a path of gain 0.5 reads -6.02 dB, at every bin.
TEST_F(CalibrationTest, ATransferFunctionOfTheCalibratedLoopBackReadsItsGain) {
    ASSERT_TRUE(calibrateOneVolt());
    form_->BitBtn1->click();
    Settings().WriteBool("FFTFHT", "TransFuncMeas", true);
    Settings().WriteInteger("FFTFHT", "SignalAmplitmVolt", 1000);
    Settings().WriteInteger("FFTFHT", "OrdineFFT", 12);
    for (double gain : {1.0, 0.5}) {
        useCard("Loopback", gain, 0);
        ASSERT_TRUE(measureInTestFormat(16384, 2));
        CurrentWindowName = "Rectangular";
        Spectrum_ViewState view;
        view.YAxis = YAxisMagnitude;
        view.YScale = YScalePowerDb;
        for (int channel : {0, 1}) {
            WindowedTransform(ImpulseResponseChannel(channel), 0, 4095, "Rectangular", 1);
            Extended lowest = 1e9, highest = -1e9;
            for (int k = 2; k <= 2048; ++k) {
                const Extended db = BinDisplayValue(4, DataBank[1][k], view, 4096, 0);
                lowest = std::min(lowest, db);
                highest = std::max(highest, db);
            }
            const double expected = 20 * std::log10(gain);
            EXPECT_NEAR(static_cast<double>(lowest), expected, 0.01) << gain << " channel " << channel;
            EXPECT_NEAR(static_cast<double>(highest), expected, 0.01) << gain << " channel " << channel;
        }
    }
}

// The level typed after the run is the one stored; the scale must follow it,
// or the page shows one Scope Value and the measurement another.
TEST_F(CalibrationTest, ALevelTypedAfterTheRunIsTheOneTheScaleFollows) {
    ASSERT_TRUE(calibrateOneVolt());
    form_->Edit10->selectAll();
    QTest::keyClicks(form_->Edit10, "2");
    EXPECT_EQ(form_->Edit11->text(), "----");
    form_->BitBtn1->click();
    ASSERT_FALSE(form_->isVisible());
    ASSERT_TRUE(measureInTestFormat(131072, 21));
    EXPECT_LT(std::fabs(20 * std::log10(std::fabs(ScopePeakLeft) / 2)), 0.05) << static_cast<double>(ScopePeakLeft);
    EXPECT_LT(std::fabs(20 * std::log10(std::fabs(ScopePeakRight))), 0.05) << static_cast<double>(ScopePeakRight);
    form_->show();
    EXPECT_EQ(form_->Edit11->text(), "2.00");
    form_->BitBtn2->click();
}

// A sine clipped by the card reads at full scale whatever its level: the
// percentage then overstates the scale of every later measurement (a card
// gain of 2.5 on the 50 % sine: 99.98 % measured for 125 %, 1.9 dB high).
// A channel that records only noise (nothing connected) gives a scale from
// its noise peak. The user is told which channel; a clean sine below full
// scale gives no message.
TEST_F(CalibrationTest, AClippedOrNoiseOnlyChannelIsReported) {
    const struct {
        double gain, rightGain, noiseDb;
        const char* expected;  // in the one message, or nullptr for none
    } cases[] = {
        {2.5, 0.3, -300, "LEFT channel reached full scale"},  // left 125 %, right 37.5 %
        {1.9, 1.0, -300, nullptr},                            // 95 %
        {0.4, 0.0, -60, "RIGHT channel records no sine"},
        {0.4, 1.0, -60, nullptr},  // a sine in some noise
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gain);
        useCard("Loopback", c.gain, 0, c.rightGain);
        Settings().WriteFloat("SimulatedCard", "NoiseLevel", c.noiseDb);
        form_->show();
        click(form_->Button10);
        click(form_->Button14);
        ASSERT_TRUE(runUntilIdle());
        const auto shown = ShownMessageTexts();
        if (c.expected) {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_NE(shown[0].find(c.expected), std::string::npos) << shown[0];
        } else {
            EXPECT_TRUE(shown.empty()) << shown.front();
        }
        form_->BitBtn2->click();
        testing_hooks::ClearShownMessages();
    }
}

TEST_F(CalibrationTest, ASilentChannelKeepsItsValuesAndSaysSo) {
    Settings().WriteString("CalibComp", "ConstantMoltLeftScope", "3");
    Settings().WriteString("CalibComp", "CalSignalPFSLeft", "40");
    form_->show();
    click(form_->Button11);  // EXTERNAL: nothing plays into the card
    ASSERT_TRUE(form_->Button15->isEnabled());
    click(form_->Button15);
    ASSERT_TRUE(runUntilIdle());
    const auto shown = ShownMessageTexts();
    ASSERT_EQ(shown.size(), 2u);  // one for each channel, both silent
    EXPECT_NE(shown[0].find("LEFT channel received no signal"), std::string::npos);
    EXPECT_NE(shown[1].find("RIGHT channel received no signal"), std::string::npos);
    EXPECT_EQ(form_->WorkingCopy().Calibration.CalSignalPFSLeft, 40);
    EXPECT_EQ(form_->WorkingCopy().Calibration.ConstantMoltLeftScope, 3);
    EXPECT_EQ(PcmInBytesInBuffer, 8192);
    form_->BitBtn2->click();
}

}  // namespace
}  // namespace velquor::test
