// How ALSA's simple mixer elements become lines and controls.

#include <gtest/gtest.h>

#include "companions/mixer/AlsaLayout.h"
#include "companions/mixer/MixerDevices.h"

namespace velquor::mixer {
namespace {

// Turns hand-made lists of mixer elements into layouts and checks the destinations, sources,
// controls and bindings that come out, so no sound card is needed. An element is known by its
// position in the list passed to BuildAlsaLayout, which makes the order of each list part of the
// expected result. Destination 0 gathers playback and destination 1 capture. Describe flattens a
// line's controls into short strings, so one comparison covers type, order and binding. The last
// tests check the volume scaling and the choice of a mixer from a device name.
AlsaElementInfo Element(const std::string& name, bool capture, bool volume, bool sw, bool mono) {
    // Only the fields of the chosen direction are assigned below; those of the other direction
    // keep their defaults.
    AlsaElementInfo e;
    e.name = name;
    (capture ? e.captureVolume : e.playbackVolume) = volume;
    (capture ? e.captureSwitch : e.playbackSwitch) = sw;
    (capture ? e.captureMono : e.playbackMono) = mono;
    return e;
}

AlsaElementInfo Playback(const std::string& name, bool volume, bool sw, bool mono = false) {
    return Element(name, false, volume, sw, mono);
}

AlsaElementInfo Capture(const std::string& name, bool volume, bool sw, bool mono = false) {
    return Element(name, true, volume, sw, mono);
}

// "type name" of every control of a line, and the binding behind it.
std::vector<std::string> Describe(const AlsaLayout& layout, const MixerLine& line) {
    std::vector<std::string> out;
    for (const MixerControl& c : line.controls) {
        // The control's id is its index into bindings, and at() throws for an id without a
        // binding, so the test fails instead of reading past the end.
        const AlsaBinding& b = layout.bindings.at(c.id);
        std::string kind = c.type == CtlVolume ? "VOLUME" : c.type == CtlMute ? "MUTE" : c.type == CtlBass ? "BASS"
                         : c.type == CtlTreble ? "TREBLE" : c.type == CtlMux ? "MUX" : "?";
        // The binding kind is printed as its number, so reordering the enumerators breaks the
        // expected strings. "VOLUME 0@1" is a volume of kind 0 on element 1, and "@-1" means no
        // single element stands behind the control.
        out.push_back(kind + " " + std::to_string(static_cast<int>(b.kind)) + "@" + std::to_string(b.element));
    }
    return out;
}

TEST(AlsaLayout, PlaybackElementsAreSourcesOfMasterWithToneControls) {
    // Bass and Treble, elements 2 and 3, become controls of the master line and not sources, which
    // leaves PCM (1) and Beep (4) as its only two sources.
    const auto layout = BuildAlsaLayout({Playback("Master", true, true), Playback("PCM", true, false),
                                         Playback("Tone Control - Bass", true, false), Playback("Treble", true, false),
                                         Playback("Beep", false, true, true)});
    ASSERT_EQ(layout.destinations.size(), 2u);
    const auto& master = layout.destinations[0];
    EXPECT_EQ(master.line.name, "Master");
    EXPECT_EQ(master.line.channels, 2);
    EXPECT_EQ(Describe(layout, master.line),
              (std::vector<std::string>{"VOLUME 0@0", "MUTE 1@0", "BASS 0@2", "TREBLE 0@3"}));
    ASSERT_EQ(master.sources.size(), 2u);
    EXPECT_EQ(master.sources[0].name, "PCM");
    EXPECT_EQ(Describe(layout, master.sources[0]), (std::vector<std::string>{"VOLUME 0@1"}));
    EXPECT_EQ(master.sources[1].name, "Beep");
    EXPECT_EQ(master.sources[1].channels, 1);
    EXPECT_EQ(Describe(layout, master.sources[1]), (std::vector<std::string>{"MUTE 1@4"}));
    EXPECT_TRUE(layout.destinations[1].sources.empty());
    EXPECT_TRUE(layout.destinations[1].line.controls.empty());  // no capture: no MUX either
}

TEST(AlsaLayout, CaptureSwitchesFormTheMuxOfCapture) {
    const auto layout = BuildAlsaLayout({Capture("Capture", true, true), Capture("Mic", true, true, true),
                                         Capture("Line", false, true), Capture("Digital", true, false)});
    const auto& capture = layout.destinations[1];
    // The switch of "Capture" itself is the line's MUTE, while those of the other elements are
    // gathered in one MUX, whose binding therefore names no element.
    EXPECT_EQ(Describe(layout, capture.line), (std::vector<std::string>{"VOLUME 2@0", "MUTE 3@0", "MUX 4@-1"}));
    ASSERT_EQ(capture.sources.size(), 3u);
    EXPECT_EQ(capture.sources[0].channels, 1);
    EXPECT_EQ(capture.sources[1].name, "Line");
    ASSERT_EQ(Describe(layout, capture.sources[1]), (std::vector<std::string>{"VOLUME 6@-1"}));  // a stand-in
    EXPECT_EQ(capture.sources[1].controls[0].flags, FlagDisabled);
    const MixerControl& mux = capture.line.controls.back();
    EXPECT_EQ(mux.flags, FlagUniform | FlagMultiple);
    EXPECT_EQ(mux.multipleItems, 3u);
    // There is one item per source, in source order, holding the element whose switch selects it.
    // A source without a switch keeps its place with -1, so item and source numbers stay aligned.
    EXPECT_EQ(layout.bindings[mux.id].items, (std::vector<int>{1, 2, -1}));  // "Digital" has no switch
}

TEST(AlsaLayout, AnElementsLinesAreThoseHoldingAControlBoundToIt) {
    const auto layout = BuildAlsaLayout({Playback("Master", true, true), Playback("PCM", true, false),
                                         Capture("Capture", true, true), Capture("Mic", true, true)});
    struct Case { int element; std::vector<AlsaLineRef> lines; };
    const Case cases[] = {
        {0, {{0, -1}}},           // the master line
        {1, {{0, 0}}},            // a playback source
        {3, {{1, -1}, {1, 0}}},   // a capture source, and the MUX its switch is an item of
        {9, {}},                  // no such element
    };
    // A reference is destination then source, with -1 for the destination's own line. The order
    // counts too: Mic, element 3, must give the capture line before its source.
    for (const Case& c : cases) EXPECT_EQ(LinesOfElement(layout, c.element), c.lines) << c.element;
}

TEST(AlsaLayout, ACaptureSourceEnumerationGivesTheSourcesAndTheMux) {
    AlsaElementInfo source;
    source.name = "Input Source";
    source.captureEnumItems = {"Mic", "Line", "CD"};
    // The enumeration is element 1 and its three items become the sources. An item takes the
    // volume of a capture element with the same name, so "Line" is bound to element 2 while "Mic"
    // gets a disabled placeholder.
    const auto layout = BuildAlsaLayout({Capture("Capture", true, false), source, Capture("Line", true, false)});
    const auto& capture = layout.destinations[1];
    ASSERT_EQ(capture.sources.size(), 3u);
    EXPECT_EQ(capture.sources[0].name, "Mic");
    EXPECT_EQ(Describe(layout, capture.sources[0]), (std::vector<std::string>{"VOLUME 6@-1"}));
    EXPECT_EQ(Describe(layout, capture.sources[1]), (std::vector<std::string>{"VOLUME 2@2"}));
    EXPECT_EQ(Describe(layout, capture.line), (std::vector<std::string>{"VOLUME 2@0", "MUX 5@1"}));
    EXPECT_EQ(capture.line.controls.back().multipleItems, 3u);
}

TEST(AlsaLayout, VolumesMapLinearlyOntoTheElementsRange) {
    struct Case { int value; long min, max, raw; };
    // The result is min + value * (max - min) / 65535, rounded to nearest: 32768 on 0..65536 is
    // just above 32768.5 and gives 32769. A value above 65535 counts as 65535, so 70000 on 0..31
    // gives 31.
    const Case cases[] = {{0, 0, 65536, 0}, {65535, 0, 65536, 65536}, {32768, 0, 65536, 32769},
                          {0, -50, 50, -50}, {65535, -50, 50, 50}, {32767, 0, 100, 50}, {70000, 0, 31, 31}};
    for (const Case& c : cases) {
        EXPECT_EQ(ToAlsaValue(c.value, c.min, c.max), c.raw) << c.value << " on " << c.min << ".." << c.max;
        // The way back is exact only if the range has at least 65535 steps; on a coarser one
        // several values share a raw value.
        if (c.value <= 65535 && c.max - c.min >= 65535) {
            EXPECT_EQ(FromAlsaValue(c.raw, c.min, c.max), c.value);
        }
    }
    EXPECT_EQ(FromAlsaValue(31, 0, 31), 65535);
    EXPECT_EQ(FromAlsaValue(5, 3, 3), 0);  // an empty range
}

TEST(AlsaMixerOfDevice, AHardwareDeviceOfOneCardGetsThatCardsMixer) {
    struct Case { const char* name; const char* mixer; };
    // Only the card number counts, so the device after the comma is dropped. Without a plain
    // number after "hw:" the result is "default".
    const Case cases[] = {
        {"HDA Intel PCH: ALC892 Analog (hw:0,0) (ALSA)", "hw:0"},
        {"USB Audio CODEC: - (hw:12,0) (ALSA)", "hw:12"},
        {"Loopback: PCM (hw:3) (ALSA)", "hw:3"},
        {"pulse (ALSA)", "default"},
        {"default (ALSA)", "default"},
        {"system (JACK Audio Connection Kit)", "default"},
        {"broken (hw:) (ALSA)", "default"},
        {"broken (hw:1x) (ALSA)", "default"},
        {"", "default"},
    };
    for (const Case& c : cases) EXPECT_EQ(AlsaMixerOfDeviceName(c.name), c.mixer) << c.name;
}

}  // namespace
}  // namespace velquor::mixer
