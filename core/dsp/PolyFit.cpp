#include "core/dsp/PolyFit.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/math/Extended.h"

namespace velquor {

bool PolyFit(std::span<const int> X, std::span<const int> Y, int Count, int Degree, std::span<double> Coefs) {
    if (Degree < 0 || Degree > MaxPolyFitDegree || Count < 0) return true;
    const auto count = static_cast<std::size_t>(Count);
    const auto terms = static_cast<std::size_t>(Degree) + 1;
    if (X.size() <= count || Y.size() <= count || Coefs.size() < terms) return true;
    // Fewer distinct abscissae than terms leave the normal equations singular:
    // exact elimination meets a zero pivot, rounding only a tiny one whose
    // quotients are noise.
    std::vector<int> abscissae(X.begin() + 1, X.begin() + 1 + static_cast<std::ptrdiff_t>(count));
    std::sort(abscissae.begin(), abscissae.end());
    const auto distinct = std::unique(abscissae.begin(), abscissae.end()) - abscissae.begin();
    if (distinct < static_cast<std::ptrdiff_t>(terms)) return true;

    // S[j] = sum x^j (j = 0..2 Degree), T[j] = sum y x^j (j = 0..Degree).
    std::vector<Extended> S(2 * terms - 1, 0.0L), T(terms, 0.0L);
    for (std::size_t i = 1; i <= count; ++i) {
        const Extended x = X[i], y = Y[i];
        Extended power = 1.0L;
        for (std::size_t j = 0; j < S.size(); ++j, power *= x) {
            S[j] += power;
            if (j < terms) T[j] += y * power;
        }
    }

    // Row j of the augmented matrix: S[j..j + Degree] | T[j].
    std::vector<std::vector<Extended>> m(terms, std::vector<Extended>(terms + 1));
    for (std::size_t j = 0; j < terms; ++j) {
        for (std::size_t c = 0; c < terms; ++c) m[j][c] = S[j + c];
        m[j][terms] = T[j];
    }
    for (std::size_t r = 0; r < terms; ++r) {
        const Extended pivot = m[r][r];
        if (pivot == 0.0L) return true;
        for (Extended& v : m[r]) v /= pivot;
        for (std::size_t i = 0; i < terms; ++i) {
            if (i == r) continue;
            const Extended factor = m[i][r];
            if (factor == 0.0L) continue;
            for (std::size_t c = r; c <= terms; ++c) m[i][c] -= factor * m[r][c];
        }
    }
    for (std::size_t j = 0; j < terms; ++j) Coefs[j] = static_cast<double>(m[j][terms]);
    return false;
}

}  // namespace velquor
