// Applying the settings after the Settings dialog, and the averaging combo.

#include <climits>
#include <optional>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "core/engine/EngineValues.h"
#include "core/engine/Transport.h"
#include "core/shared/SettingsStore.h"
#include "core/shared/AveragingCombo.h"
#include "core/spectra/SelectionSpectra.h"
#include "dialogs/CuSign.h"
#include "dialogs/settings/RadioGroup.h"
#include "dialogs/settings/SettingsWin.h"
#include "mainwin/MainValues.h"
#include "mainwin/SmsWin.h"
#include "tests/mainwin/MainWindowFixture.h"
#include "tests/mainwin/TestChild.h"

namespace velquor::test {

namespace {

class SettingsTest : public MainWindowTest {
protected:
    // The Settings dialog: `accept` stands for what the user changed.
    void useSettingsDialog(std::function<void()> accept) {
        dialogCalls_ = 0;
        MainFormDialogs dialogs;
        dialogs.Settings = [this, accept] {
            ++dialogCalls_;
            if (accept) accept();
        };
        main_->SetDialogs(std::move(dialogs));
    }
    int dialogCalls_ = 0;
};

}  // namespace

TEST(AveragingCombo, MapsIndexesAndCountsBothWays) {
    const std::vector<std::string> texts = AveragingComboTexts();
    ASSERT_EQ(texts.size(), 22u);
    EXPECT_EQ(texts[15], "16");
    EXPECT_EQ(texts[21], "4096");
    struct Case {
        int index, blocks;
    };
    const Case table[] = {{0, 1}, {3, 4}, {15, 16}, {16, 32}, {17, 64}, {18, 128}, {19, 256}, {20, 1024}, {21, 4096}};
    for (const Case& c : table) {
        EXPECT_EQ(BlocksOfComboIndex(c.index), c.blocks) << c.index;
        EXPECT_EQ(ComboIndexOfBlocks(c.blocks, false), c.index) << c.blocks;
    }
    EXPECT_EQ(BlocksOfComboIndex(22), EndlessBlocks);
    EXPECT_EQ(BlocksOfComboIndex(-1), 0);  // no entry selected
    for (int none : {0, -5, INT_MIN}) EXPECT_EQ(ComboIndexOfBlocks(none, true), -1) << none;
    EXPECT_EQ(ComboIndexOfBlocks(EndlessBlocks, true), 22);
    EXPECT_FALSE(ComboIndexOfBlocks(EndlessBlocks, false).has_value());
    for (int other : {17, 100, 2048, 8192}) EXPECT_FALSE(ComboIndexOfBlocks(other, false).has_value()) << other;
}

TEST_F(SettingsTest, TheComboStoresItsCountAndTakesNoTypedText) {
    startProgram();
    EXPECT_FALSE(main_->ComboBox1->isEditable());
    main_->ComboBox1->setCurrentIndex(21);
    emit main_->ComboBox1->activated(21);
    EXPECT_EQ(BlocksToBeAveraged, 4096);
    EXPECT_EQ(Settings().ReadInteger("General", "BlocksToBeAveraged", 0), 4096);

    // A stored 4096 selects the last entry after Settings; an unlisted count leaves the combo alone.
    useSettingsDialog([] { BlocksToBeAveraged = 4096; });
    main_->ComboBox1->setCurrentIndex(0);
    main_->ClickSettings();
    EXPECT_EQ(main_->ComboBox1->currentIndex(), 21);
    useSettingsDialog([] { BlocksToBeAveraged = 100; });
    main_->ClickSettings();
    EXPECT_EQ(main_->ComboBox1->currentIndex(), 21);
}

TEST_F(SettingsTest, AnFftOnlyChangeKeepsTheDataAndShortensLongSelections) {
    startProgram();
    ImpulseResponse1[7] = 0.25L;
    ScopeData[3] = 1234;
    IrSelectionA = {10, 3000, true, 0, 0};
    IrSelectionB = {10, 500, true, 0, 0};
    useSettingsDialog([] { OrdineFFT = 10; });
    main_->ClickSettings();
    EXPECT_EQ(dialogCalls_, 1);
    EXPECT_EQ(FFTLength(), 1024);
    EXPECT_EQ(ImpulseResponse1[7], 0.25L);
    EXPECT_EQ(ScopeData[3], 1234);
    EXPECT_EQ(IrSelectionA.End, 10 + 1024 - 1);
    EXPECT_EQ(IrSelectionB.End, 500);
}

TEST_F(SettingsTest, StereoToMonoClearsTheDataAndPutsEverySelectionOnChannelOne) {
    Settings().WriteInteger("PCM_IN", "Channels", 2);
    Settings().WriteInteger("PCM_IN", "Bytes in Buffer", 16384);
    startProgram();
    ASSERT_EQ(PcmInChannels, 2);
    ImpulseResponse2[9] = 0.5L;
    ScopeData[4] = 99;
    for (TimeSelection* s : {&ScopeSelection, &IrSelectionA, &IrSelectionB}) *s = {0, 100, true, 1, 0};
    useSettingsDialog([] { PcmInChannels = 1; });
    main_->ClickSettings();
    EXPECT_EQ(ImpulseResponse2[9], 0);
    EXPECT_EQ(ScopeData[4], 0);
    for (const TimeSelection* s : {&ScopeSelection, &IrSelectionA, &IrSelectionB}) EXPECT_EQ(s->Channel, 0);
}

// 24 bits in 4 bytes, stereo, 2^18 frames: 2 MB of input, more values than the
// scope data holds. Clearing and fitting stay inside the arrays (AddressSanitizer
// builds see every byte), and the selections end within the recording.
TEST_F(SettingsTest, ALargeFormatChangeStaysInsideTheArrays) {
    startProgram();
    ScopeData[ScopeDataElements - 1] = 5;
    IrSelectionA = {0, 400000, true, 0, 0};
    useSettingsDialog([] {
        PcmInChannels = 2;
        PcmInBits = 32;
        PcmInBytesInBuffer = 2 * 4 * 262144;
        OrdineFFT = 18;
    });
    main_->ClickSettings();
    EXPECT_TRUE(messageTexts().empty()) << messageTexts().front();
    EXPECT_EQ(ScopeData[ScopeDataElements - 1], 0);
    EXPECT_EQ(IrSelectionA.End, 262144 - 1);
}

// A damaged store read back after the dialog (Cancel reloads it too): the
// frames of the recording come from the format as the time windows read it
// (one or two channels of 8 to 32 bits, 2^12 to 2^18 frames). The raw numbers
// overflowed (channels x bytes, n - 1), and the selections ended before their start.
TEST_F(SettingsTest, AbsurdStoredFormatsStillFitTheSelections) {
    startProgram();
    struct Case {
        int channels, bits, bytes;
        int frames;  // of the clamped format
    } cases[] = {
        {INT_MAX, INT_MAX, 65536, 65536 / (2 * 4)},  // 2 x 32 bits; the raw product overflowed to 1879048193
        {1, 16, INT_MIN, 4096},                     // the shortest buffer
        {-5, 0, INT_MAX, 262144},                   // 1 x 8 bits, the longest buffer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        OrdineFFT = 18;
        IrSelectionA = {0, 100, true, 0, 0};
        IrSelectionB = {0, 300000, true, 0, 0};
        useSettingsDialog([c] {
            Settings().WriteInteger("PCM_IN", "Channels", c.channels);
            Settings().WriteInteger("PCM_IN", "Bits", c.bits);
            Settings().WriteInteger("PCM_IN", "Bytes in Buffer", c.bytes);
            Settings().WriteInteger("FFTFHT", "OrdineFFT", 18);
            LoadSettings();
        });
        main_->ClickSettings();
        EXPECT_EQ(IrSelectionA.End, 100);
        EXPECT_EQ(IrSelectionB.End, c.frames - 1);
    }
}

TEST_F(SettingsTest, OpenPluginsOrABusyCardStopTheCommand) {
    startProgram();
    useSettingsDialog({});
    PluginTable[14].OpenCount = 1;
    main_->ClickSettings();
    PluginTable[14].OpenCount = 0;
    ASSERT_EQ(messageTexts().size(), 1u);
    EXPECT_EQ(messageTexts().front(), "Please close all Plugins before changing settings");
    EXPECT_EQ(dialogCalls_, 0);

    testing_hooks::ClearShownMessages();
    main_->SamplingONOFF();
    main_->ClickSettings();
    main_->SamplingONOFF();
    EXPECT_EQ(dialogCalls_, 0);
    EXPECT_TRUE(messageTexts().empty());
}

TEST_F(SettingsTest, TheRefreshHintFollowsTheFirstTwoChangesWhileASpectrumWindowIsOpen) {
    startProgram();
    main_->SetChildWindowFactory(MakeTestChild);
    useSettingsDialog({});
    main_->ClickSettings();
    EXPECT_EQ(RefreshHintCount, 0);  // no spectrum window yet
    ASSERT_NE(main_->CreateChildWindow("Selection A in Impulse Response Window 1", 4), nullptr);
    ++SpecWindowCount;
    for (int change = 1; change <= 3; ++change) {
        smsWin->hide();
        main_->ClickSettings();
        EXPECT_EQ(smsWin->isVisible(), change <= 2) << change;
    }
    EXPECT_EQ(RefreshHintCount, 2);
    EXPECT_EQ(smsWin->MessageText, "Press F5 to refresh Windows");
    EXPECT_EQ(smsWin->DisplayTime, 500);
}

// The Settings command shows the program's Settings window; what it stores is the program's after it closes.
TEST_F(MainWindowTest, TheSettingsCommandShowsTheSettingsWindow) {
    startProgram();
    ASSERT_NE(SettingsForm, nullptr);
    bool shown = false;
    QTimer::singleShot(0, [&shown] {
        shown = SettingsForm->isVisible();
        SettingsForm->Edit2->setText("44100");
        SettingsForm->BitBtn1->click();
    });
    main_->ClickSettings();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(SettingsForm->isVisible());
    EXPECT_EQ(PcmInSamplingFrequency, 44100);
    EXPECT_EQ(Settings().ReadInteger("PCM_OUT", "Sampling Frequency", 0), 44100);
}

// After a switch to mono no selection can come back on the second channel: not by
// a later show of the Settings window (left with Cancel or OK), not through the
// stored channel keys. Selection B's spectrum is that of the mono response.
TEST_F(MainWindowTest, AfterASwitchToMonoLaterSettingsKeepTheSelectionsOnChannelOne) {
    Settings().WriteInteger("PCM_IN", "Channels", 2);
    Settings().WriteInteger("PCM_IN", "Bytes in Buffer", 16384);
    Settings().WriteInteger("FFTFHT", "SelSamplesIrBChannel", 1);
    startProgram();
    ASSERT_NE(SettingsForm, nullptr);
    QTimer::singleShot(0, [] {
        EXPECT_EQ(SettingsForm->RadioGroup11->ItemIndex(), 1);
        SettingsForm->RadioGroup1->ClickItem(0);  // "1 (Mono)"
        SettingsForm->BitBtn1->click();
    });
    main_->ClickSettings();
    ASSERT_EQ(PcmInChannels, 1);
    EXPECT_EQ(IrSelectionB.Channel, 0);

    for (bool ok : {false, true}) {
        int shownChannel = -1;
        QTimer::singleShot(0, [&shownChannel, ok] {
            shownChannel = SettingsForm->RadioGroup11->ItemIndex();
            (ok ? SettingsForm->BitBtn1 : SettingsForm->BitBtn2)->click();
        });
        main_->ClickSettings();
        EXPECT_EQ(shownChannel, 0) << ok;
        EXPECT_EQ(IrSelectionB.Channel, 0) << ok;
    }
    EXPECT_EQ(Settings().ReadInteger("FFTFHT", "SelSamplesIrBChannel", -1), 0);

    ImpulseResponse1[20] = 1;
    IrSelectionB.Start = 0;
    IrSelectionB.End = 63;
    IrSelectionB.Exists = true;
    ComputeSelectionSpectra(nullptr);
    EXPECT_NE(DataBank[2][1].Re, 0.0);  // the impulse, not the silent second response
}

// The custom-signal dialog checks WAV files against the Settings window's page, only while that window opens it.
TEST_F(MainWindowTest, TheCustomSignalDialogGetsTheSettingsWindowsFormat) {
    startProgram();
    ASSERT_NE(SettingsForm, nullptr);
    ASSERT_NE(CuSign, nullptr);
    std::optional<CustomSignalFormat> seen;
    QTimer::singleShot(0, [&seen] {
        SettingsForm->Edit2->setText("44100");
        QTimer::singleShot(0, [&seen] {
            if (CuSign->isVisible() && CuSign->workingFormat) seen = CuSign->workingFormat();
            CuSign->reject();
        });
        SettingsForm->Button1->click();
        SettingsForm->BitBtn2->click();
    });
    main_->ClickSettings();
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->inputRate, 44100);
    EXPECT_NE(PcmInSamplingFrequency, 44100);  // the store is not what it was checked against
    EXPECT_FALSE(CuSign->workingFormat);
}

}  // namespace velquor::test
