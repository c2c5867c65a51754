#pragma once
// Fixture of the settings tests: an isolated store after a fresh start
// (LoadSettings), Prelith, the engine's callback windows, the simulated card
// in virtual time without noise, and a recording main window.

#include <memory>

#include "core/engine/CallbackWindows.h"
#include "tests/support/DialogHostDouble.h"
#include "tests/support/HostDoubles.h"
#include "tests/support/TestSupport.h"

namespace velquor::test {

class SettingsTest : public IsolatedEnvironment {
protected:
    void SetUp() override;
    void TearDown() override;

    // The store file's bytes.
    std::string storeBytes() const;
    // Runs the card in virtual time until no device records or plays.
    static bool runUntilIdle();
    static void useCard(const std::string& model, double gain, int latency, double rightGain = 1.0);

    RecordingDisplay display_;
    DialogHostDouble dialogHost_;  // the main window as the Settings window calls it
    std::unique_ptr<TCallBackWinOut> outWindow_;
    std::unique_ptr<TCallBackWinIn> inWindow_;
};

}  // namespace velquor::test
