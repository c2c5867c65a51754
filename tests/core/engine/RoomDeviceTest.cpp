// The simulated card's "Room" model: its response, its decay per octave band
// as the room-acoustics analysis reads it, and the room measured end to end.

#include <cmath>
#include <vector>

#include "core/engine/MeasurementSetup.h"
#include "core/engine/RoomDevice.h"
#include "plugins/roomacoustics/RoomAllBands.h"
#include "tests/core/engine/MeasurementFixture.h"

namespace velquor::test {
namespace {

constexpr int Rate = 48000;

// The octave and unfiltered rows of a response whose lag 0 is element 0.
BandResults Analyse(const std::vector<double>& response, Extended scale = 1) {
    std::vector<Extended> x(TimeBankSize, 0);
    for (std::size_t j = 0; j < response.size(); ++j) x[j] = response[j] * scale;
    static RoomWorkspace work;
    BandResults results{};
    ComputeAllBands(work, RoomData{x.data(), static_cast<int>(response.size()) - 1, Rate}, NoiseSettings{},
                    AllBandsSettings{}, results);
    return results;
}

double Energy(const std::vector<double>& h, std::size_t from, std::size_t to) {
    double e = 0;
    for (std::size_t i = from; i < to && i < h.size(); ++i) e += h[i] * h[i];
    return e;
}

TEST(RoomModel, DirectSoundThenSilenceThenATailOfTheSetLevel) {
    RoomConfig room;
    room.Direct = 0.8;
    room.PreDelayMs = 20;
    room.ReverbLevelDb = -6;
    const std::vector<double> h = RoomImpulseResponse(room, Rate);
    // The slowest band (1.2 s) falls 100 dB after the pre-delay.
    ASSERT_EQ(h.size(), 960u + 96000u);
    EXPECT_EQ(h[0], 0.8);
    EXPECT_EQ(Energy(h, 1, 960), 0);
    // The bands cover 63 / sqrt 2 .. 16000 sqrt 2 Hz of the 24 kHz the direct sound fills.
    const double covered = (16000 * std::sqrt(2.0) - 63 / std::sqrt(2.0)) / (Rate / 2.0);
    EXPECT_NEAR(Energy(h, 960, h.size()) / (0.64 * std::pow(10, -0.6) * covered), 1, 0.01);

    // One seed gives one room; another seed another.
    EXPECT_EQ(RoomImpulseResponse(room, Rate), h);
    room.Seed = 2;
    EXPECT_NE(RoomImpulseResponse(room, Rate), h);
    // An absurd T60 is brought into range, and the response is cut at 2^18 samples.
    room.T60[0] = 1e9;
    EXPECT_EQ(RoomImpulseResponse(room, Rate).size(), 1u << 18);
}

TEST(RoomModel, MeanT30OverEightSeedsIsEachOctaveBandsT60) {
    const RoomConfig defaults;
    std::array<double, 9> sum{};
    for (int seed = 1; seed <= 8; ++seed) {
        RoomConfig room;
        room.Seed = seed;
        const BandResults r = Analyse(RoomImpulseResponse(room, Rate));
        for (int b = 0; b < OctaveRows; ++b) sum[b] += static_cast<double>(r[b].RT30) / 1000;
    }
    for (int b = 0; b < OctaveRows; ++b) {
        SCOPED_TRACE(RoomOctaveCentres[b]);
        const double t60 = defaults.T60[b];
        EXPECT_NEAR(sum[b] / 8 / t60, 1, RoomOctaveCentres[b] <= 250 ? 0.05 : 0.03);
    }
}

class RoomMeasurementTest : public MeasurementCycleTest {};

// MLS order 17 at 48 kHz, 24 bits: the parameters of the measured response
// are those of the model's own (the keys reach the model: a changed T60 and seed).
TEST_F(RoomMeasurementTest, MeasuredResponseGivesTheModelsParametersInEveryOctaveBand) {
    RemoveOffset = false;
    MLSType = 15;  // order 17: a period of 2.7 s holds the 2 s room
    PcmInChannels = PcmOutChannels = 1;
    PcmInBits = PcmOutBits = 24;
    PrepareMLS();
    PcmInBytesInBuffer = MLSLength * 3;
    WritePcmInFormat(1, Rate, 24, PcmInBytesInBuffer);
    WritePcmOutFormat(1, Rate, 24, PcmOutBytesInBuffer);
    Settings().WriteInteger("MLS", "Type", MLSType);
    BlocksToBeAveraged = 1;
    constexpr double Gain = 0.25;  // the room's echoes add up: keep the input below full scale
    useCard(RoomModelName, Gain, 0);
    Settings().WriteFloat("SimulatedCard", "RoomT60_1000", 0.8);
    Settings().WriteInteger("SimulatedCard", "RoomSeed", 5);
    ASSERT_TRUE(runCycle());
    ASSERT_EQ(MLSLength, 1 << 17);

    const RoomConfig room = ReadRoomSettings();
    ASSERT_EQ(room.T60[4], 0.8);
    const std::vector<double> model = RoomImpulseResponse(room, Rate);
    // Lag 0 is the direct sound, the largest sample; the response wraps around the period.
    const int period = MLSLength - 1;
    const int peak = peakOf(ImpulseResponse1, MLSLength).index;
    std::vector<double> measured(model.size());
    for (std::size_t j = 0; j < measured.size(); ++j)
        measured[j] = static_cast<double>(ImpulseResponse1[(peak - 1 + static_cast<int>(j)) % period + 1]);

    double worst = 0;
    for (std::size_t j = 0; j < model.size(); ++j)
        worst = std::max(worst, std::fabs(measured[j] - model[j] * 0.5 * Gain));
    EXPECT_LT(20 * std::log10(worst / (0.5 * Gain)), -80);  // sample by sample, re the direct sound

    const BandResults want = Analyse(model, 0.5 * Gain);  // 50 % output level
    const BandResults got = Analyse(measured);
    for (int row = 0; row <= OctaveUnfilteredRow; ++row) {
        SCOPED_TRACE(row);
        const AcousticParams &w = want[row], &g = got[row];
        for (auto field : {&AcousticParams::RT20, &AcousticParams::RT30, &AcousticParams::RTCustom,
                           &AcousticParams::EDT, &AcousticParams::D50, &AcousticParams::TS}) {
            ASSERT_GT(w.*field, 0);
            EXPECT_NEAR(static_cast<double>(g.*field / w.*field), 1, 0.01);
        }
        EXPECT_NEAR(static_cast<double>(g.C50), static_cast<double>(w.C50), 0.1);
        EXPECT_NEAR(static_cast<double>(g.CCustom), static_cast<double>(w.CCustom), 0.1);
    }
}

}  // namespace
}  // namespace velquor::test
