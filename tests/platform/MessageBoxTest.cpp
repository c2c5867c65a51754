/*
 * Exercises MessageDlg and ShowMessage in two modes. With a script of answers set, even an empty
 * one, calls return at once, show no window and are recorded for ShownMessages. Once
 * ClearMessageScript has run, MessageDlg opens a real QMessageBox and blocks until it is answered,
 * so a timer queued beforehand has to inspect the box and click a button. The mode, the answers
 * left and the record outlive a single call, so the real-dialog test puts a script back at its
 * end.
 */
#include "platform/MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

#include "tests/support/QtTestApp.h"
#include "tests/support/TestSupport.h"

namespace velquor {
namespace {

using testing_hooks::ShownMessages;

class MessageBoxTest : public test::IsolatedEnvironment {};

TEST_F(MessageBoxTest, ScriptedAnswersAreTakenInOrderAndEveryTextIsRecorded) {
    testing_hooks::SetMessageAnswers({MsgResult::Yes, MsgResult::No, MsgResult::Ok});
    EXPECT_EQ(MessageDlg("Overwrite?", MsgType::Confirmation, MsgButtons::YesNo), MsgResult::Yes);
    EXPECT_EQ(MessageDlg("Really?", MsgType::Warning, MsgButtons::YesNo), MsgResult::No);
    EXPECT_EQ(MessageDlg("Done", MsgType::Information), MsgResult::Ok);
    // The three answers are used up by now. ShowMessage needs none, yet it is still recorded, as
    // type Information.
    ShowMessage("line 1\rline 2");
    const auto shown = ShownMessages();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].text, "Overwrite?");
    EXPECT_EQ(shown[0].type, MsgType::Confirmation);
    EXPECT_EQ(shown[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(shown[1].type, MsgType::Warning);
    // The third call named no buttons, so this checks that the default is a lone Ok.
    EXPECT_EQ(shown[2].buttons, MsgButtons::Ok);
    EXPECT_EQ(shown[3].text, "line 1\rline 2");  // recorded as given
    EXPECT_EQ(shown[3].type, MsgType::Information);
    testing_hooks::ClearShownMessages();
    EXPECT_TRUE(ShownMessages().empty());
}

// No answers are set here, so the fixture must start each test in scripted mode with nothing
// recorded. The fallback depends on the buttons: Ok alone gives Ok, YesNo gives No and AbortIgnore
// gives Ignore.
TEST_F(MessageBoxTest, AnEmptyScriptTakesTheAnswerThatChangesNothing) {
    EXPECT_EQ(MessageDlg("Error text", MsgType::Error), MsgResult::Ok);
    EXPECT_EQ(MessageDlg("Continue?", MsgType::Confirmation, MsgButtons::YesNo), MsgResult::No);
    EXPECT_EQ(MessageDlg("ERROR", MsgType::Error, MsgButtons::AbortIgnore), MsgResult::Ignore);
    const auto shown = ShownMessages();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1].text, "Continue?");
    EXPECT_FALSE(MessageBoxOpen());
}

TEST_F(MessageBoxTest, AScriptShowsNoWindowAndNeedsNoApplication) {
    // Other tests in the same process may have created the application already, so the state
    // before the call is compared with the state after it.
    const bool hadApp = QCoreApplication::instance() != nullptr;
    testing_hooks::SetMessageAnswers({MsgResult::Yes});
    EXPECT_EQ(MessageDlg("No window, please", MsgType::Error, MsgButtons::YesNo), MsgResult::Yes);
    EXPECT_EQ(QCoreApplication::instance() != nullptr, hadApp);  // none made
    if (hadApp) {
        EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
    }
}

TEST_F(MessageBoxTest, ASetScriptReplacesTheAnswersLeft) {
    testing_hooks::SetMessageAnswers({MsgResult::Yes, MsgResult::Yes});
    testing_hooks::SetMessageAnswers({MsgResult::No});
    EXPECT_EQ(MessageDlg("a", MsgType::Confirmation, MsgButtons::YesNo), MsgResult::No);
    // The single No was used by the call before; this No is the fallback for YesNo.
    EXPECT_EQ(MessageDlg("b", MsgType::Confirmation, MsgButtons::YesNo), MsgResult::No);  // script empty
}

// The real dialog, on the offscreen platform: a timer inspects and answers it.
struct SeenBox {
    bool found = false, openFlag = false;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttonCount = 0;
};

// Call this before MessageDlg, which blocks: the zero timer fires once the dialog's own event loop
// runs. seen is captured by reference and must outlive that moment.
void AnswerTheBoxLater(SeenBox& seen, QMessageBox::StandardButton answer) {
    QTimer::singleShot(0, [&seen, answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) box = b;
        }
        if (!box) return;
        seen.found = true;
        // Has to be read while the box is still open, since the flag is false again after
        // MessageDlg returns.
        seen.openFlag = MessageBoxOpen();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttonCount = static_cast<int>(box->buttons().size());
        // A box without the wanted button is rejected instead, so that MessageDlg returns and the
        // test fails on its result rather than hanging.
        if (QAbstractButton* b = box->button(answer)) b->click();
        else box->reject();
    });
}

TEST_F(MessageBoxTest, TheRealDialogShowsTheTextWithLineBreaksAndTakesTheAnswer) {
    test::TestApp();
    testing_hooks::ClearMessageScript();
    SeenBox seen;
    AnswerTheBoxLater(seen, QMessageBox::Yes);
    // A lone CR and a CR LF pair each become one line feed, so the pair must not yield an empty
    // line.
    EXPECT_EQ(MessageDlg("first\rsecond\r\nthird", MsgType::Confirmation, MsgButtons::YesNo), MsgResult::Yes);
    EXPECT_TRUE(seen.found);
    EXPECT_TRUE(seen.openFlag);
    EXPECT_EQ(seen.text.toStdString(), "first\nsecond\nthird");
    EXPECT_EQ(seen.icon, QMessageBox::Question);
    EXPECT_EQ(seen.buttonCount, 2);
    EXPECT_FALSE(MessageBoxOpen());

    SeenBox second;
    AnswerTheBoxLater(second, QMessageBox::No);
    EXPECT_EQ(MessageDlg("Sure?", MsgType::Warning, MsgButtons::YesNo), MsgResult::No);
    EXPECT_EQ(second.icon, QMessageBox::Warning);

    SeenBox error;
    AnswerTheBoxLater(error, QMessageBox::Ok);
    EXPECT_EQ(MessageDlg("Failed", MsgType::Error), MsgResult::Ok);
    EXPECT_EQ(error.icon, QMessageBox::Critical);
    EXPECT_EQ(error.buttonCount, 1);
    EXPECT_TRUE(ShownMessages().empty());  // real boxes are not recorded
    // An empty script is still a script: it restores the windowless mode, so a later MessageDlg
    // cannot block waiting for a user.
    testing_hooks::SetMessageAnswers({});
}

}  // namespace
}  // namespace velquor
