#pragma once
// Fixture of the mixer tests: a private runtime folder (so the simulated
// mixer's state is the test's own, at its defaults), the Qt application, and
// the device list back to normal afterwards.

#include <chrono>
#include <functional>
#include <memory>

#include "companions/mixer/MixerDevices.h"
#include "platform/SimulatedMixerState.h"
#include "tests/companions/mixer/FakeMixerDevice.h"
#include "tests/support/TestSupport.h"

namespace velquor::test {

class MixerTest : public IsolatedEnvironment {
protected:
    void SetUp() override;
    void TearDown() override;

    // The simulated mixer's state as the card sees it.
    SimulatedMixerState& state();
    // Makes the fake device mixer 0 (and the only one).
    std::shared_ptr<FakeMixerDevice::Shared> useFake(std::vector<mixer::MixerDestinationLines> lines);
    // Runs the event loop until done() or the time-out; returns done().
    static bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(3));

private:
    std::unique_ptr<SimulatedMixerState> state_;
};

}  // namespace velquor::test
