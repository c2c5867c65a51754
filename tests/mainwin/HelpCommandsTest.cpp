// Help, about, the manual, the maker's pages, the QuickHelp box and the mixer command.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include "core/shared/DeviceState.h"
#include "core/shared/SettingsStore.h"
#include "mainwin/AboutWindows.h"
#include "mainwin/ExternalPrograms.h"
#include "mainwin/HelpCommands.h"
#include "mainwin/HelpWindows.h"
#include "mainwin/MainValues.h"
#include "mainwin/ManualSetForm.h"
#include "mainwin/MiniSplash.h"
#include "mainwin/SmsWin.h"
#include "platform/Paths.h"
#include "tests/mainwin/MainWindowFixture.h"
#include "tests/support/TestSupport.h"

namespace velquor::test {

namespace {

class HelpCommandsTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        SetDocumentOpener([this](const std::string& url) {
            opened_.push_back(url);
            return true;
        });
        SetProgramStarter([this](const std::string& program, const std::vector<std::string>&) {
            started_.push_back(program);
            return !program.empty();
        });
    }
    void TearDown() override {
        SetDocumentOpener({});
        SetProgramStarter({});
        MainWindowTest::TearDown();
    }
    // Runs body while the next modal dialog is answered by `answer` on it.
    template <typename Dialog>
    void whileModal(std::function<void(Dialog&)> answer, std::function<void()> body) {
        QTimer::singleShot(0, [answer] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = dynamic_cast<Dialog*>(w); d && d->isVisible()) {
                    answer(*d);
                    d->accept();
                }
        });
        body();
    }

    std::vector<std::string> opened_, started_;
};

// The local file an opened address names; empty when it names none.
std::string OpenedFile(const std::string& url) { return QUrl(QString::fromStdString(url)).toLocalFile().toStdString(); }

}  // namespace

TEST(MixerChoice, EachSelectionStartsItsProgramOrAsks) {
    const ProgramsOnPath path({"pavucontrol"});
    const std::string volumeControl = (path / "pavucontrol").string();
    struct Case {
        int selection;
        const char* external;
        std::string program;
        bool asks, tweaks;
    };
    for (const Case& c : {Case{0, "", "", true, true}, Case{1, "", volumeControl, false, false},
                          Case{2, "", "/opt/vq/bin1/Dorvane", false, false},
                          Case{3, "/usr/bin/maker-mixer", "/usr/bin/maker-mixer", false, false},
                          Case{3, "", "", true, true}, Case{4, "x", "", false, false}, Case{-1, "", "", false, false}}) {
        const MixerChoice m = ChooseMixer(c.selection, c.external, "/opt/vq");
        EXPECT_EQ(m.program, c.program) << c.selection;
        EXPECT_EQ(!m.message.empty(), c.asks) << c.selection;
        EXPECT_EQ(m.showTweaks, c.tweaks) << c.selection;
    }
    EXPECT_EQ(ChooseMixer(3, "", "/").message,
              "Please select the Mixer Application provided by the audio device manufacturer");
}

TEST(AboutWindows, VersionTextNeedsFourNumbers) {
    EXPECT_EQ(VersionTextOf("2.1.7.45"), "2.1 (Build: 7.45)");
    EXPECT_EQ(VersionTextOf("2.1"), "");
    EXPECT_EQ(VersionTextOf("2.1.x.4"), "");
}

TEST_F(HelpCommandsTest, MixerCommandStartsTheChosenProgramAndNothingWithoutAName) {
    startProgram();
    int tweaks = 0;
    MainFormDialogs dialogs;
    dialogs.Tweaks = [&] { ++tweaks; };
    main_->SetDialogs(dialogs);
    MixerSelection = 3;
    ExternalMixerApplication.clear();
    main_->Action("ShowMixerApplication1")->trigger();
    EXPECT_TRUE(started_.empty());
    EXPECT_EQ(tweaks, 1);
    EXPECT_EQ(messageTexts().size(), 1u);
    MixerSelection = 2;
    main_->Help->ShowInternalMixer1Click();
    ASSERT_EQ(started_.size(), 1u);
    EXPECT_EQ(std::filesystem::path(started_[0]).filename(), "Dorvane");
}

TEST_F(HelpCommandsTest, HelpWithoutAManualAsksForItAndOpensTheChosenPdf) {
    startProgram();
    const auto pdf = temp_ / "manual.pdf";
    WriteFileBytes(pdf, "%PDF-1.4\n");
    PDFManualFilePath = (temp_ / "missing.pdf").string();
    Settings().WriteString("FOptions", "PDFManualFilePath", PDFManualFilePath);
    ManualSetForm->SetFileChooser([&] { return QString::fromStdString(pdf.string()); });
    std::string shownPath;
    whileModal<TManualSetForm>(
        [&](TManualSetForm& f) {
            shownPath = f.Edit1->text().toStdString();
            f.Button1Click();
        },
        [&] { main_->Action("Help1")->trigger(); });
    EXPECT_EQ(shownPath, (temp_ / "missing.pdf").string()) << "the dialog shows the stored path";
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(OpenedFile(opened_[0]), pdf.string());
    EXPECT_EQ(Settings().ReadString("FOptions", "PDFManualFilePath", ""), pdf.string());

    // A cancelled choice keeps the stored path; a file that is not a PDF never opens.
    ManualSetForm->SetFileChooser([] { return QString(); });
    whileModal<TManualSetForm>([](TManualSetForm& f) { f.Button1Click(); }, [&] { main_->Help->ManualchangeClick(); });
    EXPECT_EQ(PDFManualFilePath, pdf.string());
    EXPECT_FALSE(IsOpenablePdf(temp_.path().string()));
    WriteFileBytes(temp_ / "notes.txt", "x");
    EXPECT_FALSE(IsOpenablePdf((temp_ / "notes.txt").string()));
    // The extension in any case: a manual saved as .PDF opens.
    WriteFileBytes(temp_ / "MANUAL.PDF", "%PDF-1.4\n");
    EXPECT_TRUE(IsOpenablePdf((temp_ / "MANUAL.PDF").string()));
}

// Enter on the icon that has the focus, or in the path, presses no button: the
// file chooser stays closed.
TEST_F(HelpCommandsTest, EnterInTheManualPathDialogOpensNoFileChooser) {
    startProgram();
    int chosen = 0;
    ManualSetForm->SetFileChooser([&chosen] {
        ++chosen;
        return QString();
    });
    ManualSetForm->show();
    for (QWidget* field : {QApplication::focusWidget(), static_cast<QWidget*>(ManualSetForm->Edit1)}) {
        ASSERT_NE(field, nullptr);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
    }
    EXPECT_EQ(chosen, 0);
    EXPECT_TRUE(ManualSetForm->isVisible());
    ManualSetForm->hide();
}

// A manual's name is handed over as a file URL: as a bare path, "#" and "?" would cut
// it short and a leading "-" would reach the desktop opener as an option.
TEST_F(HelpCommandsTest, HelpOpensAManualOfAnyNameAsThatFile) {
    startProgram();
    const auto folder = temp_ / "my manuals; 'x'";
    std::filesystem::create_directories(folder);
    for (const char* name : {"User Guide #2.pdf", "what?.pdf", "100%.pdf", "-n.pdf", "a\"b;c.pdf"}) {
        SCOPED_TRACE(name);
        WriteFileBytes(folder / name, "%PDF-1.4\n");
        PDFManualFilePath = (folder / name).string();
        opened_.clear();
        main_->Action("Help1")->trigger();
        ASSERT_EQ(opened_.size(), 1u);
        EXPECT_EQ(OpenedFile(opened_[0]), PDFManualFilePath);
    }
    // A relative name opens the file it names from the working folder.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    PDFManualFilePath = "-n.pdf";
    opened_.clear();
    main_->Action("Help1")->trigger();
    std::filesystem::current_path(previous);
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(OpenedFile(opened_[0]), (folder / "-n.pdf").string());
}

TEST_F(HelpCommandsTest, WebSiteOpensTheShippedPageOnlyAfterYes) {
    startProgram();
    testing_hooks::SetMessageAnswers({MsgResult::No, MsgResult::Yes});
    main_->Action("WebSite1")->trigger();
    EXPECT_TRUE(opened_.empty());
    main_->Action("WebSite1")->trigger();
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0].rfind("file://", 0), 0u);
    EXPECT_EQ(opened_[0], "file://" + (ExecutableFolder() / "Data" / "Help" / "index.html").string());
    EXPECT_TRUE(std::filesystem::is_regular_file(ExecutableFolder() / "Data" / "Help" / "index.html"));
    EXPECT_EQ(messageTexts()[0], "Open your default browser and connect to " + opened_[0] + " ?");
    // The pages are one setting: a user's own address replaces the shipped page.
    Settings().WriteString("FOptions", "MakerPagesUrl", "https://pages.example/velquor/");
    testing_hooks::SetMessageAnswers({MsgResult::Yes});
    main_->Help->WWWCall();
    EXPECT_EQ(opened_.back(), "https://pages.example/velquor/");
    // An address without a scheme is a file, never a word the opener could read as an option.
    Settings().WriteString("FOptions", "MakerPagesUrl", "-n.html");
    testing_hooks::SetMessageAnswers({MsgResult::Yes});
    main_->Help->WWWCall();
    EXPECT_EQ(OpenedFile(opened_.back()), (std::filesystem::current_path() / "-n.html").string());
}

TEST_F(HelpCommandsTest, TheControlBarsAboutAndTheToolBarsWebButtonRunTheirCommands) {
    startProgram();
    bool shown = false;
    whileModal<TAboutWnd>([&](TAboutWnd&) { shown = true; }, [&] { main_->SpeedButton4->click(); });
    EXPECT_TRUE(shown);
    EXPECT_EQ(main_->SpeedButton4->text(), "About");

    const std::string address = MakerPagesUrl();
    EXPECT_EQ(main_->SpeedButton12->toolTip().toStdString(), address);
    EXPECT_EQ(main_->SpeedButton12->size(), QSize(21, 20));  // the tool bar's button size
    testing_hooks::SetMessageAnswers({MsgResult::Yes});
    main_->SpeedButton12->click();
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0], address);
    EXPECT_EQ(messageTexts().back(), BrowserQuestion(address));
}

TEST_F(HelpCommandsTest, AboutIsRefusedDuringAMeasurement) {
    startProgram();
    bool shown = false;
    Recording = true;
    whileModal<TAboutWnd>([&](TAboutWnd&) { shown = true; }, [&] { main_->Action("HelpAboutItem")->trigger(); });
    Recording = false;
    QApplication::processEvents();
    EXPECT_FALSE(shown);
    std::string caption;
    whileModal<TAboutWnd>(
        [&](TAboutWnd& w) {
            shown = true;
            caption = w.windowTitle().toStdString();
            EXPECT_TRUE(w.bvlOuter->isVisible());
            EXPECT_EQ(w.imgApp->width(), 48);
        },
        [&] { main_->Help->AboutForm(); });
    EXPECT_TRUE(shown);
    EXPECT_EQ(caption, "About Velquor  \u00AE");

    // Without a picture: no image area and no bevel, and the window narrows by the picture's width.
    TAboutBox bare;
    bare.AppName = "Velquor ";
    TAboutWnd withPicture(main_->Help->AboutBox, main_), without(bare, main_);
    EXPECT_EQ(without.imgApp->width(), 0);
    EXPECT_TRUE(without.bvlOuter->isHidden());
    EXPECT_EQ(withPicture.width() - without.width(), 48);
    EXPECT_EQ(withPicture.lblWarning->font().pixelSize(), 9);
    EXPECT_EQ(withPicture.lblWarning->font().family(), "Arial");
}

TEST_F(HelpCommandsTest, TheMessagePopupFitsItsTextAndClosesAfterItsTime) {
    startProgram();
    smsWin->ShowMessageFor("Twenty characters ok", 50);
    EXPECT_EQ(smsWin->width(), 280);
    EXPECT_EQ(smsWin->Label1->text(), "Twenty characters ok");
    EXPECT_TRUE(smsWin->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!smsWin->isVisible(), 2000);
    EXPECT_FALSE(smsWin->Timer1()->isActive());
}

TEST_F(HelpCommandsTest, VersionInfoShowsTheStartWindowWithoutItsTimerAndNoCommandShowsTheSplash) {
    startProgram();
    EXPECT_FALSE(SplashForm->isVisible());
    main_->Action("VersionInfo1")->trigger();
    EXPECT_TRUE(MiniSplash->isVisible());
    EXPECT_FALSE(MiniSplash->Timer1()->isActive());
    // Without its timer only losing activation closes it, so it must hold the activation first.
    QTRY_VERIFY_WITH_TIMEOUT(MiniSplash->isActiveWindow(), 2000);
    main_->activateWindow();
    QTRY_VERIFY_WITH_TIMEOUT(!MiniSplash->isVisible(), 2000);
    EXPECT_EQ(SplashForm->Label3->text().toStdString(), "Velquor\u00AE ");
}

TEST_F(HelpCommandsTest, QuickHelpTopicsShowOneFormAndTheBoxFollowsItsSetting) {
    startProgram();
    HelpCommands& help = *main_->Help;
    help.QuickHelp1Click();
    EXPECT_TRUE(help.Panel7->isVisible());
    main_->findChild<QPushButton*>("SpeedButton5")->click();
    EXPECT_TRUE(HelpScreen1->isVisible());
    main_->findChild<QPushButton*>("SpeedButton14")->click();
    EXPECT_FALSE(HelpScreen1->isVisible());
    EXPECT_TRUE(Help002->isVisible());
    EXPECT_EQ(Help002->windowTitle(), "More Info...");
    main_->Action("ToolbarReference1")->trigger();
    EXPECT_FALSE(Help002->isVisible());
    EXPECT_TRUE(FormToolHelp->isVisible());
    EXPECT_NE(FormToolHelp->ContentText().find("PLAY SIGNAL AND RECORD AUDIO"), std::string::npos);
    // Left of the control bar, near the main window's bottom edge.
    EXPECT_EQ(help.Panel7->mapTo(main_, QPoint(0, 0)), QPoint(main_->width() - 448, main_->height() - 221));
    help.Button1->click();  // hides the box and the five forms, not the reference
    EXPECT_FALSE(help.Panel7->isVisible());
    EXPECT_TRUE(FormToolHelp->isVisible());

    help.QuickHelp1Click();
    help.CheckBox1->click();  // untick
    EXPECT_FALSE(Settings().ReadBool("Private", "QuickHelp", true));
    main_->resize(main_->width() - 30, main_->height());
    main_->FormResize();
    help.PlaceQuickHelp();
    EXPECT_FALSE(help.Panel7->isVisible());
}

}  // namespace velquor::test
