#include "core/spectra/WindowedTransform.h"

#include <algorithm>

#include "core/dsp/WindowFunctions.h"
#include "core/shared/SettingsStore.h"
#include "platform/math/ComplexFFT.h"

namespace velquor {

SampleSource ScopeChannel(int channel) {
    if (PcmInChannels == 2) return {ScopeData.data(), ScopeDataElements, 2, channel == 1 ? 1 : 0};
    return {ScopeData.data(), ScopeDataElements, 1, 0};
}

SampleSource ImpulseResponseChannel(int channel) {
    const ImpulseResponseData& ir = channel == 1 ? ImpulseResponse2 : ImpulseResponse1;
    return {ir.data(), ImpulseResponseElements, 1, 0};
}

void WindowedTransform(const SampleSource& source, int start, int end, const std::string& windowName, int bank) {
    WindowedTransform(source, start, end, windowName, bank, [](int) { return Extended{1}; });
}

namespace detail {

int ClearTransformRange(int bank) {
    const int n = 1 << FFTOrder();
    std::fill_n(DataBank[bank].begin(), std::min(n + 2, DataBankElements), ComplexValue{});
    return n;
}

void SetWindowedSample(int bank, int element, int selectionLength, const std::string& windowName, Extended sample) {
    if (element < 0 || element >= DataBankElements) return;
    DataBank[bank][element].Re = static_cast<double>(WindowWeight(element, selectionLength, windowName) * sample);
}

void TransformBank(int bank) { ComplexFFT(DataBank[bank], FFTOrder()); }

}  // namespace detail

}  // namespace velquor
