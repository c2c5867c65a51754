// The program's start: the keys a first start leaves, missing configured
// files, the rate limit, the length label, the abnormal-end mark and a
// missing or incomplete MLS library.

#include <unistd.h>

#include <filesystem>

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "core/engine/MeasurementCycle.h"
#include "core/engine/MeasurementSetup.h"
#include "core/engine/Transport.h"
#include "core/shared/SettingsStore.h"
#include "core/signal/PrelithBinding.h"
#include "core/windows/TransportIndicators.h"
#include "core/windows/InfoWin.h"
#include "graphs/FreqGraphValues.h"
#include "mainwin/BlackBoard.h"
#include "mainwin/FormTable.h"
#include "mainwin/MainStartup.h"
#include "mainwin/MainValues.h"
#include "mainwin/MiniSplash.h"
#include "mainwin/ProgramStart.h"
#include "platform/Paths.h"
#include "tests/mainwin/MainWindowFixture.h"

namespace velquor::test {

namespace {

// One expected entry of the settings file. Values are compared as text, so numbers stand here in
// the decimal form the file holds.
struct StoredKey {
    const char* section;
    const char* key;
    const char* value;  // nullptr: the key must not exist
};

}  // namespace

TEST_F(MainWindowTest, AFirstStartStoresItsKeysWithTheirDefaults) {
    startProgram();
    // The file is opened by its path, apart from Settings(), so the rows are checked against what
    // the start has written there.
    IniFile ini(ConfigFolder() / "Velquor.ini", {"Shared"});
    // The program runs inside the test process, so its handle key holds this process's id. The
    // string must outlive the table below, which keeps only the pointer from c_str().
    const std::string pid = std::to_string(getpid());
    const StoredKey keys[] = {
        {"General", "DoFDTest", "1"},
        {"FOptions", "UserGraphColorsFreqTitle", "16777215"},
        {"FOptions", "UserGraphColorsFreqLabelsScale", "12632256"},
        {"FOptions", "UserGraphColorsFreqOctaveBarsColor1", "16711680"},  // blue is $FF0000
        {"FOptions", "UserGraphColorsTimeDataR", "255"},                  // red is $0000FF
        {"FOptions", "UserGraphColorsTimeSignalGenerator", "16711935"},
        {"FOptions", "UserGraphColorsTimeSelectionBWindow", "16711935"},
        {"FOptions", "FreqExportAsciiCharSeparator", "44"},
        {"FOptions", "EOLFreqExportAsciiCharSeparator", "44"},
        {"FOptions", "FreqExportSpacesBetweenValues", "1"},
        {"FreqOverlay", "UserLogTop", "100"},
        {"FreqOverlay", "UserLogBottom", "-100"},
        {"FreqOverlay", "UserLogdBDiv", "10"},
        {"FreqOverlay", "UserMinPlottedFreq", "50"},
        {"FreqOverlay", "UserMaxPlottedFreq", "20000"},
        {"FreqOverlay", "ShowExtraMarkers4", "0"},
        {"FreqOverlay", "QC_UpperFile", ""},
        {"FreqOverlay", "QC_FreqFreqTo", "20000"},
        {"CalibComp", "MicCompMode", "0"},
        {"CalibComp", "InputEqFile", "<none>"},
        {"MLS", "CustomMLSFileName", ""},
        {"MLS", "UseCustomMLS", "0"},
        {"FOptions", "PositWeightAssocFileName", ""},
        {"General", "StepBlocks", "2"},
        {"MLS", "SC_loop", "0"},
        {"Shared", "MainHandle", pid.c_str()},
        // Read only: they exist once a dialog stored them.
        {"MLS", "CustomSignFr1", nullptr},
        {"MLS", "SignNameWAV", nullptr},
        {"CalibComp", "MicCompsFileManufacturer", nullptr},
        {"CalibComp", "MicCompsDegree", nullptr},
        {"FOptions", "PDFManualFilePath", nullptr},
    };
    for (const StoredKey& k : keys) {
        SCOPED_TRACE(std::string(k.section) + "/" + k.key);
        // The null rows have to leave the loop here, because comparing a string with a null
        // pointer further down would be undefined.
        if (!k.value) {
            EXPECT_FALSE(ini.ValueExists(k.section, k.key));
            continue;
        }
        // The assertion ends the test at the first absent key, while a wrong value is noted and
        // the loop goes on. The fallback "?" equals no expected value, so it cannot pass for a
        // stored one, not even for the rows that expect an empty text.
        ASSERT_TRUE(ini.ValueExists(k.section, k.key));
        EXPECT_EQ(ini.ReadString(k.section, k.key, "?"), k.value);
    }
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(messageTexts().empty()) << messageTexts().front();
}

TEST_F(MainWindowTest, MissingConfiguredFilesAreReportedOnceAndStoredEmpty) {
    // Nothing creates this file, so each key that gets its path names a file that does not exist.
    const std::string missing = (temp_ / "gone.txt").string();
    struct Case {
        const char* section;
        const char* key;
        const char* flagKey;  // cleared with it, or nullptr
        std::string message;
    };
    const Case cases[] = {
        {"CalibComp", "InputEqFile", "InputEqFileSelect", "Input Equalization File (" + missing + ") not found\rFunction Disabled"},
        {"CalibComp", "OutputEqFile", "OutputEqFileSelect", "Output Equalization File (" + missing + ") not found\rFunction Disabled"},
        {"CalibComp", "FreeFieldIrFile", nullptr, "Free Field File (" + missing + ") not found\rFunction Disabled"},
        {"MLS", "CustomMLSFileName", "UseCustomMLS", "Custom MLS File (" + missing + ") not found\rFunction Disabled"},
        {"FOptions", "PositWeightAssocFileName", nullptr, "Custom Weighting-Positions File (" + missing + ") not found!"},
    };
    // Each round sets one key and expects exactly one message. That holds only if the keys of the
    // earlier rounds no longer name the missing file, so the loop also tests that the clearing
    // lasts.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        testing_hooks::ClearShownMessages();
        OpenSettingsRegistry();
        Settings().WriteString(c.section, c.key, missing);
        if (c.flagKey) Settings().WriteBool(c.section, c.flagKey, true);
        // Both checks run for every row, whichever of them reports the file. If both reported it,
        // or one reported it twice, the count of one would fail.
        CheckEqualizationFiles();
        LoadMeasurementOptions();
        ASSERT_EQ(messageTexts().size(), 1u);
        EXPECT_EQ(messageTexts().front(), c.message);
        EXPECT_EQ(Settings().ReadString(c.section, c.key, "?"), "");
        if (c.flagKey) {
            // The fallback is true, so this passes only when false is really stored; a flag that
            // was merely deleted would fail.
            EXPECT_FALSE(Settings().ReadBool(c.section, c.flagKey, true));
        }
    }
    // "<none>" is no file name: no message, and it stays.
    testing_hooks::ClearShownMessages();
    Settings().WriteString("CalibComp", "InputEqFile", "<none>");
    CheckEqualizationFiles();
    EXPECT_TRUE(messageTexts().empty());
    EXPECT_EQ(Settings().ReadString("CalibComp", "InputEqFile", "?"), "<none>");
}

TEST_F(MainWindowTest, OverlaySlotsComeBackFromTheSettingsAtStart) {
    // These keys are written before the start because the start reads them. The keys count from 1
    // and the array from 0, so slot 3 comes back in FreqOverlays[2].
    Settings().WriteInteger("FreqOverlay", "FreqOverColor3", 0x123456);
    Settings().WriteBool("FreqOverlay", "FreqOverEnabled3", true);
    Settings().WriteString("FreqOverlay", "FreqOverFile3", "/data/Overlay3.spe");
    Settings().WriteInteger("FreqOverlay", "FreqOverOffset3", -12);
    Settings().WriteInteger("FreqOverlay", "FreqOverOffset4", 900);  // beyond the spin edit's range
    startProgram();
    EXPECT_EQ(FreqOverlays[2].Color, 0x123456u);
    EXPECT_TRUE(FreqOverlays[2].Enabled);
    EXPECT_EQ(FreqOverlays[2].File, "/data/Overlay3.spe");
    EXPECT_EQ(FreqOverlays[2].Offset, -12);
    // The stored 900 is limited to 200, not dropped in favour of a default.
    EXPECT_EQ(FreqOverlays[3].Offset, 200);
    EXPECT_EQ(FreqOverlays[0].Color, 0x00FFFFu) << "an unstored slot keeps its default";
    EXPECT_FALSE(FreqOverlays[0].Enabled);
}

TEST_F(MainWindowTest, ARateAbove96kHzIsLimitedSilentlyBeforeAnythingIsBuiltFromIt) {
    // Both directions start at twice the limit, and both the variables and the stored keys must
    // come back as 96000.
    Settings().WriteInteger("PCM_IN", "Sampling Frequency", 192000);
    Settings().WriteInteger("PCM_OUT", "Sampling Frequency", 192000);
    startProgram();
    EXPECT_EQ(PcmInSamplingFrequency, 96000);
    EXPECT_EQ(PcmOutSamplingFrequency, 96000);
    EXPECT_EQ(Settings().ReadInteger("PCM_IN", "Sampling Frequency", 0), 96000);
    EXPECT_EQ(Settings().ReadInteger("PCM_OUT", "Sampling Frequency", 0), 96000);
    EXPECT_EQ(main_->Indicators->rateLabel()->text().toStdString(), "Fs (Hz)   96000 Hz");
    // The length shows which rate was used: 4096 frames at 96000 Hz last 42.7 ms, while the
    // unlimited 192000 Hz would have given 21.3 ms.
    EXPECT_EQ(main_->Indicators->lengthLabel()->text().toStdString(), "Tot. 4K - 42.7 ms");
    EXPECT_TRUE(messageTexts().empty()) << messageTexts().front();
}

TEST(StartupLabels, LengthLabelFromTheRecordingFormat) {
    struct Case {
        int bytes, channels, bits, rate;
        const char* text;
    };
    const Case cases[] = {
        {8192, 1, 16, 48000, "Tot. 4K - 85.3 ms"},
        {262144, 2, 16, 44100, "Tot. 64K - 1486.1 ms"},
        {2097152, 2, 32, 96000, "Tot. 256K - 2730.7 ms"},
        {12288, 1, 24, 8000, "Tot. 4K - 512.0 ms"},
    };
    // Frames are bytes / (channels x bytes per sample), K is 1024 frames, and the time is frames /
    // rate. The second row has 262144 / (2 x 2) = 65536 frames, so 64K, and 65536 / 44100 s is
    // 1486.1 ms. In the last row 24 bits take 3 bytes: 12288 / 3 = 4096 frames, which last 512.0
    // ms at 8000 Hz.
    for (const Case& c : cases) EXPECT_EQ(LengthLabelText(c.bytes, c.channels, c.bits, c.rate), c.text);
}

TEST_F(MainWindowTest, OnlyAPositiveMainHandleMarksAnInterruptedRun) {
    struct Case {
        const char* stored;  // nullptr: missing
        bool interrupted;
    };
    // The boundary is above zero: a missing key, 0 and negative numbers count as a normal end. A
    // program that closes normally leaves -1.
    const Case cases[] = {{nullptr, false}, {"-1", false}, {"0", false}, {"-7", false}, {"4242", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "missing");
        OpenSettingsRegistry();
        if (c.stored) Settings().WriteString("Shared", "MainHandle", c.stored);
        else Settings().DeleteKey("Shared", "MainHandle");
        // The result is returned and also kept in the global, and the two must agree. The true
        // case comes last, so the rows before it cannot inherit a set flag.
        EXPECT_EQ(ReadStartValues().previousRunInterrupted, c.interrupted);
        EXPECT_EQ(PreviousRunInterrupted, c.interrupted);
    }
    // The mixer values are written back at once.
    EXPECT_EQ(Settings().ReadString("General", "MixerSelection", "?"), "0");
    EXPECT_TRUE(Settings().ValueExists("General", "ExternalMixerApplication"));
}

TEST_F(MainWindowTest, TheInterruptedRunWarningFollowsTheStartWindowOnce) {
    Settings().WriteString("Shared", "MainHandle", "4242");
    // The mark has to be read before the start, because a start stores its own process id under
    // the same key and 4242 would be gone.
    ReadStartValues();
    startProgram();  // DoSplash off: the first showing shows the start window for 1500 ms
    ASSERT_NE(MiniSplash, nullptr);
    // It goes when its timer fires or when it loses activation, whichever comes first.
    MiniSplash->Timer1()->setInterval(1);
    ASSERT_TRUE(pumpUntil([] { return !MiniSplash->isVisible() && !messageTexts().empty(); }));
    // Leaves time for a wrongly repeated warning to arrive before the messages are counted.
    pumpFor(std::chrono::milliseconds(20));
    ASSERT_EQ(messageTexts().size(), 1u);
    EXPECT_EQ(messageTexts().front(),
              "Previously Velquor was interrupted abnormally\rTry checking the option \"Disable Full-Duplex test\"");
    // A second showing must not warn again, so the count stays at the one message from the first.
    MiniSplash->ShowFor(1);
    pumpFor(std::chrono::milliseconds(30));
    EXPECT_EQ(messageTexts().size(), 1u);
}

// Points the program at a temporary executable folder whose MLS library is absent or replaced, and
// puts the real folder back afterwards. The environment variable and the loaded library belong to
// the whole process, so a test that left them changed would affect the tests after it.
class WithoutPrelith : public MainWindowTest {
protected:
    // Call it before startProgram(), since the messages under test appear at the start. An empty
    // path leaves the library out; otherwise the given file is copied in under the library's usual
    // name.
    void useBinFolder(const std::filesystem::path& prelith) {
        const std::filesystem::path bin = temp_ / "bin";
        std::filesystem::create_directories(bin / "bin1");
        // The real folder must be asked for before VQ_BIN_DIR changes; it is both the source of
        // the copy and the value restored in TearDown().
        const std::filesystem::path real = ExecutableFolder();
        std::filesystem::copy_file(real / "bin1" / "Knabble.so", bin / "bin1" / "Knabble.so");
        if (!prelith.empty()) std::filesystem::copy_file(prelith, bin / "bin1" / "Prelith.so");
        oldBin_ = real.string();
        setenv("VQ_BIN_DIR", bin.c_str(), 1);
        // A library loaded earlier in this process would otherwise stay in use, and the new folder
        // would not be noticed.
        UnloadPrelith();
    }
    // The base class finishes with the program first, and only then is the library unloaded. An
    // empty oldBin_ means useBinFolder() was not reached, so there is no folder to restore.
    void TearDown() override {
        MainWindowTest::TearDown();
        UnloadPrelith();
        if (!oldBin_.empty()) setenv("VQ_BIN_DIR", oldBin_.c_str(), 1);
    }
    // The assertions in here return from this helper only and do not end the calling test, so a
    // caller that adds steps after it would still run them.
    void checkRefusesMlsAndMeasuresTheSine(const std::string& startMessage) {
        startProgram();
        ASSERT_FALSE(messageTexts().empty());
        EXPECT_EQ(messageTexts().front(), startMessage);
        const std::string file = PrelithPath().string();

        testing_hooks::ClearShownMessages();
        MLSType = 6;
        main_->SampAndMLS();
        EXPECT_FALSE(Recording || Playing);
        ASSERT_EQ(messageTexts().size(), 1u);
        // The refusal must name the library's full path; the rest of its wording is left open.
        EXPECT_NE(messageTexts().front().find(file), std::string::npos) << messageTexts().front();

        testing_hooks::ClearShownMessages();
        MLSType = 21;  // the 1 kHz sine needs no MLS library
        // MLSType was written directly, so the values that depend on it are worked out again
        // before the cycle starts.
        ApplyForTest();
        main_->SampAndMLS();
        EXPECT_TRUE(Recording && Playing);
        EXPECT_TRUE(messageTexts().empty()) << messageTexts().front();
        // The same command ends the cycle it started, so none is left running at the teardown.
        main_->SampAndMLS();
    }
    static void ApplyForTest() {
        DeriveAddedSamples();
        PrepareMeasurement();
    }
    std::string oldBin_;
};

TEST_F(WithoutPrelith, AMissingLibraryIsNamedAtStartAndOnlyTheMlsTypesAreRefused) {
    useBinFolder({});
    checkRefusesMlsAndMeasuresTheSine("MLS library not found: " + (temp_ / "bin" / "bin1" / "Prelith.so").string() +
                                      "\rMeasurements need this file.");
}

TEST_F(WithoutPrelith, ALibraryLackingAnExportIsNamedAtStartAndOnlyTheMlsTypesAreRefused) {
    // The path comes from the build and names a library without the export "af". This file exists,
    // so the start has to look at its exports to find the fault.
    useBinFolder(PRELITH_WITHOUT_AF_FILE);
    checkRefusesMlsAndMeasuresTheSine("The MLS library " + (temp_ / "bin" / "bin1" / "Prelith.so").string() +
                                      " does not export \"af\"");
}

}  // namespace velquor::test

namespace velquor::test {

TEST_F(MainWindowTest, FormsAreCreatedInTheTablesOrderWithTheMainWindowFirst) {
    const std::vector<FormRow>& table = FormCreationTable();
    // An assertion, because front() and back() below need a table that is not empty. A form added
    // to the table changes this count.
    ASSERT_EQ(table.size(), 43u);
    EXPECT_STREQ(table.front().object, "MainForm");
    EXPECT_STREQ(table.back().object, "FormToolHelp");
    // The main window's creation runs before any later form exists: the Sampling
    // Info window is connected afterwards, and reaches the main window's cycle.
    startProgram(SimulatedClock::Manual);
    ASSERT_NE(InfoWin, nullptr);
    EXPECT_EQ(InfoWin->parentWidget(), main_);
    InfoWin->Button2()->click();
    EXPECT_TRUE(Recording && Playing);
    main_->RESET1Click();
}

TEST_F(MainWindowTest, TheBlindedStartOnlyOpensTheSamplingInfoWindowOverTheBackdrop) {
    startProgram();
    BlindedMode = true;
    bool backdropShown = false;
    // SampAndMLS() below does not return until the Sampling Info window closes, so the look at the
    // backdrop and the closing are queued beforehand and run while it waits. Without this timer
    // the test would hang.
    QTimer::singleShot(50, [&] {
        backdropShown = BlackBoard->isVisible();
        static_cast<QDialog*>(InfoWin)->done(QDialog::Rejected);
    });
    main_->SampAndMLS();
    EXPECT_TRUE(backdropShown);
    // The backdrop goes away again with the window, and since the window was left with Rejected no
    // cycle has started.
    EXPECT_FALSE(BlackBoard->isVisible());
    EXPECT_FALSE(Recording || Playing);
    EXPECT_TRUE(logHas("Waiting for Start..."));
    EXPECT_EQ(InfoWin->LabelText(23), "Waiting for Start...");
}

}  // namespace velquor::test
