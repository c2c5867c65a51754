// The asynchronous restart timer runs what the cycle control registered, every
// 50 ms while it is enabled, and nothing once it is disabled.
#include "core/engine/AsyncRestart.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "platform/WindowHandle.h"
#include "tests/core/engine/EngineTestSupport.h"

namespace velquor::test {
namespace {

using namespace std::chrono_literals;

class AsyncRestartTimer : public EngineTest {
protected:
    void TearDown() override {
        SetAsyncRestartEnabled(false);
        SetAsyncRestartHandler(nullptr);
        EngineTest::TearDown();
    }
};

TEST_F(AsyncRestartTimer, RunsTheRegisteredTickUntilDisabled) {
    int ticks = 0;
    SetAsyncRestartHandler([&] {
        if (++ticks == 2) SetAsyncRestartEnabled(false);
    });
    SetAsyncRestartEnabled(true);
    EXPECT_TRUE(AsyncRestartEnabled());
    ASSERT_TRUE(PumpUntil([&] { return ticks == 2; }, 5s));
    EXPECT_FALSE(AsyncRestartEnabled());
    const auto until = std::chrono::steady_clock::now() + 150ms;  // three more periods
    while (std::chrono::steady_clock::now() < until) {
        ProcessPostedMessages();
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(ticks, 2);
}

TEST_F(AsyncRestartTimer, WithoutAHandlerATickDoesNothing) {
    SetAsyncRestartHandler(nullptr);
    SetAsyncRestartEnabled(true);
    const auto until = std::chrono::steady_clock::now() + 120ms;
    while (std::chrono::steady_clock::now() < until) {
        ProcessPostedMessages();
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_TRUE(AsyncRestartEnabled());  // it keeps running; nothing was restarted or crashed
}

}  // namespace
}  // namespace velquor::test
