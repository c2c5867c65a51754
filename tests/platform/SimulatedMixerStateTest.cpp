// The simulated mixer's shared state file.

#include <gtest/gtest.h>

#include "platform/Paths.h"
#include "platform/SimulatedMixerState.h"
#include "tests/support/TestSupport.h"

namespace velquor::test {
namespace {

using V = SimMixerValue;
using SimulatedMixerStateTest = IsolatedEnvironment;

// Two Open() calls in one process give separate objects over one file, so a value set through a is
// read through b with no reopening.
TEST_F(SimulatedMixerStateTest, StartsAtTheDefaultsAndIsSharedBetweenMappings) {
    auto a = SimulatedMixerState::Open();
    ASSERT_TRUE(a);
    struct Default { V value; std::int32_t expected; };
    for (const Default& d : {Default{V::MasterLeft, 65535}, {V::WaveRight, 65535}, {V::MasterMute, 0},
                             {V::SelectLine, 1}, {V::SelectMicrophone, 0}, {V::CaptureLineLeft, 65535},
                             {V::MasterMeterLeft, 0}})
        EXPECT_EQ(a->get(d.value), d.expected) << static_cast<int>(d.value);

    auto b = SimulatedMixerState::Open();
    // The count is compared with a baseline taken just before the first set, so the test does not
    // depend on what number a new file starts with.
    const std::uint32_t before = b->changes();
    a->set(V::WaveLeft, 1000);
    EXPECT_EQ(b->get(V::WaveLeft), 1000);
    EXPECT_EQ(b->changes(), before + 1);
    EXPECT_EQ(b->lastChanged(), V::WaveLeft);
    a->set(V::WaveLeft, 1000);  // the same value is no change
    a->setMeter(V::WaveMeterLeft, 20000);  // meters are never counted
    EXPECT_EQ(b->changes(), before + 1);
    EXPECT_EQ(b->get(V::WaveMeterLeft), 20000);

    // b still has the file open here, so the last Open() joins a live mapping.
    a.reset();
    EXPECT_EQ(SimulatedMixerState::Open()->get(V::WaveLeft), 1000);  // the file keeps it
}

TEST_F(SimulatedMixerStateTest, ADamagedFileIsRebuiltWithTheDefaults) {
    const auto file = RuntimeFolder() / "SimulatedMixer.state";
    // One file is 7 bytes long and the other is 4096 bytes of 0x7F, so both a short file and a
    // longer one with wrong contents are tried. s goes out of scope after each pass, before the
    // next write replaces the file.
    for (const std::string& bytes : {std::string("garbage"), std::string(4096, '\x7f')}) {
        WriteFileBytes(file, bytes);
        auto s = SimulatedMixerState::Open();
        ASSERT_TRUE(s);
        EXPECT_EQ(s->get(V::MasterLeft), 65535);
        EXPECT_EQ(s->get(V::SelectLine), 1);
    }
}

TEST_F(SimulatedMixerStateTest, AFileThatCannotBeMappedGivesNoState) {
    const auto file = RuntimeFolder() / "SimulatedMixer.state";
    std::filesystem::create_directory(file);  // its place is taken by a folder
    EXPECT_FALSE(SimulatedMixerState::Open());
    std::filesystem::remove(file);
    // The link's target does not exist, so an open that followed the link and created the file
    // would leave "elsewhere" behind.
    std::filesystem::create_symlink(temp_ / "elsewhere", file);  // a link is never followed
    EXPECT_FALSE(SimulatedMixerState::Open());
    EXPECT_FALSE(std::filesystem::exists(temp_ / "elsewhere"));
}

}  // namespace
}  // namespace velquor::test
