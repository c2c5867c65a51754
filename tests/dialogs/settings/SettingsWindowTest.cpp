// The Settings window driven as a user would: what OK stores page by page,
// what Cancel leaves, bad input, the rate check, the device lists, the
// configuration files and the calibration page's choices.

#include <climits>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include "core/engine/DeviceTables.h"
#include "core/engine/MeasurementCycle.h"
#include "core/engine/MeasurementSetup.h"
#include "core/engine/WaveIO.h"
#include "core/shared/SettingsStore.h"
#include "core/shared/SharedTypes.h"
#include "dialogs/DialogValues.h"
#include "dialogs/settings/RadioGroup.h"
#include "dialogs/SaveActions.h"
#include "dialogs/settings/SettingsWin.h"
#include "platform/MessageBox.h"
#include "platform/ProgramLauncher.h"
#include "platform/wave/SimulatedCard.h"
#include "platform/wave/WaveApi.h"
#include "tests/dialogs/settings/SettingsFixture.h"

namespace velquor::test {
namespace {

// Drives one TSettings through real clicks and key strokes. The window's file and folder dialogs
// are replaced by hooks that answer from answers_ and folder_, so a test queues its answers before
// it clicks. The same form can be shown several times in a test, and each show starts from the
// store again for the values checked here.
class SettingsWindowTest : public SettingsTest {
protected:
    void SetUp() override {
        // The base goes first: it opens the store and sets the hosts and engine values before the
        // form is created.
        SettingsTest::SetUp();
        form_ = std::make_unique<TSettings>();
        SettingsWindowHooks hooks;
        hooks.ChooseFile = [this](const SettingsWindowHooks::FileRequest& r) -> std::optional<std::string> {
            requests_.push_back(r);
            // An empty queue acts as a cancelled dialog, just like a queued nullopt, so a test
            // that expects a cancel need not queue anything.
            if (answers_.empty()) return std::nullopt;
            auto a = answers_.front();
            answers_.pop_front();
            return a;
        };
        // folder_ is read when the hook runs, not when it is installed, so a test can set it at
        // any time before the click.
        hooks.ChooseFolder = [this]() -> std::optional<std::string> { return folder_; };
        form_->SetHooks(std::move(hooks));
    }
    void TearDown() override {
        // The form goes before the base tears down the hosts, the engine state and the store that
        // it was working with.
        form_.reset();
        SettingsTest::TearDown();
    }
    void show() {
        form_->show();
        // Messages raised while the window opens are dropped, so that a later count covers the
        // test's own actions alone.
        testing_hooks::ClearShownMessages();
    }
    void ok() { QTest::mouseClick(form_->BitBtn1, Qt::LeftButton); }
    void cancel() { QTest::mouseClick(form_->BitBtn2, Qt::LeftButton); }
    // Sends each character as a key stroke, so the handlers for edited text run after every
    // character, on partial values too.
    static void typeInto(QLineEdit* edit, const QString& text) {
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    // The whole rate at once, as a paste: each keystroke would check its own rate.
    static void enterRate(QLineEdit* edit, const char* rate) {
        // setText does not emit textEdited, which Qt reserves for edits by the user, so the signal
        // is sent by hand.
        edit->setText(rate);
        emit edit->textEdited(rate);
    }
    static void choose(QComboBox* combo, int index) {
        // Changing the index in code does not emit activated either. Without the explicit signal,
        // a handler for the user's choice would not run. It is emitted even when the index stays
        // the same.
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }

    std::unique_ptr<TSettings> form_;
    // Answers for the file dialog, taken from the front, one per request.
    std::deque<std::optional<std::string>> answers_;
    std::vector<SettingsWindowHooks::FileRequest> requests_;
    // Left empty, the folder dialog counts as cancelled.
    std::optional<std::string> folder_;
};

// Sets every control to a chosen value, presses OK and compares the engine's values. List indices
// and stored values differ: index 4 of the step list, for example, is stored as step 5.
TEST_F(SettingsWindowTest, GeneralPageRoundTrips) {
    show();
    QTest::mouseClick(form_->RadioButton3, Qt::LeftButton);  // 24 bit (1)
    form_->RadioGroup1->ClickItem(1);                        // stereo
    choose(form_->ComboBox2, 3);                             // 32K
    typeInto(form_->Edit2, "22050");
    QTest::mouseClick(form_->RadioButton10, Qt::LeftButton);  // out 24 bit (2)
    form_->RadioGroup3->ClickItem(1);
    choose(form_->ComboBox3, 17);  // 64 blocks
    choose(form_->ComboBox1, 9);
    form_->SpinEditDigLevel->setValue(33);
    QTest::mouseClick(form_->RadioButton6, Qt::LeftButton);  // Average
    form_->SubModeAver->ClickItem(1);
    choose(form_->ComboBox4, 4);
    ok();
    EXPECT_FALSE(form_->isVisible());
    // OK calls the main window back once to check the equalization files.
    EXPECT_EQ(dialogHost_.Count("CheckEqualizationFiles"), 1);
    EXPECT_EQ(PcmInBits, 24);
    EXPECT_EQ(PcmInChannels, 2);
    // Index 3 is 4096 << 3 = 32768 samples; 24 bit takes 3 bytes on each of 2 channels, which
    // makes 196608 bytes.
    EXPECT_EQ(PcmInBytesInBuffer, 32768 * 3 * 2);
    EXPECT_EQ(PcmInSamplingFrequency, 22050);
    // One rate field serves both directions, so the typed 22050 must arrive in the input and the
    // output format.
    EXPECT_EQ(PcmOutSamplingFrequency, 22050);
    EXPECT_EQ(PcmOutBits, 32);
    EXPECT_EQ(PcmOutChannels, 2);
    EXPECT_EQ(PcmOutBytesInBuffer, 8190);
    EXPECT_EQ(BlocksToBeAveraged, 64);
    EXPECT_EQ(MLSType, 9);
    EXPECT_EQ(MLSLevel, 33);
    EXPECT_TRUE(AverageRepeat);
    EXPECT_EQ(SubModeAverage, 1);
    EXPECT_EQ(StepBlocks, 5);
}

// The second and third pages in one pass. Most values wait for OK; the selection channel is the
// exception and is already in effect before it.
TEST_F(SettingsWindowTest, AdvancedAndFftPagesRoundTrip) {
    show();
    form_->CheckBox1->setChecked(false);
    form_->CheckBox2->setChecked(true);
    typeInto(form_->Edit3, "150");
    form_->CheckBox6->setChecked(true);
    form_->SpinEdit2->setValue(3);
    form_->CheckBox4->setChecked(false);
    form_->CheckBox9->setChecked(true);
    typeInto(form_->Edit4, "250");
    form_->CheckBox3->setChecked(true);
    // Turning on the asynchronous mode locks this radio button at once, before OK.
    EXPECT_FALSE(form_->RadioButton5->isEnabled());
    choose(form_->ComboBox5, 4);
    choose(form_->ComboBox6, 3);
    form_->RadioGroup2->ClickItem(2);
    form_->CheckBox17->setChecked(true);
    form_->SpinEdit1->setValue(2500);
    form_->RadioGroup10->ClickItem(1);
    EXPECT_EQ(IrSelectionA.Channel, 1);  // at once
    ok();
    EXPECT_FALSE(RemoveOffset);
    EXPECT_TRUE(NormalizeCIR);
    // The typed 150 is stored as 100, the upper limit of this value.
    EXPECT_EQ(NCIRValue, 100);
    EXPECT_TRUE(InvertMLSpol);
    EXPECT_EQ(AddedPlayCycles, 3);
    EXPECT_FALSE(DiscardifCPUOVERLOAD);
    EXPECT_TRUE(HaltInOutDiff);
    EXPECT_EQ(InOutMaxDiffValue, 250);
    EXPECT_TRUE(AsyncMode);
    // The list starts at order 10, so index 4 is stored as 14, which is 16384 points.
    EXPECT_EQ(OrdineFFT, 14);
    EXPECT_EQ(WeighWind, 3);
    EXPECT_EQ(WeighWindType, 2);
    EXPECT_TRUE(TransFuncMeas);
    EXPECT_EQ(SignalAmplitmVolt, 2500);
    EXPECT_EQ(Settings().ReadInteger("FFTFHT", "SelSamplesIrAChannel", -1), 1);
}

// BitBtn3 resets the advanced controls to fixed values such as 100 and 0. The FFT length belongs
// to another page and must keep index 3.
TEST_F(SettingsWindowTest, RestoreDefaultsResetsTheAdvancedPageOnly) {
    show();
    form_->CheckBox1->setChecked(false);
    form_->CheckBox8->setChecked(true);
    typeInto(form_->Edit4, "7");
    form_->SpinEdit2->setValue(9);
    choose(form_->ComboBox5, 3);
    QTest::mouseClick(form_->BitBtn3, Qt::LeftButton);
    EXPECT_TRUE(form_->CheckBox1->isChecked());
    EXPECT_FALSE(form_->CheckBox8->isChecked());
    EXPECT_FALSE(form_->CheckBox2->isChecked());
    EXPECT_EQ(form_->Edit4->text(), "100");
    EXPECT_EQ(form_->SpinEdit2->value(), 0);
    EXPECT_EQ(form_->ComboBox5->currentIndex(), 3);
    cancel();
}

// The warning compares the length of the chosen sequence with that of the input buffer. It reacts
// to each choice directly, without waiting for OK.
TEST_F(SettingsWindowTest, LengthWarningWhenTheMlsAndTheInputDiffer) {
    show();
    choose(form_->ComboBox2, 0);  // 4K
    choose(form_->ComboBox1, 2);  // 4K MLS
    EXPECT_FALSE(form_->Label8->isVisible());
    choose(form_->ComboBox1, 13);  // 64K MLS
    EXPECT_TRUE(form_->Label8->isVisible());
    // Index 21 has no length of its own to compare, so the warning goes away although the input is
    // still 4K.
    choose(form_->ComboBox1, 21);  // the sine follows the input length
    EXPECT_FALSE(form_->Label8->isVisible());
    cancel();
}

// Runs the storage rules through the whole window: 0 becomes 1, -150 becomes -100, and step 3
// becomes 4 because the buffer is 128K. The second round opens the window on the values stored by
// the first.
TEST_F(SettingsWindowTest, NcirValueAndStepAsStored) {
    const std::pair<const char*, int> cases[] = {{"0", 1}, {"-150", -100}};
    for (auto [typed, stored] : cases) {
        show();
        typeInto(form_->Edit3, typed);
        choose(form_->ComboBox2, 5);  // 128K
        choose(form_->ComboBox4, 2);  // step 3
        ok();
        EXPECT_EQ(NCIRValue, stored) << typed;
        EXPECT_EQ(StepBlocks, 4);
    }
}

// Checks options on the compensation and file pages, and then how the separator behaves over
// several shows.
TEST_F(SettingsWindowTest, CompensationAndFileOptionsRoundTrip) {
    show();
    typeInto(form_->Edit6, "/x/in.spe");
    form_->CheckBox12->setChecked(true);
    form_->RadioGroup4->ClickItem(0);
    form_->CheckBox20->setChecked(false);
    form_->CheckBox15->setChecked(true);
    form_->SaveWavMaxValEdit->setValue(1000);
    form_->ExpOptBox[0]->setChecked(true);
    form_->IRexpToEdit->setValue(999);
    form_->FreqExpAsciiCode->setValue(9);
    // Code 9 is a tab, which has no visible form; the preview shows a red question mark instead. A
    // printable code such as 44 appears as itself.
    EXPECT_EQ(form_->CharFreqExpAsciiCode->text(), "?");
    EXPECT_NE(form_->CharFreqExpAsciiCode->styleSheet().indexOf("red"), -1);
    ok();
    EXPECT_EQ(Settings().ReadString("CalibComp", "InputEqFile", ""), "/x/in.spe");
    EXPECT_TRUE(InputEqFileSelect);
    EXPECT_EQ(InputEqFileOp, 0);
    EXPECT_FALSE(OutputEqFileNormalization);
    EXPECT_TRUE(OutPinkWeight);
    EXPECT_EQ(SaveWavMaxVal, 1000);
    EXPECT_TRUE(ExpOpt1);
    EXPECT_EQ(IRexpTo, 999);
    EXPECT_EQ(Settings().ReadInteger("FOptions", "FreqExportAsciiCharSeparator", 0), 9);
    show();
    form_->FreqExpAsciiCode->setValue(44);
    EXPECT_EQ(form_->CharFreqExpAsciiCode->text(), ",");
    cancel();
    // The edit changes the value in effect immediately and Cancel does not take it back, but the
    // store still holds 9. The next show reads that 9 again.
    EXPECT_EQ(FreqExportAsciiCharSeparator, 44);  // in effect until the next show
    show();
    EXPECT_EQ(form_->FreqExpAsciiCode->value(), 9);
}

// Cancel leaves the store byte for byte as it was, yet two kinds of values do not wait for OK: the
// selection channel changes in memory, and the default folder goes straight to the store.
TEST_F(SettingsWindowTest, CancelStoresOnlyTheDirectValues) {
    show();
    const std::string before = storeBytes();
    typeInto(form_->Edit2, "44100");
    form_->CheckBox1->setChecked(false);
    form_->RadioGroup9->ClickItem(1);
    cancel();
    EXPECT_EQ(storeBytes(), before);
    // The scope channel keeps the clicked value after Cancel, although the store was not changed.
    EXPECT_EQ(ScopeSelection.Channel, 1);

    show();
    // The folder must exist as an answer before Button13 is clicked, because the hook hands it
    // over during the click.
    folder_ = (temp_ / "data").string();
    QTest::mouseClick(form_->Button13, Qt::LeftButton);
    EXPECT_EQ(form_->Label50->text().toStdString(), *folder_);
    cancel();
    EXPECT_EQ(Settings().ReadString("CalibComp", "DefDataDir", ""), *folder_);
}

// A stored selection channel that the input has not (a mono input, a hand-edited key) shows and selects channel 1.
TEST_F(SettingsWindowTest, StoredSelectionChannelsAreChannelsOfTheInput) {
    struct Case {
        int inputChannels, stored, expected;
    };
    // A stored channel is used if it lies in 0 to inputChannels - 1, otherwise 0 is. Channel 1 is
    // therefore kept for a stereo input but becomes 0 for a mono one, and -3 becomes 0 for either.
    const Case table[] = {{1, 1, 0}, {1, 7, 0}, {1, -1, 0}, {2, 1, 1}, {2, 0, 0}, {2, 2, 0}, {2, -3, 0}};
    for (const Case& c : table) {
        Settings().WriteInteger("PCM_IN", "Channels", c.inputChannels);
        Settings().WriteInteger("FFTFHT", "SelSamplesIrAChannel", c.stored);
        show();
        // The value in effect and the button on the page are both checked, since either could keep
        // the bad number alone.
        EXPECT_EQ(IrSelectionA.Channel, c.expected) << c.inputChannels << " " << c.stored;
        EXPECT_EQ(form_->RadioGroup10->ItemIndex(), c.expected) << c.inputChannels << " " << c.stored;
        cancel();
    }
}

// Two of the three selection channels are moved to the second channel and the middle one is left
// alone, so a mix-up between their keys would show.
TEST_F(SettingsWindowTest, OkStoresTheSelectionChannelsThatTheNextShowReads) {
    Settings().WriteInteger("PCM_IN", "Channels", 2);  // a stereo input has a second channel to keep
    show();
    form_->RadioGroup9->ClickItem(1);
    form_->RadioGroup11->ClickItem(1);
    ok();
    EXPECT_EQ(Settings().ReadInteger("FFTFHT", "SelSamplesScopeChannel", -1), 1);
    EXPECT_EQ(Settings().ReadInteger("FFTFHT", "SelSamplesIrAChannel", -1), 0);
    EXPECT_EQ(Settings().ReadInteger("FFTFHT", "SelSamplesIrBChannel", -1), 1);
    // The second show reads the keys back, which proves that OK and show use the same names and
    // numbering.
    show();
    EXPECT_EQ(ScopeSelection.Channel, 1);
    EXPECT_EQ(IrSelectionB.Channel, 1);
    EXPECT_EQ(form_->RadioGroup9->ItemIndex(), 1);
    cancel();
}

// Without a stored type the window selects entry 6, and OK then writes this default to the store
// even though nobody touched the list.
TEST_F(SettingsWindowTest, DialogDefaultsApplyToDeletedKeys) {
    Settings().DeleteKey("MLS", "Type");
    show();
    EXPECT_EQ(form_->ComboBox1->currentIndex(), 6);
    ok();
    EXPECT_EQ(Settings().ReadInteger("MLS", "Type", -1), 6);
}

// Stored numbers without a list entry must not be replaced just because the window was opened and
// confirmed. The FFT order is different: 17 is brought down to 16, the last entry, and stored that
// way.
TEST_F(SettingsWindowTest, ValuesTheListsCannotShowSurviveOk) {
    Settings().WriteInteger("FFTFHT", "WeighWind", 6);
    Settings().WriteInteger("PCM_IN", "Bytes in Buffer", 10000);
    Settings().WriteInteger("FFTFHT", "OrdineFFT", 17);
    Settings().WriteInteger("General", "StepBlocks", 12);
    Settings().WriteInteger("CalibComp", "InputEqFileOp", 5);
    // Nothing is touched between this show and OK, so any changed number would come from the
    // window itself.
    show();
    EXPECT_EQ(form_->ComboBox5->currentIndex(), 6);  // 64K
    ok();
    EXPECT_EQ(Settings().ReadInteger("FFTFHT", "WeighWind", -1), 6);
    EXPECT_EQ(Settings().ReadInteger("PCM_IN", "Bytes in Buffer", -1), 10000);
    EXPECT_EQ(Settings().ReadInteger("General", "StepBlocks", -1), 12);
    EXPECT_EQ(Settings().ReadInteger("CalibComp", "InputEqFileOp", -1), 5);
    EXPECT_EQ(OrdineFFT, 16);
    show();
    // Once the user does choose an entry, the choice replaces the unlisted number.
    choose(form_->ComboBox6, 2);
    choose(form_->ComboBox2, 1);
    ok();
    EXPECT_EQ(WeighWind, 2);
    // Index 1 is 8192 samples, here with 2 bytes each on one channel.
    EXPECT_EQ(PcmInBytesInBuffer, 8192 * 2);
}

// A stored block count without an entry (0 and below too) leaves the averaging list as it was; a change of the
// step then takes the count that the list shows.
TEST_F(SettingsWindowTest, UnlistedBlockCountsLeaveTheAveragingListAsItWas) {
    Settings().WriteInteger("General", "BlocksToBeAveraged", 8);
    show();
    ASSERT_EQ(form_->ComboBox3->currentText(), "8");
    cancel();
    // The list still shows 8 from the show before, for zero, negative, smallest and too large
    // counts alike.
    for (int unlisted : {0, -5, INT_MIN, 7777}) {
        Settings().WriteInteger("General", "BlocksToBeAveraged", unlisted);
        show();
        EXPECT_EQ(form_->ComboBox3->currentText(), "8") << unlisted;
        cancel();
    }
    show();
    // The store still holds 7777 here. Changing the step makes OK store the listed 8 in its place.
    choose(form_->ComboBox4, 2);
    ok();
    EXPECT_EQ(Settings().ReadInteger("General", "BlocksToBeAveraged", -1), 8);
    EXPECT_EQ(BlocksToBeAveraged, 8);
}

// Each case spoils one field, named through a pointer to member so that the table does not depend
// on a particular form. OK must give a single message, leave the window open and store nothing.
TEST_F(SettingsWindowTest, BadInputKeepsTheWindowOpenAndTheStoreUnchanged) {
    struct Case {
        QLineEdit* TSettings::*field;
        const char* text;
        const char* named;
    };
    const Case cases[] = {
        {&TSettings::Edit2, "abc", "Sample-Rate"},       {&TSettings::Edit2, "0", "Sample-Rate"},
        {&TSettings::Edit2, "999", "Sample-Rate"},       {&TSettings::Edit2, "96001", "Sample-Rate"},
        {&TSettings::Edit3, "1e3", "NCIRValue"},         {&TSettings::Edit4, "many", "InOutMaxDiffValue"},
        {&TSettings::Edit5, "-", "I.R. Wrapping"},       {&TSettings::Edit10, "0", "Input Level LEFT"},
        {&TSettings::Edit16, "-1", "Input Level RIGHT"},
    };
    for (const Case& c : cases) {
        show();
        const std::string before = storeBytes();
        // A valid change goes along with the bad field, so a store that took over some values
        // before the check failed would be noticed.
        form_->CheckBox1->setChecked(false);
        typeInto(form_.get()->*c.field, c.text);
        ok();
        EXPECT_TRUE(form_->isVisible()) << c.text;
        const auto shown = ShownMessageTexts();
        // An assertion and not an expectation, because the next line reads shown[0].
        ASSERT_EQ(shown.size(), 1u) << c.text;
        EXPECT_NE(shown[0].find(c.named), std::string::npos) << shown[0];
        EXPECT_EQ(storeBytes(), before) << c.text;
        // Good text goes back into the rate and the spoiled field before Cancel. If the window
        // still did not close, the next case would start inside this one, so the test stops there.
        typeInto(form_->Edit2, "48000");
        typeInto(form_.get()->*c.field, c.field == &TSettings::Edit2 ? "48000" : "1");
        cancel();
        ASSERT_FALSE(form_->isVisible()) << c.text;
    }
}

// Follows the two labels under the rate field: Label29 reports a rate that the card refuses, and
// Label52 says that checking is switched off.
TEST_F(SettingsWindowTest, RateCheckLabels) {
    show();
    typeInto(form_->Edit2, "88200");
    const int step = form_->UpDown2->value();
    EXPECT_FALSE(form_->Label29->isVisible());
    EXPECT_EQ(form_->UpDown2->value(), step);
    // Out of range: no device is touched (a pending open failure stays pending).
    SimulatedCard::FailNextCall(WaveCall::Open, WaveDirection::Output, MMSYSERR_ERROR);
    for (const char* rate : {"999", "96001"}) {
        enterRate(form_->Edit2, rate);
        EXPECT_TRUE(form_->Label29->isVisible()) << rate;
        EXPECT_EQ(form_->Label29->text(), "Soundcard does not support this frequency (Sync.REC/PLAY)");
    }
    enterRate(form_->Edit2, "1000");
    EXPECT_TRUE(form_->Label29->isVisible());  // the failure was consumed by the test of 1000 Hz
    // No failure is pending any more and 96000 is the highest rate allowed, so the check passes
    // and the label disappears.
    enterRate(form_->Edit2, "96000");
    EXPECT_FALSE(form_->Label29->isVisible());
    // With the check switched off, the rate is accepted without a verdict: the notice appears and
    // the refusal label stays hidden.
    DoFDTest = false;
    typeInto(form_->Edit2, "12345");
    EXPECT_TRUE(form_->Label52->isVisible());
    EXPECT_EQ(form_->Label52->text(), "   Check disabled - Use only freq. allowed by the soundcard     ");
    EXPECT_FALSE(form_->Label29->isVisible());
    // Moving the step control writes the rate of that step into the field, here 11025 for step 3.
    form_->UpDown2->setValue(3);
    EXPECT_EQ(form_->Edit2->text(), "11025");
    cancel();
}

// An arrow that cannot move further still puts its step's rate back after a typed rate.
TEST_F(SettingsWindowTest, RateArrowsAtTheirEndsShowTheirStep) {
    const struct {
        int storedRate;
        const char* typed;
        bool up;
        const char* shown;
    } cases[] = {{96000, "88200", true, "96000"}, {5000, "3000", false, "5000"}};
    for (const auto& c : cases) {
        // Both directions are stored with the same rate before the show, so that the window opens
        // with its step at the end under test.
        WritePcmInFormat(1, c.storedRate, 16, 8192);
        WritePcmOutFormat(1, c.storedRate, 16, 8190);
        show();
        enterRate(form_->Edit2, c.typed);
        const QRect r = form_->UpDown2->rect();
        // The click lands 2 pixels inside the upper or lower edge of the control, where its up and
        // down arrows lie.
        QTest::mouseClick(form_->UpDown2, Qt::LeftButton, {},
                          QPoint(r.center().x(), c.up ? r.top() + 2 : r.bottom() - 2));
        EXPECT_EQ(form_->Edit2->text(), c.shown) << c.typed;
        cancel();
    }
}

// Follows the duplex results through their states: not tested, tested with one failure, tested
// again, and reset by a choice of device.
TEST_F(SettingsWindowTest, DeviceListsAndTheDuplexTest) {
    show();
    ASSERT_GE(form_->SelWaveDevOUT->count(), 1);
    EXPECT_EQ(form_->SelWaveDevOUT->itemText(0), "[0] [OUT Simulated Sound Card - Driver Vr.: 1.0]");
    EXPECT_EQ(form_->SelWaveDevOUT->currentIndex(), 0);
    // Refuses one rate at one width, so a single unticked entry is expected, item 9 of the list
    // for that width.
    SimulatedCard::RefuseFormat(88200, 32);
    QTest::mouseClick(form_->SpeedButton1, Qt::LeftButton);
    int unchecked = 0;
    for (int i = 0; i < form_->TestBox24_2bit->count(); ++i) {
        const QListWidgetItem* item = form_->TestBox24_2bit->item(i);
        // Entries become enabled once they hold a result; after a reset they are disabled again.
        EXPECT_TRUE(item->flags() & Qt::ItemIsEnabled);
        if (item->checkState() == Qt::Unchecked) ++unchecked;
    }
    EXPECT_EQ(unchecked, 1);
    EXPECT_EQ(form_->TestBox24_2bit->item(9)->checkState(), Qt::Unchecked);
    // A user's change of a result reruns the test, which shows the card's answer again.
    form_->TestBox16bit->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(form_->TestBox16bit->item(0)->checkState(), Qt::Checked);
    // Choosing a device stores it at once and resets every result.
    choose(form_->SelWaveDevOUT, 0);
    EXPECT_EQ(Settings().ReadInteger("General", "SelectedAudioDeviceOUT", -1), 0);
    EXPECT_EQ(FullDuplexResult16bit[0], -1);
    EXPECT_FALSE(form_->TestBox16bit->item(0)->flags() & Qt::ItemIsEnabled);
    cancel();
}

// The first click finds no queued answer and counts as cancelled, yet the box is ticked. The
// recorded request shows which file filter the window asked for.
TEST_F(SettingsWindowTest, EqualisationFileChoiceTicksItsBoxEvenWhenCancelled) {
    show();
    QTest::mouseClick(form_->Button4, Qt::LeftButton);
    EXPECT_TRUE(form_->CheckBox12->isChecked());
    ASSERT_EQ(requests_.size(), 1u);
    EXPECT_EQ(requests_[0].filter, "Floating Point Frequency Domain Data (*.spe)");
    // With an answer queued, the same kind of button puts the chosen path into its field.
    answers_.push_back("/f/free.ire");
    QTest::mouseClick(form_->Button9, Qt::LeftButton);
    EXPECT_EQ(form_->Edit8->text(), "/f/free.ire");
    cancel();
}

// Mode 1 displays the manufacturer's file and mode 0 the user's own.
TEST_F(SettingsWindowTest, WeightingAndMicrophoneNamesShowWhatIsInUse) {
    WeightType = 2;
    Settings().WriteString("CalibComp", "MicCompsFile", "/m/own.txt");
    Settings().WriteString("CalibComp", "MicCompsFileManufacturer", "/m/maker.txt");
    Settings().WriteInteger("CalibComp", "MicCompMode", 1);
    // A leftover value in memory, which show has to replace with the stored name. In mode 1 it
    // does so even though the page displays the other file.
    MicCompsFile = "/m/stale.txt";
    show();
    EXPECT_EQ(form_->Edit20->text(), "B-Weighting");
    EXPECT_EQ(form_->Edit19->text(), "/m/maker.txt");
    EXPECT_EQ(MicCompsFile, "/m/own.txt");
    cancel();
    Settings().WriteInteger("CalibComp", "MicCompMode", 0);
    show();
    EXPECT_EQ(form_->Edit19->text(), "/m/own.txt");
    cancel();
}

// These buttons write to the store when clicked, so the closing Cancel neither undoes the choice
// nor the removal.
TEST_F(SettingsWindowTest, CustomMlsFileButtonsActAtOnce) {
    show();
    answers_.push_back((temp_ / "mls.wav").string());
    QTest::mouseClick(form_->Button20, Qt::LeftButton);
    EXPECT_EQ(Settings().ReadString("MLS", "CustomMLSFileName", ""), (temp_ / "mls.wav").string());
    EXPECT_TRUE(Settings().ReadBool("MLS", "UseCustomMLS", false));
    // The file does not exist: the box cannot be ticked by hand.
    form_->CheckBox24->setChecked(false);
    form_->CheckBox24->setChecked(true);
    EXPECT_FALSE(form_->CheckBox24->isChecked());
    // The default passed here is true, so a missing key would fail the check; the refused tick has
    // to leave a stored false.
    EXPECT_FALSE(Settings().ReadBool("MLS", "UseCustomMLS", true));
    QTest::mouseClick(form_->Button21, Qt::LeftButton);
    EXPECT_EQ(Settings().ReadString("MLS", "CustomMLSFileName", "x"), "");
    cancel();
    EXPECT_EQ(Settings().ReadString("MLS", "CustomMLSFileName", "x"), "");
}

// Memory and store are given different values on purpose. After the show both the globals and the
// controls must have the stored ones.
TEST_F(SettingsWindowTest, ShowTakesTheCustomMlsFileFromTheStore) {
    CustomMLSFileName = "/old/mls.wav";
    UseCustomMLS = false;
    Settings().WriteString("MLS", "CustomMLSFileName", "/stored/mls.wav");
    Settings().WriteBool("MLS", "UseCustomMLS", true);
    show();
    EXPECT_EQ(CustomMLSFileName, "/stored/mls.wav");
    EXPECT_TRUE(UseCustomMLS);
    EXPECT_EQ(form_->Edit1->text(), "/stored/mls.wav");
    EXPECT_TRUE(form_->CheckBox24->isChecked());
    cancel();
    Settings().DeleteKey("MLS", "CustomMLSFileName");
    Settings().DeleteKey("MLS", "UseCustomMLS");
    show();
    EXPECT_EQ(form_->Edit1->text(), "<none>");
    EXPECT_FALSE(form_->CheckBox24->isChecked());
    EXPECT_FALSE(UseCustomMLS);
    cancel();
}

// The settings file drops blanks at a value's ends and cannot hold a line
// break: such a name would come back as another file, or not at all.
TEST_F(SettingsWindowTest, NamesTheStoreCannotKeepAreRefusedByName) {
    const std::string broken = (temp_ / "eq\nfile.spe").string();
    struct Case {
        std::function<void(TSettings&)> enter;
        const char* named;
    };
    const Case onOk[] = {
        {[&](TSettings& f) {
             // The line break comes in through the file dialog, the other two names are typed.
             answers_.push_back(broken);
             QTest::mouseClick(f.Button4, Qt::LeftButton);
         },
         "Input Equalization File"},
        {[](TSettings& f) { typeInto(f.Edit7, "/data/out.spe "); }, "Output Equalization File"},
        {[](TSettings& f) { typeInto(f.Edit8, " free.ire"); }, "Free Field File"},
    };
    for (const Case& c : onOk) {
        show();
        const std::string before = storeBytes();
        c.enter(*form_);
        ok();
        EXPECT_TRUE(form_->isVisible()) << c.named;
        auto shown = ShownMessageTexts();
        ASSERT_EQ(shown.size(), 1u) << c.named;
        EXPECT_NE(shown[0].find(c.named), std::string::npos) << shown[0];
        // The count starts again, so the single message expected next belongs to the refused
        // configuration file.
        testing_hooks::ClearShownMessages();
        // A configuration file would lose the name the same way.
        answers_.push_back((temp_ / "setup.ini").string());
        QTest::mouseClick(form_->Button6, Qt::LeftButton);
        EXPECT_EQ(ShownMessageTexts().size(), 1u) << c.named;
        EXPECT_FALSE(std::filesystem::exists(temp_ / "setup.ini")) << c.named;
        EXPECT_EQ(storeBytes(), before) << c.named;
        // Empties the queue in case the refused save did not ask for a file; a leftover name would
        // answer the next case's dialog.
        answers_.clear();
        // All three names are cleared before Cancel, so that the window closes and the next case
        // has just its own bad name.
        for (QLineEdit* e : {form_->Edit6, form_->Edit7, form_->Edit8}) typeInto(e, "<none>");
        cancel();
        ASSERT_FALSE(form_->isVisible()) << c.named;
    }

    // The custom MLS file and the default folder are stored at once: refused at once.
    show();
    answers_.push_back((temp_ / "good.wav").string());
    QTest::mouseClick(form_->Button20, Qt::LeftButton);
    // Taken after good.wav was stored, so the comparison proves that both refused names left the
    // good one in place.
    const std::string before = storeBytes();
    answers_.push_back((temp_ / "mls.wav ").string());
    QTest::mouseClick(form_->Button20, Qt::LeftButton);
    folder_ = (temp_ / "data\r").string();
    QTest::mouseClick(form_->Button13, Qt::LeftButton);
    const auto shown = ShownMessageTexts();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[0].find("MLS on file"), std::string::npos) << shown[0];
    EXPECT_NE(shown[1].find("Default Dir"), std::string::npos) << shown[1];
    EXPECT_EQ(storeBytes(), before);
    EXPECT_EQ(CustomMLSFileName, (temp_ / "good.wav").string());
    // The field must show the name in effect, not the refused one.
    EXPECT_EQ(form_->Edit1->text().toStdString(), CustomMLSFileName);
    cancel();
}

// "Set" takes the file picker's last choice even when cancelled; a
// configuration file chosen with Load is not such a choice.
TEST_F(SettingsWindowTest, CancelledSetIgnoresTheConfigurationFileDialog) {
    show();
    answers_.push_back((temp_ / "eq.spe").string());
    QTest::mouseClick(form_->Button4, Qt::LeftButton);
    answers_.push_back((temp_ / "setup.ini").string());
    QTest::mouseClick(form_->Button7, Qt::LeftButton);
    answers_.push_back(std::nullopt);
    QTest::mouseClick(form_->Button20, Qt::LeftButton);
    EXPECT_EQ(CustomMLSFileName, (temp_ / "eq.spe").string());
    EXPECT_EQ(Settings().ReadString("MLS", "CustomMLSFileName", ""), (temp_ / "eq.spe").string());
    cancel();
}

// Save writes the state of the controls to the file and leaves the store alone. Load brings that
// state into a newly opened window, and OK then stores it.
TEST_F(SettingsWindowTest, ConfigurationSaveThenLoadRestoresTheControls) {
    show();
    choose(form_->ComboBox1, 4);
    typeInto(form_->Edit2, "32000");
    form_->CheckBox4->setChecked(false);
    choose(form_->ComboBox5, 2);
    form_->RadioGroup6->ClickItem(1);
    typeInto(form_->Edit10, "2.5");
    answers_.push_back((temp_ / "setup.ini").string());
    QTest::mouseClick(form_->Button6, Qt::LeftButton);
    EXPECT_EQ(form_->Label49->text().toStdString(), (temp_ / "setup.ini").string());
    EXPECT_EQ(IniFile(temp_ / "setup.ini").ReadInteger("PCM_OUT", "Sampling Frequency", 0), 32000);
    cancel();
    EXPECT_EQ(Settings().ReadInteger("PCM_IN", "Sampling Frequency", 0), 48000);  // Save stores nothing

    show();
    answers_.push_back((temp_ / "setup.ini").string());
    QTest::mouseClick(form_->Button7, Qt::LeftButton);
    EXPECT_EQ(form_->ComboBox1->currentIndex(), 4);
    EXPECT_EQ(form_->Edit2->text(), "32000");
    EXPECT_FALSE(form_->CheckBox4->isChecked());
    EXPECT_EQ(form_->ComboBox5->currentIndex(), 2);
    EXPECT_EQ(form_->RadioGroup6->ItemIndex(), 1);
    EXPECT_EQ(form_->Edit10->text(), "2.5");
    // The label text follows from the loaded unit and view, millivolts and peak.
    EXPECT_EQ(form_->Edit13->text(), "mVolts Peak");
    answers_.push_back((temp_ / "again.ini").string());
    QTest::mouseClick(form_->Button6, Qt::LeftButton);
    // Saving again right after Load must give the same bytes, which also covers controls without a
    // check of their own.
    EXPECT_EQ(ReadFileBytes(temp_ / "setup.ini"), ReadFileBytes(temp_ / "again.ini"));
    ok();
    EXPECT_EQ(PcmInSamplingFrequency, 32000);
    EXPECT_EQ(AmpliCalibration.CalSignalUnits, 2);
}

// A name without an extension gets .ini on saving, and loading the same plain name finds that file
// again. If a file exists under the bare name, as in the last part, Load opens it as named.
TEST_F(SettingsWindowTest, ConfigurationNamesWithoutExtensionAreIniFiles) {
    show();
    choose(form_->ComboBox1, 5);
    answers_.push_back((temp_ / "plain").string());
    QTest::mouseClick(form_->Button6, Qt::LeftButton);
    EXPECT_EQ(IniFile(temp_ / "plain.ini").ReadInteger("MLS", "Type", -1), 5);
    EXPECT_FALSE(std::filesystem::exists(temp_ / "plain"));
    EXPECT_EQ(form_->Label49->text().toStdString(), (temp_ / "plain.ini").string());
    // Moves the list away from the saved entry, so that index 5 afterwards must come from the
    // file.
    choose(form_->ComboBox1, 1);
    answers_.push_back((temp_ / "plain").string());
    QTest::mouseClick(form_->Button7, Qt::LeftButton);
    EXPECT_EQ(form_->ComboBox1->currentIndex(), 5);
    // A set-up kept without extension loads as it is named, not as all defaults.
    IniFile(temp_ / "bare").WriteInteger("MLS", "Type", 7);
    answers_.push_back((temp_ / "bare").string());
    QTest::mouseClick(form_->Button7, Qt::LeftButton);
    EXPECT_EQ(form_->ComboBox1->currentIndex(), 7);
    EXPECT_EQ(form_->Label49->text().toStdString(), (temp_ / "bare").string());
    cancel();
}

// Type=9 comes first in the file and is valid, but the list stays at entry 2: a refused file
// leaves the controls and the configuration label as they were.
TEST_F(SettingsWindowTest, ABadConfigurationNumberIsRefusedByName) {
    WriteFileBytes(temp_ / "bad.ini", "[MLS]\nType=9\n[CalibComp]\nCalSignalPFSRight=abc\n");
    show();
    answers_.push_back((temp_ / "bad.ini").string());
    QTest::mouseClick(form_->Button7, Qt::LeftButton);
    const auto shown = ShownMessageTexts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("CalSignalPFSRight"), std::string::npos);
    EXPECT_EQ(form_->ComboBox1->currentIndex(), 2);
    EXPECT_EQ(form_->Label49->text(), "Default");
    cancel();
}

// A format no card opens (the pages cannot show it either) used to pass
// through Load and OK into the store, and every measurement then failed.
TEST_F(SettingsWindowTest, AnImpossibleConfigurationFormatIsRefusedByName) {
    const struct {
        const char* file;
        const char* named;
    } cases[] = {
        {"[PCM_IN]\nChannels=7\n", "PCM_IN/Channels=7"},
        {"[PCM_IN]\nBits=12\n", "PCM_IN/Bits=12"},
        {"[PCM_IN]\nBytes in Buffer=-5\n", "PCM_IN/Bytes in Buffer=-5"},
        {"[PCM_OUT]\nChannels=0\n", "PCM_OUT/Channels=0"},
        {"[PCM_OUT]\nBits=99\n", "PCM_OUT/Bits=99"},
    };
    show();
    ok();  // the first OK adds the export-character keys
    for (const auto& c : cases) {
        WriteFileBytes(temp_ / "odd.ini", std::string("[MLS]\nType=9\n") + c.file);
        show();
        const std::string before = storeBytes();
        answers_.push_back((temp_ / "odd.ini").string());
        QTest::mouseClick(form_->Button7, Qt::LeftButton);
        const auto shown = ShownMessageTexts();
        ASSERT_EQ(shown.size(), 1u) << c.named;
        EXPECT_NE(shown[0].find(c.named), std::string::npos) << shown[0];
        EXPECT_EQ(form_->ComboBox1->currentIndex(), 2) << c.named;
        // OK after the refused load must store the same bytes as before, so nothing from the file
        // waits in the window's working values.
        ok();
        EXPECT_EQ(storeBytes(), before) << c.named;
    }
    ApplyMeasurementSettings();
    // Finally a real cycle is started and run to its end, to show that the stored format still
    // opens the card.
    EXPECT_EQ(SampAndMLSCycle(), CycleCommandResult::Started);
    EXPECT_TRUE(runUntilIdle());
}

// Mixer choice 3 starts the program that the user named. Choice 0 shows the question instead and
// then opens the tweak window, without starting anything.
TEST_F(SettingsWindowTest, OpenMixerStartsTheChosenProgramOrTheTweakWindow) {
    std::vector<std::string> started;
    int tweaks = 0;
    // Replaces the real program start, so no mixer is launched; the starter records the path and
    // reports success.
    SetProgramStarter([&started](const std::string& program, const std::vector<std::string>& args) {
        EXPECT_TRUE(args.empty());
        started.push_back(program);
        return true;
    });
    SettingsWindowHooks hooks;
    hooks.ShowTweaks = [&tweaks] { ++tweaks; };
    // This replaces the whole set of hooks from SetUp, so the queued file answers have no effect
    // in this test.
    form_->SetHooks(std::move(hooks));
    show();
    MixerSelection = 3;
    ExternalMixerApplication = "/opt/vendor/mixer";
    QTest::mouseClick(form_->Button12, Qt::LeftButton);
    EXPECT_EQ(started, std::vector<std::string>{"/opt/vendor/mixer"});
    MixerSelection = 0;
    QTest::mouseClick(form_->Button12, Qt::LeftButton);
    EXPECT_EQ(tweaks, 1);
    EXPECT_EQ(ShownMessageTexts(), std::vector<std::string>{"No Mixer Application selected. click Ok to choose one"});
    EXPECT_EQ(started.size(), 1u);
    // The starter holds a reference to the local vector and must be removed before the test
    // returns, or a later start would write to a dead object.
    SetProgramStarter({});
    cancel();
}

// The two buttons open dialogs of their own, replaced here by hooks. The first receives the format
// as the page shows it, and the second leaves its result in the store.
TEST_F(SettingsWindowTest, CustomSignalButtonShowsItsDialogAndPicksTheCustomSignal) {
    std::vector<CustomSignalFormat> shown;
    SettingsWindowHooks hooks;
    hooks.ShowCustomSignal = [&shown](const CustomSignalFormat& working) { shown.push_back(working); };
    // Acts as the microphone dialog by writing its file name to the store; the window must read
    // the name again when the dialog returns.
    hooks.ShowMicCalib = [] { Settings().WriteString("CalibComp", "MicCompsFile", "/m/mic.txt"); };
    form_->SetHooks(std::move(hooks));
    show();
    // The WAV check must see the page as it is now, not the stored format.
    typeInto(form_->Edit2, "44100");
    QTest::mouseClick(form_->RadioButton10, Qt::LeftButton);  // out 32 bit
    form_->RadioGroup3->ClickItem(1);                         // out stereo
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].inputRate, 44100);
    EXPECT_EQ(shown[0].outputBits, 32);
    EXPECT_EQ(shown[0].outputChannels, 2);
    EXPECT_NE(PcmOutBits, 32);  // nothing stored yet
    // Entry 22 is the custom signal. The button selects it even though the hook did nothing but
    // record the format.
    EXPECT_EQ(form_->ComboBox1->currentIndex(), 22);
    QTest::mouseClick(form_->Button16, Qt::LeftButton);
    EXPECT_EQ(form_->Edit19->text(), "/m/mic.txt");
    ok();
    EXPECT_EQ(MLSType, 22);
}

// Units and view together select one label set: the second unit with the second view gives the
// millivolt RMS labels in every place that shows them.
TEST_F(SettingsWindowTest, CalibrationChoicesPickTheirLabelSet) {
    show();
    form_->RadioGroup6->ClickItem(1);
    form_->RadioGroup8->ClickItem(1);
    EXPECT_EQ(form_->Edit13->text(), "mVolts RMS");
    EXPECT_EQ(form_->Edit14->text(), "dBmV RMS");
    EXPECT_EQ(form_->Label48->text(), "dBmV RMS");
    typeInto(form_->Edit10, "3");
    // A newly typed level makes the computed result beside it outdated, so the field shows dashes
    // until it is computed again.
    EXPECT_EQ(form_->Edit11->text(), "----");
    ok();
    EXPECT_EQ(AmpliCalibration.LabelLin, "mVolts RMS");
    EXPECT_EQ(AmpliCalibration.SampledKind, 2);
    EXPECT_EQ(AmpliCalibration.LevelSetCalSignalPFSLeft, 3);
    // In transfer function mode the same choices use the labels per volt, so mVolts RMS becomes
    // mVolts/V RMS.
    Settings().WriteBool("FFTFHT", "TransFuncMeas", true);
    LoadSettings();
    show();
    EXPECT_EQ(form_->Edit13->text(), "mVolts/V RMS");
    EXPECT_EQ(form_->Edit14->text(), "dBmV/V RMS");
    cancel();
}

// The export characters in effect are the ones the File Options page shows
// last: a Cancel keeps an edited separator until the next show, and the text
// exports must write it, not the stored one.
TEST_F(SettingsWindowTest, TextExportsUseTheExportCharactersInEffect) {
    show();
    // Code 59 is a semicolon and code 10 a line feed; with two blanks between values, each value
    // is followed by a semicolon and two blanks.
    form_->FreqExpAsciiCode->setValue(59);
    form_->EOLFreqExpAsciiCode->setValue(10);
    form_->FreqExpSpacBetValues->setValue(2);
    for (int i = 0; i < 7; ++i) form_->ExpOptBox[i]->setChecked(i == 0 || i == 6);  // Magnitude (Lin.), simple form
    form_->IRexpChan2Box->setChecked(true);
    ok();
    ApplyMeasurementSettings();
    ASSERT_EQ(SampAndMLSCycle(), CycleCommandResult::Started);
    ASSERT_TRUE(runUntilIdle());
    // Bin n is stored at index n + 1. The amplitude is scaled by 2 / 4096, so 0.5 * 4096 / 2 =
    // 1024 reads as 0.5, and 64 * 48000 / 4096 gives 750 Hz.
    DataBank[0][64 + 1] = {0.5 * 4096 / 2, 0};  // bin 64 of 4096 at 48 kHz: 750 Hz, magnitude 0.5

    const auto lineOf = [](const std::string& path, int index) {
        std::stringstream s(ReadFileBytes(path));
        std::string line;
        for (int i = 0; i <= index && std::getline(s, line);) ++i;
        return line;
    };
    const std::string spectrum = (temp_ / "s.txt").string(), impulse = (temp_ / "ir.txt").string();
    ASSERT_TRUE(SaveWindowData(2, Spectrum_ViewState{}, spectrum, ".txt", ""));
    EXPECT_EQ(lineOf(spectrum, 64), "750;  0.5;  ");

    show();
    form_->FreqExpAsciiCode->setValue(9);
    // Cancelled, so the store still has the semicolon while the tab is in effect; the exports
    // below must contain the tab.
    cancel();
    ASSERT_TRUE(SaveWindowData(2, Spectrum_ViewState{}, spectrum, ".txt", ""));
    EXPECT_EQ(lineOf(spectrum, 64), "750\t  0.5\t  ");
    ASSERT_TRUE(SaveWindowData(1, Spectrum_ViewState{}, impulse, ".txt", ""));
    const std::string first = lineOf(impulse, 0);
    EXPECT_NE(first.find('\t'), std::string::npos) << first;  // channel 1, tab, channel 2
}

}  // namespace
}  // namespace velquor::test
