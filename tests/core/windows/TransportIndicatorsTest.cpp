#include "core/windows/TransportIndicators.h"

#include <QLabel>

#include <gtest/gtest.h>

#include "core/engine/Transport.h"
#include "platform/ColourTable.h"
#include "tests/core/windows/TestApplication.h"

namespace velquor {
namespace {

TEST(TransportIndicators, PanelsAndAnimationFollowTheTransport) {
    test::EnsureApplication();
    TransportIndicators indicators;
    SetTransportDisplay(&indicators);

    struct Case { bool playing, recording; std::uint32_t p, r; bool animated; };
    const Case cases[] = {{true, false, Colour::Blue, Colour::Silver, true},
                          {false, true, Colour::Silver, Colour::Red, true},
                          {true, true, Colour::Blue, Colour::Red, true},
                          {false, false, Colour::Silver, Colour::Silver, false}};
    for (const Case& c : cases) {
        Playing = c.playing;
        Recording = c.recording;
        UpdateTransportIndicators();
        EXPECT_EQ(indicators.playPanelColour(), c.p);
        EXPECT_EQ(indicators.recordPanelColour(), c.r);
        EXPECT_EQ(indicators.animationRunning(), c.animated);
    }
    SetTransportDisplay(nullptr);
    Playing = Recording = false;
}

// Stored colours are 0x00BBGGRR: the status label must show them with red and blue in place.
TEST(TransportIndicators, StatusColoursAreTheStoredBgrValues) {
    test::EnsureApplication();
    TransportIndicators indicators;
    const struct { std::uint32_t stored; const char* css; } cases[] = {
        {Colour::Red, "rgb(255,0,0)"}, {Colour::Blue, "rgb(0,0,255)"}, {Colour::Yellow, "rgb(255,255,0)"},
        {0x123456, "rgb(86,52,18)"}};
    for (const auto& c : cases) {
        indicators.ShowStatus("X", c.stored);
        EXPECT_TRUE(indicators.statusLabel()->styleSheet().contains(c.css))
            << c.css << " in " << indicators.statusLabel()->styleSheet().toStdString();
    }
}

// The transport reaches the registered panel: stopping shows "STOPPED" in yellow;
// the format and length texts land in their own labels.
TEST(TransportIndicators, TheTransportWritesItsStateIntoThePanel) {
    test::EnsureApplication();
    TransportIndicators indicators;
    SetTransportDisplay(&indicators);
    StopRecording();
    EXPECT_EQ(indicators.statusLabel()->text(), "STOPPED     ");
    EXPECT_TRUE(indicators.statusLabel()->styleSheet().contains("rgb(255,255,0)"));
    SetTransportDisplay(nullptr);

    indicators.ShowFormat("Fs (Hz)   48000 Hz", "Bit/Sample  16", "Channels  1");
    indicators.ShowLength("Total 4K -  0.1 s.");
    EXPECT_EQ(indicators.rateLabel()->text(), "Fs (Hz)   48000 Hz");
    EXPECT_EQ(indicators.bitsLabel()->text(), "Bit/Sample  16");
    EXPECT_EQ(indicators.channelsLabel()->text(), "Channels  1");
    EXPECT_EQ(indicators.lengthLabel()->text(), "Total 4K -  0.1 s.");
}

}  // namespace
}  // namespace velquor
