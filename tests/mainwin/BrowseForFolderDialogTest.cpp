// The folder-browse dialog: its tables, Cancel, and the change handler moving the selection.

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QAbstractItemView>
#include <QFileSystemModel>
#include <QTest>
#include <QTimer>

#include "core/shared/SettingsStore.h"
#include "dialogs/settings/SettingsWin.h"
#include "mainwin/BrowseForFolderDialog.h"
#include "tests/mainwin/MainWindowFixture.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/TestSupport.h"

namespace velquor::test {

// Tests the folder browser from its number tables up to its use in the Settings window. Execute
// blocks in a modal loop, so each dialog test first queues a script that runs once that loop is
// turning, selects a folder or cancels, and closes the dialog. The checks on the returned path and
// status come after Execute or the button click has returned.
TEST(BrowseForFolder, LocationNumbersAndFlags) {
    using L = TkbsdSpecialLocation;
    struct Case {
        L location;
        int csidl;
    };
    // Two locations share the number 0, so the mapping cannot be reversed.
    for (const Case& c : {Case{L::kbsdPath, 0}, Case{L::kbsdDesktop, 0}, Case{L::kbsdProgramFiles, 2},
                          Case{L::kbsdRecycleBin, 10}, Case{L::kbsdStartMenu, 11}, Case{L::kbsdDesktopDirectory, 16},
                          Case{L::kbsdCommonPrinters, 27}})
        EXPECT_EQ(SpecialLocationToCSIDL(c.location), c.csidl) << static_cast<int>(c.location);
    // The four rows fit a sum of bits: the second argument being false contributes 2 and the third
    // being true contributes 4. Directories therefore give 1 + 2 + 4 = 7, and computers with both
    // true give 0x1000 + 4.
    EXPECT_EQ(BrowseFlags(TkbBrowseFilter::kbsdBrowseForAnything, false, false), 2);
    EXPECT_EQ(BrowseFlags(TkbBrowseFilter::kbsdBrowseForDirectories, false, true), 7);
    EXPECT_EQ(BrowseFlags(TkbBrowseFilter::kbsdBrowseForPrinters, true, false), 0x2000);
    EXPECT_EQ(BrowseFlags(TkbBrowseFilter::kbsdBrowseForComputers, true, true), 0x1004);
}

class BrowseDialogTest : public IsolatedEnvironment {
protected:
    // The base set-up comes first because the folders are made under its temporary path, and the
    // application object must exist before widgets are created.
    void SetUp() override {
        IsolatedEnvironment::SetUp();
        TestApp();
        // The root gets exactly two folders, the number of rows that selectWhenListed waits for.
        std::filesystem::create_directories(temp_ / "a");
        std::filesystem::create_directories(temp_ / "b");
        dialog_.SetRootPath(temp_.path().string());
        dialog_.SetCaption("Choose the data folder");
        dialog_.ShowStatusText = true;
    }
    // Runs `script` on the open dialog, after the event loop started.
    void whenOpen(std::function<void(QFileDialog*)> script) {
        dialog_.OnInitialize = [script](TkbBrowseForFolderDialog&, QFileDialog* d) {
            QTimer::singleShot(0, d, [d, script] { script(d); });
        };
    }
    // As a user's click: once the folder's listing has loaded, the entry becomes current in the view.
    static void selectWhenListed(QFileDialog* d, const std::string& path) {
        auto* model = d->findChild<QFileSystemModel*>();
        auto* view = d->findChild<QAbstractItemView*>("treeView");
        ASSERT_TRUE(model && view);
        const QModelIndex index = model->index(QString::fromStdString(path));
        // The file system model reads folders in the background, so the test lets events run for
        // up to five seconds until both entries are there. A failed assertion leaves only this
        // helper, not the calling test.
        ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount(index.parent()) >= 2; }, 5000));
        view->setCurrentIndex(index);
    }
    TkbBrowseForFolderDialog dialog_;
};

TEST_F(BrowseDialogTest, CancelReturnsFalseAndLeavesRootPathEmpty) {
    EXPECT_EQ(dialog_.RootFolder, TkbsdSpecialLocation::kbsdPath);
    std::string caption;
    whenOpen([&](QFileDialog* d) {
        caption = d->windowTitle().toStdString();
        d->reject();
    });
    EXPECT_FALSE(dialog_.Execute());
    EXPECT_EQ(caption, "Choose the data folder");
    // The root path set in SetUp must be gone after Cancel, so a caller cannot take it for a
    // choice.
    EXPECT_TRUE(dialog_.RootPath().empty());
    EXPECT_EQ(dialog_.DialogHandle(), nullptr);
}

TEST_F(BrowseDialogTest, AHandlerReturningAnotherPathMovesTheSelectionAndSetsTheStatus) {
    const std::string a = (temp_ / "a").string(), b = (temp_ / "b").string();
    std::vector<std::string> seen;
    // Path and status are references that the handler may rewrite; changing path is what asks the
    // dialog to move its selection.
    dialog_.OnChange = [&](TkbBrowseForFolderDialog&, std::string& path, std::string& status, int& ok) {
        seen.push_back(path);
        if (path == a) path = b;  // redirect a to b
        status = "Selected: " + path;
        ok = 1;
    };
    std::string statusShown;
    whenOpen([&](QFileDialog* d) {
        selectWhenListed(d, a);
        statusShown = d->findChild<QLabel*>("StatusText")->text().toStdString();
        // The move to b may need more events, so the dialog is accepted only after b has become
        // the selected file or the wait has run out.
        EXPECT_TRUE(QTest::qWaitFor([&] { return d->selectedFiles().value(0).toStdString() == b; }, 5000));
        // QFileDialog makes accept protected while QDialog has it public; the call through the
        // base is still dispatched to the file dialog's own version.
        static_cast<QDialog*>(d)->accept();  // as the OK button does
    });
    ASSERT_TRUE(dialog_.Execute());
    ASSERT_FALSE(seen.empty());
    // The handler saw the folder that was picked first, although the result is the one it put in
    // its place.
    EXPECT_EQ(seen.front(), a);
    EXPECT_EQ(dialog_.RootPath(), b);
    // The status is composed after the redirect, so it names b and not a.
    EXPECT_EQ(statusShown, "Selected: " + b);
    EXPECT_EQ(dialog_.StatusText(), "Selected: " + b);
}

TEST_F(BrowseDialogTest, AHandlerReturningTheSamePathLeavesTheSelection) {
    const std::string a = (temp_ / "a").string();
    int calls = 0;
    // This handler leaves all its arguments as they came, so the selection has no reason to move
    // and one call is expected.
    dialog_.OnChange = [&](TkbBrowseForFolderDialog&, std::string&, std::string&, int&) { ++calls; };
    whenOpen([&](QFileDialog* d) {
        selectWhenListed(d, a);
        static_cast<QDialog*>(d)->accept();  // as the OK button does
    });
    ASSERT_TRUE(dialog_.Execute());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(dialog_.RootPath(), a);
}

// The Settings window's "Default Dir" runs this browser for directories and stores the folder at once.
TEST_F(MainWindowTest, TheSettingsDefaultDirButtonBrowsesForADirectory) {
    startProgram();
    ASSERT_NE(SettingsForm, nullptr);
    const auto data = temp_ / "measurements";
    std::filesystem::create_directories(data);
    std::string instruction;
    bool directoriesOnly = false, statusLine = false;
    // The timer has to be set before the click, since click returns only after the modal dialog
    // has been closed.
    QTimer::singleShot(0, [&] {
        // The dialog is created inside the button's handler, so the test finds it as the active
        // modal widget.
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        instruction = d->labelText(QFileDialog::LookIn).toStdString();
        directoriesOnly = d->testOption(QFileDialog::ShowDirsOnly);
        statusLine = d->findChild<QLabel*>("StatusText") != nullptr;
        // The parent folder is opened first and the target is then selected in it.
        d->setDirectory(QString::fromStdString(temp_.path().string()));
        d->selectFile(QString::fromStdString(data.string()));
        static_cast<QDialog*>(d)->accept();  // as the OK button does
    });
    SettingsForm->Button13->click();
    EXPECT_EQ(instruction, "Select Default Data Directory");
    EXPECT_TRUE(directoriesOnly);
    EXPECT_TRUE(statusLine);
    EXPECT_EQ(SettingsForm->Label50->text().toStdString(), data.string());
    // The setting is read straight after the browser closes, with no further step in the Settings
    // window.
    EXPECT_EQ(Settings().ReadString("CalibComp", "DefDataDir", ""), data.string());
}

}  // namespace velquor::test
