#pragma once
// The value a frequency window draws for one FFT bin.
//
// Levels: a full-scale sine whose bin holds N/2 shows 1.0 on "Module (Lin.)"
// with the Rectangular window; windows with a coherent gain g below 1 are
// divided by g so that a sine keeps its level. dB values are 10 log10 of the
// power; a bin of zero power shows 0 dB.

#include <cstdint>
#include <functional>
#include <string>

#include "core/scales/SpectrumViewState.h"
#include "core/shared/SharedTypes.h"

namespace velquor {

// Coherent gain of a "Full-" window by name (1 for every other window).
Extended WindowCoherentGain(const std::string& windowName);

// The host's GetPlugViewValue call for a plug-in window: (library file name,
// bin, slot) -> value. The plug-in host sets it; while it is unset a plug-in
// Y axis shows 0, as for a plug-in without that export.
using PlugViewValueFunction = std::function<Extended(const std::string& fileName, ComplexValue bin, int slot)>;
extern PlugViewValueFunction PlugViewValueHook;

// Reads CurrentWindowName, AmpliCalibration.ConstantMoltSpec, TransFuncMeas
// and SignalAmplitmVolt. n is the FFT length; freq does not enter the result.
// A non-positive ConstantMoltSpec counts as 1 and a non-positive
// SignalAmplitmVolt as 1000 mV (their defaults), so a bad setting never
// divides by zero. An unknown Y axis or scale code gives 0, and so does a
// level (magnitude, real or imaginary part) with n below 1.
Extended BinDisplayValue(int kind, const ComplexValue& bin, const Spectrum_ViewState& viewState, int n,
                         Extended freq);

// The same for many bins of one drawing: the settings are read once, when
// the kernel is made. dB values take their logarithm in double precision
// where the power fits a double (a drawing cannot show the difference).
class BinDisplayKernel {
public:
    BinDisplayKernel(int kind, const Spectrum_ViewState& viewState, int n);
    Extended operator()(const ComplexValue& bin) const;

private:
    int kind_;
    std::uint8_t yAxis_, yScale_;
    int n_;
    Extended gain_;          // window coherent gain
    Extended powerFactor_;   // power of the shown level per |bin|^2
    double powerFactorDouble_ = 0;
    Extended partFactor_;    // real or imaginary part to its shown value
};

}  // namespace velquor
