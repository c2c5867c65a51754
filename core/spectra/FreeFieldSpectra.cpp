#include "core/spectra/FreeFieldSpectra.h"

#include <algorithm>
#include <array>

#include "core/host/PluginHost.h"
#include "core/shared/SharedTypes.h"
#include "core/spectra/WindowedTransform.h"
#include "platform/MessageBox.h"

namespace velquor {

bool SubtractionIndexWeighting = true;

namespace {

std::array<Extended, SubtractionWorkLast + 1> work{};

// Shows a report unless it is the one shown last; a served request clears it.
// These run after every pass, so a lasting problem must not raise a box each time.
class OnceReporter {
public:
    void Report(const std::string& text) {
        if (text == last_) return;
        last_ = text;
        ShowMessageOverPlugins(text, MsgType::Error);
    }
    void Clear() { last_.clear(); }

private:
    std::string last_;
};

OnceReporter subtractionReports, transmissionReports;

bool IsBank(int bank) { return bank >= 0 && bank < DataBankCount; }

std::string BankRefusal(const char* what, int first, int second) {
    return std::string(what) + " spectra not computed: destination banks " + std::to_string(first) + " and " +
           std::to_string(second) + " must lie in 0..4";
}

}  // namespace

void SubtractionSpectra(int refStart, int refEnd, int offset, int diffStart, int diffEnd, int refFftStart,
                        int refFftEnd, int diffBank, int refBank, const std::string& windowName) {
    if (!IsBank(diffBank) || !IsBank(refBank)) {
        subtractionReports.Report(BankRefusal("Subtraction", diffBank, refBank));
        return;
    }
    if (!FreeFieldIr.Loaded) {
        subtractionReports.Report("Subtraction spectra not computed: no free-field reference is loaded");
        return;
    }
    if (FreeFieldIr.PeakValue == 0 || IrPeak1 == 0) {
        subtractionReports.Report(
            "Subtraction spectra not computed: the free-field reference or the impulse response has a zero peak");
        return;
    }
    subtractionReports.Clear();

    work.fill(0);
    const int o = FreeFieldIr.PeakIndex + offset - IrPeakIndex1;
    const Extended r = FreeFieldIr.PeakValue / IrPeak1;
    const SampleSource reference{FreeFieldIrData.data(), FreeFieldIrElements, 1, o};
    const long long first = std::max(refStart, 0);
    const long long last = std::min(refEnd, SubtractionWorkLast);
    for (long long i = first; i <= last; ++i) {
        const long long position = i + o;
        if (position < 0 || position >= FreeFieldIrElements) continue;
        work[i] = ImpulseResponse1[i] - FreeFieldIrData[position] / r;
    }

    const SampleSource difference{work.data(), SubtractionWorkLast + 1, 1, 0};
    WindowedTransform(difference, diffStart, diffEnd, windowName, diffBank,
                      [](int i) { return SubtractionIndexWeighting ? Extended(i) : Extended(1); });
    WindowedTransform(reference, refFftStart, refFftEnd, windowName, refBank, [r](int) { return 1 / r; });
}

void TransmissionSpectra(int aStart, int aEnd, int bStart, int bEnd, int aBank, int bBank,
                         const std::string& windowName) {
    if (!IsBank(aBank) || !IsBank(bBank)) {
        transmissionReports.Report(BankRefusal("Transmission", aBank, bBank));
        return;
    }
    transmissionReports.Clear();
    WindowedTransform(ImpulseResponseChannel(0), aStart, aEnd, windowName, aBank);
    const SampleSource reference{FreeFieldIrData.data(), FreeFieldIrElements, 1, 0};
    WindowedTransform(reference, bStart, bEnd, windowName, bBank);
}

void ResetFreeFieldSpectraReports() {
    subtractionReports.Clear();
    transmissionReports.Clear();
}

}  // namespace velquor
