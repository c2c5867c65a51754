#include "plugins/roomacoustics/RoomBands.h"

#include <algorithm>

#include "platform/NumberFormat.h"

namespace velquor {

const BandTable& BandsOf(BandWidth width) {
    static const BandTable octave{OctaveCentres.data(), int(OctaveCentres.size()), OctaveFactor, 4};
    static const BandTable third{ThirdOctaveCentres.data(), int(ThirdOctaveCentres.size()), ThirdOctaveFactor, 12};
    return width == BandWidth::Octave ? octave : third;
}

int BandCentreHz(const BandTable& table, int index) {
    return int(Round(table.Centres[std::clamp(index, 0, table.Count - 1)]));
}

bool BandAboveNyquist(int centreHz, Extended factor, int sampleRate) {
    return Extended(sampleRate) / 2 < centreHz * factor;
}

RoomWorkspace::RoomWorkspace()
    : FilterOutput(TimeBankSize), DecayWork(TimeBankSize), RegressionX(TimeBankSize + 1), RegressionY(TimeBankSize + 1) {}

void DesignBandPass(IIRFilter& filter, int centreHz, Extended factor, int sampleRate) {
    filter.SetRipple(1);  // not used by the Butterworth prototype
    filter.FilterPrototype = PrototypeButterworth;
    filter.FilterKind = KindBandPass;
    filter.FilterOrder = 6;
    filter.SetLowCut(centreHz / factor);
    filter.SetHighCut(centreHz * factor);
    filter.ResponsePoints = 256;
    filter.SetSampleRate(sampleRate);
    filter.DesignFilter();
    filter.FilterResponse();
}

void FilterBandFromRest(const IIRFilter& filter, const Extended* x, Extended* output, int N) {
    constexpr int first = 7;  // the recursion's first output sample
    if (N < 0) return;
    std::fill(output, output + std::min(N, first - 1) + 1, Extended(0));
    if (N >= first) filter.FilterFromRest(x, output, first, N);
}

int DataLengthOf(const Extended* x, int N) {
    N = std::clamp(N, 0, TimeBankLast);
    int last = N;
    for (int i = N; i >= 1; --i) {
        if (x[i] != 0) {
            last = i;
            break;
        }
    }
    return std::min(std::max(last, MinDataLength), N);
}

}  // namespace velquor
