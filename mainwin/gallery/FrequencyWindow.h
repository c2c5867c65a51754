#pragma once
// The frequency window after a "Loudspeaker" measurement on the simulated card.

#include <functional>

#include <QString>

namespace velquor::gallery {

// Measures again with the loudspeaker model (`measure` runs one cycle), then
// saves SpecChild.png (selection A's spectrum, logarithmic axis, dB, two
// overlays and a quality-control mask whose upper bound the data break
// through near 2 kHz) and SpecChild-Bars.png (third-octave bars). Overlay and
// mask files go to dataFolder. True when both pictures were written.
bool SaveFrequencyWindow(const QString& folder, const QString& dataFolder, const std::function<bool()>& measure);

}  // namespace velquor::gallery
