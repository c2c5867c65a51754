#ifndef PRELITH_H
#define PRELITH_H
/*
 * Prelith: maximum-length sequences and their deconvolution.
 *
 * Plain C exports, arrays by pointer, no results; every export checks its
 * arguments and changes nothing outside the ranges stated here.
 *
 * Call sequence of the program:
 *   prepare: ag(type, ...); order = OrderTable[OrderIndex - 1]; N = 2^order;
 *            for types 0..19: aa(...), then ab(Sequence, N).
 *   per pass and channel: ac, ad, ae on the channel's samples, then af on the
 *            converted copy.
 *
 * Sequence: Sequence[1..N-1] holds one period, -1 or +1; Sequence[N..N+2]
 * repeat Sequence[1..3], Sequence[0] repeats Sequence[N-1].
 * The program plays stimulus sample i with polarity p[i] = -Sequence[i + 1]
 * (+amplitude where the entry is -1).
 *
 * Scale and lag contract (N = 2^order, L = N - 1, G the gain the caller
 * applied to the recording):
 *  - Input of ac: Samples[0] = Samples[1] = 0; Samples[2 + t], t = 0..L-1,
 *    holds recorded sample t of one period in 16-bit units (24- and 32-bit
 *    words divided by 65536 first), minus the offset, times G, rounded to an
 *    integer; N * max|Samples| must stay within PRELITH_INPUT_BOUND.
 *  - Model: recorded sample t = sum over j of h[j] * p[(t - j) mod L].
 *  - Output of ae: Samples[1 + j] = N * G * h[j] for lag j = 0..L-1 (lag 0 is
 *    element 1, the program's first sample); Samples[0] = Samples[N] = 0.
 *    ac, ad and ae are exact: integer arithmetic without rounding, 64 bits
 *    wide wherever a sum could leave the int32 range.
 *    Inside the input bound every result fits an int32; beyond it a result
 *    saturates at the int32 range instead of wrapping.
 *  - Between the calls the samples hold a state of the library's own: call
 *    ac, ad and ae in that order on one array (another channel's calls may
 *    come in between).
 *  - af divides by N * G * PRELITH_FULL_SCALE, so element 1 + j becomes
 *    h[j] / 32768 times whatever factor the caller applied after ae.
 *    A unity-gain loopback whose recorded sample t equals played sample t
 *    peaks at element 1 with the played amplitude / 32768: 16-bit output at
 *    100 % (+-32767) gives 32767/32768 = 1 - 2^-15, at 50 % (+-16384) exactly
 *    0.5; a path delay of d samples moves the peak to element 1 + d.
 */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(PRELITH_BUILDING)
#define PRELITH_EXPORT __attribute__((visibility("default")))
#else
#define PRELITH_EXPORT
#endif

#define PRELITH_SIGNAL_TYPES 20      /* MLS signal types 0..19 */
#define PRELITH_MIN_ORDER 10
#define PRELITH_MAX_ORDER 18
#define PRELITH_ARRAY_CAPACITY 263168    /* the limit the program hands to aa */
#define PRELITH_WORK_AREA_ELEMENTS 263201
#define PRELITH_INPUT_BOUND 2147483640   /* N * max|input| stays within this */
#define PRELITH_FULL_SCALE 32768.0L      /* 16-bit full scale that af divides out */

/* Fills OrderTable[0..19] with the order and ParamTable[0..19] with the tap
 * bits (bit k-1 for tap k) of types 0..19; OrderIndex = type + 1, or 1 for a
 * type outside 0..19 (the caller replaces the order of types 20..22). */
PRELITH_EXPORT void ag(int32_t type, int32_t* orderIndex, int32_t* orderTable, int32_t* paramTable);

/* Writes Sequence[1..L] for the tables' entry OrderIndex - 1 and prepares
 * WorkArea for ac and ae. Start is not used. Limit is the capacity of Sequence
 * and WorkArea. Nothing is written when the entry is not a maximal-length tap
 * set of order 10..18 or the capacity is too small. */
PRELITH_EXPORT void aa(int32_t* orderIndex, int32_t* orderTable, int32_t* start, int32_t* paramTable,
                       int32_t* sequence, int32_t* workArea, int32_t* limit);

/* Completes Sequence for Length = N: entries 0 and N..N+2 (see above). */
PRELITH_EXPORT void ab(int32_t* sequence, int32_t length);

/* Moves one recorded period (Samples[2..N]) into the transform's order.
 * ac, ad and ae: when n is 2^10..2^18 but does not match the work area
 * (or order), Samples[0..n] are cleared; any other n changes nothing. */
PRELITH_EXPORT void ac(int32_t* samples, int32_t* workArea, int32_t n);

/* Hadamard transform of Samples[0..N-1], exact, with the sequence's
 * offset removed. */
PRELITH_EXPORT void ad(int32_t* samples, int32_t n, int32_t order);

/* Moves the transform into lag order: Samples[1 + j] = N * G * h[j]. */
PRELITH_EXPORT void ae(int32_t* samples, int32_t* workArea, int32_t n);

/* ir[0..n]: divides by n * gain * PRELITH_FULL_SCALE (a gain that is not a
 * positive finite number counts as 1); with normalize set, scales so that the
 * largest magnitude is exactly level. peakIndex and peakValue receive the
 * first element of largest magnitude in 1..n and that magnitude (0 and 0 when
 * all are 0). n outside 1..2^18 changes nothing and gives 0 and 0. */
PRELITH_EXPORT void af(long double* ir, int32_t n, int32_t* peakIndex, long double* peakValue, long double* gain,
                       int32_t normalize, long double level);

/* The exports as the program binds them by name. */
typedef void (*PrelithAgFunc)(int32_t, int32_t*, int32_t*, int32_t*);
typedef void (*PrelithAaFunc)(int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*);
typedef void (*PrelithAbFunc)(int32_t*, int32_t);
typedef void (*PrelithAcFunc)(int32_t*, int32_t*, int32_t);
typedef void (*PrelithAdFunc)(int32_t*, int32_t, int32_t);
typedef void (*PrelithAeFunc)(int32_t*, int32_t*, int32_t);
typedef void (*PrelithAfFunc)(long double*, int32_t, int32_t*, long double*, long double*, int32_t, long double);

#ifdef __cplusplus
}
#endif

#endif /* PRELITH_H */
