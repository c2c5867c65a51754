// All bands at once and the text export: rows, cells, labels, golden text with
// and without third octaves, and the same text under a decimal-comma locale.

#include "plugins/roomacoustics/RoomExport.h"

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/plugins/roomacoustics/RoomSignals.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/TestSupport.h"

namespace velquor {
namespace {

using test::AddDecay;
using test::AddNoise;
using test::Bank;

std::string Joined(const ExportText& text) {
    std::string all;
    for (const auto* block : {&text.OctaveBlock, &text.ThirdOctaveBlock})
        for (const std::string& line : *block) all += line + "\n";
    return all;
}

// A broadband room-like response at 44.1 kHz: direct sound, then noise decaying
// with 0.6 s, over a floor 70 dB down.
struct SyntheticRoom {
    static constexpr int Rate = 44100, N = 44099;
    std::vector<Extended> bank = Bank();
    std::unique_ptr<RoomWorkspace> work = std::make_unique<RoomWorkspace>();
    SyntheticRoom() {
        bank[300] = 1;
        std::vector<Extended> envelope = Bank();
        AddDecay(envelope, 741, N - 741, Rate, 0.6L);
        AddNoise(bank, 741, N, 0.3L, 7);
        for (int i = 741; i <= N; ++i) bank[i] *= envelope[i];
        AddNoise(bank, 1, N, 0.0003L, 11);
    }
    BandResults Compute(bool thirds) {
        BandResults results{};
        AllBandsSettings settings;
        settings.CompExp13oct = thirds;
        ComputeAllBands(*work, {bank.data(), N, Rate}, {}, settings, results);
        return results;
    }
};

std::string Golden(const char* name) {
    return test::ReadFileBytes(std::string(HALVERN_GOLDEN_DIR) + "/" + name);
}

// HALVERN_WRITE_GOLDEN=1 rewrites the golden files from this run (review the diff).
TEST(RoomExport, GoldenTextWithAndWithoutThirdOctaves) {
    SyntheticRoom room;
    ExportSettings settings;
    const std::string octaves = Joined(ExportParameters(room.Compute(false), settings));
    settings.CompExp13oct = true;
    const BandResults all = room.Compute(true);
    const std::string both = Joined(ExportParameters(all, settings));
    if (std::getenv("HALVERN_WRITE_GOLDEN")) {
        test::WriteFileBytes(std::string(HALVERN_GOLDEN_DIR) + "/export_octaves.txt", octaves);
        test::WriteFileBytes(std::string(HALVERN_GOLDEN_DIR) + "/export_third_octaves.txt", both);
    }
    EXPECT_EQ(octaves, Golden("export_octaves.txt"));
    EXPECT_EQ(both, Golden("export_third_octaves.txt"));

    test::CommaLocale comma;
    ASSERT_TRUE(comma.active()) << "no decimal-comma locale could be made";
    std::ostringstream probe;
    probe << 1.5;
    ASSERT_EQ(probe.str(), "1,5");
    EXPECT_EQ(Joined(ExportParameters(room.Compute(true), settings)), both);
}

TEST(RoomExport, CellsAndLabels) {
    BandResults results{};  // every value -1
    AcousticParams& p = results[0];
    p.RT20 = 1234.4L;
    p.R20 = -0.99871L;
    p.RT30 = 12.345L;
    p.R30 = 0;  // a fit range that was too short
    p.D50 = 0.5L;
    p.C50 = 12.3456L;
    p.CCustom = 5.678L;
    p.TS = -2.5L;
    p.NoiseMargin = 0;
    results[1].TS = 1234.5L;
    results[1].NoiseMargin = 0.2L;
    ExportSettings settings;
    settings.RTcustFrom = -5;
    settings.RTcustTo = -35;
    settings.Ccustom = 50;
    const std::vector<std::string> lines = ExportParameters(results, settings).OctaveBlock;
    ASSERT_EQ(lines.size(), 22u);
    // Columns 2..9 hold no values.
    const auto missing = [](const char* cell) {
        std::string tail;
        for (int k = 2; k <= 9; ++k) tail += cell;
        return tail;
    };
    EXPECT_EQ(lines[2], "N.C.,       Yes,    Yes,    No,     No,     No,     No,     No,     No,     No,     No,     ");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], "RT20(ms), 1234.40,  ---- , " + missing(" ---- , "));
    EXPECT_EQ(lines[5], "r,       -0.9987,  ---- ," + missing("  ---- ,"));
    EXPECT_EQ(lines[7], "RT30(ms), 12.35,  ---- , " + missing(" ---- , "));
    EXPECT_EQ(lines[8], "r,       0.0000,  ---- ," + missing("  ---- ,"));
    EXPECT_EQ(lines[10], "RT30(ms), " + missing(" ---- , ") + " ---- ,  ---- , ");  // custom -5 .. -35 dB
    EXPECT_EQ(lines[13], "EDT(ms),   ---- ,  ---- , " + missing(" ---- , "));
    EXPECT_EQ(lines[15], "D50 (%),   50.00,   ----,  " + missing(" ----,  "));
    EXPECT_EQ(lines[17], "C50(dB),  12.30,   ----,  " + missing(" ----,  "));
    EXPECT_EQ(lines[19], "C50(dB),   5.68,   ----,  " + missing(" ----,  "));  // the custom clarity at 50 ms
    EXPECT_EQ(lines[21], "TS(ms),    -2.50,  1.23E3,  " + missing(" ----,  "));
    EXPECT_EQ(CommaToPoint("1,5, 2,25"), "1.5. 2.25");
}

TEST(RoomAllBands, ThirdOctaveRowsOnlyWhenAsked) {
    SyntheticRoom room;
    BandResults results{};
    results[10].RT20 = results[36].TS = 123;
    std::vector<int> bands;
    int passes = 0;
    AllBandsProgress progress{[&](int done) { bands.push_back(done); }, [&] { ++passes; }};
    const RoomData data{room.bank.data(), SyntheticRoom::N, SyntheticRoom::Rate};
    const std::string label = ComputeAllBands(*room.work, data, {}, {}, results, progress);
    EXPECT_EQ(label, "Last 2205 Points");
    EXPECT_EQ(bands, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(results[10].RT20, 123);
    EXPECT_EQ(results[36].TS, 123);
    EXPECT_EQ(results[8].RT30, -1);  // 16 kHz octave above half of 44.1 kHz
    EXPECT_NEAR(results[9].RT30, 600, 30);
    EXPECT_NEAR(results[4].RT30, 600, 30);
    // The unfiltered rows take the noise margin of the highest centre of their pass.
    const Extended window = 2205.0L / SyntheticRoom::Rate, k = 1.414213562373L * 0.707L;
    EXPECT_NEAR(results[9].NoiseMargin, window - 5 / (16000 * k), 1e-15);

    AllBandsSettings thirds;
    thirds.CompExp13oct = true;
    ComputeAllBands(*room.work, data, {}, thirds, results, progress);
    EXPECT_EQ(passes, 3);
    EXPECT_EQ(bands.size(), 18u);
    EXPECT_NEAR(results[10 + 12].RT30, 600, 30);  // 1000 Hz third octave
    EXPECT_EQ(results[35].RT30, -1);               // 20 kHz
    EXPECT_NEAR(results[36].NoiseMargin, window - 5 / (20000 * k), 1e-15);
    EXPECT_EQ(results[36].RT30, results[9].RT30);
}

}  // namespace
}  // namespace velquor
