/*
 * Gives each test the simulated mixer, or a fake device once useFake() has put one in its place.
 * SetUp isolates the environment before the simulated state is opened, which happens on its first
 * use. TearDown releases that state and the fake before the environment goes.
 */
#include "tests/companions/mixer/MixerTestSupport.h"

#include <QApplication>
#include <QElapsedTimer>

#include "platform/FormFont.h"

namespace velquor::test {

namespace {

QApplication& App() {
    // QApplication keeps references to argc and argv, so both must live as long as the
    // application.
    static int argc = 1;
    static char name[] = "mixer_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        auto* created = new QApplication(argc, argv);  // outlives every test
        UseFormFont();
        return created;
    }();
    return *app;
}

}  // namespace

void MixerTest::SetUp() {
    IsolatedEnvironment::SetUp();
    App();
    mixer::testing_hooks::SetMixerBackends(true, false);  // the machine's sound cards stay out of the tests
}

void MixerTest::TearDown() {
    state_.reset();
    mixer::testing_hooks::SetFakeMixer(nullptr);
    mixer::testing_hooks::SetMixerBackends(true, true);
    IsolatedEnvironment::TearDown();
}

SimulatedMixerState& MixerTest::state() {
    if (!state_) state_ = SimulatedMixerState::Open();
    if (!state_) throw std::runtime_error("the simulated mixer's state cannot be opened");
    return *state_;
}

std::shared_ptr<FakeMixerDevice::Shared> MixerTest::useFake(std::vector<mixer::MixerDestinationLines> lines) {
    auto shared = std::make_shared<FakeMixerDevice::Shared>();
    shared->lines = std::move(lines);
    // Each device made here shares this one object, so a test can change values after the window
    // has opened.
    mixer::testing_hooks::SetFakeMixer([shared] { return std::make_unique<FakeMixerDevice>(shared); });
    return shared;
}

bool MixerTest::waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < timeout.count()) QApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

}  // namespace velquor::test
