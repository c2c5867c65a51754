#pragma once
// Draws the waterfall plot on a canvas the size of the plot panel: the
// first-slice view, the stack of slices, and the texts of the checks. Holds
// what lives between drawings: the last slice's spectrum (the autoscale reads
// it), the weighting window's state and the back-axis points of slice 0.

#include <array>
#include <span>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/math/Extended.h"
#include "plugins/waterfall/SliceGeometry.h"
#include "plugins/waterfall/SliceSpectrum.h"
#include "plugins/waterfall/WaterfallWeighting.h"

namespace velquor::tessaly {

// The control values a drawing uses.
struct WaterfallSettings {
    int fftItem = 2;     // N = 2^(item + 8)
    int windowItem = 1;  // 0 Water-Rectangular, 1 Water-Half-B-H, 2 Water-Hamming
    int attack = 100;    // AttackTime = attack / 1000 ms
    int channel = 0;     // 0: channel 1 with selection A, 1: channel 2 with selection B
    int slices = 100, dpoints = 1;
    int minFreq = 200, maxFreq = 20000;
    int top = 50, range = 100;
    bool logarithmic = true;
    int colorMode = 3;
    bool white = false;

    int Order() const { return fftItem + MinSliceOrder; }
    int Points() const { return 1 << Order(); }
    std::string WaterWindowName() const;
};

// The host's values and data a drawing uses.
struct WaterfallInput {
    int sampleRate = 0;
    std::string hostWindowName;
    std::span<const Extended> bank;  // the chosen channel's impulse response
    SliceRange selection;            // selStart, selEnd and exists of the chosen channel; sliceStart unused
};

class WaterfallPainter {
public:
    // The first-slice view over the whole canvas.
    void FirstSlice(Canvas& canvas, const WaterfallSettings& s, const WaterfallInput& in);
    // The checks before a waterfall; false when one failed (its texts drawn).
    bool WaterfallFits(Canvas& canvas, const WaterfallSettings& s, const WaterfallInput& in);
    // Slice i (1..slices) of the stack.
    void StackSlice(Canvas& canvas, const WaterfallSettings& s, const WaterfallInput& in, int i);

    // The autoscale's top and range of the spectrum last drawn (range not limited);
    // false when there is no data.
    bool LevelSpan(const WaterfallSettings& s, const WaterfallInput& in, int& top, int& range) const;

    const SliceSpectrum& Spectrum() const { return spectrum_; }
    WaterfallWeighting& Weighting() { return weighting_; }

private:
    struct Slice {
        int x0, y0, W, H, sliceIndex, sliceCount;
        int sliceStart;
    };
    void DrawSlice(Canvas& canvas, const WaterfallSettings& s, const WaterfallInput& in, const Slice& slice);
    void DrawSliceAxes(Canvas& canvas, const WaterfallSettings& s, const Slice& slice);
    void DrawBins(Canvas& canvas, const WaterfallSettings& s, const WaterfallInput& in, const Slice& slice);
    void DrawLastSliceAxes(Canvas& canvas, const WaterfallSettings& s, const Slice& slice);
    void Prepare(const WaterfallSettings& s, const WaterfallInput& in);

    SliceSpectrum spectrum_;
    WaterfallWeighting weighting_;
    std::array<Point, 4> backAxisPoints_{};
    std::vector<double> levels_;  // of the slice being drawn, bins first..end
};

// No data: the sum of samples 1 to 50 is exactly 0 (or the bank is shorter).
bool HasData(std::span<const Extended> bank);
// The colour scale of slices and bins: WavelengthToRGB of the value, limited to 0..1, as 0x00BBGGRR.
std::uint32_t RampColour(Extended value);

}  // namespace velquor::tessaly
