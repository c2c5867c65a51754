#include "core/windows/TransportIndicators.h"

#include <QLabel>

#include <gtest/gtest.h>

#include "core/engine/Transport.h"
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

TEST(TransportIndicators, LabelsShowWhatTheTransportSays) {
    test::EnsureApplication();
    TransportIndicators indicators;
    indicators.ShowStatus("RECORDING", Colour::Red);
    indicators.ShowFormat("Fs (Hz)   48000 Hz", "Bit/Sample  16", "Channels  1");
    indicators.ShowLength("Total 4K -  0.1 s.");
    EXPECT_EQ(indicators.statusLabel()->text(), "RECORDING");
    EXPECT_TRUE(indicators.statusLabel()->styleSheet().contains("rgb(255,0,0)"));
    EXPECT_EQ(indicators.rateLabel()->text(), "Fs (Hz)   48000 Hz");
    EXPECT_EQ(indicators.bitsLabel()->text(), "Bit/Sample  16");
    EXPECT_EQ(indicators.channelsLabel()->text(), "Channels  1");
    EXPECT_EQ(indicators.lengthLabel()->text(), "Total 4K -  0.1 s.");
}

}  // namespace
}  // namespace velquor
