#!/usr/bin/python3
"""sosfilt runs of every kind of filter the filter-banks window designs.

Writes the table format of tests/plugins/common/iir_scipy_reference.py (path
given as the only argument): for each run a design, then a filter run of
sosfilt over an input whose first order + 1 samples are zero. The design's
name holds the window's controls that give it:
  c:<bank>:<band>:<type>:<prototype>:<order>:<ripple>:<low>:<high>
(bank 0 octave, 1 third octave, 2 custom; band the item of the bank's list;
type, prototype and order as their controls; the spin values low and high).
Runs: every octave and third-octave band below the Nyquist frequency at 44.1,
48 and 96 kHz; custom Butterworth and Chebyshev low-, high- and band-passes of
orders 1 to 16 (a band-pass of odd order designed as the window raises it).
Deterministic; run with Debian's /usr/bin/python3 (numpy, scipy).
"""

import os
import sys

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'common'))
import iir_scipy_reference as ref  # noqa: E402

SAMPLES = 512


def even_band_pass_order(order):
    if order % 2 == 0:
        return order
    return 14 if order == 15 else order + 1


def runs():
    """(controls name, prototype, kind, order, fs, low, high, ripple)."""
    for fs in ref.RATES:
        for bank, centres, factor in ((0, ref.OCTAVES, ref.OCTAVE_FACTOR), (1, ref.THIRDS, ref.THIRD_FACTOR)):
            for band, centre in enumerate(centres):
                c = float(round(centre))
                if c * factor < fs / 2:
                    yield (f'c:{bank}:{band}:2:0:6:1:1000:2000', ref.BUTTERWORTH, ref.BAND, 6, fs, c / factor,
                           c * factor, 1.0)
    ripples = (0.5, 1.0, 3.0)
    for order in range(1, 17):
        fs = ref.RATES[order % 3]
        ripple = ripples[(order // 3) % 3]
        for prototype in (ref.BUTTERWORTH, ref.CHEBYSHEV):
            proto = prototype - ref.BUTTERWORTH
            controls = f'c:2:0:{{}}:{proto}:{order}:{ripple!r}:{{}}:{{}}'
            yield (controls.format(0, 1000, 3000), prototype, ref.LOW, order, fs, 0.0, 3000.0, ripple)
            yield (controls.format(1, 2000, 5000), prototype, ref.HIGH, order, fs, 2000.0, fs // 2, ripple)
            yield (controls.format(2, 1000, 4000), prototype, ref.BAND, even_band_pass_order(order), fs, 1000.0,
                   4000.0, ripple)


def main():
    if len(sys.argv) != 2:
        sys.exit('usage: brennic_sosfilt_reference.py OUTPUT')
    rng = np.random.RandomState(1260)
    with open(sys.argv[1], 'w') as out:
        for run in runs():
            ref.write_filter_run(out, rng, *run, SAMPLES)


if __name__ == '__main__':
    main()
