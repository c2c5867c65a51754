#include "core/dsp/CompensationTables.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "core/dsp/ComplexOp.h"
#include "core/dsp/PolyFit.h"
#include "core/dsp/WeightingCurves.h"
#include "core/shared/SettingsStore.h"
#include "platform/MessageBox.h"
#include "platform/NumberFormat.h"
#include "platform/Paths.h"
#include "platform/math/ComplexFFT.h"

namespace velquor {

CompensationTable WeightingCurve{};
CompensationTable MicCompCurve{};

namespace {

constexpr int kMicCompPoints = 15;
constexpr std::int64_t kMicCompTopHz = 48000;
// File frequencies are clamped to this before rounding: far past any entry, far inside int64.
constexpr Extended kFrequencyLimit = 1e8L;

bool ValidOrderAndRate(int order, int sampleRate) {
    return order >= 0 && order <= MaxFftOrder && sampleRate > 0;
}

// Element k sits at (k - 1) x rate / N. The last element whose bin lies at
// or below hz Hz, exactly in integers.
std::int64_t LastElementAtOrBelow(std::int64_t hz, std::int64_t n, std::int64_t rate) {
    return hz < 0 ? 0 : hz * n / rate + 1;
}

Extended ElementFrequency(int k, std::int64_t n, int rate) {
    return static_cast<Extended>(static_cast<std::int64_t>(k - 1) * rate) / static_cast<Extended>(n);
}

// The element a whole frequency writes: the nearest, round(hz / df + 1).
std::int64_t NearestElement(std::int64_t hz, std::int64_t n, int rate) {
    return Round(static_cast<Extended>(hz) * static_cast<Extended>(n) / rate + 1);
}

// Entries of the elements that lowHz to highHz (whole hertz) write := value;
// with bins finer than 1 Hz also the elements between two whole hertz.
void FillRange(std::int64_t lowHz, std::int64_t highHz, Extended value, std::int64_t n, int rate) {
    const std::int64_t first = std::max<std::int64_t>(1, NearestElement(lowHz, n, rate));
    const std::int64_t last = std::min<std::int64_t>(CompensationTableLast, NearestElement(highHz, n, rate));
    for (std::int64_t k = first; k <= last; ++k) MicCompCurve[static_cast<std::size_t>(k)] = value;
}

std::int64_t WholeHertz(Extended f) {
    return Round(std::clamp(f, -kFrequencyLimit, kFrequencyLimit));
}

// A gain factor that a double holds as a finite number other than 0.
bool FitsADouble(Extended factor) {
    const double d = static_cast<double>(factor);
    return std::isfinite(d) && d != 0.0;
}

void BuildFromPolynomial(std::int64_t n, int rate, std::span<const int> freqs, std::span<const int> gains,
                         int degree, int gain) {
    double coefs[MaxPolyFitDegree + 1];
    if (PolyFit(freqs, gains, kMicCompPoints, degree, coefs)) return;
    const std::int64_t last = std::min<std::int64_t>(CompensationTableLast, LastElementAtOrBelow(kMicCompTopHz, n, rate));
    std::vector<Extended> entries(static_cast<std::size_t>(std::max<std::int64_t>(last + 1, 0)), 0.0L);
    for (int k = 2; k <= last; ++k) {
        const Extended f = ElementFrequency(k, n, rate);
        Extended p = 0.0L;
        for (int j = degree; j >= 0; --j) p = p * f + coefs[j];
        // Past the points (above 22 kHz at 96 kHz) a polynomial can run off to
        // levels whose factors a double cannot hold: the spectra would become
        // infinities or zeros. Such a fit is treated as a failed one. Entries
        // past half the rate are never applied.
        if (k <= n / 2 + 1 && !FitsADouble(GainFactorDb(-(gain + p)))) return;
        entries[static_cast<std::size_t>(k)] = -(gain + p);
    }
    for (int k = 2; k <= last; ++k) MicCompCurve[static_cast<std::size_t>(k)] = entries[static_cast<std::size_t>(k)];
}

std::string Trimmed(const std::string& line) {
    const auto first = line.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return line.substr(first, line.find_last_not_of(" \t\r\n") - first + 1);
}

void ReportBadNumber(const std::string& text) {
    MessageDlg("'" + text + "' is not a valid floating point value", MsgType::Error);
}

// The next point (frequency line, response line) of the data file. False at
// the end of the file, and, after the parser's message, at a line that is no
// number or a frequency without its response.
bool ReadPoint(std::ifstream& in, Extended& freq, Extended& gain, bool& failed) {
    Extended values[2];
    for (int i = 0; i < 2; ++i) {
        std::string line;
        if (!std::getline(in, line)) {
            if (i == 1) ReportBadNumber("");
            failed = i == 1;
            return false;
        }
        const std::string text = Trimmed(line);
        const auto parsed = TryStrToFloat(text);
        if (!parsed || !std::isfinite(*parsed)) {
            ReportBadNumber(text);
            failed = true;
            return false;
        }
        // A response whose factor leaves the range of a double would turn the
        // spectrum into infinities or zeros.
        if (i == 1 && !FitsADouble(GainFactorDb(-*parsed))) {
            MessageDlg("'" + text + "' dB is beyond the range of a microphone response", MsgType::Error);
            failed = true;
            return false;
        }
        values[i] = *parsed;
    }
    freq = values[0];
    gain = values[1];
    return true;
}

// The staircase of the manufacturer's points: each segment takes the value of
// its starting point and the next segment overwrites their shared end. The
// points are taken in rising frequency (a file listed from the top down would
// otherwise leave every segment empty and hold the lowest point's response
// over the whole band); points of equal frequency keep their file order. A bad
// line keeps the points before it, without the extension past the last one.
void BuildFromDataFile(std::ifstream& in, std::int64_t n, int rate) {
    struct Point {
        Extended freq, gain;
    };
    std::vector<Point> points;
    bool failed = false;
    Extended freq = 0, gain = 0;
    while (ReadPoint(in, freq, gain, failed)) points.push_back({freq, gain});
    if (points.empty()) return;
    std::stable_sort(points.begin(), points.end(), [](const Point& a, const Point& b) { return a.freq < b.freq; });

    const Extended nyquist = static_cast<Extended>(rate) / 2.0L;
    if (points.front().freq < nyquist) FillRange(0, WholeHertz(points.front().freq), -points.front().gain, n, rate);
    for (std::size_t i = 1; i < points.size(); ++i)
        FillRange(WholeHertz(points[i - 1].freq), WholeHertz(points[i].freq), -points[i - 1].gain, n, rate);
    const Point& last = points.back();
    if (!failed && nyquist >= last.freq) FillRange(WholeHertz(last.freq), WholeHertz(nyquist), -last.gain, n, rate);
}

bool ApplyTable(const CompensationTable& table, int bank, int order, int sampleRate) {
    // Up to order 17 every entry read (up to N/2) lies inside the table.
    if (bank < 0 || bank >= DataBankCount || order < 0 || order > 17 || sampleRate <= 0) return false;
    const long n = 1L << order;
    DataBankArray& d = DataBank[bank];
    for (long k = 2; k <= n / 2; ++k) {
        const Extended factor = GainFactorDb(static_cast<double>(table[k]));
        ScaleComplex(d[k], factor);
        ScaleComplex(d[n + 2 - k], factor);
    }
    if (n >= 2) ScaleComplex(d[n / 2 + 1], GainFactorDb(static_cast<double>(table[n / 2])));
    return true;
}

}  // namespace

void ClearCompensationTable(CompensationTable& table) { table.fill(0.0L); }

bool BuildWeightingTable(int WeightingType, int Order, int SampleRate) {
    if (!ValidOrderAndRate(Order, SampleRate)) return false;
    const std::int64_t n = std::int64_t{1} << Order;
    const std::int64_t last = std::min<std::int64_t>(n / 2 + 1, CompensationTableLast);
    for (int k = 2; k <= last; ++k)
        WeightingCurve[static_cast<std::size_t>(k)] = WeightingLevel(WeightingType, ElementFrequency(k, n, SampleRate));
    return true;
}

bool ApplyWeightingTable(int Bank, int Order, int SampleRate) {
    return ApplyTable(WeightingCurve, Bank, Order, SampleRate);
}

bool ApplyMicCompensation(int Bank, int Order, int SampleRate) {
    return ApplyTable(MicCompCurve, Bank, Order, SampleRate);
}

std::string MicCompensationDataFile() {
    return (ExecutableFolder() / "Data" / "Microphone Compensation Data.txt").string();
}

bool BuildMicCompensation(int Order, int SampleRate, std::span<const int> Freqs, std::span<const int> Gains,
                          int Degree, int Gain) {
    if (!ValidOrderAndRate(Order, SampleRate)) return false;
    const std::int64_t n = std::int64_t{1} << Order;
    if (MicCompMode == 1) {
        std::ifstream in(MicCompensationDataFile());
        if (!in) {
            MessageDlg("Please check the Manufacturer Microphone Compensation Data File", MsgType::Error);
            return false;
        }
        BuildFromDataFile(in, n, SampleRate);
        return true;
    }
    BuildFromPolynomial(n, SampleRate, Freqs, Gains, Degree, Gain);
    return true;
}

}  // namespace velquor
