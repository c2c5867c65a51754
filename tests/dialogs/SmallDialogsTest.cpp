// Measurement-type choice, quick settings, the tweak window and the generated-signal file.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTreeWidget>

#include "core/engine/InputBufferPlan.h"
#include "core/engine/WaveIO.h"
#include "core/files/DataFileHeader.h"
#include "core/files/DataFileIo.h"
#include "core/signal/SignalBuffer.h"
#include "dialogs/ChoiceMeasType.h"
#include "dialogs/DialogValues.h"
#include "dialogs/GeneratedSignalFile.h"
#include "dialogs/QuickSettForm.h"
#include "dialogs/Tweaks.h"
#include "tests/dialogs/DialogsFixture.h"

namespace velquor::test {
namespace {

// Fills four rows of the plugin table, so each test builds its dialog on known entries. The slot
// number matters as much as the text: choosing the plugin in slot 12 must answer kind 12. The data
// types differ so that the tests can tell which rows are listed and under which branch.
class ChoiceMeasTypeTest : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        const struct {
            int slot;
            const char* name;
            const char* type;
        } rows[] = {{12, "Impedance", "Frequency"}, {20, "Rooms", "Time"}, {30, "Odd", "Invisible"},
                    {40, "Tool", "Other"}};
        for (const auto& r : rows) {
            PlugInfo& row = PluginTable[r.slot];
            row.Name = r.name;
            row.Version = "1.2";
            row.DataType = r.type;
            row.FileName = std::string(r.name) + ".so";
            row.Description = std::string("About ") + r.name;
            row.Credits = "someone";
        }
        // This is 1024 more than 8 x 1048576, so the "8 Mb" expected for this plugin also shows
        // that a small remainder does not reach the text.
        host_.memory["Impedance.so"] = 8389632;
    }
};

TEST_F(ChoiceMeasTypeTest, TreeListsThePluginsByDataType) {
    TChoiceMeasType form;
    // An entry's text is the plugin's name, two spaces, "Vr." and its version, and the search
    // needs exactly that form.
    EXPECT_TRUE(form.Highlight("Impedance  Vr.1.2"));
    EXPECT_TRUE(form.Highlight("Rooms  Vr.1.2"));
    EXPECT_TRUE(form.Highlight("Tool  Vr.1.2"));
    // The row is filled like the others; its data type "Invisible" alone keeps it out of the tree,
    // whereas "Other" is still listed.
    EXPECT_FALSE(form.Highlight("Odd  Vr.1.2"));
    // Without the recursive flag findItems looks at top-level items only and would miss a plugin,
    // which sits two levels below its domain.
    const auto impedance = form.TreeView1->findItems("Impedance  Vr.1.2", Qt::MatchExactly | Qt::MatchRecursive);
    EXPECT_EQ(impedance.front()->parent()->parent()->text(0), "Frequency Domain");
}

TEST_F(ChoiceMeasTypeTest, EntriesAnswerTheirKindAndCategoriesNothing) {
    TChoiceMeasType form;
    struct Case {
        QString text;
        int kind;
        std::string label1;
    };
    const std::vector<Case> cases = {
        {"Selection A in Impulse Response Window", 4, "Current Selection: Selection A in Impulse Response Window"},
        {"Selection in Time Window", 2, "Current Selection: Selection in Time Window"},
        {"Impedance  Vr.1.2", 12, "Current Selection: Impedance  Vr.1.2"},
        {"Spectrum", -1, "Current Selection: <none>"},
        {"Time Domain", -1, "Current Selection: <none>"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(form.Highlight(c.text));
        // 99 is no expected answer, so a button that left the variable alone would fail, even
        // where two cases in a row expect -1.
        SelectedMeasurementKind = 99;
        form.BitBtn1Click();
        EXPECT_EQ(SelectedMeasurementKind, c.kind) << c.text.toStdString();
        EXPECT_EQ(form.Label1->text().toStdString(), c.label1);
    }
    // The loop ended on a category, so a plugin is highlighted again before the click handler is
    // called to fill in the details.
    ASSERT_TRUE(form.Highlight("Impedance  Vr.1.2"));
    form.TreeView1Click();
    // The figures agree with each other: 2 banks x 262144 values x 16 bytes for a complex double
    // is 8388608 bytes, or 8 Mb.
    EXPECT_EQ(form.Label7->text().toStdString(), "8 Mb (2x256K Complex double prec. banks)");
    EXPECT_EQ(form.Memo1->toPlainText().toStdString(), "About Impedance");
    EXPECT_TRUE(form.CaptionLabels[1]->isEnabled());

    // The dialog must be visible first, or the later check that a double click closes it would
    // pass without proving anything.
    form.show();
    ASSERT_TRUE(form.Highlight("Plugins"));
    form.TreeView1DblClick();
    EXPECT_TRUE(form.isVisible());  // a category leaves the dialog open
    ASSERT_TRUE(form.Highlight("Selection B in Impulse Response Window"));
    form.TreeView1DblClick();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(SelectedMeasurementKind, 6);
    // Cancelling replaces the 6 just chosen with -1, so an earlier choice does not linger.
    form.BitBtn2Click();
    EXPECT_EQ(SelectedMeasurementKind, -1);
}

TEST_F(DialogsTest, QuickSettingsStoreAndSetTheMainList) {
    TQuickSettForm form;
    form.FormShow();
    EXPECT_TRUE(form.RadioButton5->isChecked());  // Repeat by default
    EXPECT_EQ(form.ComboBox3->currentText(), "4");
    form.ComboBox3->setCurrentIndex(form.ComboBox3->findText("1024"));
    form.RadioButton6->setChecked(true);
    form.ComboBox6->setCurrentIndex(2);
    form.RadioGroup2[2]->setChecked(true);
    form.RadioGroup10[1]->setChecked(true);
    form.ComboBox4->setCurrentIndex(3);
    // Both values are markers: planning the buffers must raise the count from 0, and applying must
    // clear the 9 from the recording.
    InputBufferCount = 0;
    RecBuffer[5] = 9;
    form.Button1Click();
    EXPECT_GT(InputBufferCount, 0);  // the input buffers were planned again
    EXPECT_EQ(RecBuffer[5], 0);
    EXPECT_EQ(Settings().ReadInteger("General", "BlocksToBeAveraged", 0), 1024);
    EXPECT_EQ(BlocksToBeAveraged, 1024);
    // The main list is set by position, not by count: 1024 is item 20.
    EXPECT_EQ(host_.blocksItem, 20);
    EXPECT_EQ(host_.averageMode, "Average");
    EXPECT_EQ(Settings().ReadInteger("FFTFHT", "WeighWind", -1), 2);
    EXPECT_EQ(Settings().ReadInteger("FFTFHT", "WeighWindType", -1), 2);
    EXPECT_EQ(Settings().ReadInteger("FFTFHT", "SelSamplesIrAChannel", -1), 1);
    EXPECT_EQ(IrSelectionA.Channel, 1);
    // The fourth entry, index 3, is stored as 4, not as its index.
    EXPECT_EQ(Settings().ReadInteger("General", "StepBlocks", 0), 4);

    // A stored count outside the list selects nothing and stays as it is.
    Settings().WriteInteger("General", "BlocksToBeAveraged", 7777);
    form.FormShow();
    EXPECT_EQ(form.ComboBox3->currentIndex(), -1);
    form.Button1Click();
    EXPECT_EQ(Settings().ReadInteger("General", "BlocksToBeAveraged", 0), 7777);
}

// The Adrienne window (6, from a configuration file) has no entry in the list: it
// selects nothing and survives "Apply and Close", as the block count does, until
// the user picks a window.
TEST_F(DialogsTest, QuickSettingsKeepAWindowTheirListDoesNotHold) {
    Settings().WriteInteger("FFTFHT", "WeighWind", 6);
    Settings().WriteInteger("FFTFHT", "WeighWindType", 1);
    WeighWind = 6;
    TQuickSettForm form;
    form.FormShow();
    EXPECT_EQ(form.ComboBox6->currentIndex(), -1);
    form.Button1Click();
    EXPECT_EQ(Settings().ReadInteger("FFTFHT", "WeighWind", -1), 6);
    EXPECT_EQ(WeighWind, 6);
    EXPECT_EQ(WeighWindType, 1);

    // A second round on the same form shows that a real choice does replace the 6 that was kept
    // before.
    form.FormShow();
    form.ComboBox6->setCurrentIndex(3);
    form.Button1Click();
    EXPECT_EQ(Settings().ReadInteger("FFTFHT", "WeighWind", -1), 3);
    EXPECT_EQ(WeighWind, 3);
}

// A running cycle keeps its plan and its recording; the window and channels still apply.
TEST_F(DialogsTest, QuickSettingsDuringACycleLeaveTheSamplingAlone) {
    // Each pass sets just one of the two flags, so recording alone and playing alone must both
    // lock the sampling group.
    for (const bool recording : {true, false}) {
        SCOPED_TRACE(recording);
        Recording = recording;
        Playing = !recording;
        TQuickSettForm form;
        form.FormShow();
        EXPECT_FALSE(form.SamplingGroup->isEnabled());
        // Qt lets code change widgets in a disabled group, so these new values do reach
        // Button1Click, which must itself leave them unapplied.
        form.ComboBox3->setCurrentIndex(form.ComboBox3->findText("1024"));
        form.RadioButton6->setChecked(true);
        form.ComboBox4->setCurrentIndex(3);
        form.ComboBox6->setCurrentIndex(2);
        form.RadioGroup10[1]->setChecked(true);
        InputBufferCount = 0;
        RecBuffer[5] = 9;
        const int blocksBefore = BlocksToBeAveraged;
        form.Button1Click();
        EXPECT_EQ(InputBufferCount, 0);
        EXPECT_EQ(RecBuffer[5], 9);
        EXPECT_EQ(BlocksToBeAveraged, blocksBefore);
        // Reading with "unset" as the default tells a key that was never written from one
        // rewritten with its old value.
        for (const char* key : {"BlocksToBeAveraged", "Average-Repeat", "StepBlocks"})
            EXPECT_EQ(Settings().ReadString("General", key, "unset"), "unset") << key;
        EXPECT_EQ(host_.blocksItem, -1);
        EXPECT_EQ(Settings().ReadInteger("FFTFHT", "WeighWind", -1), 2);
        EXPECT_EQ(IrSelectionA.Channel, 1);
    }
    // The last pass leaves Playing set, so both flags are cleared before a new form is expected to
    // offer the sampling group again.
    Recording = Playing = false;
    TQuickSettForm idle;
    idle.FormShow();
    EXPECT_TRUE(idle.SamplingGroup->isEnabled());
}

TEST_F(DialogsTest, QuickSettingsCancelWritesNothing) {
    TQuickSettForm form;
    form.FormShow();
    form.ComboBox3->setCurrentIndex(0);
    form.RadioButton6->setChecked(true);
    form.ComboBox6->setCurrentIndex(5);
    form.RadioGroup9[1]->setChecked(true);
    form.Button3Click();
    for (const char* key : {"BlocksToBeAveraged", "Average-Repeat", "StepBlocks"})
        EXPECT_EQ(Settings().ReadString("General", key, "unset"), "unset") << key;
    EXPECT_EQ(Settings().ReadString("FFTFHT", "WeighWind", "unset"), "unset");
    EXPECT_EQ(ScopeSelection.Channel, 0);
    EXPECT_EQ(host_.blocksItem, -1);
}

TEST(QuickSettingsBlocks, ListItemsAndCounts) {
    // Converting each of the 22 items to its count and back must give the same item, which also
    // proves that no two items share a count.
    for (int item = 0; item < 22; ++item) EXPECT_EQ(BlocksItemOfCount(BlocksCountOfItem(item)), item);
    EXPECT_EQ(BlocksItemOfCount(1024), 20);
    EXPECT_EQ(BlocksItemOfCount(17), -1);
    EXPECT_EQ(BlocksCountOfItem(22), -1);
}

TEST_F(DialogsTest, TweaksSetAndCloseWritesTheDefaultSetOnly) {
    // A rate other than the default is stored first, so that finding 48000 afterwards proves it
    // was overwritten.
    Settings().WriteInteger("PCM_IN", "Sampling Frequency", 96000);
    Settings().WriteBool("Private", "DoSplash", true);
    TTweaks form;
    form.ReadStoredValues();
    form.QuickStartCheckBox->setChecked(true);  // not written by this button
    form.SetButtonClick();
    // The sizes belong together. At 16 bits and one channel, 8192 input bytes hold 4096 samples,
    // the 2^12 of FFT order 12, while 8190 output bytes hold 4095, the 2^12 - 1 samples of one MLS
    // period.
    const struct {
        const char* section;
        const char* key;
        int value;
    } expected[] = {{"MLS", "Type", 2},          {"FFTFHT", "OrdineFFT", 12},           {"General", "StepBlocks", 4},
                    {"General", "BlocksToBeAveraged", 1}, {"PCM_IN", "Channels", 1}, {"PCM_IN", "Sampling Frequency", 48000},
                    {"PCM_IN", "Bits", 16},      {"PCM_IN", "Bytes in Buffer", 8192},  {"PCM_OUT", "Channels", 1},
                    {"PCM_OUT", "Sampling Frequency", 48000}, {"PCM_OUT", "Bits", 16}, {"PCM_OUT", "Bytes in Buffer", 8190}};
    for (const auto& e : expected) EXPECT_EQ(Settings().ReadInteger(e.section, e.key, -1), e.value) << e.key;
    // Quick start is stored inverted, as DoSplash false, so a value still true shows that the
    // ticked box was not saved.
    EXPECT_TRUE(Settings().ReadBool("Private", "DoSplash", false));
    EXPECT_EQ(host_.calls, std::vector<std::string>{"CloseMain"});
}

TEST_F(DialogsTest, TweaksCloseWritesTheChoicesAndShowingRereadsTheStore) {
    TTweaks form;
    form.ReadStoredValues();
    EXPECT_FALSE(form.QuickStartCheckBox->isChecked());
    form.QuickStartCheckBox->setChecked(true);
    form.DisableFDCheckBox->setChecked(true);
    form.MixerSel[2]->setChecked(true);
    form.Edit1->setText("/opt/mix");
    EXPECT_EQ(Settings().ReadString("General", "ExternalMixerApplication", ""), "/opt/mix");  // at once
    // Rereading drops the ticked boxes and the mixer choice, which wait for the close button; the
    // path stays because typing it had already stored it.
    form.ReadStoredValues();  // uncovered before closing: the stored values return
    EXPECT_FALSE(form.QuickStartCheckBox->isChecked());
    EXPECT_TRUE(form.MixerSel[0]->isChecked());
    EXPECT_EQ(form.Edit1->text().toStdString(), "/opt/mix");

    form.QuickStartCheckBox->setChecked(true);
    form.MixerSel[3]->setChecked(true);
    // An empty name stands for a chooser closed without a choice, and must not wipe the path.
    form.chooseProgram = [] { return std::string(); };
    form.Button1Click();
    EXPECT_EQ(form.Edit1->text().toStdString(), "/opt/mix");
    form.CloseButtonClick();
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Some options will be enabled next time Velquor is started"});
    EXPECT_FALSE(Settings().ReadBool("Private", "DoSplash", true));
    EXPECT_EQ(Settings().ReadInteger("General", "MixerSelection", 0), 3);
    EXPECT_EQ(MixerSelection, 3);
    // Unlike the set button, closing this way asks nothing of the host, so the main window stays
    // open.
    EXPECT_TRUE(host_.calls.empty());
}


TEST_F(DialogsTest, GeneratedSignalIsSavedAsAWaveOfTheOutputFormat) {
    PcmOutChannels = 2;
    PcmOutBits = 16;
    PcmOutSamplingFrequency = 44100;
    // A frame here is 2 channels x 2 bytes = 4 bytes, so 4002 bytes make 1000 whole frames and 2
    // bytes over; the file must hold 4000.
    SignalBytes = 4 * 1000 + 2;  // a stray half frame is left out
    // The pattern changes from byte to byte, so shifted or swapped data would show: byte 999 is
    // 6993 mod 256 = 81.
    for (int i = 0; i < SignalBytes; ++i) SignalBuffer[i] = static_cast<std::uint8_t>(i * 7);
    ASSERT_TRUE(SaveGeneratedSignal(PathOf("sig.wav")));
    WavHeaderFields header;
    ASSERT_TRUE(ReadWavHeaderFields(PathOf("sig.wav"), header));
    CloseReadFile();
    EXPECT_EQ(header.SampleRate, 44100);
    EXPECT_EQ(header.Channels, 2);
    EXPECT_EQ(header.Bits, 16);
    EXPECT_EQ(header.DataBytes, 4000);
    const std::string bytes = ReadFileBytes(temp_ / "sig.wav");
    // A plain PCM wave header takes 44 bytes, so sample data starts there. The size is asserted
    // because the next line indexes into the data.
    ASSERT_EQ(bytes.size(), 44u + 4000u);
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[44 + 999]), static_cast<std::uint8_t>(999 * 7));
}

}  // namespace
}  // namespace velquor::test
