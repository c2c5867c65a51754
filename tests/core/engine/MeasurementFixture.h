#pragma once
// Fixture of the measurement-cycle tests: the simulated card in virtual time,
// a fresh installation's settings, Prelith, and a recording main window.

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/engine/EngineValues.h"
#include "core/engine/InputBlockProcessing.h"
#include "core/engine/MeasurementCycle.h"
#include "core/engine/MeasurementSetup.h"
#include "core/engine/MeasurementState.h"
#include "core/engine/SimulatedCardSettings.h"
#include "core/engine/Transport.h"
#include "core/engine/WaveIO.h"
#include "core/host/MainWindowHost.h"
#include "core/host/PluginHost.h"
#include "core/host/SamplingInfoHost.h"
#include "core/host/SettingsWindowHost.h"
#include "core/shared/SettingsStore.h"
#include "core/signal/PrelithBinding.h"
#include "platform/MessageBox.h"
#include "platform/wave/DeviceModels.h"
#include "platform/wave/SimulatedCard.h"
#include "platform/wave/WaveCard.h"
#include "tests/core/engine/EngineTestSupport.h"
#include "tests/support/HostDoubles.h"

namespace velquor::test {

class MeasurementCycleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(LoadPrelith()) << PrelithPath();
        LoadSettings();  // a fresh installation: 4K MLS, 48 kHz, mono 16-bit, 4 averages, 50 %
        SetMainWindowHost(&display_);
        SetSamplingInfoHost(nullptr);
        InstallMeasurementEngine();
        IrWindowCount = 1;  // the impulse response is shown, so it is computed
        SpecWindowCount = ScopeWindowCount = 0;
    }
    void TearDown() override {
        SetAsyncRestartEnabled(false);
        SetMainWindowHost(nullptr);
        SetSamplingInfoHost(nullptr);
        ClearHosts();
        IrWindowCount = 0;
        ScopeSelection = IrSelectionA = IrSelectionB = TimeSelection{};  // a spectrum test sets its own
        EngineTest::TearDown();
    }

    void useCard(const std::string& model, double gain, int latency) {
        Settings().WriteString("SimulatedCard", "Model", model);
        Settings().WriteFloat("SimulatedCard", "Gain", gain);
        Settings().WriteInteger("SimulatedCard", "Latency", latency);
        Settings().WriteFloat("SimulatedCard", "NoiseLevel", NoiseOffLevel);
    }

    // A zero-latency loopback of `gain`, averaging `blocks` passes, offset kept:
    // each pass's response is then gain x 0.5 at one lag and nothing elsewhere.
    void averageLoopback(double gain, int blocks) {
        useCard("Loopback", gain, 0);
        RemoveOffset = false;
        AverageRepeat = true;
        BlocksToBeAveraged = blocks;
    }

    // Starts a cycle with the current settings; false (with the reason) when it did not start.
    bool startCycle() {
        ApplyMeasurementSettings();
        const CycleCommandResult started = SampAndMLSCycle();
        for (const auto& m : testing_hooks::ShownMessages()) ADD_FAILURE() << "message: " << m.text;
        testing_hooks::ClearShownMessages();
        if (started != CycleCommandResult::Started) {
            ADD_FAILURE() << "not started: " << static_cast<int>(started) << " " << WaveIOStatus;
            return false;
        }
        return true;
    }

    // Runs the card in virtual time for about `frames` frames, delivering its messages.
    static void advance(int frames) {
        for (int done = 0; done < frames; done += 2048) {
            SimulatedCard::Advance(2048);
            ProcessPostedMessages();
        }
    }

    // Runs a whole cycle in virtual time until it has ended.
    bool runCycle() {
        if (!startCycle()) return false;
        // The output outlasts the recording by two periods and then ends by itself.
        for (int step = 0; step < 200000 && (Recording || Playing); ++step) {
            SimulatedCard::Advance(2048);
            ProcessPostedMessages();
        }
        return !Recording && !Playing;
    }

    // Index (1..N) and value of the largest response element, and the
    // largest magnitude elsewhere relative to it, in dB.
    struct Peak { int index; Extended value; Extended restDb; };
    static Peak peakOf(const ImpulseResponseData& ir, int n, int exclude = 0) {
        Peak p{1, 0, 0};
        for (int i = 1; i <= n; ++i)
            if (std::fabs(ir[i]) > std::fabs(p.value)) p = {i, ir[i], 0};
        Extended rest = 0;
        for (int i = 1; i <= n; ++i) {
            const int d = std::abs(i - p.index);
            if (std::min(d, n - d) <= exclude) continue;
            rest = std::max(rest, std::fabs(ir[i]));
        }
        p.restDb = rest > 0 ? 20 * std::log10(rest / std::fabs(p.value)) : -400;
        return p;
    }

    // The latency that brings lag 0 of the current format to element 1,
    // measured with a zero-latency loopback.
    int latencyToFirstElement() {
        useCard("Loopback", 1.0, 0);
        if (!runCycle()) return 0;
        const int period = MLSLength - 1;
        return (period - (peakOf(ImpulseResponse1, MLSLength).index - 1)) % period;
    }

    // Largest deviation of the measured response (lag j at element 1 + j)
    // from `expected`, in dB of the expected peak.
    static double responseDeviationDb(const ImpulseResponseData& measured, const std::vector<double>& expected) {
        Extended peak = 0, error = 0;
        for (std::size_t j = 0; j < expected.size(); ++j) {
            peak = std::max(peak, static_cast<Extended>(std::fabs(expected[j])));
            error = std::max(error, std::fabs(measured[1 + j] - expected[j]));
        }
        return static_cast<double>(20 * std::log10(error / peak));
    }

    // Largest deviation, in dB, of selection A's spectrum (DataBank[1], over
    // n points at 48 kHz) from the spectrum of `expected`, 100 Hz to 10 kHz.
    static double spectrumDeviationDb(const std::vector<double>& expected, int n) {
        const double binHz = 48000.0 / n;
        double worstDb = 0;
        for (int k = static_cast<int>(std::ceil(100 / binHz)); k * binHz <= 10000; ++k) {
            std::complex<double> h = 0;
            for (std::size_t j = 0; j < expected.size(); ++j)
                h += expected[j] * std::polar(1.0, -2 * M_PI * k * static_cast<double>(j) / n);
            const ComplexValue& bin = DataBank[1][k + 1];
            const double measuredDb = 20 * std::log10(std::hypot(bin.Re, bin.Im));
            worstDb = std::max(worstDb, std::fabs(measuredDb - 20 * std::log10(std::abs(h))));
        }
        return worstDb;
    }

    RecordingDisplay display_;
};

}  // namespace velquor::test
