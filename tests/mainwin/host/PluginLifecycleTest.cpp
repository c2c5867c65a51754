// Opening, closing and unloading plug-ins: the kept load, fresh globals, the
// queued close request, windows that never outlive their library.

#include <algorithm>
#include <vector>

#include <QApplication>
#include <QWidget>

#include "core/shared/SettingsStore.h"
#include "core/shared/SharedTypes.h"
#include "mainwin/host/PluginCalls.h"
#include "mainwin/host/PluginDataExchange.h"
#include "mainwin/host/PluginManager.h"
#include "tests/mainwin/host/PluginHostFixture.h"
#include "tests/mainwin/host/testplugin/TestPluginCommands.h"

namespace velquor::test {
namespace {

class LifecycleTest : public PluginHostTest {
protected:
    static int TopLevelWindows() {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return static_cast<int>(QApplication::topLevelWidgets().size());
    }
    static const PlugInfo& Row(int slot) { return PluginTable[static_cast<std::size_t>(slot)]; }
};

TEST_F(LifecycleTest, OpenTwiceKeepsOneLoadAndCloseOnceStillClosesTheWindow) {
    Install("TestPlugin");
    ScanPlugins();
    ASSERT_TRUE(OpenPlugin("TestPlugin.so"));
    ASSERT_TRUE(OpenPlugin("TestPlugin.so"));
    EXPECT_EQ(Row(200).OpenCount, 2);
    Report r = Ask("TestPlugin.so", TestCommand::Windows);
    EXPECT_EQ(r.b, 1);
    EXPECT_EQ(r.c, 2);  // both opens reached the same, kept instance

    ClosePlugin(200);
    EXPECT_EQ(Row(200).OpenCount, 1);
    r = Ask("TestPlugin.so", TestCommand::Windows);
    EXPECT_EQ(r.b, 0);  // "OnRequest": CloseLocalForm whatever the count
    EXPECT_EQ(r.d, 1);
    EXPECT_EQ(r.c, 2);  // still the kept instance

    ClosePlugin(200);
    EXPECT_EQ(Row(200).OpenCount, 0);
    r = Ask("TestPlugin.so", TestCommand::Windows);
    EXPECT_EQ(r.c, 0);  // a fresh load: its globals start at zero
    EXPECT_EQ(r.d, 0);
}

TEST_F(LifecycleTest, FreqAloneGetsNoCloseLocalFormButItsUnloadRemovesTheWindow) {
    Install("TestPluginFreqAlone");
    ScanPlugins();
    const int before = TopLevelWindows();
    ASSERT_TRUE(OpenPlugin("TestPluginFreqAlone.so"));
    ASSERT_TRUE(OpenPlugin("TestPluginFreqAlone.so"));
    EXPECT_EQ(TopLevelWindows(), before + 1);
    ClosePlugin(206);
    const Report r = Ask("TestPluginFreqAlone.so", TestCommand::Windows);
    EXPECT_EQ(r.b, 1);
    EXPECT_EQ(r.d, 0);
    ClosePlugin(206);
    EXPECT_EQ(TopLevelWindows(), before);
}

TEST_F(LifecycleTest, CloseRequestIsQueuedAndHandledByTheHostLater) {
    Install("TestPlugin");
    ScanPlugins();
    const int before = TopLevelWindows();
    ASSERT_TRUE(OpenPlugin("TestPlugin.so"));
    const Report r = Ask("TestPlugin.so", TestCommand::UserCloses);
    EXPECT_EQ(r.b, 1);                 // the window refused to close itself
    EXPECT_EQ(Row(200).OpenCount, 1);  // not handled inside the plug-in's call
    ProcessPostedMessages();
    EXPECT_EQ(Row(200).OpenCount, 0);
    EXPECT_EQ(TopLevelWindows(), before);
}

TEST_F(LifecycleTest, CloseRequestsForClosedOrForeignSlotsAreIgnored) {
    Install("TestPlugin");
    ScanPlugins();
    EXPECT_FALSE(HandlePluginCloseRequest(0x0420, 200));  // not open
    ASSERT_TRUE(OpenPlugin("TestPlugin.so"));
    EXPECT_FALSE(HandlePluginCloseRequest(0x0420, 9));
    EXPECT_FALSE(HandlePluginCloseRequest(0x0420, 256));
    EXPECT_FALSE(HandlePluginCloseRequest(0x0430, 200));
    EXPECT_EQ(Row(200).OpenCount, 1);
    EXPECT_TRUE(HandlePluginCloseRequest(0x0420, 200));
    EXPECT_EQ(Row(200).OpenCount, 0);
}

// The user closes the plug-in while its action runs an event loop of its own (a box, a progress window): the host
// closes it then, but the library stays until the action has returned, and the closed plug-in hands nothing back (a
// fresh load of it holds empty banks).
TEST_F(LifecycleTest, ACloseDuringTheActionWaitsForItsReturnAndTakesNothingBack) {
    const int before = TopLevelWindows();
    Install("TestPluginClosedDuringAction");
    ScanPlugins();
    ASSERT_TRUE(OpenPlugin("TestPluginClosedDuringAction.so"));
    MLSLength = 4096;
    for (int k = 0; k <= MLSLength; ++k) ImpulseResponse1[static_cast<std::size_t>(k)] = 1 + k;
    RunPluginAction("TestPluginClosedDuringAction.so", 212);
    EXPECT_EQ(Row(212).OpenCount, 0);
    EXPECT_FALSE(PluginLibraryResident(PluginLibraryPath("TestPluginClosedDuringAction.so")));
    EXPECT_EQ(TopLevelWindows(), before);
    EXPECT_EQ(ImpulseResponse1[1], 2.0L);
    EXPECT_EQ(ImpulseResponse1[4096], 4097.0L);
}

TEST_F(LifecycleTest, UnloadWithAWindowOpenLeavesNoWidget) {
    Install("TestPlugin");
    ScanPlugins();
    const int before = TopLevelWindows();
    ASSERT_TRUE(OpenPlugin("TestPlugin.so"));
    EXPECT_EQ(TopLevelWindows(), before + 1);
    ResetPluginTable();  // drops the kept load without CloseLocalForm
    EXPECT_EQ(TopLevelWindows(), before);
}

TEST_F(LifecycleTest, MinimizeAndRestoreReachEveryOpenWindow) {
    Install("TestPlugin");
    Install("TestPluginForced");
    ScanPlugins();
    ASSERT_TRUE(OpenPlugin("TestPlugin.so"));
    ASSERT_TRUE(OpenPlugin("TestPluginForced.so"));
    MinimizePluginForms();
    for (const char* file : {"TestPlugin.so", "TestPluginForced.so"}) {
        const Report r = Ask(file, TestCommand::WindowState);
        EXPECT_EQ(r.b, 0) << file;
        EXPECT_EQ(r.c, 0) << file;
    }
    RestorePluginForms();
    for (const char* file : {"TestPlugin.so", "TestPluginForced.so"}) {
        const Report r = Ask(file, TestCommand::WindowState);
        EXPECT_EQ(r.b, 1) << file;
        EXPECT_EQ(r.c, 1) << file;
    }
}

TEST_F(LifecycleTest, ViewValueOnlyThroughAnOpenSlot) {
    Install("TestPlugin");
    Install("TestPluginNoGetPlugViewValue", "b.so");  // slot 200 too: scanned later, it wins
    ScanPlugins();
    EXPECT_EQ(PluginGetPlugViewValue("b.so", {3.5, 9}, 200), 0);  // closed
    ASSERT_TRUE(OpenPlugin("b.so"));
    EXPECT_EQ(PluginGetPlugViewValue("b.so", {3.5, 9}, 200), 0);  // no export
    ClosePlugin(200);
    ResetPluginTable();
    std::filesystem::remove(Folder() / "b.so");
    ScanPlugins();
    ASSERT_TRUE(OpenPlugin("TestPlugin.so"));
    EXPECT_EQ(PluginGetPlugViewValue("TestPlugin.so", {3.5, 9}, 200), 3.5L);
    EXPECT_EQ(PluginGetPlugViewValue("TestPlugin.so", {3.5, 9}, 17), 0);  // slot never filled
    ClosePlugin(200);
    EXPECT_EQ(PluginGetPlugViewValue("TestPlugin.so", {3.5, 9}, 200), 0);  // closed again: no stale load
    TakeMessages();
}

TEST_F(LifecycleTest, FailedOpenLeavesTheCountAndGivesNoValue) {
    Install("TestPlugin");
    ScanPlugins();
    std::filesystem::remove(Folder() / "TestPlugin.so");
    EXPECT_FALSE(OpenPlugin("TestPlugin.so"));
    EXPECT_EQ(Row(200).OpenCount, 0);
    const auto messages = TakeMessages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0].rfind("OpenPlugin - Plugin <TestPlugin.so> not found", 0), 0u);
    EXPECT_EQ(PluginGetPlugViewValue("TestPlugin.so", {1, 1}, 200), 0);
    RunPluginAction("TestPlugin.so", 200);  // a closed slot is not served
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(LifecycleTest, FileReplacedWhileTheProgramRunsIsProbedBeforeItIsLoaded) {
    Install("TestPlugin");
    ScanPlugins();
    ASSERT_TRUE(OpenPlugin("TestPlugin.so"));
    // Replaced as an installer does (a new file, not the loaded one rewritten): the loaded library still serves.
    std::filesystem::remove(Folder() / "TestPlugin.so");
    Install("TestPluginCrash", "TestPlugin.so");
    EXPECT_EQ(Ask("TestPlugin.so", TestCommand::Windows).b, 1);
    ClosePlugin(200);  // unloads; CloseLocalForm would load the new file
    EXPECT_FALSE(OpenPlugin("TestPlugin.so"));
    EXPECT_EQ(Row(200).OpenCount, 0);
    EXPECT_FALSE(TestPluginDataExchange("TestPlugin.so"));
    const auto messages = TakeMessages();
    ASSERT_FALSE(messages.empty());
    for (const std::string& m : messages) EXPECT_EQ(m, "Plugin TestPlugin.so crashed while loading and is left out");
}

// Load, open, close request, close, unload, many times: run clean under
// AddressSanitizer (the ASan build of these tests) and never keep a widget.
TEST_F(LifecycleTest, TwoHundredRoundsLeaveNothingBehind) {
    Install("TestPlugin");
    ScanPlugins();
    const int before = TopLevelWindows();
    MLSLength = 1024;
    for (int round = 0; round < 200; ++round) {
        ASSERT_TRUE(OpenPlugin("TestPlugin.so"));
        RunPluginAction("TestPlugin.so", 200);
        const Report r = Ask("TestPlugin.so", TestCommand::Actions);
        ASSERT_EQ(r.b, 1) << "round " << round;  // fresh globals at every load
        Ask("TestPlugin.so", TestCommand::UserCloses);
        ProcessPostedMessages();
        ASSERT_EQ(Row(200).OpenCount, 0);
        ASSERT_EQ(TopLevelWindows(), before);
    }
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(LifecycleTest, PlainCPluginLoadsExchangesAndCloses) {
    Install("PlainCPlugin");
    ScanPlugins();
    ASSERT_EQ(Row(77).Name, "Plain C Plugin");
    EXPECT_EQ(Row(77).Credits, "");  // a null text reads as empty
    ASSERT_TRUE(OpenPlugin("PlainCPlugin.so"));
    MLSLength = 4096;
    for (int k = 0; k <= MLSLength; ++k) {
        ImpulseResponse1[static_cast<std::size_t>(k)] = k / 7.0L;
        ImpulseResponse2[static_cast<std::size_t>(k)] = -k / 3.0L;
    }
    const std::vector<Extended> sent1(ImpulseResponse1.begin(), ImpulseResponse1.end());
    const std::vector<Extended> sent2(ImpulseResponse2.begin(), ImpulseResponse2.end());
    RunPluginAction("PlainCPlugin.so", 77);
    EXPECT_TRUE(std::equal(sent1.begin(), sent1.end(), ImpulseResponse1.begin()));
    EXPECT_TRUE(std::equal(sent2.begin(), sent2.end(), ImpulseResponse2.begin()));
    int a = 100, b = 0, c = 0, d = 0;
    PluginCommandToPlug("PlainCPlugin.so", a, b, c, d);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(d, 77);
    a = 101;
    PluginCommandToPlug("PlainCPlugin.so", a, b, c, d);
    EXPECT_EQ(b, 1);  // posted
    ProcessPostedMessages();
    EXPECT_EQ(Row(77).OpenCount, 0);
    EXPECT_TRUE(TakeMessages().empty());
}

}  // namespace
}  // namespace velquor::test
