/*
 * Checks, without opening an overlay window, how a window's spectrum is stored as an overlay file
 * and how such a file is compared with the current FFT order and sampling rate.
 */
#include "graphs/OverlaySlots.h"

#include <gtest/gtest.h>

#include "GraphsFixture.h"

namespace velquor {
namespace {

class OverlaySlotsTest : public test::GraphsTest {
protected:
    void SetUp() override {
        GraphsTest::SetUp();
        Settings().WriteString("CalibComp", "DefDataDir", temp_.path().string());
        OrdineFFT = 14;  // 16384 points
        PcmInSamplingFrequency = 48000;
    }
};

TEST_F(OverlaySlotsTest, SetStoresTheWindowSpectrumThatThenMatches) {
    DataBank[1][5] = {3, 4};
    // Slot 2 is FreqOverlays[1] and gives the file Overlay2.spe.
    ASSERT_TRUE(SetOverlayFromWindow(2, 4));
    EXPECT_EQ(FreqOverlays[1].File, (temp_ / "Overlay2.spe").string());
    EXPECT_TRUE(FreqOverlays[1].Enabled);
    const OverlayFileCheck c = CheckOverlayFile(FreqOverlays[1].File);
    EXPECT_TRUE(c.Matches);
    EXPECT_EQ(c.Info, "Size = 16K   Fs = 48000 Hz");

    // The file stays as written; only the globals it is compared with change. The order is put
    // back before the rate changes, so each mismatch has a single cause.
    OrdineFFT = 13;  // the FFT size changed
    EXPECT_FALSE(CheckOverlayFile(FreqOverlays[1].File).Matches);
    OrdineFFT = 14;
    PcmInSamplingFrequency = 44100;  // or the rate
    EXPECT_FALSE(CheckOverlayFile(FreqOverlays[1].File).Matches);
    EXPECT_FALSE(CheckOverlayFile((temp_ / "none.spe").string()).Readable);
}

TEST_F(OverlaySlotsTest, SetWithoutAnActivatedWindowIsRefused) {
    // A window number of -1 means none was activated. The refusal must come before the slot or the
    // disk is touched.
    EXPECT_FALSE(SetOverlayFromWindow(1, -1));
    EXPECT_EQ(Messages(),
              std::vector<std::string>{"Cannot set Overlay. Please press F5 and click on the selected spectrum window"});
    EXPECT_TRUE(FreqOverlays[0].File.empty());
    EXPECT_FALSE(std::filesystem::exists(temp_ / "Overlay1.spe"));
}

}  // namespace
}  // namespace velquor
