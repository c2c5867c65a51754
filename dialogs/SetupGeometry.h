#pragma once
// The acoustics of the measurement setup: air, the spreading factor and angle
// of a reflected path, and the conversions between the geometry and the
// impulse-response selections. Distances in cm as the dialog edits them.

#include <optional>
#include <string>

namespace velquor {

double SpeedOfSound(int temperature);              // m/s: 331.4 sqrt(1 + T/273)
double CharacteristicImpedance(int temperature);  // rayl: 352.989 / (T + 273.15) x c

// Kr = sqrt((IL² + AB²) / (IL² + R²)) with R = 2 AC - AB; nothing for a zero denominator.
std::optional<double> SpreadingFactor(int ab, int ac, int il);
// 90 - arcsin(R / sqrt(IL² + R²)) degrees, 0 for IL <= 0; nothing for a zero denominator.
std::optional<double> MicAngle(int ab, int ac, int il);

struct SampleRange {
    int start, end;
};
// Selection A from the direct sound to the reflection, B as long from the reflection on;
// positions are kept within 0..INT_MAX.
void SelectionsFromGeometry(int ab, int ac, int temperature, int rate, SampleRange& a, SampleRange& b);
// AB and AC from the starts of the selections (the arrivals of the direct sound and the reflection),
// kept within the int range.
void GeometryFromSelections(int startA, int startB, int temperature, int rate, int& ab, int& ac);

// The close query's complaints, each followed by "\r"; empty when the values are fine.
std::string GeometryErrors(int ab, int ac, int cd, int de, int il);

// Texts of the labels.
std::string SpreadingFactorText(const std::optional<double>& kr);  // "Speric Spread. Factor Kr= 0.3676"
std::string MicAngleText(const std::optional<double>& th);         // "Loudspeaker Mic. Angle Th= 9.46°"

}  // namespace velquor
