#pragma once
// The probe calibration: for each FFT size of the analysis, the channel
// ratio measured on a known resistor Rcal, stored as ratio x 2 R1 / Rcal, so
// that a later ratio divided by it and multiplied by 2 R1 reads in ohms.
//
// Calibration file (.cal), little-endian, 1,015,912 bytes: the rate (int32),
// then for N = 4096, 8192, 16384, 32768, 65536 an int32 that readers skip
// (written as N) and entries k = 0..N/2 as two float64 (real, imaginary).
// A file of another size or rate is refused and changes nothing.

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/math/ComplexValue.h"
#include "platform/math/Extended.h"

namespace velquor::ombrix {

class ImpedanceAnalysis;
struct AnalysisSettings;

constexpr int CalibrationSizes = 5;
constexpr std::size_t CalFileBytes = 1015912;

struct ProbeCalibration {
    ProbeCalibration();

    // Curves[i] belongs to N = 4096 << i and holds entries 0..N+32; zero at start.
    std::array<std::vector<ComplexValue>, CalibrationSizes> Curves;
    std::vector<ComplexValue> Current;  // the curve of the analysed size, entries 0..65,536 used
    bool Calibrated = false;            // the status: a calibration was computed or loaded
    int Rate = 0;                       // Hz the curves were measured at (0 while unknown)
    Extended Resistor = 8.5;            // Rcal, ohms

    std::vector<ComplexValue>& CurveOfSize(int n);  // n limited to 4096..65536
    // Current := (1, 0) in entries 0..65,536 (the window's start state).
    void ResetCurrent();
    // Every entry of every curve and of Current := (1, 0); uncalibrated.
    void Clear();
    // Current := entries 0..n of the curve of size n, the rest 0.
    void SelectCurrent(int n);
};

// Does nothing (false) when the banks hold no samples but the curve holds a
// loaded impedance: there is nothing to calibrate on.
bool CalibrationCommandAllowed(const ImpedanceAnalysis& analysis);

// Computes all five curves from the banks as they stand (no alignment) with
// the resistor's channel ratio, then selects the curve of the window's size.
// `progress` sees " Computing calibration (65536 points) " and so on. False,
// and nothing changed, when the command is not allowed or Rcal is not above 0.
bool CalibrateNow(ImpedanceAnalysis& analysis, ProbeCalibration& calibration, const AnalysisSettings& settings,
                  const std::function<void(const std::string&)>& progress = {});

enum class CalFileStatus { Loaded, CannotOpen, NotRecognized, RateMismatch };
// Reads a whole .cal file into the curves (entries above N/2 keep their
// contents) unless it is refused. `message` gets the text to show.
CalFileStatus ReadCalFile(const std::filesystem::path& file, int sampleRate, ProbeCalibration& calibration,
                          std::string& message);
// The file names the rate the curves were measured at; `sampleRate` only
// while there is none (an uncalibrated probe).
bool WriteCalFile(const std::filesystem::path& file, int sampleRate, const ProbeCalibration& calibration);

}  // namespace velquor::ombrix
