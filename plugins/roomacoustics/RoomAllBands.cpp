/*
 * Runs ComputeBandParams once per octave band and once unfiltered, then on request the same for
 * third octaves, storing each result in its own row. One request object is reused: the ranges are
 * set once, and evaluate changes only the filter fields. The calls share the workspace, so they
 * run one after another.
 */
#include "plugins/roomacoustics/RoomAllBands.h"

namespace velquor {

std::string ComputeAllBands(RoomWorkspace& work, const RoomData& data, const NoiseSettings& noise,
                            const AllBandsSettings& settings, BandResults& results, const AllBandsProgress& progress) {
    BandRequest request;
    request.RTCustFrom = settings.RTcustFrom;
    request.RTCustTo = settings.RTcustTo;
    request.EDTFrom = -0.01L;
    request.EDTTo = settings.EDTMin;
    request.CCustomMs = settings.Ccustom;
    std::string label;
    const auto evaluate = [&](bool filterOn, int band, const char* type, int row) {
        request.FilterOn = filterOn;
        request.BandIndex = band;
        request.FilterType = type;
        BandEvaluation e = ComputeBandParams(work, data, noise, request);
        results[row] = e.Params;
        // Bands that end before the noise estimate give an empty label and must not erase the
        // earlier one.
        if (!e.NoiseLabel.empty()) label = std::move(e.NoiseLabel);
    };
    const auto passDone = [&] {
        if (progress.PassDone) progress.PassDone();
    };

    for (int b = 0; b < OctaveRows; ++b) {
        evaluate(true, b, "1/1", b);
        if (progress.BandDone) progress.BandDone(b + 1);
    }
    // The unfiltered signal; the highest centre enters only its noise margin.
    evaluate(false, OctaveRows - 1, "1/1", OctaveUnfilteredRow);
    passDone();

    if (settings.CompExp13oct) {
        const int thirds = int(ThirdOctaveCentres.size());
        // Band 25 lands in row 35.
        for (int b = 0; b < thirds; ++b) evaluate(true, b, "1/3", ThirdOctaveFirstRow + b);
        evaluate(false, thirds - 1, "1/3", ThirdOctaveUnfilteredRow);
        passDone();
    }
    return label;
}

}  // namespace velquor
