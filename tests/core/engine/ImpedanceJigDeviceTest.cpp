// The simulated card's "Impedance" jig: its branch responses against the
// closed form, its settings, and a measurement through the card that the
// impedance analysis turns back into the load.

#include <complex>
#include <numbers>

#include "core/engine/ImpedanceJigDevice.h"
#include "core/shared/SignalOrder.h"
#include "plugins/impedance/ImpedanceComputation.h"
#include "tests/core/engine/MeasurementFixture.h"

namespace velquor::test {
namespace {

std::complex<double> ResponseAt(const std::vector<double>& h, double f, int rate) {
    std::complex<double> sum = 0;
    for (std::size_t j = 0; j < h.size(); ++j)
        sum += h[j] * std::polar(1.0, -2 * std::numbers::pi * f * static_cast<double>(j) / rate);
    return sum;
}

TEST(ImpedanceJigTest, EachBranchIsItsClosedFormUpToTwentyKilohertz) {
    ImpedanceJig driver, boxed, swapped, resistor;
    boxed.BoxVolumeLitres = 16.6;
    boxed.AddedMassGrams = 5;
    swapped.Wiring = 2;
    resistor.ResistorLoad = true;
    for (const ImpedanceJig* jig : {&driver, &boxed, &swapped, &resistor}) {
        for (int channel = 0; channel < 2; ++channel) {
            const std::vector<double> h = JigBranchResponse(*jig, channel, 48000);
            EXPECT_EQ(h.size(), 65536u);
            // Off the sampling grid too: the response has died out well within the FIR.
            for (double f : {3.3, 20.0, 47.77, 55.0, 121.1, 1000.0, 7777.7, 19999.0}) {
                const std::complex<double> expected =
                    JigBranch(*jig, channel, f) * std::polar(1.0, -2 * std::numbers::pi * f * JigDelay / 48000);
                EXPECT_LT(std::abs(ResponseAt(h, f, 48000) - expected), 1e-5) << f << " Hz, channel " << channel;
            }
        }
    }
    // Input 1 across the load, input 2 across R1; wiring 2 swaps them.
    EXPECT_NEAR(std::abs(JigBranch(driver, 0, 1e-3)), 6.0 / 1006, 1e-9);
    EXPECT_EQ(JigBranch(swapped, 0, 100), JigBranch(driver, 1, 100));
    EXPECT_DOUBLE_EQ(JigLoadImpedance(resistor, 440).real(), 8.5);
}

class ImpedanceJigDeviceTest : public MeasurementCycleTest {
protected:
    // One cycle of MLS order 16, 24 bits, through the jig, into the analysis.
    void measure(const std::string& load) {
        Settings().WriteString("SimulatedCard", "JigLoad", load);
        ASSERT_TRUE(runCycle());
        auto& banks = *banks_;
        for (int b = 0; b < 2; ++b) {
            const auto& ir = b == 0 ? ImpulseResponse1 : ImpulseResponse2;
            std::fill(banks[b].begin(), banks[b].end(), 0.0L);
            std::copy_n(ir.begin(), MLSLength + 1, banks[b].begin());  // as the host hands them over
        }
        analysis_.TakeNewData(MLSLength);
        analysis_.ImpedanceComputed = false;
        ASSERT_TRUE(analysis_.ComputeImpedance(settings_, calibration_));
    }
    double worstError(const ImpedanceJig& jig) const {
        const double df = 48000.0 / analysis_.FFTSize;
        double worst = 0;
        for (int k = static_cast<int>(std::ceil(20 / df)); k * df <= 20000; ++k) {
            const std::complex<double> model = JigLoadImpedance(jig, k * df);
            const ComplexValue& z = analysis_.ImpedanceCurve[k];
            worst = std::max(worst, std::abs(std::complex<double>(z.Re, z.Im) - model) / std::abs(model));
        }
        return worst;
    }

    std::unique_ptr<ombrix::TimeBanks> banks_ = std::make_unique<ombrix::TimeBanks>();
    ombrix::ImpedanceAnalysis analysis_{*banks_};
    ombrix::ProbeCalibration calibration_;
    ombrix::AnalysisSettings settings_{4, ombrix::AnalysisWindow::RightHamming, 1000, 0, 0};
};

TEST_F(ImpedanceJigDeviceTest, MeasuredThroughTheCardTheLoadComesBackWithinAThousandth) {
    int order16 = 0;
    while (SignalOrderOfType(order16) != 16) ++order16;
    useCard(ImpedanceJigModelName, 1.0, 0);
    RemoveOffset = false;  // the offset removal would bend the lowest bins
    Settings().WriteInteger("MLS", "Type", order16);
    MLSType = order16;
    PcmInChannels = 2;
    PcmOutChannels = 1;
    PcmInBits = PcmOutBits = 24;
    PrepareMLS();
    PcmInBytesInBuffer = MLSLength * 2 * 3;
    WritePcmInFormat(2, 48000, 24, PcmInBytesInBuffer);
    WritePcmOutFormat(1, 48000, 24, PcmOutBytesInBuffer);
    BlocksToBeAveraged = 1;

    measure("Driver");
    const ImpedanceJig driver;
    EXPECT_LE(worstError(driver), 1e-3) << "uncalibrated";

    measure("Resistor");
    ASSERT_TRUE(ombrix::CalibrateNow(analysis_, calibration_, settings_));
    measure("Driver");
    EXPECT_LE(worstError(driver), 1e-3) << "calibrated on 8.5 ohm";
}

}  // namespace
}  // namespace velquor::test
