#pragma once
// Fixture of the engine tests: an isolated settings store, the two callback
// windows, the simulated card without noise, and a clean device state after
// every test.

#include <chrono>
#include <functional>
#include <memory>

#include "core/engine/CallbackWindows.h"
#include "platform/wave/SimulatedCard.h"
#include "tests/support/TestSupport.h"

namespace velquor::test {

class EngineTest : public IsolatedEnvironment {
protected:
    void SetUp() override;
    void TearDown() override;

    // Delivers posted messages until done() or the timeout; false on timeout.
    static bool PumpUntil(const std::function<bool()>& done,
                          std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // Input 1 channel, 48000 Hz, 16 bits, 8192 bytes; output the same with one
    // 4K MLS period of a known pattern in SignalBuffer; device 0 both sides.
    static void UseMonoFormat();

    std::unique_ptr<TCallBackWinOut> outWindow_;
    std::unique_ptr<TCallBackWinIn> inWindow_;
};

// Sample i of the pattern that UseMonoFormat puts in SignalBuffer.
std::int16_t PatternSample(int i);

}  // namespace velquor::test
