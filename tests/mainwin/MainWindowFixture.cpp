#include "tests/mainwin/MainWindowFixture.h"

#include <thread>

#include <QTextEdit>

#include "core/engine/MeasurementCycle.h"
#include "core/engine/MeasurementState.h"
#include "core/engine/Transport.h"
#include "core/engine/WaveIO.h"
#include "core/shared/SettingsStore.h"
#include "core/windows/InfoWin.h"
#include "mainwin/FormTable.h"
#include "mainwin/MainValues.h"
#include "platform/WindowMessages.h"
#include "platform/wave/WaveApi.h"
#include "tests/support/QtTestApp.h"

namespace velquor::test {

void MainWindowTest::SetUp() {
    IsolatedEnvironment::SetUp();
    // The one application object of the program, also that of the tests without
    // the main window: a second one took over Qt's lists of the first.
    TestApp();
    ResetSharedState();
    ResetMainValues();
    SimulatedCard::ClearFaults();
    OpenSettingsRegistry();
}

void MainWindowTest::startProgram(SimulatedClock clock) {
    SimulatedCard::SetClock(clock);
    Settings().WriteFloat("SimulatedCard", "NoiseLevel", -200);
    Settings().WriteBool("Private", "DoSplash", false);
    main_ = CreateForms();
    ASSERT_NE(main_, nullptr);
    main_->showMaximized();
    main_->activateWindow();
    QApplication::processEvents();
}

void MainWindowTest::TearDown() {
    SetAsyncRestartEnabled(false);
    DestroyForms();
    main_ = nullptr;
    ProcessPostedMessages();
    EXPECT_EQ(WaveOpenHandleCount(), 0u);
    SimulatedCard::ClearFaults();
    IsolatedEnvironment::TearDown();
}

bool MainWindowTest::pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        ProcessPostedMessages();
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return true;
}

bool MainWindowTest::advanceUntil(const std::function<bool()>& done, int maxSteps) {
    for (int step = 0; step < maxSteps; ++step) {
        if (done()) return true;
        SimulatedCard::Advance(2048);
        ProcessPostedMessages();
    }
    return done();
}

void MainWindowTest::pumpFor(std::chrono::milliseconds time) {
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) {
        ProcessPostedMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::vector<std::string> MainWindowTest::logLines() {
    std::vector<std::string> lines;
    if (!InfoWin) return lines;
    for (const QString& l : InfoWin->InfoRichedit()->toPlainText().split('\n')) lines.push_back(l.toStdString());
    return lines;
}

bool MainWindowTest::logHas(const std::string& line) {
    for (const std::string& l : logLines())
        if (l == line) return true;
    return false;
}

std::vector<std::string> MainWindowTest::messageTexts() {
    std::vector<std::string> texts;
    for (const ShownMessage& m : testing_hooks::ShownMessages()) texts.push_back(m.text);
    return texts;
}

}  // namespace velquor::test
