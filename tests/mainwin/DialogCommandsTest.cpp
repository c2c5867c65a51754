// The main window with the dialogs' forms: the commands are there, and the
// dialogs reach the real child windows through the main window's host.
#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolButton>

#include <vector>

#include "core/files/DataFileWriters.h"
#include "core/shared/SettingsStore.h"
#include "dialogs/DialogValues.h"
#include "dialogs/LoadWinForm.h"
#include "mainwin/MainDialogHost.h"
#include "mainwin/RecentFilesMenu.h"
#include "tests/mainwin/MainWindowFixture.h"
#include "tests/mainwin/TestChild.h"

namespace velquor::test {
namespace {

class DialogCommandsTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        startProgram();
        main_->SetChildWindowFactory(MakeTestChild);
    }
};

TEST_F(DialogCommandsTest, CommandsOfTheDialogsAreEnabled) {
    for (const char* name : {"FileOpenItem", "SaveGeneratedSignal1", "FileOperations1", "QuickSettings1",
                             "VelquorTweak1", "NewMeasurementWindowSelection1", "GeometrySetup1"})
        EXPECT_TRUE(main_->Action(name)->isEnabled()) << name;
    EXPECT_TRUE(main_->QuickSettButton->isEnabled());
    EXPECT_TRUE(main_->OpenBtn->isEnabled());
    EXPECT_EQ(&CurrentDialogHost(), MainDialogs());
}

TEST_F(DialogCommandsTest, RecentFileLoadsAtOnceIntoANewWindowWithItsCaption) {
    std::vector<Extended> ir(513, 0.0L);
    ir[10] = 0.75L;
    const std::string path = (temp_ / "hall.ire").string();
    ASSERT_TRUE(SaveImpulseFile(ir, {}, path, 512, 44100, "MONO", ""));
    std::vector<std::string> recent;
    MainDialogs()->addRecentFile = [&recent](const std::string& f) { recent.push_back(f); };
    Settings().WriteString("CalibComp", "DefDataDir", "/somewhere");
    MRUFilesShowOpenDialog1Checked = false;

    MRUFilesClick(*main_, path);
    ASSERT_EQ(main_->MdiArea->subWindowList().size(), 1);
    QMdiSubWindow* child = main_->MdiArea->subWindowList().front();
    EXPECT_EQ(child->widget()->property("Tag").toInt(), 1);
    EXPECT_EQ(child->windowTitle().toStdString(), "hall (Loaded)");
    EXPECT_EQ(ImpulseResponse1[10], 0.75L);
    EXPECT_EQ(PcmInSamplingFrequency, 44100);
    EXPECT_EQ(recent, std::vector<std::string>{path});
    EXPECT_EQ(Settings().ReadString("CalibComp", "DefDataDir", ""), "/somewhere");
    EXPECT_FALSE(LoadWinForm->isVisible());
}

}  // namespace
}  // namespace velquor::test
