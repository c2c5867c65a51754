#pragma once
// The three calls of a deconvolution (ac, ad, ae) and what each leaves in the
// samples for the next.
//
// Both permutations need a second array, and the transform takes two passes
// over the period; the work is split so that each transform pass is also the
// copy back that a permutation needs:
//   ac: recording -> transform order in the scratch -> stages within blocks into the samples;
//   ad: nothing left to do;
//   ae: stages across blocks into the scratch -> lag order into the samples.
// Four passes over the period instead of six. The samples' last element marks
// this state between the calls. A recording beyond the 32-bit bound (the
// caller should have scaled it down) takes the long way: ac leaves the plain
// transform order, ad the whole transform in 64-bit sums, which saturates,
// and ae only permutes.

#include <cstdint>

namespace velquor::prelith {

// In samples[N] after ac: the stages within blocks are done. Any other value
// there means plain transform order. No recording within the bound holds it.
constexpr std::int32_t WithinBlocksDone = 0x56514231;

// samples[0..2^order], prepared work area and order; scratch holds 2^order words.
void StartDeconvolution(std::int32_t* samples, const std::int32_t* workArea, int order, std::int64_t* scratch);  // ac
void ContinueDeconvolution(std::int32_t* samples, int order, std::int64_t* scratch);                            // ad
void FinishDeconvolution(std::int32_t* samples, const std::int32_t* workArea, int order, std::int64_t* scratch); // ae

}  // namespace velquor::prelith
