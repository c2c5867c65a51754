#pragma once
// Least-squares polynomial fit by the normal equations.

#include <span>

namespace velquor {

constexpr int MaxPolyFitDegree = 100;

// Fits c0 + c1 x + ... + c_Degree x^Degree to the points (X[i], Y[i]),
// i = 1..Count (element 0 is not used). The normal equations are formed and
// solved by Gauss-Jordan elimination without row exchanges in extended
// precision (the sums of x^(2 Degree) for x in Hz need it from degree 6 up).
// Returns true when the fit FAILED: a pivot of exactly 0, fewer distinct
// X[1..Count] than Degree + 1 (the exact elimination's zero pivot, which
// rounding would hide), Degree outside 0..MaxPolyFitDegree, or arrays too
// short for Count and Degree. Coefs[0..Degree] is written only on success.
bool PolyFit(std::span<const int> X, std::span<const int> Y, int Count, int Degree, std::span<double> Coefs);

}  // namespace velquor
