#pragma once
// The program's side of the MLS library Prelith: the arrays it works in and
// the binding of its seven exports, loaded from ExecutableFolder()/bin1/Prelith.so.
//
// The measurement program cannot run without the library: LoadPrelith() at
// start shows an error that names the file (and the missing export) and binds
// nothing; the pointers of Prelith() are then null and must not be called.
//
// Call sequences (GUI thread only, as all the state here):
//   prepare:  Prelith().ag(MLSType, &MLSOrderIndex, MLSOrderTable.data(), MLSParamTable.data());
//             MLSOrder = MLSOrderTable[MLSOrderIndex - 1]; MLSLength = 2^MLSOrder; MLSStart = 0;
//             for types 0..19: aa(&MLSOrderIndex, MLSOrderTable, &MLSStart, MLSParamTable,
//             MLSSequence, MlsWorkArea, &MLSLimit), then ab(MLSSequence, MLSLength).
//             MLSOrderIndex is 1 for types 20..22, so the lookup stays inside the table.
//   per pass: ac(InSamplesK, MlsWorkArea, N), ad(InSamplesK, N, MLSOrder), ae(InSamplesK, MlsWorkArea, N)
//             per channel; then af(ImpulseResponseWork, N, ..., &InSamplesScaleK, ...).
//
// Sequence: MLSSequence[1..N-1] is one period of -1/+1; MLSSequence[N..N+2]
// repeat [1..3], so the builder's writes past the period repeat its first
// samples (also with one added sample); MLSSequence[0] repeats [N-1].
//
// Scale and lag contract (N = MLSLength, L = N - 1, K = channel 1 or 2):
//  1. Stimulus: sample i of the period is +A where MLSSequence[i + 1] is -1,
//     else -A. At 100 % output level A is the output word's full scale:
//     32767 for 16 bits, 8388607 for 24 bits (A = level * full scale / 100).
//  2. Recording, in 16-bit units: a 16-bit word as it is, a 24- or 32-bit word
//     (24-bit entering as sample * 256) divided by 65536. A 32-bit output at
//     100 % must therefore reach about +-2^31 to peak at 1.0 as well.
//  3. InSamplesK on entry: elements 0 and 1 are 0; element 2 + t holds recorded
//     sample t of one period, offset removed, times a gain G > 0, rounded.
//     N * the largest magnitude must stay within DeconvolutionInputBound
//     (the gain of the pass processing, 2,147,483,640 / (peak * N) at most 16,
//     keeps it; beyond it the results saturate instead of wrapping).
//  4. ac, ad, ae: element 1 + j then holds exactly N * G * h[j], h[j] the
//     response at lag j in 16-bit units per unit of stimulus polarity:
//     recorded sample t = sum over j of h[j] * p[(t - j) mod L]. Lag 0 is
//     element 1 (the program's first sample); lag j is element 1 + j;
//     elements 0 and N are 0. A constant c left in the recording shows as c
//     at every lag.
//  5. ImpulseResponseWork[i] = InSamplesK[i] * ConstantMolt / IrFullScaleValue
//     for i = 0..N, then af with N and the same G (&InSamplesScaleK): element
//     1 + j becomes h[j] / FullScaleValue * ConstantMolt / IrFullScaleValue.
//     The scale is the same for both channels, every order and every cycle.
//  So with ConstantMolt 1 a unity-gain loopback whose recorded sample t is
//  played sample t - d peaks at element 1 + d with A / 32768: 32767 / 32768
//  (1.0 within 3.1e-5) at 100 % and exactly 0.5 at 50 % (A = 16384).
//  Rounding the gain-scaled recording to integers is the only loss: about
//  1 / (2 * G * A) relative (at 100 %: 6e-5 at order 18, 1e-6 at orders 10 to 12).
//  af reports the first element of largest magnitude in 1..N and that
//  magnitude; with NormalizeCIR set the magnitude becomes the level exactly.

#include <array>
#include <cstdint>
#include <filesystem>

#include "core/shared/SharedTypes.h"

namespace velquor {

constexpr int MLSArrayCapacity = 263168;     // the limit handed to aa; 2^18 + 1024
constexpr int MlsWorkAreaElements = 263201;
constexpr int MLSTableEntries = 20;          // signal types 0..19
// N times the largest deconvolution input stays within this (see above).
constexpr std::int32_t DeconvolutionInputBound = 2147483640;

extern std::array<std::int32_t, MLSArrayCapacity> MLSSequence;
extern std::array<std::int32_t, MlsWorkAreaElements> MlsWorkArea;
extern std::array<std::int32_t, MLSTableEntries> MLSOrderTable;
extern std::array<std::int32_t, MLSTableEntries> MLSParamTable;
extern std::int32_t MLSOrderIndex;
extern std::int32_t MLSStart;
extern std::int32_t MLSLimit;  // MLSArrayCapacity

// Gains of the deconvolution's samples InSamples1, InSamples2 (core/engine/EngineValues.h).
extern Extended InSamplesScale1, InSamplesScale2;
// One channel's response between the deconvolution and the stored response (0..MLSLength).
extern ImpulseResponseData ImpulseResponseWork;

struct PrelithExports {
    using AgFunc = void (*)(std::int32_t, std::int32_t*, std::int32_t*, std::int32_t*);
    using AaFunc = void (*)(std::int32_t*, std::int32_t*, std::int32_t*, std::int32_t*, std::int32_t*,
                            std::int32_t*, std::int32_t*);
    using AbFunc = void (*)(std::int32_t*, std::int32_t);
    using AcFunc = void (*)(std::int32_t*, std::int32_t*, std::int32_t);
    using AdFunc = void (*)(std::int32_t*, std::int32_t, std::int32_t);
    using AeFunc = void (*)(std::int32_t*, std::int32_t*, std::int32_t);
    using AfFunc = void (*)(Extended*, std::int32_t, std::int32_t*, Extended*, Extended*, std::int32_t, Extended);

    AgFunc ag = nullptr;  // order and tap tables of a signal type
    AaFunc aa = nullptr;  // sequence and work area
    AbFunc ab = nullptr;  // entries past the period
    AcFunc ac = nullptr;  // recording into transform order
    AdFunc ad = nullptr;  // Hadamard transform
    AeFunc ae = nullptr;  // transform into lag order
    AfFunc af = nullptr;  // gain removal, normalisation, peak
};

// ExecutableFolder()/bin1/Prelith.so.
std::filesystem::path PrelithPath();

// Loads the library and binds all seven exports; true when bound (also when
// already loaded). Otherwise shows an error naming the file, and the missing
// export if that is the cause, and binds nothing.
bool LoadPrelith();
bool LoadPrelith(const std::filesystem::path& file);
void UnloadPrelith();
bool PrelithLoaded();
// The bound exports; all null while the library is not loaded.
const PrelithExports& Prelith();

}  // namespace velquor
