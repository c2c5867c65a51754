/*
 * Fits the line in three passes over the points: plain sums, sums centred on the mean of X, then
 * residuals. Slope is found first because Intercept and the residuals build on it. The two sigmas
 * hold unscaled factors until the final lines multiply them by s.
 */
#include "plugins/common/LinearRegression.h"

#include <cmath>

namespace velquor {

void LinearRegression(const Extended* X, const Extended* Y, const int& N, Extended& Intercept, Extended& Slope,
                      Extended& SigmaIntercept, Extended& SigmaSlope, Extended& ChiSquare, Extended& Quality) {
    const int n = N;
    Intercept = Slope = SigmaIntercept = SigmaSlope = ChiSquare = 0;
    Quality = 1;
    if (n < 1) return;

    // The sums of the coordinates are kept in double, as the fit always did.
    double sx = 0, sy = 0;
    for (int i = 1; i <= n; ++i) {
        sx += static_cast<double>(X[i]);
        sy += static_cast<double>(Y[i]);
    }
    // Centring X keeps stt small and accurate when the X values are large. For X = 1, 2, 3 and Y =
    // 2, 4, 6: meanX = 2, stt = 2, st = 4, so Slope = 2 and Intercept = 0.
    const Extended meanX = sx / n;
    Extended stt = 0, st = 0;
    for (int i = 1; i <= n; ++i) {
        const Extended t = X[i] - meanX;
        stt += t * t;
        st += t * Y[i];
    }
    if (stt > 0) {
        Slope = st / stt;
        Intercept = (sy - sx * Slope) / n;
        SigmaIntercept = std::sqrt((1 + sx * sx / (n * stt)) / n);
        SigmaSlope = std::sqrt(1 / stt);
    } else {
        Intercept = sy / n;
    }
    for (int i = 1; i <= n; ++i) {
        const Extended residual = Y[i] - Intercept - Slope * X[i];
        ChiSquare += residual * residual;
    }
    const Extended s = n > 2 ? std::sqrt(ChiSquare / (n - 2)) : 0;
    SigmaIntercept *= s;
    SigmaSlope *= s;
}

}  // namespace velquor
