// The "Audio Mixer" window, offscreen, on the simulated mixer and on fixture devices.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QtTest/QTest>

#include "companions/mixer/AlsaLayout.h"
#include "companions/mixer/MeterLevel.h"
#include "companions/mixer/MixUnit.h"
#include "platform/MessageBox.h"
#include "tests/companions/mixer/MixerTestSupport.h"

namespace velquor::test {
namespace {

using namespace velquor::mixer;
using V = SimMixerValue;

// Fixture for the window tests: open() returns a created form whose timer is stopped, so a
// periodic refresh happens just where a test calls Timer1Timer(), and Items() turns a check list
// into text that can be compared as a whole.
class MixUnitTest : public MixerTest {
protected:
    void SetUp() override {
        MixerTest::SetUp();
        state();  // the state exists (at its defaults) before the window opens it
    }
    std::unique_ptr<TForm1> open() {
        auto form = std::make_unique<TForm1>();
        // A fatal assertion needs a function that returns void, so a failed creation is recorded
        // here and the form is still returned.
        EXPECT_TRUE(form->FormCreate());
        form->Timer1.stop();  // the tests tick by hand
        return form;
    }
    static QStringList Items(const QListWidget* list) {
        QStringList names;
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text() + (list->item(i)->checkState() == Qt::Checked ? " [x]" : " [ ]");
        return names;
    }
};

TEST_F(MixUnitTest, BuildsTheTableListsAndMasterIndices) {
    // Wave is muted before the window opens, so its missing tick below has to come from the
    // mixer's state and not from a default.
    state().set(V::WaveMute, 1);
    auto form = open();
    const MixerControlTable& t = form->ControlTable();
    // A master index is -1 when the mixer has no such control; it becomes "-" here so that a
    // missing entry fails the comparison instead of indexing outside the table.
    auto name = [&](int i) { return i < 0 ? std::string("-") : t.entries[static_cast<std::size_t>(i)].name; };
    EXPECT_EQ(name(t.masterOutVolume), "Master Volume");
    EXPECT_EQ(name(t.masterOutTreble), "Treble");
    EXPECT_EQ(name(t.masterOutBass), "Bass");
    EXPECT_EQ(name(t.masterOutMeter), "Master Peak");
    EXPECT_EQ(name(t.masterInVolume), "Capture Volume");
    EXPECT_EQ(name(t.masterInMeter), "Capture Peak");
    // Mutes and the MUX are not entered: 4 + 2 + 1 of Master and its sources, 2 + 2 + 1 of Capture.
    EXPECT_EQ(t.entries.size(), 12u);
    EXPECT_EQ(Items(form->CheckListBox2), (QStringList{"Wave (#) [ ]", "Line [x]"}));  // checked = not muted
    EXPECT_EQ(Items(form->CheckListBox1), (QStringList{"Line (#) [x]", "Microphone [ ]"}));  // checked = selected
    EXPECT_EQ(form->ComboBox2->count(), 2);
    EXPECT_EQ(form->ComboBox1->itemText(0), "Line (#)");
    EXPECT_EQ(form->ComboBox1->currentIndex(), 0);
    // Fatal, because the next lines index both sources.
    ASSERT_EQ(t.outputSources.size(), 2u);
    EXPECT_TRUE(t.outputSources[0].hasMeter);
    EXPECT_EQ(name(t.outputSources[0].meterEntry), "Wave Peak");
    EXPECT_FALSE(t.outputSources[1].hasMeter);
}

TEST_F(MixUnitTest, TableTakesAtMost51EntriesAndTheLastMasterEntryWins) {
    // Sixty volumes on one line overfill the table: the indices 0 to 50 are kept and the other
    // nine are dropped. Each volume that is entered replaces the master index, which therefore
    // ends at 50, the last one kept.
    MixerLine master{"Master", 2, {}};
    for (std::uint32_t i = 0; i < 60; ++i)
        master.controls.push_back({i, CtlVolume, 0, 0, "Volume " + std::to_string(i)});
    auto dev = useFake({{master, {}}});
    // The fake fails a read for an id without a value, so each of the sixty volumes gets one.
    for (std::uint32_t i = 0; i < 60; ++i) dev->values[i] = {1000, 1000};
    auto form = open();
    ASSERT_EQ(form->ControlTable().entries.size(), 51u);
    EXPECT_EQ(form->ControlTable().masterOutVolume, 50);
    // The fake has one destination, so nothing can supply a master input; its index stays -1 and
    // the tick disables the controls that belong to it.
    EXPECT_EQ(form->ControlTable().masterInVolume, -1);
    form->Timer1Timer();
    EXPECT_FALSE(form->TrackBar[9]->isEnabled());  // no master input
    EXPECT_FALSE(form->Label[1]->isEnabled());
    EXPECT_FALSE(form->TrackBar[7]->isEnabled());  // no treble
    EXPECT_TRUE(form->Gauge[5]->isHidden());       // no master meter
}

TEST_F(MixUnitTest, MetersShowLevelsSaturationAndTheHeldPeak) {
    auto form = open();
    form->show();
    state().setMeter(V::MasterMeterLeft, 32768);
    state().setMeter(V::MasterMeterRight, 0);
    form->Timer1Timer();
    EXPECT_FALSE(form->Gauge[5]->isHidden());
    // The gauge's own value is the held peak of the next tick, so the cap matters. At 96330 the
    // distance from the pivot 96331 is 1, and 1 div 2 is 0: the peak would never fall. At 96329
    // the distance is 2 and the fall can start.
    EXPECT_EQ(form->Gauge[5]->Progress(), 96329);  // the level 96330, held within the gauge's range
    EXPECT_EQ(form->Label[26]->text(), "A/D Sat.");
    EXPECT_EQ(form->Label[26]->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(form->Gauge[6]->Progress(), 0);
    EXPECT_EQ(form->Label[27]->text(), "(dB) -96.329");

    // After a full-scale peak a quieter signal releases the saturation mark within a second or so.
    state().setMeter(V::MasterMeterLeft, 5000);  // level 80000
    int ticks = 0;
    // The fall starts slowly and grows with the distance from 96331: 96329, 96328, 96327, 96325,
    // 96322. The mark therefore outlasts the first quiet tick, and the bound of 20 keeps a peak
    // that never falls from looping for ever.
    for (; ticks < 20 && form->Label[26]->text() == "A/D Sat."; ++ticks) form->Timer1Timer();
    EXPECT_LT(ticks, 20);
    EXPECT_LT(form->Gauge[5]->Progress(), MeterSaturation);
    EXPECT_GT(form->Gauge[5]->Progress(), 80000);  // still a held peak, decaying

    // Puts a known held peak in place of the one reached above. The tick takes off (96331 - 90000)
    // div 2 = 3165, which gives 86835, and the label shows 86835 - 96329 = -9494 thousandths, that
    // is -9.494 dB.
    form->Gauge[5]->SetProgress(90000);
    state().setMeter(V::MasterMeterLeft, 5000);  // level 80000
    form->Timer1Timer();
    EXPECT_EQ(form->Gauge[5]->Progress(), 86835);
    EXPECT_EQ(form->Label[26]->text(), "(dB) -9.494");
    // The same label was red while saturated, so the tick has to set the normal colour again as
    // well as the text.
    EXPECT_NE(form->Label[26]->palette().color(QPalette::WindowText), QColor(Qt::red));

    // The selected output source "Wave" has a meter, "Line" has none.
    state().setMeter(V::WaveMeterRight, 16384);
    form->Timer1Timer();
    EXPECT_FALSE(form->Gauge[2]->isHidden());
    // 20000 log10(2 * 16384) is 90309; a level above the held peak is shown at once, without any
    // decay.
    EXPECT_EQ(form->Gauge[2]->Progress(), 90309);
    form->ComboBox2->setCurrentIndex(1);
    form->Timer1Timer();
    EXPECT_TRUE(form->Gauge[1]->isHidden());
    EXPECT_TRUE(form->Label[7]->isHidden());
}

TEST_F(MixUnitTest, LockMovesAndWritesBothChannels) {
    auto form = open();
    // CheckBox[3] locks the master pair, TrackBar[5] on the left and TrackBar[6] on the right.
    // Setting a slider's value from code raises the same change signal as dragging it, so the
    // writes below need no tick.
    form->CheckBox[3]->setChecked(true);
    form->TrackBar[5]->setValue(20000);
    EXPECT_EQ(form->TrackBar[6]->value(), 20000);
    EXPECT_EQ(state().get(V::MasterLeft), 20000);
    EXPECT_EQ(state().get(V::MasterRight), 20000);
    // The lock works from either side: moving the right slider takes the left one along.
    form->TrackBar[6]->setValue(30000);
    EXPECT_EQ(form->TrackBar[5]->value(), 30000);
    EXPECT_EQ(state().get(V::MasterLeft), 30000);

    form->CheckBox[3]->setChecked(false);
    // Once unlocked, only the left channel may change: the right one keeps the 30000 written while
    // the pair was locked.
    form->TrackBar[5]->setValue(10000);
    EXPECT_EQ(state().get(V::MasterLeft), 10000);
    EXPECT_EQ(state().get(V::MasterRight), 30000);
    EXPECT_EQ(state().get(V::MasterMute), 0);  // the mute is left alone

    // The input source's volume leaves the recording selection as it is.
    form->ComboBox1->setCurrentIndex(1);  // Microphone, not selected
    form->TrackBar[3]->setValue(1000);
    EXPECT_EQ(state().get(V::MicrophoneVolume), 1000);
    // "Line" was the selected recording source, and writing the volume of "Microphone" must not
    // hand the recording over to it.
    EXPECT_EQ(state().get(V::SelectLine), 1);
}

TEST_F(MixUnitTest, AMonoLineDisablesTheRightSliderAndItsLabels) {
    auto form = open();
    // The tick sets which sliders are enabled, so one runs before the stereo source is checked and
    // another after the change to the mono one.
    form->Timer1Timer();
    EXPECT_TRUE(form->TrackBar[2]->isEnabled());
    form->ComboBox2->setCurrentIndex(1);  // "Line", mono
    form->Timer1Timer();
    EXPECT_TRUE(form->TrackBar[1]->isEnabled());
    // The casts give the braced list a single element type, without which the loop could not
    // deduce it.
    for (QWidget* w : {static_cast<QWidget*>(form->TrackBar[2]), static_cast<QWidget*>(form->Label[10]),
                       static_cast<QWidget*>(form->Label[4])})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_EQ(form->Label[9]->text(), "100.00 %");
}

TEST_F(MixUnitTest, ATickShowsAnotherProgramsChangeAndWritesNothing) {
    auto form = open();
    form->CheckBox[3]->setChecked(true);  // a locked pair must not be forced equal by the tick
    // A second mixer object on the same simulated state plays the other program.
    TAudioMixer other;
    other.WriteLineVolume(0, -1, 1234, 4321, -1);
    other.WriteControlDetails(other.Destination(0)->line, other.Destination(0)->line.controls[2], {40000});
    // Taken after the other program's writes and before the tick, so the comparison below covers
    // the tick alone.
    const std::uint32_t changes = state().changes();
    form->Timer1Timer();
    EXPECT_EQ(form->TrackBar[5]->value(), 1234);
    // With the lock on, showing 1234 on the left must not drag the right slider away from 4321.
    EXPECT_EQ(form->TrackBar[6]->value(), 4321);
    // 1234 is 1.88 % of a 16-bit range.
    EXPECT_EQ(form->Label[22]->text(), "1.88 %");
    EXPECT_EQ(form->TrackBar[7]->value(), 40000);
    EXPECT_EQ(state().changes(), changes);
    EXPECT_EQ(state().get(V::MasterRight), 4321);
}

TEST_F(MixUnitTest, ListClicksWriteMuteAndSelection) {
    auto form = open();
    form->show();
    // The pair is locked first so that the check below can show that a change in the list unlocks
    // it.
    form->CheckBox[1]->setChecked(true);
    // Ticks in the playback list are the inverse of the mute: removing one writes mute 1, setting
    // it writes 0.
    form->CheckListBox2->item(0)->setCheckState(Qt::Unchecked);  // the user unticks "Wave"
    EXPECT_EQ(state().get(V::WaveMute), 1);
    EXPECT_FALSE(form->CheckBox[1]->isChecked());
    form->CheckListBox2->item(0)->setCheckState(Qt::Checked);
    EXPECT_EQ(state().get(V::WaveMute), 0);

    form->CheckListBox1->item(1)->setCheckState(Qt::Checked);  // select "Microphone"
    EXPECT_EQ(state().get(V::SelectMicrophone), 1);
    // Recording sources exclude each other here, so selecting "Microphone" also clears "Line".
    EXPECT_EQ(state().get(V::SelectLine), 0);
    EXPECT_EQ(form->ComboBox1->currentIndex(), 1);

    // A click on an item's text makes it the source shown and changes nothing.
    QListWidget* list = form->CheckListBox2;
    // visualItemRect() is in viewport coordinates, so the click goes to the viewport and not to
    // the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(form->ComboBox2->currentIndex(), 1);
    EXPECT_EQ(state().get(V::PlayLineMute), 0);
    // Showing an unselected recording source must not deselect the one that records.
    form->CheckListBox1->item(0)->setCheckState(Qt::Checked);  // "Line" records again
    list = form->CheckListBox1;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(form->ComboBox1->currentIndex(), 1);
    EXPECT_EQ(state().get(V::SelectLine), 1);
    EXPECT_EQ(state().get(V::SelectMicrophone), 0);
    EXPECT_EQ(Items(list).join(", ").toStdString(), "Line (#) [x], Microphone [ ]");
}

TEST_F(MixUnitTest, AnotherProgramsSelectionMovesTheCheckMarks) {
    auto form = open();
    TAudioMixer other;
    // The last argument means selection on destination 1, the recording side, and mute on
    // destination 0, the playback side.
    other.WriteLineVolume(1, 1, -1, -1, 1);  // select "Microphone"
    other.WriteLineVolume(0, 1, -1, -1, 1);  // mute playback "Line"
    // The form's timer is stopped, so the marks can move only through the mixer's change notice,
    // which arrives while waitFor() runs the event loop.
    ASSERT_TRUE(waitFor([&] { return form->CheckListBox1->item(1)->checkState() == Qt::Checked; }));
    ASSERT_TRUE(waitFor([&] { return form->CheckListBox2->item(1)->checkState() == Qt::Unchecked; }));
    EXPECT_EQ(form->CheckListBox1->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(state().get(V::SelectMicrophone), 1);  // setting the marks wrote nothing back
    EXPECT_EQ(state().get(V::PlayLineMute), 1);
}

// A recording-source enumeration always selects one item: unticking the
// selected source leaves it selected, and its tick must stay to say so.
TEST_F(MixUnitTest, TicksShowTheSelectionTheMixerKeeps) {
    MixerLine playback{"Master", 2, {{1, CtlVolume, 0, 0, "Volume"}}};
    // The selector has one value for each item, in the order of the sources: {0, 1} means that
    // "Mic" records.
    MixerLine capture{"Capture", 2, {{2, CtlMux, FlagUniform | FlagMultiple, 2, "Input Source"}}};
    MixerLine line{"Line", 2, {{3, CtlVolume, 0, 0, "Line"}}};
    MixerLine mic{"Mic", 1, {{4, CtlVolume, 0, 0, "Mic"}}};
    auto dev = useFake({{playback, {}}, {capture, {line, mic}}});
    dev->values = {{1, {100, 100}}, {2, {0, 1}}, {3, {100, 100}}, {4, {100}}};
    // For this id the fake reports success on an all-zero write but keeps the old values, so a
    // successful write does not mean that the selection changed.
    dev->oneOf = {2};
    auto form = open();
    EXPECT_EQ(Items(form->CheckListBox1).join(", "), "Line [ ], Mic [x]");
    form->CheckListBox1->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(dev->values[2], (std::vector<std::int32_t>{0, 1}));
    // The user's click has already removed the tick, so the form must put it back from what the
    // mixer still holds.
    EXPECT_EQ(Items(form->CheckListBox1).join(", "), "Line [ ], Mic [x]");
    form->CheckListBox1->item(0)->setCheckState(Qt::Checked);
    EXPECT_EQ(dev->values[2], (std::vector<std::int32_t>{1, 0}));
    EXPECT_EQ(Items(form->CheckListBox1).join(", "), "Line [x], Mic [ ]");
}

// A playback source without a mute control cannot be muted: it plays, and
// its tick says so from the start, not only after the first change.
TEST_F(MixUnitTest, APlaybackSourceWithoutMuteStartsTicked) {
    MixerLine playback{"Master", 2, {{1, CtlVolume, 0, 0, "Volume"}}};
    MixerLine pcm{"PCM", 2, {{2, CtlVolume, 0, 0, "PCM"}}};
    MixerLine wave{"Wave", 2, {{3, CtlVolume, 0, 0, "Wave"}, {4, CtlMute, FlagUniform, 0, "Wave Mute"}}};
    MixerLine mic{"Mic", 1, {{5, CtlVolume, 0, 0, "Mic"}}};
    auto dev = useFake({{playback, {pcm, wave}}, {{"Capture", 2, {}}, {mic}}});
    // "Wave Mute", id 4, is on, so "Wave" starts unticked beside "PCM", which has no mute to read.
    dev->values = {{1, {100, 100}}, {2, {100, 100}}, {3, {100, 100}}, {4, {1}}, {5, {100}}};
    auto form = open();
    auto marks = [&] {
        return (Items(form->CheckListBox2).join(", ") + " / " + Items(form->CheckListBox1).join(", ")).toStdString();
    };
    EXPECT_EQ(marks(), "PCM [x], Wave [ ] / Mic [x]");
    // Reports a change of control 4, the "Wave Mute", by hand. Nothing has changed in the device,
    // so refreshing the marks must give the same text as opening did.
    form->AudioMixer1ControlChange(form->AudioMixer1, 0, 4);
    EXPECT_EQ(marks(), "PCM [x], Wave [ ] / Mic [x]");
}

// Most onboard cards choose the recording source by an enumeration, or by a
// capture switch per source, and their sources have no capture volume of
// their own: each is still offered in the input list, selectable, with its
// sliders disabled.
TEST_F(MixUnitTest, EveryCaptureSourceOfAnAlsaCardIsOffered) {
    AlsaElementInfo master, capture, inputSource, mic, line;
    master.name = "Master";
    master.playbackVolume = true;
    capture.name = "Capture";
    capture.captureVolume = capture.captureSwitch = true;
    inputSource.name = "Input Source";
    inputSource.captureEnumItems = {"Mic", "Line"};
    mic.name = "Mic";
    mic.captureSwitch = true;
    line.name = "Line";
    line.captureSwitch = line.captureVolume = true;
    // Two cards: the first chooses the source by the enumeration "Input Source", the second by a
    // capture switch on "Mic" and on "Line". Both must lead to the same list and the same selector
    // values.
    const std::vector<std::vector<AlsaElementInfo>> cards = {{master, capture, inputSource},
                                                             {master, capture, mic, line}};
    for (const auto& elements : cards) {
        SCOPED_TRACE(elements.size() == 3 ? "enumeration" : "switches");
        const AlsaLayout layout = BuildAlsaLayout(elements);
        auto dev = useFake(layout.destinations);
        // The layout puts the source selector last among the controls of the capture line, for
        // both kinds of card.
        const std::uint32_t mux = layout.destinations[1].line.controls.back().id;
        dev->values[mux] = {0, 1};  // "Line" records
        // Only controls that are not flagged as disabled get a value; a read of any other source
        // control fails in the fake.
        for (const MixerLine& source : layout.destinations[1].sources)
            for (const MixerControl& c : source.controls)
                if (!(c.flags & FlagDisabled)) dev->values[c.id] = {40000, 40000};
        auto form = open();
        ASSERT_EQ(Items(form->CheckListBox1).join(", ").toStdString(),
                  "Mic Capture Volume [ ], Line Capture Volume [x]");
        form->Timer1Timer();  // "Mic" is shown: it has no volume
        EXPECT_FALSE(form->TrackBar[3]->isEnabled());
        form->CheckListBox1->item(0)->setCheckState(Qt::Checked);
        EXPECT_EQ(dev->values[mux], (std::vector<std::int32_t>{1, 0}));
        // Counted after the selection has been written, so only a write caused by the slider could
        // change it.
        const std::size_t writes = dev->writes.size();
        // A disabled slider still signals a change made from code, so the handler itself must
        // refuse to write for a source without a volume.
        form->TrackBar[3]->setValue(1000);
        EXPECT_EQ(dev->writes.size(), writes);
    }
}

TEST_F(MixUnitTest, NoMixerShowsTheMessageAndEnds) {
    // With both backends off there is no mixer to open. The form is made directly because open()
    // expects its creation to succeed.
    mixer::testing_hooks::SetMixerBackends(false, false);
    TForm1 form;
    EXPECT_FALSE(form.FormCreate());
    const auto shown = velquor::testing_hooks::ShownMessages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "No mixer available!");
    EXPECT_EQ(shown[0].type, MsgType::Error);
    EXPECT_FALSE(form.Timer1.isActive());
}

TEST_F(MixUnitTest, AVanishedMixerLeavesEveryControlDisabled) {
    MixerLine master{"Master", 2,
                     {{1, CtlVolume, 0, 0, "Volume"}, {2, CtlTreble, FlagUniform, 0, "Treble"},
                      {3, CtlPeakMeter, 0, 0, "Peak"}}};
    MixerLine wave{"Wave", 2, {{4, CtlVolume, 0, 0, "Wave"}}};
    auto dev = useFake({{master, {wave}}});
    dev->values = {{1, {100, 200}}, {2, {300}}, {3, {1000, 1000}}, {4, {500, 500}}};
    auto form = open();
    form->show();
    // This first tick proves that the controls work while the device answers, so what the second
    // tick disables is due to the loss.
    form->Timer1Timer();
    EXPECT_TRUE(form->TrackBar[5]->isEnabled());
    EXPECT_FALSE(form->Gauge[5]->isHidden());
    // From here reads and writes fail, but lines() still returns the lines and the form keeps its
    // table: the failed reads have to disable the controls.
    dev->gone = true;
    form->Timer1Timer();
    for (int n : {1, 2, 5, 6, 7})
        EXPECT_FALSE(form->TrackBar[n]->isEnabled()) << "TrackBar" << n;
    EXPECT_TRUE(form->Gauge[5]->isHidden());
    const std::size_t writes = dev->writes.size();
    form->TrackBar[5]->setValue(1);  // a move writes nothing to a vanished mixer
    EXPECT_EQ(dev->writes.size(), writes);
}

TEST_F(MixUnitTest, TrebleAndBassWriteTheirControls) {
    auto form = open();
    form->TrackBar[7]->setValue(1000);
    form->TrackBar[8]->setValue(2000);
    EXPECT_EQ(state().get(V::Treble), 1000);
    EXPECT_EQ(state().get(V::Bass), 2000);
    form->Timer1Timer();
    // Label[34] belongs to the bass: 2000 is 3.05 % of a 16-bit range.
    EXPECT_EQ(form->Label[34]->text(), "3.05 %");
}

TEST_F(MixUnitTest, AboutShowsTheCreditsAndCloseEndsTheWindow) {
    auto form = open();
    form->show();
    // open() stopped the timer, so it is started again; otherwise the check after the close would
    // prove nothing.
    form->Timer1.start();
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    const auto shown = velquor::testing_hooks::ShownMessages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].type, MsgType::Information);
    EXPECT_NE(shown[0].text.find("Velquor"), std::string::npos);
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->Timer1.isActive());
    form->Timer1Timer();  // a late tick after the close touches nothing
}

TEST_F(MixUnitTest, ChoosingASourceUnlocksItsPair) {
    auto form = open();
    form->CheckBox[1]->setChecked(true);
    form->CheckBox[2]->setChecked(true);
    // Qt sends activated() for a user's choice and not for setCurrentIndex(), so the test emits it
    // directly.
    emit form->ComboBox2->activated(1);
    // Entry 0 is already the one shown: choosing the same source again unlocks its pair too.
    emit form->ComboBox1->activated(0);
    EXPECT_FALSE(form->CheckBox[1]->isChecked());
    EXPECT_FALSE(form->CheckBox[2]->isChecked());
}

}  // namespace
}  // namespace velquor::test
