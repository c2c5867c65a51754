#pragma once
// Fixture of the main-window tests: a fresh configuration, the program's
// forms as the main routine creates them, and the simulated card.

#include <chrono>
#include <functional>
#include <string>

#include <QApplication>

#include "mainwin/MainForm.h"
#include "platform/MessageBox.h"
#include "platform/wave/SimulatedCard.h"
#include "tests/support/TestSupport.h"

namespace velquor::test {

class MainWindowTest : public IsolatedEnvironment {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the forms as the program does; the main window is shown.
    void startProgram(SimulatedClock clock = SimulatedClock::Manual);

    // Delivers events until done() or the timeout; false on timeout.
    static bool pumpUntil(const std::function<bool()>& done,
                          std::chrono::milliseconds timeout = std::chrono::seconds(30));
    // Runs the card in virtual time (manual clock) until done().
    static bool advanceUntil(const std::function<bool()>& done, int maxSteps = 20000);
    static void pumpFor(std::chrono::milliseconds time);

    // Texts of the Sampling Info log, one per line.
    static std::vector<std::string> logLines();
    static bool logHas(const std::string& line);
    static std::vector<std::string> messageTexts();

    TMainForm* main_ = nullptr;
};

}  // namespace velquor::test
