// The main window with the real plug-in host and the test plug-in: the scan at
// start, the plug-in list, opening, the close request, Exit and the settings
// refusal while a plug-in is open.

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "core/shared/SettingsStore.h"
#include "dialogs/ChoiceMeasType.h"
#include "graphs/FreqChild.h"
#include "mainwin/MainPluginServices.h"
#include "mainwin/MainValues.h"
#include "mainwin/host/PluginCalls.h"
#include "mainwin/host/PluginManager.h"
#include "plugins/common/SharedBlock.h"
#include "plugins/common/VelquorPlugin.h"
#include "platform/WindowHandle.h"
#include "tests/mainwin/PluginFolderFixture.h"
#include "tests/mainwin/host/testplugin/TestPluginCommands.h"

namespace velquor::test {

namespace {

constexpr int TestPluginSlot = 200;
const std::string TestPluginFile = "TestPlugin.so";

bool SharedBlockExists() {
    struct stat st {};
    return stat(("/dev/shm" + SharedBlockName()).c_str(), &st) == 0;
}

class PluginWiringTest : public PluginFolderTest {
protected:
    void SetUp() override {
        PluginFolderTest::SetUp();
        usePlugins(VQ_TEST_PLUGIN_DIR, PluginFiles());
        startProgram();
        connectHost({}, [this] { ++settingsShown_; });  // the program's measurement-type choice
    }

    // The plug-in folder's files, from the built variants.
    virtual std::vector<std::string> PluginFiles() const { return {TestPluginFile}; }
    static const PlugInfo& Row() { return PluginTable[TestPluginSlot]; }
    static int TopLevelWindows() {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return static_cast<int>(QApplication::topLevelWidgets().size());
    }
    // The test plug-in's answer to a report code, through a load of its own.
    static int Ask(int code, int b = 0) {
        int a = code, c = 0, d = 0;
        PluginCommandToPlug(TestPluginFile, a, b, c, d);
        return code == TestCommand::Parameter ? c : b;
    }
    void openThroughTheMenu() {
        // The user highlights the plug-in in the modal measurement-type dialog and presses OK.
        QTimer::singleShot(0, [] {
            ASSERT_TRUE(ChoiceMeasType && ChoiceMeasType->isVisible());
            ASSERT_TRUE(ChoiceMeasType->Highlight("Test Plugin  Vr.0.1.2"));
            ChoiceMeasType->BitBtn1->click();
        });
        main_->CreateNewMeas();
        ASSERT_EQ(Row().OpenCount, 1);
    }

    int settingsShown_ = 0;
};

TEST_F(PluginWiringTest, StartScansThePluginCreatesTheBlockAndPluginsInfoListsIt) {
    EXPECT_EQ(Row().FileName, TestPluginFile);
    EXPECT_EQ(Row().OpenCount, 0);
    EXPECT_TRUE(SharedBlockExists());
    QAction* info = main_->Action("PluginsInfo1");
    ASSERT_TRUE(info->isEnabled());
    info->trigger();
    ASSERT_EQ(messageTexts().size(), 1u);
    EXPECT_EQ(messageTexts().front(),
              "External Plugins:\r\rTest Plugin, Vr.0.1.2, Type: Time\rCredits: Velquor tests");
}

// Frequency plug-ins also show the result of the exchange self-test.
class PluginsInfoTest : public PluginWiringTest {
protected:
    std::vector<std::string> PluginFiles() const override {
        return {TestPluginFile, "TestPluginFreq.so", "TestPluginFreqNoFactors.so"};
    }
};

TEST_F(PluginsInfoTest, FrequencyPluginsShowWhetherTheExchangeWorks) {
    main_->PluginsInfo1Click();
    ASSERT_EQ(messageTexts().size(), 1u);
    EXPECT_EQ(messageTexts().front(),
              "External Plugins:"
              "\r\rTest Plugin, Vr.0.1.2, Type: Time\rCredits: Velquor tests"
              "\r\rTest Plugin, Vr.0.1.2, Type: Frequency, Data exchange: OK\rCredits: Velquor tests"
              "\r\rTest Plugin, Vr.0.1.2, Type: Frequency, Data exchange NOT Working\rCredits: Velquor tests");
}

TEST_F(PluginsInfoTest, MoreInfoOfAFrequencyPluginWindowDescribesThePlugin) {
    constexpr int FreqSlot = 201;
    ASSERT_EQ(PluginTable[FreqSlot].FileName, "TestPluginFreq.so");
    auto* window = dynamic_cast<TSpecChild*>(main_->CreateChildWindow("Test Plugin 1", FreqSlot));
    ASSERT_NE(window, nullptr);
    QApplication::processEvents();
    ASSERT_TRUE(window->SpeedButton6->isEnabled());
    window->SpeedButton6->click();
    ASSERT_FALSE(messageTexts().empty());
    EXPECT_EQ(messageTexts().back(),
              "Test Plugin, Vr.0.1.2\r\r"
              "- Domain: Frequency\r"
              "- Data exchange: OK\r"
              "- Description: Answers the host's tests\r"
              "- ID Type: 201\r"
              "- Memory Allocation: 0 Mb (0x256K Complex double precision data banks)\r"
              "- Opened Windows: 0\r"
              "- Requires: Scope Selection, I.R. Selection (A), \r"
              "- Data Window Type: Right-B-H\r"
              "- Forced Data Selection: NO\r"
              "- Forced Data Subtraction: NO\r"
              "- Transmission Measurement: NO\r"
              "- Credits: Velquor tests");
}

TEST_F(PluginWiringTest, OpeningShowsItsWindowAndSendsTheParameters) {
    openThroughTheMenu();
    EXPECT_EQ(Ask(TestCommand::WindowState), 1);  // its own window, shown
    EXPECT_EQ(Ask(TestCommand::Parameter, 50), static_cast<int>(main_->MessageHandle()));
    EXPECT_EQ(Ask(TestCommand::Parameter, 52), TestPluginSlot);
    EXPECT_EQ(Ask(TestCommand::Parameter, 9), PcmInSamplingFrequency);
    EXPECT_TRUE(messageTexts().empty());
}

TEST_F(PluginWiringTest, RefreshFeedsTheOpenPluginThroughTheCore) {
    openThroughTheMenu();
    EXPECT_EQ(Ask(TestCommand::Actions), 0);
    main_->Refresh1Click();  // the selection spectra serve every open plug-in
    EXPECT_EQ(Ask(TestCommand::Actions), 1);
    EXPECT_EQ(Row().OpenCount, 1);
}

TEST_F(PluginWiringTest, CloseRequestOfThePluginClosesItFromTheQueue) {
    const int before = TopLevelWindows();
    openThroughTheMenu();
    EXPECT_EQ(TopLevelWindows(), before + 1);
    EXPECT_EQ(Ask(TestCommand::UserCloses), 1);  // the window asks the host instead of closing
    EXPECT_EQ(Row().OpenCount, 1);               // not inside the plug-in's call
    ProcessPostedMessages();
    EXPECT_EQ(Row().OpenCount, 0);
    EXPECT_EQ(TopLevelWindows(), before);  // unloaded with its window
    // Requests for a slot that is not open, or no slot at all, change nothing.
    PostMessage(main_->MessageHandle(), VQ_CLOSE_REQUEST, VQ_CLOSE_REQUEST, TestPluginSlot);
    PostMessage(main_->MessageHandle(), VQ_CLOSE_REQUEST, VQ_CLOSE_REQUEST, 999);
    ProcessPostedMessages();
    EXPECT_EQ(Row().OpenCount, 0);
    EXPECT_TRUE(messageTexts().empty());
}

TEST_F(PluginWiringTest, ExitWithAPluginOpenClosesItAndRemovesTheBlock) {
    const int before = TopLevelWindows();
    openThroughTheMenu();
    ASSERT_TRUE(SharedBlockExists());
    main_->FileExitItemClick();
    EXPECT_EQ(Row().OpenCount, 0);
    EXPECT_EQ(TopLevelWindows(), before);
    EXPECT_FALSE(SharedBlockExists());
}

TEST_F(PluginWiringTest, SettingsWhileAPluginIsOpenGiveOnlyTheMessage) {
    openThroughTheMenu();
    main_->ClickSettings();
    EXPECT_EQ(settingsShown_, 0);
    ASSERT_EQ(messageTexts().size(), 1u);
    EXPECT_EQ(messageTexts().front(), "Please close all Plugins before changing settings");
    EXPECT_EQ(Row().OpenCount, 1);
}

}  // namespace
}  // namespace velquor::test
