// The mixer component on the simulated mixer and on small fixture devices.

#include <array>

#include <gtest/gtest.h>

#include "companions/mixer/AudioMixer.h"
#include "tests/companions/mixer/MixerTestSupport.h"

namespace velquor::test {
namespace {

using namespace velquor::mixer;
using V = SimMixerValue;

// Drives TAudioMixer against the simulated mixer, or against a fake device installed with useFake,
// and checks what it reads, writes and reports. A constructed component already has mixer 0 open
// if there is one, so each test chooses its devices first. Lines are addressed by destination and
// source, where source -1 is the destination itself. Read collects the results of one
// ReadLineVolume call in a LineRead, in which -1 stands for a value that does not exist or could
// not be read.
struct LineRead {
    int left = -1, right = -1, mute = -1;
    bool volDisabled = false, muteDisabled = false;
};

LineRead Read(TAudioMixer& m, int dest, int source) {
    LineRead r;
    // EXPECT and not ASSERT, because a fatal assertion needs a function returning void. After a
    // failure the caller still gets r and goes on comparing.
    EXPECT_TRUE(m.ReadLineVolume(dest, source, r.left, r.right, r.mute, r.volDisabled, r.muteDisabled))
        << dest << "/" << source;
    return r;
}

using AudioMixerTest = MixerTest;

TEST_F(AudioMixerTest, OpensTheSimulatedMixerAsMixerZeroWithItsLines) {
    TAudioMixer m;
    ASSERT_EQ(m.NumDevs(), 1);
    EXPECT_EQ(m.MixerID(), 0);
    ASSERT_EQ(m.DestinationCount(), 2);
    EXPECT_EQ(m.Destination(0)->line.name, "Master");
    EXPECT_EQ(m.Destination(1)->line.name, "Capture");
    ASSERT_EQ(m.Destination(0)->connections.size(), 2u);
    EXPECT_EQ(m.Destination(0)->connections[0].line.name, "Wave");
    EXPECT_EQ(m.Destination(1)->connections[1].line.name, "Microphone");
    EXPECT_EQ(m.Destination(2), nullptr);
    EXPECT_EQ(m.Destination(-1), nullptr);
}

TEST_F(AudioMixerTest, ReadsEveryLineOfTheDefaults) {
    TAudioMixer m;
    struct Case { int dest, source, left, right, mute; bool volDisabled, muteDisabled; };
    // A right value of -1 marks a mono line. For a capture source without a MUTE, mute carries the
    // MUX position, so 1 means selected and not silenced.
    const Case cases[] = {
        {0, -1, 65535, 65535, 0, false, false},  // Master
        {0, 0, 65535, 65535, 0, false, false},   // Wave
        {0, 1, 65535, -1, 0, false, false},      // Line: mono
        {1, 0, 65535, 65535, 1, false, false},   // capture Line: no MUTE, selected in the MUX
        {1, 1, 65535, -1, 0, false, false},      // Microphone: no MUTE, not selected
        {1, -1, 65535, 65535, -1, false, true},  // Capture itself: no MUTE and no MUX position
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dest << "/" << c.source);
        const LineRead r = Read(m, c.dest, c.source);
        EXPECT_EQ(r.left, c.left);
        EXPECT_EQ(r.right, c.right);
        EXPECT_EQ(r.mute, c.mute);
        EXPECT_EQ(r.volDisabled, c.volDisabled);
        EXPECT_EQ(r.muteDisabled, c.muteDisabled);
    }
    // The 7 differs from what any line of the defaults reads, so finding it again below shows that
    // the failed calls left the argument alone.
    int l = 7, r = 7, mu = 7;
    bool vd = false, md = false;
    EXPECT_FALSE(m.ReadLineVolume(2, -1, l, r, mu, vd, md));
    EXPECT_FALSE(m.ReadLineVolume(0, 2, l, r, mu, vd, md));
    EXPECT_FALSE(m.WriteLineVolume(0, 2, 1, 1, 1));
    EXPECT_EQ(l, 7);  // an unknown line changes nothing
}

TEST_F(AudioMixerTest, WritesReadBackAndReachTheCardsState) {
    TAudioMixer m;
    struct Case {
        int dest, source, left, right, mute;     // written
        int readLeft, readRight, readMute;       // read back
        V stateValue; std::int32_t stateExpected; // as the card sees it
    };
    // The cases build on each other and must run in this order: the last one writes no volume and
    // reads back the 500 and 600 of the case before it. A left or mute of -1 leaves that value as
    // it was, which is why Microphone still reads 65535 after being selected.
    const Case cases[] = {
        {0, -1, 1000, 2000, 1, 1000, 2000, 1, V::MasterMute, 1},
        {0, 0, 4000, -1, -1, 4000, 4000, 0, V::WaveRight, 4000},   // Right -1: Left on both channels
        {0, 1, 3000, -1, 1, 3000, -1, 1, V::PlayLineVolume, 3000},  // mono
        {1, 1, -1, -1, 1, 65535, -1, 1, V::SelectLine, 0},         // selecting Microphone deselects Line
        {1, 0, 500, 600, 1, 500, 600, 1, V::SelectMicrophone, 0},
        {1, 0, -1, -1, 0, 500, 600, 0, V::SelectLine, 0},          // deselecting leaves nothing selected
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dest << "/" << c.source << " mute " << c.mute);
        EXPECT_TRUE(m.WriteLineVolume(c.dest, c.source, c.left, c.right, c.mute));
        const LineRead r = Read(m, c.dest, c.source);
        EXPECT_EQ(r.left, c.readLeft);
        EXPECT_EQ(r.right, c.readRight);
        EXPECT_EQ(r.mute, c.readMute);
        EXPECT_EQ(state().get(c.stateValue), c.stateExpected);
    }
    // Deselecting Line does not fall back to Microphone; both select values are now 0.
    EXPECT_EQ(state().get(V::SelectMicrophone), 0);
}

TEST_F(AudioMixerTest, MixerIdOutOfRangeChangesNothingAndMinusOneCloses) {
    TAudioMixer m;
    // With a single device, 1 is the first id out of range. Both calls must leave mixer 0 open
    // with its lines.
    m.SetMixerID(1);
    m.SetMixerID(5);
    EXPECT_EQ(m.MixerID(), 0);
    EXPECT_EQ(m.DestinationCount(), 2);
    m.SetMixerID(-1);
    EXPECT_EQ(m.MixerID(), -1);
    EXPECT_EQ(m.DestinationCount(), 0);
    int l, r, mu;
    bool vd, md;
    EXPECT_FALSE(m.ReadLineVolume(0, -1, l, r, mu, vd, md));
    m.SetMixerID(0);
    EXPECT_EQ(m.MixerID(), 0);
    EXPECT_EQ(m.DestinationCount(), 2);
}

TEST_F(AudioMixerTest, NoDeviceLeavesMinusOneAndAnEmptyTree) {
    // This must come before the component is constructed, since it opens its mixer then.
    mixer::testing_hooks::SetMixerBackends(false, false);
    TAudioMixer m;
    EXPECT_EQ(m.NumDevs(), 0);
    EXPECT_EQ(m.MixerID(), -1);
    EXPECT_EQ(m.DestinationCount(), 0);
    EXPECT_FALSE(m.WriteLineVolume(0, -1, 1, 1, 1));
}

TEST_F(AudioMixerTest, ASecondComponentSeesAWriteThroughOnControlChange) {
    TAudioMixer writer, watcher;
    // The start values differ from the expected ones, so a callback that passes nothing on cannot
    // satisfy the checks.
    int calls = 0, id = -1, handle = -2;
    TAudioMixer* sender = nullptr;
    watcher.OnControlChange = [&](TAudioMixer* s, int h, int i) {
        ++calls;
        sender = s;
        handle = h;
        id = i;
    };
    // A mute of -1 keeps this to the VOLUME of Wave, so the id reported is that of the line's
    // first control.
    ASSERT_TRUE(writer.WriteLineVolume(0, 0, 1234, 4321, -1));
    // The change need not have been reported when the write returns, so the test waits for it.
    ASSERT_TRUE(waitFor([&] { return calls > 0; }));
    EXPECT_EQ(sender, &watcher);
    EXPECT_EQ(handle, 0);
    const MixerControl& waveVolume = watcher.Destination(0)->connections[0].line.controls[0];
    EXPECT_EQ(static_cast<std::uint32_t>(id), waveVolume.id);
    int l, r, mu;
    bool vd, md;
    watcher.ReadLineVolume(0, 0, l, r, mu, vd, md);
    EXPECT_EQ(l, 1234);
    EXPECT_EQ(r, 4321);
}

// A line of the fixture device: a disabled stereo VOLUME (id 1), a MUTE (id 2).
std::vector<MixerDestinationLines> DisabledVolumeLines(const std::string& name) {
    MixerLine line{name, 2,
                   {{1, CtlVolume, FlagDisabled, 0, name + " Volume"}, {2, CtlMute, FlagUniform, 0, "Mute"}}};
    return {{line, {}}};
}

TEST_F(AudioMixerTest, ADisabledVolumeReadsMinusOneAndIsNeverWritten) {
    auto dev = useFake(DisabledVolumeLines("Master"));
    dev->values = {{1, {30000, 30000}}, {2, {1}}};
    TAudioMixer m;
    const LineRead r = Read(m, 0, -1);
    EXPECT_EQ(r.left, -1);
    EXPECT_EQ(r.right, -1);
    EXPECT_TRUE(r.volDisabled);
    EXPECT_EQ(r.mute, 1);
    EXPECT_FALSE(r.muteDisabled);
    // Writing back what was read is harmless: the -1 values skip the volume and only the MUTE,
    // control 2, is written. The call still succeeds.
    EXPECT_TRUE(m.WriteLineVolume(0, -1, r.left, r.right, 0));
    EXPECT_EQ(dev->writes, std::vector<std::uint32_t>{2});
    EXPECT_EQ(dev->values[1], (std::vector<std::int32_t>{30000, 30000}));
}

TEST_F(AudioMixerTest, ALineChangeReachesOnLineChangeWithTheLinesId) {
    MixerLine master{"Master", 2, {{1, CtlVolume, 0, 0, "Master Volume"}}};
    MixerLine capture{"Capture", 2, {{2, CtlVolume, 0, 0, "Capture Volume"}}};
    MixerLine wave{"Wave", 2, {{3, CtlVolume, 0, 0, "Wave"}}};
    // Wave is listed twice to give Capture a source 1; the line's id comes from its position and
    // not from its controls.
    auto dev = useFake({{master, {}}, {capture, {wave, wave}}});
    TAudioMixer m;
    std::vector<std::array<int, 2>> seen;  // (MixerH, ID)
    TAudioMixer* sender = nullptr;
    m.OnLineChange = [&](TAudioMixer* s, int h, int id) {
        sender = s;
        seen.push_back({h, id});
    };
    ASSERT_TRUE(dev->lineChange);
    dev->lineChange(0, -1);  // a destination itself
    dev->lineChange(1, 1);   // source 1 of destination 1
    EXPECT_EQ(sender, &m);
    // The id is the destination in the low 16 bits and source + 1 above them: source 1 of
    // destination 1 gives 2 * 0x10000 + 1 = 0x20001, and a destination itself, source -1, has 0 in
    // the upper part.
    EXPECT_EQ(seen, (std::vector<std::array<int, 2>>{{0, 0}, {0, 0x20001}}));

    m.OnLineChange = nullptr;  // not assigned: nothing is called
    dev->lineChange(0, -1);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(AudioMixerTest, NamesAreCutTo64Characters) {
    useFake(DisabledVolumeLines(std::string(100, 'x')));
    TAudioMixer m;
    EXPECT_EQ(m.Destination(0)->line.name, std::string(64, 'x'));
    // The control's name is cut on its own: 100 characters plus " Volume" also end at 64.
    EXPECT_EQ(m.Destination(0)->line.controls[0].name.size(), 64u);
}

TEST_F(AudioMixerTest, AVanishedMixerReadsMinusOneEverywhere) {
    auto dev = useFake(DisabledVolumeLines("Master"));
    dev->values = {{1, {30000, 30000}}, {2, {0}}};
    TAudioMixer m;
    // Set only after the component has opened the device, so its line is still known. The read
    // therefore succeeds, unlike one of an unknown line, and reports everything as -1 and disabled
    // although the device holds 30000.
    dev->gone = true;
    const LineRead r = Read(m, 0, -1);
    EXPECT_EQ(r.left, -1);
    EXPECT_EQ(r.mute, -1);
    EXPECT_TRUE(r.volDisabled);
    EXPECT_TRUE(r.muteDisabled);
}

}  // namespace
}  // namespace velquor::test
