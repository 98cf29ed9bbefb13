#!/usr/bin/python3
"""The grid filters beside their scipy.ndimage / numpy equivalents on one
4000 x 4000 grid.

    /usr/bin/python3 bench/peer_grid_filters.py BUILD/bin/grid_filter_peer_run [N] [REPEAT]

Makes an N x N grid (default 4000) of smooth patches (Gaussian-filtered
noise scaled to 0..100) with 2 % of its nodes and one block null, and a
limiting grid of the same lattice with its own nulls; runs each filter of
this program (grid_filter_peer_run: the filter alone, on nodes in memory)
and the same operation in scipy/numpy, both the best of REPEAT runs on one
thread, and checks that the two results are equal node for node:

- minimum area: scipy.ndimage.label (4-connected, its default cross) of the
  nodes at or above the minimum value, patch areas by numpy.bincount, small
  patches and low nodes set to 0, nulls kept;
- limit (low pass, cut nodes take the limit's value): numpy.where over the
  two grids, a node under a null limit becoming -9.99999E26;
- density: numpy.where of node x cell area x factor over the defined nodes.
"""

import os
import subprocess
import sys
import tempfile
import time

import numpy as np
from scipy import ndimage

NULL = -1e27
LIMIT_NULL = -9.99999e26
SPACING = 10.0


def best_of(repeat, run):
    best, result = float("inf"), None
    for _ in range(repeat):
        start = time.perf_counter()
        result = run()
        best = min(best, time.perf_counter() - start)
    return best, result


def defined(a):
    return a > -9.99999e26


def scipy_min_area(a, minimum_value, minimum_area):
    valid = defined(a)
    labels, _ = ndimage.label(valid & (a >= minimum_value))
    counts = np.bincount(labels.ravel())
    keep = counts * (SPACING * SPACING) >= minimum_area
    keep[0] = False
    return np.where(valid, np.where(keep[labels], a, 0.0), a)


def scipy_limit(a, b):
    out = a.copy()
    va, vb = defined(a), defined(b)
    out[va & ~vb] = LIMIT_NULL
    cut = va & vb & (a > b)
    out[cut] = b[cut]
    return out


def scipy_density(a, factor):
    return np.where(defined(a), a * (SPACING * SPACING * factor), a)


def main():
    program = sys.argv[1]
    n = int(sys.argv[2]) if len(sys.argv) > 2 else 4000
    repeat = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    rng = np.random.default_rng(1)
    field = ndimage.gaussian_filter(rng.standard_normal((n, n)), sigma=4)
    a = (field - field.min()) / (field.max() - field.min()) * 100
    a[rng.random((n, n)) < 0.02] = NULL
    a[n // 4:n // 4 + n // 10, n // 2:n // 2 + n // 10] = NULL
    b = np.full((n, n), 50.0) + rng.random((n, n)) * 10
    b[rng.random((n, n)) < 0.01] = NULL
    work = tempfile.mkdtemp(prefix="ov_grid_filters_")
    a_file, b_file, out_file = (os.path.join(work, name) for name in ("a.bin", "b.bin", "out.bin"))
    a.tofile(a_file)
    b.tofile(b_file)

    rows = [
        ("minimum area (value 60, area 5000)", ["min_area", a_file, str(n), str(n), str(SPACING), "60", "5000"],
         lambda: scipy_min_area(a, 60, 5000)),
        ("limit (low pass, node of B)", ["limit", a_file, b_file, str(n), str(n), str(SPACING), "1", "1", "0"],
         lambda: scipy_limit(a, b)),
        ("density (factor 2.5)", ["density", a_file, str(n), str(n), str(SPACING), "2.5"],
         lambda: scipy_density(a, 2.5)),
    ]
    print("grid %d x %d, best of %d, one thread each" % (n, n, repeat))
    print("%-38s %10s %10s %8s  %s" % ("filter", "ours s", "scipy s", "ratio", "result"))
    for title, arguments, peer in rows:
        run = subprocess.run([program] + arguments + [str(repeat), out_file], check=True, capture_output=True,
                             text=True, env=dict(os.environ, OMP_NUM_THREADS="1"))
        ours = float(run.stdout.split()[0])
        theirs, expected = best_of(repeat, peer)
        got = np.fromfile(out_file, dtype=np.float64).reshape(n, n)
        same = np.array_equal(got, expected)
        print("%-38s %10.4f %10.4f %8.2f  %s" % (title, ours, theirs, theirs / ours,
                                                 "equal" if same else "DIFFERENT at %d nodes" % np.sum(got != expected)))
    for name in (a_file, b_file, out_file):
        os.remove(name)
    os.rmdir(work)


if __name__ == "__main__":
    main()
