#include "dialogs/SetupGeometry.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/NumberFormat.h"

namespace velquor {

namespace {
// Lengths in metres; R is the path reflected at the surface.
struct Paths {
    double ab, il, r;
};
Paths paths(int ab, int ac, int il) { return {ab / 100.0, il / 100.0, (2.0 * ac - ab) / 100.0}; }
}  // namespace

double SpeedOfSound(int temperature) { return 331.4 * std::sqrt(1.0 + temperature / 273.0); }

double CharacteristicImpedance(int temperature) {
    return 352.989 / (temperature + 273.15) * SpeedOfSound(temperature);
}

std::optional<double> SpreadingFactor(int ab, int ac, int il) {
    const Paths p = paths(ab, ac, il);
    const double denominator = p.il * p.il + p.r * p.r;
    if (denominator == 0) return std::nullopt;
    return std::sqrt((p.il * p.il + p.ab * p.ab) / denominator);
}

std::optional<double> MicAngle(int ab, int ac, int il) {
    const Paths p = paths(ab, ac, il);
    const double length = std::sqrt(p.il * p.il + p.r * p.r);
    if (length == 0) return std::nullopt;
    if (p.il <= 0) return 0.0;
    return 90.0 - std::asin(p.r / length) * 180.0 / std::numbers::pi;
}

void SelectionsFromGeometry(int ab, int ac, int temperature, int rate, SampleRange& a, SampleRange& b) {
    const double direct = ab / 100.0, reflected = (2.0 * ac - ab) / 100.0;
    const double perMetre = rate / SpeedOfSound(temperature);
    // Sample positions: a distance beyond the int range must not wrap into a
    // selection that starts after its end or before the recording.
    const auto at = [perMetre](double metres) {
        return static_cast<int>(std::clamp<std::int64_t>(Round(metres * perMetre), 0, INT_MAX));
    };
    a = {at(direct), at(reflected)};
    b = {at(reflected), at(2 * reflected - direct)};
}

void GeometryFromSelections(int startA, int startB, int temperature, int rate, int& ab, int& ac) {
    const double c = SpeedOfSound(temperature);
    const double dA = c * startA / rate, dB = c * startB / rate;
    // Centimetres beyond the int range (far selections at a low rate) saturate
    // instead of wrapping into a wrong but plausible distance.
    const auto cm = [](double metres) {
        return static_cast<int>(std::clamp<std::int64_t>(Round(metres * 100), INT_MIN, INT_MAX));
    };
    ab = cm(dA);
    ac = cm(dA / 2 + dB / 2);
}

std::string GeometryErrors(int ab, int ac, int cd, int de, int il) {
    std::string e;
    if (ab < 0) e += "AB must be greater then 0\r";
    if (ab >= ac) e += "AB must be less then AC\r";
    if (ac < 0) e += "AC must be greater then 0\r";
    if (cd < 0) e += "CD must be greater then 0\r";
    if (de < 0) e += "DE must be greater then 0\r";
    if (il < 0) e += "IL must be greater then 0\r";
    return e;
}

std::string SpreadingFactorText(const std::optional<double>& kr) {
    return "Speric Spread. Factor Kr= " + (kr ? FloatToStrF(*kr, FloatFormat::Fixed, 7, 4) : std::string("(?)"));
}

std::string MicAngleText(const std::optional<double>& th) {
    return "Loudspeaker Mic. Angle Th= " +
           (th ? FloatToStrF(*th, FloatFormat::Fixed, 5, 2) + "\u00B0" : std::string("(?)"));
}

}  // namespace velquor
