// The main window with the dialogs' forms: the commands are there, and the
// dialogs reach the real child windows through the main window's host.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <vector>

#include "core/files/DataFileWriters.h"
#include "core/shared/SettingsStore.h"
#include "core/windows/TransportIndicators.h"
#include "dialogs/DialogValues.h"
#include "dialogs/FolderFileView.h"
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
    // The control bar follows the file's format at once.
    EXPECT_EQ(main_->Indicators->rateLabel()->text().toStdString(), "Fs (Hz)   44100 Hz");
    EXPECT_EQ(recent, std::vector<std::string>{path});
    EXPECT_EQ(Settings().ReadString("CalibComp", "DefDataDir", ""), "/somewhere");
    EXPECT_FALSE(LoadWinForm->isVisible());
}

// A recent file whose folder has gone is not looked for in the folder shown before.
TEST_F(DialogCommandsTest, RecentFileOfAFolderThatHasGoneLoadsNothingElse) {
    std::vector<Extended> ir(513, 0.0L);
    ir[10] = 0.75L;
    const std::string shownBefore = (temp_ / "hall.ire").string();
    ASSERT_TRUE(SaveImpulseFile(ir, {}, shownBefore, 512, 44100, "MONO", ""));
    LoadWinForm->Files->SetFolder(temp_.path().string());  // where the dialog was last
    MRUFilesShowOpenDialog1Checked = false;
    bool shown = false;
    QTimer::singleShot(0, [&shown] {
        shown = LoadWinForm->isVisible();
        if (LoadWinForm->isVisible()) LoadWinForm->reject();
    });

    MRUFilesClick(*main_, (temp_ / "gone" / "hall.ire").string());
    EXPECT_TRUE(main_->MdiArea->subWindowList().empty());
    EXPECT_NE(ImpulseResponse1[10], 0.75L);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(LoadWinForm->LoadButton->isEnabled());
}

}  // namespace
}  // namespace velquor::test
