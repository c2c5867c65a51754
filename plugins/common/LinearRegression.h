#pragma once
// Unweighted least-squares straight line y = Intercept + Slope x.
//
// X and Y are indexed from 1: elements 1..N are read, element 0 never. The
// standard errors are scaled by s = sqrt(ChiSquare / (N - 2)); ChiSquare is the
// residual sum of squares, from which callers derive the correlation r.
// Quality is always 1 (no goodness-of-fit probability for an unweighted fit).
//
// Cases without a determined line never divide by zero:
// - N < 1: every result 0, Quality 1;
// - all X equal (also N = 1): Slope 0, Intercept the mean of Y, ChiSquare the
//   spread of Y about that mean, both sigmas 0;
// - N = 2 (and any fit where N - 2 < 1): s is taken as 0, so both sigmas are 0.

#include "platform/Extended.h"

namespace velquor {

void LinearRegression(const Extended* X, const Extended* Y, const int& N, Extended& Intercept, Extended& Slope,
                      Extended& SigmaIntercept, Extended& SigmaSlope, Extended& ChiSquare, Extended& Quality);

}  // namespace velquor
