// The RTA button's quick analyser set-up, the entries that reach Quick
// Settings, and the Save dialog's band table from the active frequency window.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolButton>

#include "core/engine/MeasurementState.h"
#include "core/files/DataFileReaders.h"
#include "core/shared/DeviceState.h"
#include "core/shared/SettingsStore.h"
#include "core/shared/SharedTypes.h"
#include "dialogs/SaveWinForm.h"
#include "graphs/FreqChild.h"
#include "graphs/TimeChild.h"
#include "mainwin/BarPopupMenu.h"
#include "mainwin/MainDialogHost.h"
#include "mainwin/MainValues.h"
#include "mainwin/QuickMenu.h"
#include "platform/MessageBox.h"
#include "tests/mainwin/MainWindowFixture.h"

namespace velquor::test {
namespace {

// Drives the main window through its buttons and menu actions and checks the windows, selections
// and files that result. The set-up starts the program first and then swaps two of its dialog
// callbacks for counters, so a test can see that a dialog was asked for without opening it. The
// recording, the FFT order, the selections and the band tables are shared program state, which the
// tests set before they trigger a command. The last test follows the data further, from the active
// spectrum window through the Save dialog to a file and back through the readers.
class AnalyserCommandsTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        startProgram();
        // The current set of callbacks is taken, changed in two places and handed back, so the
        // other dialogs keep the handlers they had.
        MainFormDialogs dialogs = main_->Dialogs();
        dialogs.QuickSettings = [this] { ++quickSettingsShown_; };
        dialogs.FileOperations = [this] { ++fileOperationsShown_; };
        main_->SetDialogs(std::move(dialogs));
    }
    // A recording of `samples` 16-bit mono samples, an FFT of 2^fftOrder.
    static void recording(int samples, int fftOrder = 10) {
        PcmInChannels = 1;
        PcmInBits = 16;
        // A 16-bit mono sample takes two bytes, so 4096 samples make a buffer of 8192 bytes.
        PcmInBytesInBuffer = samples * 2;
        OrdineFFT = fftOrder;
    }
    int quickSettingsShown_ = 0, fileOperationsShown_ = 0;
};

TEST_F(AnalyserCommandsTest, RtaMakesScopeAndSpectrumWindowsThenQuickSettings) {
    recording(4096);
    // The titles are numbered from a running counter, so the expected numbers are taken relative
    // to its value before the click.
    const int before = WindowCounter;
    // The answer has to be in place before the click, because the question is asked while the
    // click is being handled.
    testing_hooks::SetMessageAnswers({MsgResult::Yes});
    // A simulated click on a disabled button does nothing, so this is checked first to give a
    // clear failure.
    ASSERT_TRUE(main_->RTAbutton->isEnabled());
    QTest::mouseClick(main_->RTAbutton, Qt::LeftButton);

    // Creation order makes element 0 the scope and element 1 the spectrum, whichever window is
    // active or on top.
    const QList<QMdiSubWindow*> list = main_->MdiArea->subWindowList(QMdiArea::CreationOrder);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0]->windowTitle().toStdString(), "Scope " + std::to_string(before + 1));
    EXPECT_EQ(list[1]->windowTitle().toStdString(), "Selection in Time Window " + std::to_string(before + 2));
    auto* scope = dynamic_cast<TTimeChild*>(list[0]->widget());
    auto* spectrum = dynamic_cast<TSpecChild*>(list[1]->widget());
    ASSERT_TRUE(scope && spectrum);
    EXPECT_EQ(scope->Tag(), 0);
    EXPECT_EQ(spectrum->Tag(), 2);
    EXPECT_EQ(ScopeWindowCount, 1);
    EXPECT_EQ(SpecWindowCount, 1);
    // Tiled: both as wide as the client area, one above the other.
    EXPECT_EQ(list[0]->width(), main_->MdiArea->viewport()->width());
    EXPECT_EQ(list[1]->y(), list[0]->y() + list[0]->height());
    EXPECT_EQ(messageTexts(), std::vector<std::string>{"Click Yes to select all data for spectrum analysis,\r"
                                                       "otherwise the data can be selected manually.\r\r"
                                                       "- Frequency analysis is performed only on the selected data -"});
    EXPECT_EQ(quickSettingsShown_, 1);
}

TEST_F(AnalyserCommandsTest, RtaSelectsAtMostOneFftLengthOfTheScopeOnly) {
    struct Case {
        int samples, fftOrder;
        MsgResult answer;
        TimeSelection expected;
    };
    // The selection is inclusive: order 10 gives 1024 samples, 0 to 1023, while order 14 would
    // want 16384 and is cut to the 8192 recorded, 0 to 8191. Answering No leaves the range 0 to 1
    // marked as not existing.
    for (const Case& c : {Case{8192, 10, MsgResult::Yes, {0, 1023, true}},  // longer than the FFT: FFTLength samples
                          Case{8192, 14, MsgResult::Yes, {0, 8191, true}},  // shorter: the whole recording
                          Case{8192, 10, MsgResult::No, {0, 1, false}}}) {
        recording(c.samples, c.fftOrder);
        // An existing selection on channel 1 is planted so that the test sees Start, End and
        // Exists replaced while Channel is kept.
        ScopeSelection = {7, 9, true, 1, 0};
        IrSelectionA = {9000, 9500, true, 0, 0};  // beyond the data: not the RTA's business
        testing_hooks::SetMessageAnswers({c.answer});
        // The handler is called directly, and each round leaves its windows open for the next.
        main_->RTAbuttonClick();
        EXPECT_EQ(ScopeSelection.Start, c.expected.Start) << c.fftOrder;
        EXPECT_EQ(ScopeSelection.End, c.expected.End) << c.fftOrder;
        EXPECT_EQ(ScopeSelection.Exists, c.expected.Exists) << c.fftOrder;
        EXPECT_EQ(ScopeSelection.Channel, 1);
        EXPECT_EQ(IrSelectionA.Start, 9000);
        EXPECT_EQ(IrSelectionA.End, 9500);
    }
}

// The counters are not reset between the steps, so the rising values show that each button or menu
// entry adds exactly one call.
TEST_F(AnalyserCommandsTest, EveryEntryShowsItsDialogOnce) {
    QTest::mouseClick(main_->QuickSettButton, Qt::LeftButton);
    EXPECT_EQ(quickSettingsShown_, 1);
    main_->Action("QuickSettings1")->trigger();
    EXPECT_EQ(quickSettingsShown_, 2);
    main_->Quick->BarPopupMenu1->findChild<QAction*>("QuickSettings2")->trigger();
    EXPECT_EQ(quickSettingsShown_, 3);
    main_->Action("FileOperations1")->trigger();
    EXPECT_EQ(fileOperationsShown_, 1);
}

TEST_F(AnalyserCommandsTest, QuickMenuItemsAreLockedWithTheirButtonsDuringACycle) {
    const char* items[] = {"Openfile1", "Savefile1", "Settings2", "ScopeWindow1", "ImpulseResponseWindow1",
                           "SpectraPluginsWindow1", "Processing2"};
    // False stands for the running cycle; the items must be locked now and released again by the
    // call with true below.
    main_->EnableMeasureControls(false);
    for (const char* name : items) EXPECT_FALSE(main_->Action(name)->isEnabled()) << name;
    EXPECT_TRUE(main_->Action("QuickSettings2")->isEnabled());  // outside the cycle's lock
    EXPECT_TRUE(main_->RTAbutton->isEnabled());
    main_->EnableMeasureControls(true);
    for (const char* name : items) EXPECT_TRUE(main_->Action(name)->isEnabled()) << name;
}

TEST_F(AnalyserCommandsTest, SaveWritesWhatTheActiveFrequencyWindowShows) {
    struct Case {
        ViewXAxis axis;
        ViewOctave octave;
        int dataBytes;  // the payload: band values, or every bin of the narrow band
    };
    // The default data directory points into the temporary folder, which is where the saved files
    // are looked for further down.
    Settings().WriteString("CalibComp", "DefDataDir", temp_.path().string());
    OrdineFFT = 10;
    int name = 0;
    // The payloads are 15 whole-octave bands and 34 third-octave bands of 8 bytes each, 120 and
    // 272 bytes, matching the index ranges 0 to 14 and 10 to 43 filled below.
    for (const Case& c : {Case{XAxisOctaveBands, OctaveWhole, 15 * 8}, Case{XAxisOctaveBands, OctaveThird, 34 * 8},
                          Case{XAxisLogarithmic, OctaveWhole, 1025 * 16}}) {
        QWidget* child = main_->CreateChildWindow("Selection in Time Window", 2);
        auto* spectrum = dynamic_cast<TSpecChild*>(child);
        ASSERT_NE(spectrum, nullptr);
        main_->MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(child->parentWidget()));
        // Pending events are delivered so that the window's activation has taken effect before the
        // view is read and saved.
        QApplication::processEvents();
        spectrum->ViewState.XAxis = c.axis;
        spectrum->ViewState.Octave = c.octave;
        // Both band tables are filled in each round. The values are multiples of a half and a
        // quarter, which binary fractions hold exactly, so they can be compared for equality after
        // the round trip.
        for (int b = 0; b <= 14; ++b) OctaveBandValues[0][b] = 0.5 * b - 3;
        for (int b = 10; b <= 43; ++b) ThirdOctaveBandValues[0][b] = 0.25 * b;
        // The dialogs must see the axis of the window just activated, not that of a window left
        // from an earlier round.
        EXPECT_EQ(MainDialogs()->ActiveSpectrumView().XAxis, c.axis);

        ASSERT_TRUE(SaveWinForm->Prepare());
        SaveWinForm->FilterComboBox1->setCurrentIndex(0);  // .spe
        // Qt sends no index change signal when index 0 is already selected, so the handler is
        // called explicitly.
        SaveWinForm->FilterComboBox1Change();
        // The running number gives each case its own file, so an earlier round's file cannot
        // satisfy the existence check.
        const std::string file = "view" + std::to_string(++name) + ".spe";
        SaveWinForm->Edit1->setText(QString::fromStdString(file));
        SaveWinForm->SaveButtonClick();

        int dataBytes = 0, rate = 0;
        std::uint8_t align = 0, bits = 0;
        std::string channels;
        const std::string path = (temp_ / file).string();
        ASSERT_TRUE(std::filesystem::exists(path)) << file;
        // The narrow-band case ends with a size check: the file must be larger than its payload of
        // 1025 * 16 = 16400 bytes.
        if (c.axis != XAxisOctaveBands) {
            EXPECT_GT(std::filesystem::file_size(path), static_cast<std::uintmax_t>(c.dataBytes));
            continue;
        }
        // The tables are cleared so that the values compared below can only come from the file.
        std::fill(std::begin(OctaveBandValues[0]), std::end(OctaveBandValues[0]), 0.0L);
        std::fill(std::begin(ThirdOctaveBandValues[0]), std::end(ThirdOctaveBandValues[0]), 0.0L);
        const bool loaded = c.octave == OctaveWhole
                                ? LoadOctaveFile(0, path, dataBytes, rate, align, bits, channels)
                                : LoadThirdOctaveFile(0, path, dataBytes, rate, align, bits, channels);
        ASSERT_TRUE(loaded) << file;
        EXPECT_EQ(dataBytes, c.dataBytes);
        // The last band of each table is compared: 0.5 * 14 - 3 = 4 and 0.25 * 43 = 10.75.
        if (c.octave == OctaveWhole) EXPECT_EQ(OctaveBandValues[0][14], 4);
        else EXPECT_EQ(ThirdOctaveBandValues[0][43], 10.75);
    }
}

}  // namespace
}  // namespace velquor::test
