// Loading and binding bin1/Prelith.so, and the scale contract that the pass
// processing relies on, run through the program's own arrays.

#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "core/shared/SignalOrder.h"
#include "core/signal/PrelithBinding.h"
#include "platform/MessageBox.h"
#include "tests/support/TestSupport.h"

namespace velquor {
namespace {

std::array<std::int32_t, InSamplesElements> inSamples;  // one channel, as the engine holds it

// Points ExecutableFolder() at the build's bin folder, where bin1/Prelith.so is built.
class PrelithBindingTest : public test::IsolatedEnvironment {
protected:
    void SetUp() override
    {
        IsolatedEnvironment::SetUp();
        if (const char* old = std::getenv("VQ_BIN_DIR")) oldBin_ = old;
        setenv("VQ_BIN_DIR", BuildBin, 1);
    }
    void TearDown() override
    {
        UnloadPrelith();
        if (oldBin_) setenv("VQ_BIN_DIR", oldBin_->c_str(), 1); else unsetenv("VQ_BIN_DIR");
        IsolatedEnvironment::TearDown();
    }
    static constexpr const char* BuildBin = VQ_BUILD_BIN_DIR;
    std::optional<std::string> oldBin_;
};

bool NothingBound()
{
    const PrelithExports& e = Prelith();
    return !PrelithLoaded() && !e.ag && !e.aa && !e.ab && !e.ac && !e.ad && !e.ae && !e.af;
}

TEST_F(PrelithBindingTest, BindsTheSevenExportsOfTheBuiltLibrary)
{
    EXPECT_EQ(PrelithPath(), std::filesystem::path(BuildBin) / "bin1" / "Prelith.so");
    ASSERT_TRUE(LoadPrelith());
    const PrelithExports& e = Prelith();
    EXPECT_TRUE(e.ag && e.aa && e.ab && e.ac && e.ad && e.ae && e.af);
    EXPECT_TRUE(LoadPrelith());  // already loaded
    EXPECT_TRUE(testing_hooks::ShownMessages().empty());
    UnloadPrelith();
    EXPECT_TRUE(NothingBound());
}

// The program sizes its buffers and plans its passes from SignalOrderOfType;
// the library builds the sequence from its own table. They must agree.
TEST_F(PrelithBindingTest, TheLibraryAndTheProgramGiveEachMlsTypeTheSameOrder)
{
    ASSERT_TRUE(LoadPrelith());
    for (int type = 0; type < FirstNonMlsSignalType; ++type) {
        std::int32_t index = 0;
        std::array<std::int32_t, MLSTableEntries> orders{}, taps{};
        Prelith().ag(type, &index, orders.data(), taps.data());
        ASSERT_EQ(index, type + 1);
        EXPECT_EQ(orders[index - 1], SignalOrderOfType(type)) << "type " << type;
        EXPECT_NE(taps[index - 1], 0) << "type " << type;
    }
}

TEST_F(PrelithBindingTest, AMissingOrBrokenLibraryIsReportedByNameAndNothingIsBound)
{
    struct Case {
        const char* what;
        const char* content;  // nullptr: no file; "partial": six of the seven exports
        const char* expected;
    };
    const Case cases[] = {
        {"no file", nullptr, "MLS library not found: "},
        {"not a library", "this is text", "Cannot load the MLS library "},
        {"export missing", "partial", "does not export \"ae\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir bin;
        setenv("VQ_BIN_DIR", bin.path().c_str(), 1);
        const std::filesystem::path file = bin / "bin1/Prelith.so";
        std::filesystem::create_directories(file.parent_path());
        if (c.content && std::string(c.content) == "partial") {
            std::filesystem::copy_file(PARTIAL_PRELITH_FILE, file);
        } else if (c.content) {
            test::WriteFileBytes(file, c.content);
        }
        testing_hooks::ClearShownMessages();

        EXPECT_FALSE(LoadPrelith());
        EXPECT_TRUE(NothingBound());
        const auto shown = testing_hooks::ShownMessages();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].type, MsgType::Error);
        EXPECT_NE(shown[0].text.find(file.string()), std::string::npos) << shown[0].text;
        EXPECT_NE(shown[0].text.find(c.expected), std::string::npos) << shown[0].text;
    }
}

// A unity-gain loopback, processed as the pass processing does: the response
// peaks at element 1 + delay with the played amplitude in full-scale units.
struct Loopback {
    int type;
    int levelPercent;
    int bits;  // 16, or 24 (entering as sample * 256, divided by 65536)
};

class LoopbackScale : public PrelithBindingTest, public ::testing::WithParamInterface<Loopback> {};

TEST_P(LoopbackScale, PeaksAtTheDelayWithTheOutputLevel)
{
    const Loopback lb = GetParam();
    ASSERT_TRUE(LoadPrelith());
    const PrelithExports& p = Prelith();

    p.ag(lb.type, &MLSOrderIndex, MLSOrderTable.data(), MLSParamTable.data());
    const int order = MLSOrderTable[MLSOrderIndex - 1];
    const int n = 1 << order;
    const int period = n - 1;
    MLSStart = 0;
    MLSLimit = MLSArrayCapacity;
    p.aa(&MLSOrderIndex, MLSOrderTable.data(), &MLSStart, MLSParamTable.data(), MLSSequence.data(),
         MlsWorkArea.data(), &MLSLimit);
    p.ab(MLSSequence.data(), n);

    // The builder's amplitude, the word the card records, and that word in 16-bit units.
    const long double fullWord = lb.bits == 16 ? 32767.0L : 8388607.0L;
    const long long amplitude = std::llround(lb.levelPercent * fullWord / 100);
    const long double unit = lb.bits == 16 ? amplitude : amplitude * 256.0L / 65536.0L;
    const int delay = 37 + lb.type;
    auto recorded = [&](int t) {  // played sample t - delay
        const int i = ((t - delay) % period + period) % period;
        return MLSSequence[static_cast<std::size_t>(i) + 1] == -1 ? unit : -unit;
    };

    const long double scopePeak = unit / FullScaleValue;  // ConstantMolt 1
    InSamplesScale1 = std::min(16.0L, 2147483640.0L / (std::fabs(scopePeak * FullScaleValue) * n));
    inSamples[0] = inSamples[1] = 0;
    for (int k = 2; k <= n; ++k) inSamples[k] = static_cast<std::int32_t>(std::llround(recorded(k - 2) * InSamplesScale1));
    p.ac(inSamples.data(), MlsWorkArea.data(), n);
    p.ad(inSamples.data(), n, order);
    p.ae(inSamples.data(), MlsWorkArea.data(), n);
    for (int i = 0; i <= n; ++i) ImpulseResponseWork[i] = inSamples[i] / IrFullScaleValue;
    std::int32_t peakIndex = 0;
    Extended peak = 0;
    p.af(ImpulseResponseWork.data(), n, &peakIndex, &peak, &InSamplesScale1, 0, 1);

    // Rounding the gain-scaled recording to integers is the only error.
    const long double precision = 1 / (2 * unit * InSamplesScale1);
    EXPECT_EQ(peakIndex, 1 + delay);
    EXPECT_NEAR(peak, unit / FullScaleValue, precision);
    EXPECT_NEAR(ImpulseResponseWork[1 + delay], unit / FullScaleValue, precision);
    EXPECT_NEAR(peak, lb.levelPercent / 100.0L, 1e-4L);
    int elsewhere = 0;
    for (int i = 0; i <= n; ++i) elsewhere += i != 1 + delay && std::fabs(ImpulseResponseWork[i]) > precision;
    EXPECT_EQ(elsewhere, 0);
}

INSTANTIATE_TEST_SUITE_P(OrdersAndLevels, LoopbackScale,
                         ::testing::Values(Loopback{0, 100, 16}, Loopback{0, 50, 16}, Loopback{1, 100, 16},
                                           Loopback{3, 100, 16}, Loopback{5, 50, 16}, Loopback{8, 100, 16},
                                           Loopback{12, 100, 16}, Loopback{14, 50, 16}, Loopback{18, 100, 16},
                                           Loopback{19, 100, 16}, Loopback{19, 50, 16}, Loopback{19, 100, 24},
                                           Loopback{2, 50, 24}));

}  // namespace
}  // namespace velquor
