#pragma once
// The program's modal message boxes, and the test hook that answers them.
//
// "\r" in a text is a line break. Without an answer script a real Qt dialog is
// shown (a QApplication must exist). With an answer script installed no window
// is shown: each box takes the next scripted answer (OK for an OK box when the
// script is empty, No for a Yes/No box) and is recorded, so tests can read
// every text shown. Real boxes are not recorded.
//
// Without a script and without a QApplication the text goes to stderr and the
// answer is OK (No for Yes/No). Called from another thread, the box is shown
// on the GUI thread while the caller waits.

#include <string>
#include <vector>

namespace velquor {

enum class MsgType { Warning, Error, Information, Confirmation };
enum class MsgButtons { Ok, YesNo, AbortIgnore };
enum class MsgResult { Ok, Yes, No, Abort, Ignore };

MsgResult MessageDlg(const std::string& text, MsgType type, MsgButtons buttons = MsgButtons::Ok);
inline void ShowMessage(const std::string& text) { MessageDlg(text, MsgType::Information); }

// True while a message box is open, real or scripted (pass processing must not re-enter then).
bool MessageBoxOpen();

struct ShownMessage {
    std::string text;
    MsgType type;
    MsgButtons buttons;
};

namespace testing_hooks {
// Installs a script: from now on no window is shown. Answers are used in order.
void SetMessageAnswers(std::vector<MsgResult> answers);
void ClearMessageScript();  // back to real windows
std::vector<ShownMessage> ShownMessages();
void ClearShownMessages();
}  // namespace testing_hooks

}  // namespace velquor
