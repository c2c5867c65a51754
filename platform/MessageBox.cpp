/*
 * Puts a question to the user in a modal Qt box, or takes the answer from a script held in one
 * process-wide object behind a mutex. MessageDlg looks at the script first; without one it checks
 * for a widget application, then shows the box directly or hands it to the GUI thread and waits.
 * Where no one can answer, the choice that changes nothing is returned. A counter of open boxes
 * spans the whole call on every path.
 */
#include "platform/MessageBox.h"

#include <atomic>
#include <cstdio>
#include <deque>
#include <mutex>

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QThread>

namespace velquor {

namespace {

struct Script {
    std::mutex mutex;
    bool installed = false;
    std::deque<MsgResult> answers;
    std::vector<ShownMessage> shown;
};

Script& TheScript() {
    static Script s;
    return s;
}

std::atomic<int> openBoxes{0};

// Counts a box as open for as long as the object lives.
struct OpenBox {
    OpenBox() { ++openBoxes; }
    ~OpenBox() { --openBoxes; }
    OpenBox(const OpenBox&) = delete;
    OpenBox& operator=(const OpenBox&) = delete;
};

QString DisplayText(const std::string& text) {
    QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // CRLF must go first: replacing single CRs first would turn one CRLF into two line breaks.
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

MsgResult ShowRealBox(const std::string& text, MsgType type, MsgButtons buttons) {
    QMessageBox::Icon icon = QMessageBox::Information;
    QString title = QStringLiteral("Information");
    switch (type) {
    case MsgType::Warning: icon = QMessageBox::Warning; title = QStringLiteral("Warning"); break;
    case MsgType::Error: icon = QMessageBox::Critical; title = QStringLiteral("Error"); break;
    case MsgType::Information: break;
    case MsgType::Confirmation: icon = QMessageBox::Question; title = QStringLiteral("Confirm"); break;
    }
    QMessageBox box(icon, title, DisplayText(text));
    switch (buttons) {
    case MsgButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MsgButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        // Closing the box by Esc or its title bar counts as No.
        box.setEscapeButton(QMessageBox::No);
        break;
    case MsgButtons::AbortIgnore:
        box.setStandardButtons(QMessageBox::Abort | QMessageBox::Ignore);
        box.setDefaultButton(QMessageBox::Abort);
        box.setEscapeButton(QMessageBox::Ignore);
        break;
    }
    const int r = box.exec();
    switch (buttons) {
    case MsgButtons::Ok: return MsgResult::Ok;
    case MsgButtons::YesNo: return r == QMessageBox::Yes ? MsgResult::Yes : MsgResult::No;
    case MsgButtons::AbortIgnore: break;
    }
    // Whatever is not Abort counts as Ignore, the escape button set above.
    return r == QMessageBox::Abort ? MsgResult::Abort : MsgResult::Ignore;
}

// The answer where nobody can answer: the one that changes nothing.
MsgResult SafeAnswer(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::Ok: return MsgResult::Ok;
    case MsgButtons::YesNo: return MsgResult::No;
    case MsgButtons::AbortIgnore: break;
    }
    return MsgResult::Ignore;
}

}  // namespace

MsgResult MessageDlg(const std::string& text, MsgType type, MsgButtons buttons) {
    OpenBox open;
    {
        // The lock ends with this block, before a real box opens. exec() runs an event loop, so
        // code run from it may ask for another box and would block on a mutex still held.
        Script& s = TheScript();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.installed) {
            s.shown.push_back(ShownMessage{text, type, buttons});
            if (!s.answers.empty()) {
                MsgResult r = s.answers.front();
                s.answers.pop_front();
                return r;
            }
            return SafeAnswer(buttons);
        }
    }

    // The cast gives null without an application object and also for a plain QCoreApplication,
    // which cannot show widgets.
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app) {
        // No widgets can exist: say it on the error stream and take the safe answer.
        std::fprintf(stderr, "Velquor: %s\n", text.c_str());
        return SafeAnswer(buttons);
    }
    if (QThread::currentThread() != app->thread()) {
        // The safe answer stands if the queued call never runs.
        MsgResult r = SafeAnswer(buttons);
        // The lambda captures by reference, which holds because the caller stays blocked until it
        // has run. Blocking delivery to the caller's own thread would deadlock, hence the thread
        // test above; the GUI thread must not be waiting for this thread either.
        QMetaObject::invokeMethod(
            app, [&] { r = ShowRealBox(text, type, buttons); }, Qt::BlockingQueuedConnection);
        return r;
    }
    return ShowRealBox(text, type, buttons);
}

bool MessageBoxOpen() { return openBoxes.load() > 0; }

namespace testing_hooks {

void SetMessageAnswers(std::vector<MsgResult> answers) {
    Script& s = TheScript();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.installed = true;
    s.answers.assign(answers.begin(), answers.end());
}

void ClearMessageScript() {
    Script& s = TheScript();
    std::lock_guard<std::mutex> lock(s.mutex);
    // The record of shown boxes is kept and can still be read afterwards.
    s.installed = false;
    s.answers.clear();
}

std::vector<ShownMessage> ShownMessages() {
    Script& s = TheScript();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.shown;
}

void ClearShownMessages() {
    Script& s = TheScript();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.shown.clear();
}

}  // namespace testing_hooks

}  // namespace velquor
