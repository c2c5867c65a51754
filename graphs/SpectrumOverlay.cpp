/*
 * Reads a stored spectrum into the caller's buffer, scales it there by the dB offset, and builds
 * the legend text from the slot and that same offset.
 */
#include "graphs/SpectrumOverlay.h"

#include "core/dsp/ComplexOp.h"
#include "core/files/DataFileReaders.h"

namespace velquor {

bool LoadOverlaySpectrum(const std::string& fileName, int offsetDb, int fftLength, std::vector<ComplexValue>& out) {
    // Sized and zeroed before the reader fills it: N = 1024 gives 1026 elements, 0..1025.
    out.assign(static_cast<std::size_t>(fftLength) + 2, ComplexValue{});
    int dataBytes = 0, rate = 0;
    std::uint8_t blockAlign = 0, bits = 0;
    std::string channels;
    if (!LoadSpectrumValues(out, fileName, dataBytes, rate, blockAlign, bits, channels)) return false;
    if (offsetDb != 0) {
        const Extended factor = GainFactorDb(offsetDb);
        for (int k = 2; k <= fftLength; ++k) ScaleComplex(out[static_cast<std::size_t>(k)], factor);
    }
    return true;
}

std::string OverlayLabel(int slot, int offsetDb) {
    if (offsetDb == 0) return {};
    return "OVL " + std::to_string(slot) + " Offs." + std::to_string(offsetDb) + "dB";
}

}  // namespace velquor
