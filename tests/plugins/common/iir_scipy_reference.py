#!/usr/bin/python3
"""Reference designs of scipy.signal for the IIR filter tests.

Writes one text table (path given as the only argument): for each design its
settings as the filter unit takes them, scipy's poles, transfer-function
coefficients and magnitude at chosen frequencies; then a few filter runs of
sosfilt over inputs whose first order + 1 samples are zero. Deterministic;
needs Debian's python3-scipy and python3-numpy (run with /usr/bin/python3).

Line formats (numbers as Python's shortest round-trip text):
  design <name> <prototype 4|5> <kind 1|2|3> <order> <fs> <low> <high> <ripple>
  poles <count> re im ...        scipy's z-plane poles
  num <count> c0 c1 ...          scipy's b (the unit's a, numerator)
  den <count> c0 c1 ...          scipy's a (the unit's b, denominator)
  mag <count> f dB f dB ...      20 log10 |H| at f Hz, from scipy's poles, zeros and gain
  filter <name> <first> <count>  then lines "x <values>" and "y <values>": y = sosfilt of x[first:]
"""

import sys

import numpy as np
from scipy import signal

LOW, HIGH, BAND = 1, 2, 3
BUTTERWORTH, CHEBYSHEV = 4, 5
RATES = (44100.0, 48000.0, 96000.0)
OCTAVE_FACTOR = 1.414213562373
THIRD_FACTOR = 1.122018454302
OCTAVES = (31.5, 63, 125, 250, 500, 1000, 2000, 4000, 8000, 16000)
THIRDS = (25, 31.5, 40, 50, 63, 80, 100, 125, 160, 200, 250, 315, 400, 500, 630, 800, 1000, 1250, 1600,
          2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000)


def scipy_design(prototype, kind, order, fs, low, high, ripple, output):
    btype = {LOW: 'lowpass', HIGH: 'highpass', BAND: 'bandpass'}[kind]
    wn = {LOW: high, HIGH: low, BAND: [low, high]}[kind]
    n = order // 2 if kind == BAND else order
    if prototype == BUTTERWORTH:
        return signal.butter(n, wn, btype, fs=fs, output=output)
    return signal.cheby1(n, ripple, wn, btype, fs=fs, output=output)


def probe_frequencies(kind, fs, low, high):
    nyq = fs / 2
    freqs = list(np.geomspace(5.0, 0.499 * fs, 24))
    if kind == BAND:
        width = high - low
        freqs += list(np.linspace(max(low - 2 * width, 0.5), min(high + 2 * width, 0.499 * fs), 25))
    else:
        edge = high if kind == LOW else low
        freqs += list(np.linspace(0.5 * edge, min(1.5 * edge, 0.499 * fs), 9))
    return sorted(f for f in set(freqs) if 0 < f < nyq)


def magnitude_db(z, p, k, f, fs):
    zm = np.exp(1j * 2 * np.pi * np.asarray(f) / fs)
    h = k * np.prod(zm[:, None] - z[None, :], axis=1) / np.prod(zm[:, None] - p[None, :], axis=1)
    return 20 * np.log10(np.abs(h))


def numbers(values):
    return ' '.join(repr(float(v)) for v in values)


def write_design(out, name, prototype, kind, order, fs, low, high, ripple):
    z, p, k = scipy_design(prototype, kind, order, fs, low, high, ripple, 'zpk')
    b, a = scipy_design(prototype, kind, order, fs, low, high, ripple, 'ba')
    f = probe_frequencies(kind, fs, low, high)
    db = magnitude_db(z, p, k, f, fs)
    out.write(f'design {name} {prototype} {kind} {order} {fs!r} {low!r} {high!r} {ripple!r}\n')
    out.write(f'poles {len(p)} ' + numbers(v for c in p for v in (c.real, c.imag)) + '\n')
    out.write(f'num {len(b)} {numbers(b)}\n')
    out.write(f'den {len(a)} {numbers(a)}\n')
    out.write(f'mag {len(f)} ' + numbers(v for pair in zip(f, db) for v in pair) + '\n')


def designs():
    """(name, prototype, kind, order, fs, low, high, ripple) of every reference design."""
    ripples = (0.5, 1.0, 3.0)
    for fs in RATES:
        # Low- and high-passes of every order, edges from very low to the middle of the band.
        for order in range(1, 17):
            for prototype in (BUTTERWORTH, CHEBYSHEV):
                ripple = ripples[order % 3]
                for edge in (50.0, 1000.0, fs / 4, 0.45 * fs):
                    yield (f'lp{order}', prototype, LOW, order, fs, 0.0, edge, ripple)
                    yield (f'hp{order}', prototype, HIGH, order, fs, edge, fs / 2, ripple)
        # The two banks: 6th-order Butterworth band-passes, centres rounded to whole hertz.
        for bank, centres, factor in (('oct', OCTAVES, OCTAVE_FACTOR), ('third', THIRDS, THIRD_FACTOR)):
            for centre in centres:
                c = float(round(centre))
                if c * factor < fs / 2:
                    yield (f'{bank}{centre}', BUTTERWORTH, BAND, 6, fs, c / factor, c * factor, 1.0)
        # Wide band-passes, odd and even prototype orders.
        for order in range(2, 17, 2):
            for prototype in (BUTTERWORTH, CHEBYSHEV):
                for low, high in ((20.0, 20000.0), (100.0, 10000.0), (1000.0, 2000.0), (5000.0, 0.45 * fs)):
                    yield (f'bp{order}', prototype, BAND, order, fs, low, high, ripples[order % 3])
        # Very narrow band-passes.
        for order in range(2, 17, 2):
            for prototype in (BUTTERWORTH, CHEBYSHEV):
                for centre in (100.0, 1000.0, 3000.0, 10000.0):
                    for width in (1.0, 2.0, 5.0):
                        yield (f'narrow{order}', prototype, BAND, order, fs, centre, centre + width, 1.0)


FILTER_RUNS = (
    # name, prototype, kind, order, fs, low, high, ripple, samples
    ('third25', BUTTERWORTH, BAND, 6, 96000.0, 25 / THIRD_FACTOR, 25 * THIRD_FACTOR, 1.0, 4096),
    ('narrow16', CHEBYSHEV, BAND, 16, 48000.0, 3000.0, 3001.0, 1.0, 4096),
    ('narrowlow16', BUTTERWORTH, BAND, 16, 96000.0, 100.0, 102.0, 1.0, 16384),
    ('lp16', BUTTERWORTH, LOW, 16, 48000.0, 0.0, 50.0, 1.0, 2048),
    ('hp7', CHEBYSHEV, HIGH, 7, 44100.0, 2000.0, 22050.0, 0.5, 512),
)


def write_filter_run(out, rng, name, prototype, kind, order, fs, low, high, ripple, samples):
    z, p, k = scipy_design(prototype, kind, order, fs, low, high, ripple, 'zpk')
    sos = signal.zpk2sos(z, p, k)
    first = order + 1
    x = rng.standard_normal(samples)
    x[:first] = 0
    y = np.zeros(samples)
    y[first:] = signal.sosfilt(sos, x[first:])
    write_design(out, name, prototype, kind, order, fs, low, high, ripple)
    out.write(f'filter {name} {first} {samples}\n')
    out.write('x ' + numbers(x) + '\n')
    out.write('y ' + numbers(y) + '\n')


def main():
    if len(sys.argv) != 2:
        sys.exit('usage: iir_scipy_reference.py OUTPUT')
    with open(sys.argv[1], 'w') as out:
        out.write(f'# scipy {__import__("scipy").__version__}, numpy {np.__version__}\n')
        for d in designs():
            write_design(out, *d)
        rng = np.random.RandomState(1260)
        for run in FILTER_RUNS:
            write_filter_run(out, rng, *run)


if __name__ == '__main__':
    main()
