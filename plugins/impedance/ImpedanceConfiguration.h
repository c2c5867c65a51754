#pragma once
// The plug-in's configuration INI file: window settings and Thiele/Small
// inputs. The loader hands back every key (a missing one at its default);
// the window applies them in the order of the fields below.

#include <filesystem>

#include "platform/math/Extended.h"
#include "plugins/impedance/ImpedanceMath.h"

namespace velquor::ombrix {

constexpr const char* ConfigurationHeaderSection = "Velquor - Impedance Plugin Configuration File";

struct ImpedanceConfiguration {
    // "Impedance"
    Extended CalibrationResistor = 8.5;
    int PartitiveResistor = 1000, OffsetImp = 0, RangeImp = 48, ImpedWinType = 0, FFTBox = 0;
    bool PlotPhase = true;
    // "Global"
    int TopGraph = 0, RangeGraph = 100, YZoom = 100;
    bool AutoScCheck = true;
    int MinTimeSpin = 0, MaxTimeSpin = 10, TotTimeSpin = 10, MinFreqSpin = 20, MaxFreqSpin = 20000;
    int Smooth = 0, MifFreq = 20;
    bool LogCheck = true, WhiteCheck = false;
    int ViewData = 0, ConfMode = 0;
    // "TSinput"
    Extended Re = NotSet, FreqGetRe = 20, Sd = NotSet, Diameter = NotSet;
    int TSComputMode = 0;
    Extended Ma = NotSet, Vt = NotSet;
};

ImpedanceConfiguration ReadImpedanceConfiguration(const std::filesystem::path& file);
// False when the file cannot be written.
bool WriteImpedanceConfiguration(const std::filesystem::path& file, const ImpedanceConfiguration& c);

}  // namespace velquor::ombrix
