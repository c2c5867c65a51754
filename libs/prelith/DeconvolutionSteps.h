#pragma once
// The three calls of a deconvolution (ac, ad, ae) and what each leaves in the
// samples for the next.
//
// Both permutations need a second array, and the transform takes two passes
// over the period. The transform runs in place in the thread's scratch, where
// it stays in the second-level cache:
//   ac: recording -> transform order in the scratch -> stages within blocks, in place;
//   ad: nothing left to do;
//   ae: stages across blocks, in place -> lag order into the samples.
// ac leaves the recording in the samples and marks them (first element: the
// mark, second: a ticket that names this ac); should another array's ac (or
// another thread) have taken the scratch by the time of ae, ae starts over
// from the recording. A recording beyond the 32-bit bound (the caller should
// have scaled it down) takes the long way: ac leaves the plain transform
// order in the samples, ad the whole transform in 64-bit sums, which
// saturates, and ae only permutes.

#include <cstdint>

namespace velquor::prelith {

// In samples[0] after ac: the stages within blocks are done. The long way
// leaves 0 there (transform position 0 is never filled).
constexpr std::int32_t WithinBlocksDone = 0x56514231;

// samples[0..2^order], prepared work area and order; scratch holds 2^order words.
void StartDeconvolution(std::int32_t* samples, const std::int32_t* workArea, int order, std::int64_t* scratch);  // ac
void ContinueDeconvolution(std::int32_t* samples, int order, std::int64_t* scratch);                            // ad
void FinishDeconvolution(std::int32_t* samples, const std::int32_t* workArea, int order, std::int64_t* scratch); // ae

}  // namespace velquor::prelith
