// The filter-banks and waterfall plug-ins as the program loads them, after a
// measurement of the "Loudspeaker" model on the noise-free simulated card: the
// plug-in opened through the menu and refreshed with F5.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "core/engine/Transport.h"
#include "core/shared/SettingsStore.h"
#include "core/shared/SharedTypes.h"
#include "core/windows/InfoWin.h"
#include "mainwin/MainValues.h"
#include "mainwin/host/PluginManager.h"
#include "platform/WindowMessages.h"
#include "tests/mainwin/PluginFolderFixture.h"

namespace velquor::test {

namespace {

// Rows of PluginTable where the scan is expected to put the two plug-ins. The tests index the
// table with them, and open() hands one to the host through slot_.
constexpr int BrennicSlot = 130, TessalySlot = 131;
// The Windows virtual-key code, which differs from Qt::Key_F5; KeyPressed is called with this
// number.
constexpr int F5 = 116;

using Response = std::vector<Extended>;

// Copies elements 0 to MLSLength inclusive, so MLSLength + 1 values. It has to be a copy, since
// the tests compare it after a plug-in has written to the global response.
Response Held(const ImpulseResponseData& ir) { return Response(ir.begin(), ir.begin() + MLSLength + 1); }

// Demands visibility as well as the caption, so a window that is hidden but not yet destroyed
// counts as closed. The waterfall test relies on this at its end.
QWidget* TopLevel(const char* caption) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowTitle() == caption && w->isVisible()) return w;
    return nullptr;
}

// Searches all descendants and compares the whole text, so leading and doubled blanks in a label
// matter. The result is null when nothing matches.
template <typename W>
W* Child(QWidget* window, const char* text) {
    for (W* w : window->findChildren<W*>())
        if (w->text() == text) return w;
    return nullptr;
}

// Tests call measure() first, then open(), then pressF5(): the plug-in works on the response that
// the measurement left in ImpulseResponse1 and ImpulseResponse2.
class RealPluginsTest : public PluginFolderTest {
protected:
    void SetUp() override {
        PluginFolderTest::SetUp();
        usePlugins(VQ_PLUGIN_DIR, {"Brennic.so", "Tessaly.so"});
        Settings().WriteString("SimulatedCard", "Model", "Loudspeaker");
        startProgram(SimulatedClock::Fast);
        // The lambda captures this and reads slot_ at the time of the call, so the host sees the
        // slot that open() picks later.
        connectHost([this] { return slot_; });
    }

    void measure() {
        // A cycle started in the program deconvolves only for a window that shows the response;
        // with none open there would be no response to filter or plot.
        InfoWin->show();
        main_->SpeedButton7->click();
        // Both flags are needed, because the output can still play after the recording has ended.
        ASSERT_TRUE(pumpUntil([] { return !Recording && !Playing; }));
        ProcessPostedMessages();
        // The streamed part is evaluated only on failure, so front() is not called on an empty
        // list.
        ASSERT_TRUE(messageTexts().empty()) << messageTexts().front();
        ASSERT_TRUE(logHas("End of Measurement Cycle"));
    }
    QWidget* open(int slot, const char* caption) {
        // Set before CreateNewMeas, which leads to the host asking for the slot.
        slot_ = slot;
        main_->CreateNewMeas();
        EXPECT_EQ(PluginTable[static_cast<std::size_t>(slot)].OpenCount, 1);
        return TopLevel(caption);
    }
    void pressF5() {
        main_->activateWindow();
        main_->KeyPressed(F5);
        // Delivers what the key press posted, so callers can read the response as soon as this
        // returns.
        ProcessPostedMessages();
    }

    int slot_ = 0;
};

TEST_F(RealPluginsTest, ScanFindsBothWithTheirIdentities) {
    struct Expected {
        int slot;
        const char* file;
        const char* name;
        const char* description;
    } expected[] = {
        {BrennicSlot, "Brennic.so", "Filter Banks Plugin",
         "Filter Banks - BUTTERWORTH and CHEBYSHEV digital filter, IEC 1260 Octave and 1/3 Octave Filter Banks"},
        {TessalySlot, "Tessaly.so", "Waterfall Plugin", "Waterfall Plot of Impulse Response Data"},
    };
    for (const Expected& e : expected) {
        const PlugInfo& row = PluginTable[static_cast<std::size_t>(e.slot)];
        // Adds the file name to each failure below, since both rows run through the same checks.
        SCOPED_TRACE(e.file);
        EXPECT_EQ(row.FileName, e.file);
        EXPECT_EQ(row.Name, e.name);
        EXPECT_EQ(row.Description, e.description);
        EXPECT_EQ(row.DataType, "Time");
        EXPECT_EQ(row.OpenType, "OnRequest");
        EXPECT_EQ(row.RefreshType, "Manual");
        EXPECT_EQ(row.Version, "1.0.0");
        EXPECT_EQ(row.ItemsYAxis, "Boh");
        EXPECT_EQ(row.ItemsYScale, "Boh 0..1");
        EXPECT_EQ(row.MaxYScale, 1);
        EXPECT_EQ(row.MinYScale, -1);
        EXPECT_EQ(row.OffsetYScale, 1);
        EXPECT_EQ(row.ToPlugScheme, (std::array<std::uint8_t, 5>{255, 0, 1, 255, 255}));
        EXPECT_EQ(row.ToMainScheme, (std::array<std::uint8_t, 5>{1, 2, 255, 255, 255}));
    }
}

TEST_F(RealPluginsTest, FilterBanksFilterWithF5AndUndoBitExactly) {
    measure();
    // Taken before the plug-in opens, as the reference for both the untouched pass and the undo.
    const Response original1 = Held(ImpulseResponse1), original2 = Held(ImpulseResponse2);
    QWidget* window = open(BrennicSlot, "Filter Banks");
    ASSERT_NE(window, nullptr);
    QCheckBox* enable = Child<QCheckBox>(window, "Enable Filtering");
    QRadioButton* thirds = Child<QRadioButton>(window, "IEC 1260 1/3 Octave Filters");
    ASSERT_TRUE(enable && thirds);
    EXPECT_NE(Child<QLabel>(window, " Check 'Enable Filtering' and press 2    times F5 to perform filtering "), nullptr);

    pressF5();  // unchecked: the response goes back untouched
    EXPECT_EQ(Held(ImpulseResponse1), original1);

    thirds->click();  // 1000 Hz, sixth order
    enable->setChecked(true);
    pressF5();
    const Response filtered1 = Held(ImpulseResponse1), filtered2 = Held(ImpulseResponse2);
    EXPECT_NE(filtered1, original1);
    // The first nine elements must be exactly zero, not just small.
    for (int i = 0; i <= 8; ++i) EXPECT_EQ(filtered1[static_cast<std::size_t>(i)], 0) << i;
    // A third of an octave keeps far less energy than the whole response holds.
    Extended before = 0, after = 0;
    // The bound is inclusive because Held returns MLSLength + 1 values.
    for (int i = 0; i <= MLSLength; ++i) {
        before += original1[static_cast<std::size_t>(i)] * original1[static_cast<std::size_t>(i)];
        after += filtered1[static_cast<std::size_t>(i)] * filtered1[static_cast<std::size_t>(i)];
    }
    EXPECT_LT(after, 0.5L * before);
    // Without this lower bound an all-zero response would pass the energy check above.
    EXPECT_GT(after, 0);

    pressF5();  // the filtered response comes back: filtered again from the original, never twice
    EXPECT_EQ(Held(ImpulseResponse1), filtered1);
    EXPECT_EQ(Held(ImpulseResponse2), filtered2);
    // The hint changes with the state: before filtering it told how to filter, now it tells how to
    // undo.
    EXPECT_NE(Child<QLabel>(window, " Uncheck 'Enable Filtering' and press   2 times F5 to UNDO filtering "), nullptr);

    enable->setChecked(false);
    pressF5();
    // Compared with == on floating-point values, so the undo has to bring back the stored
    // original; a numerical inverse of the filter would leave rounding differences.
    EXPECT_EQ(Held(ImpulseResponse1), original1);
    EXPECT_EQ(Held(ImpulseResponse2), original2);
    EXPECT_TRUE(messageTexts().empty());
}

TEST_F(RealPluginsTest, WaterfallDrawsFromSelectionAAndGivesTheResponseBack) {
    measure();
    // The first two numbers are the bounds that the plug-in shows as "20-2020" in its label after
    // the refresh.
    IrSelectionA = {20, 2020, true, 0, 0};
    const Response original1 = Held(ImpulseResponse1);
    QWidget* window = open(TessalySlot, "Waterfall Plot");
    ASSERT_NE(window, nullptr);
    pressF5();
    EXPECT_EQ(Held(ImpulseResponse1), original1);
    QLabel* selection = Child<QLabel>(window, "Time data (Sel A): 20-2020");
    EXPECT_NE(selection, nullptr);
    QPushButton* waterfall = Child<QPushButton>(window, "Waterfall");
    ASSERT_NE(waterfall, nullptr);
    waterfall->click();
    EXPECT_TRUE(messageTexts().empty());
    window->close();  // the window asks the host, which closes it from its queue
    EXPECT_TRUE(window->isVisible());
    ProcessPostedMessages();
    // open() saw this count at 1; it drops only once the queued close has been handled.
    EXPECT_EQ(PluginTable[TessalySlot].OpenCount, 0);
    EXPECT_EQ(TopLevel("Waterfall Plot"), nullptr);
}

}  // namespace
}  // namespace velquor::test
