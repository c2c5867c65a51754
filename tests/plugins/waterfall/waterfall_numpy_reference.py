#!/usr/bin/python3
"""Reference slice levels of the waterfall, computed with numpy from the formulas.

Writes one text table (path given as the only argument) for a fixed synthetic
impulse response, a decaying resonance plus a reflection at 48 kHz: the
response itself, then for FFT sizes 1024 and 16384 the levels of slices 0, 1,
50 and the last of a 200-slice waterfall over selection A. Deterministic; run
with Debian's /usr/bin/python3 (numpy).

A slice starting at sample s of a selection ending at e is weighted with the
"Water-Half-B-H" window of length len = e - s: a Left-B-H attack of
AttackTime, a flat part of 1 % of the rest, a Right-B-H release, later parts
winning at shared samples. Sample s + t (t = 0..min(len, N)) is weighted with
weight t; the N samples t = 1..N are transformed (t = 0 is not). The level of
bin k is 10 log10((sqrt(2 |X_k|^2) / N / g)^2) with g the coherent gain of the
host's window name.

Line formats (numbers as Python's shortest round-trip text):
  response <count> v0 v1 ...
  setup <rate> <selStart> <selEnd> <slices> <dpoints> <attackMs> <hostWindow> <gain> <minHz> <maxHz>
  slice <N> <index> <sliceStart> <firstBin> <count> level ...   bins firstBin .. firstBin + count - 1
"""

import sys

import numpy as np

RATE = 48000
SEL_START, SEL_END = 10, 10 + 16384
SLICES, DPOINTS = 200, 60
ATTACK_MS = 0.1
HOST_WINDOW, GAIN = 'Full-Hanning', 0.5
MIN_HZ, MAX_HZ = 200, 20000
B_H = (0.35875, 0.48829, 0.14128, 0.01168)


def response():
    n = np.arange(20000)
    t = (n - 20) / RATE
    x = np.where(n >= 20, np.exp(-t / 0.03) * np.sin(2 * np.pi * 1200 * t), 0.0)
    reflected = n - 20 - 1500
    tr = reflected / RATE
    x += np.where(reflected >= 0, -0.35 * np.exp(-tr / 0.01) * np.sin(2 * np.pi * 4700 * tr + 0.4), 0.0)
    return x


def blackman_harris(phase):
    a0, a1, a2, a3 = B_H
    return a0 - a1 * np.cos(phase) + a2 * np.cos(2 * phase) - a3 * np.cos(3 * phase)


def water_half_b_h(length):
    """Weights 0..length of the window of that length."""
    attack = round(ATTACK_MS / ((1 / RATE) * 1000))  # halves to even, as the plug-in rounds
    flat = round((length - attack) * 0.01)
    release = length - attack - flat
    i = np.arange(length + 1)
    w = np.ones(length + 1)
    if attack > 0:
        part = i <= attack
        w[part] = blackman_harris(np.pi * i[part] / attack)
    w[(i > attack) & (i < attack + flat)] = 1.0
    if release > 0:
        part = i >= attack + flat
        w[part] = blackman_harris(np.pi * (release - (i[part] - attack - flat)) / release)
    return w


def slice_levels(x, n, slice_start):
    length = SEL_END - slice_start
    last = min(length, n)
    w = water_half_b_h(length)
    buffer = np.zeros(n + 1)
    buffer[:last + 1] = x[slice_start:slice_start + last + 1] * w[:last + 1]
    spectrum = np.fft.fft(buffer[1:n + 1])
    m = np.sqrt(2 * np.abs(spectrum) ** 2) / n / GAIN
    return 10 * np.log10(m ** 2)


def numbers(values):
    return ' '.join(repr(float(v)) for v in values)


def main():
    if len(sys.argv) != 2:
        sys.exit('usage: waterfall_numpy_reference.py OUTPUT')
    x = response()
    with open(sys.argv[1], 'w') as out:
        out.write(f'response {len(x)} {numbers(x)}\n')
        out.write(f'setup {RATE} {SEL_START} {SEL_END} {SLICES} {DPOINTS} {ATTACK_MS!r} {HOST_WINDOW} {GAIN!r} '
                  f'{MIN_HZ} {MAX_HZ}\n')
        for n in (1024, 16384):
            df = RATE / n
            first, end = round(MIN_HZ / df), round(MAX_HZ / df)  # bins first..end are drawn (end as k + 1)
            for index in (0, 1, 50, SLICES):
                start = SEL_START + 1 if index == 0 else SEL_START + index * DPOINTS
                levels = slice_levels(x, n, start)[first:end + 1]
                out.write(f'slice {n} {index} {start} {first} {len(levels)} {numbers(levels)}\n')


if __name__ == '__main__':
    main()
