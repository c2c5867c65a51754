// The load dialog driven as a user does: the file list, the information
// panel, the file types and the recent-file request.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "core/files/DataFileWriters.h"
#include "dialogs/DialogValues.h"
#include "dialogs/FolderFileView.h"
#include "dialogs/LoadWinForm.h"
#include "tests/dialogs/DialogsFixture.h"

namespace velquor::test {
namespace {

// Puts one impulse response file into the test folder, makes that folder the default data folder
// and drives the load dialog by calling its handlers directly. Tests prepare, execute or show the
// form, choose or type a file name and then try to open it. The outcome is read from the form's
// labels and result, from the shared measurement values and from the windows the host has opened.
// The settings key is written and the shared state reset before the form is built.
class LoadWindowTest : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        std::vector<Extended> ir(1025, 0.25L);
        // Set before the file is written: the state is reset further down, yet the information
        // panel is expected to show 100-2000.
        IrSelectionA = {100, 2000, true};
        ASSERT_TRUE(SaveImpulseFile(ir, {}, PathOf("room.ire"), 1024, 44100, "MONO", "a comment"));
        Settings().WriteString("CalibComp", "DefDataDir", Folder());
        ResetSharedState();
        form_ = std::make_unique<TLoadWinForm>();
    }
    std::unique_ptr<TLoadWinForm> form_;
};

TEST_F(LoadWindowTest, ClickingAFileShowsItsInformationAndOpenLoadsIt) {
    form_->Prepare();
    EXPECT_EQ(form_->FilterComboBox1->count(), 6);
    ASSERT_TRUE(form_->Files->SelectFile("room.ire"));
    form_->FileListBox1Click();
    EXPECT_EQ(form_->Edit1->text(), "room.ire");
    EXPECT_EQ(form_->Label4->text(), "Impulse Response");
    EXPECT_EQ(form_->Label7->text(), "Selection A: 100-2000");
    EXPECT_EQ(form_->Memo1->toPlainText(), "a comment");
    EXPECT_TRUE(form_->LoadButton->isEnabled());

    form_->FilterComboBox1->setCurrentIndex(5);  // "All Files (*.*)"
    form_->FilterComboBox1Change();
    EXPECT_TRUE(form_->Label4->text().isEmpty());
    EXPECT_TRUE(form_->Edit1->text().isEmpty());
    form_->Edit1->setText("room.ire");
    // The name is typed and the file exists, so the chosen file type alone decides that nothing is
    // loaded.
    form_->LoadButtonClick();
    EXPECT_NE(form_->result(), QDialog::Accepted);  // "All Files" loads nothing
    EXPECT_TRUE(host_.children.empty());

    form_->FilterComboBox1->setCurrentIndex(0);
    form_->FilterComboBox1Change();
    // The name has to be typed again, because changing the file type empties the field.
    form_->Edit1->setText("room.ire");
    form_->LoadButtonClick();
    EXPECT_EQ(form_->result(), QDialog::Accepted);
    EXPECT_EQ(ImpulseResponse1[3], 0.25L);
    EXPECT_EQ(host_.ActiveChildCaption(), "room (Loaded)");
    EXPECT_EQ(form_->LoadButton->text(), "Open");
}

TEST_F(LoadWindowTest, OpenOnAFileThatIsNoDataFileLoadsNothingAndKeepsOpenDisabled) {
    // The unnamed stream is destroyed at the end of this statement, so the text is on disk before
    // Prepare runs.
    std::ofstream(PathOf("broken.ire")) << "not a data file";
    form_->Prepare();
    ASSERT_TRUE(form_->Files->SelectFile("broken.ire"));
    form_->FileListBox1Click();
    EXPECT_EQ(form_->Label4->text(), "Not a valid file");
    EXPECT_FALSE(form_->LoadButton->isEnabled());
    form_->LoadButtonClick();  // what a double-click in the list runs
    EXPECT_NE(form_->result(), QDialog::Accepted);
    EXPECT_TRUE(host_.children.empty());
    EXPECT_FALSE(form_->LoadButton->isEnabled());
}

TEST_F(LoadWindowTest, RecentFileWaitsWithItsInformationWhenTheDialogIsWanted) {
    MRUFilesShowOpenDialog1Checked = true;
    // The request carries a prefix before the bare file name; the name field must show only
    // "room.ire".
    form_->MRUFileName = "MRU+++room.ire";
    form_->MRUFileExt = "ire";
    form_->Prepare();
    ASSERT_EQ(form_->FilterComboBox1->count(), 1);
    EXPECT_EQ(form_->FilterComboBox1->currentText(), "Floating Point Impulse Response (*.ire)");
    EXPECT_EQ(form_->Edit1->text(), "room.ire");
    EXPECT_EQ(form_->Label13->text(), "44100 Hz");
    EXPECT_TRUE(host_.children.empty());  // nothing loaded yet

    MRUFilesShowOpenDialog1Checked = false;
    // With the option off, the same request goes through Execute: the file is loaded and the
    // result is Accepted without the dialog staying on screen.
    form_->MRUFileName = "MRU+++room.ire";
    EXPECT_EQ(form_->Execute(), QDialog::Accepted);
    EXPECT_EQ(host_.recentFiles, std::vector<std::string>{PathOf("room.ire")});
    EXPECT_EQ(PcmInSamplingFrequency, 44100);
    EXPECT_FALSE(form_->isVisible());
}

// Enter after a typed file name presses no button: it neither loads nor stores
// the folder shown as the default data folder.
TEST_F(LoadWindowTest, EnterInTheFileNamePressesNoButton) {
    const std::string other = PathOf("other");
    std::filesystem::create_directory(other);
    form_->show();
    // Shows a folder other than the stored one. If Enter pressed a button that stores the shown
    // folder, the key would change from Folder() to "other".
    form_->Files->SetFolder(other);
    form_->Edit1->setFocus();
    QTest::keyClicks(form_->Edit1, "room.ire");
    QTest::keyClick(form_->Edit1, Qt::Key_Return);
    EXPECT_TRUE(form_->isVisible());
    EXPECT_EQ(Settings().ReadString("CalibComp", "DefDataDir", ""), Folder());
    EXPECT_TRUE(host_.children.empty());
}

}  // namespace
}  // namespace velquor::test
