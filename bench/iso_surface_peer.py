#!/usr/bin/python3
"""The iso-surface benchmark's sphere for scikit-image's marching cubes.

    /usr/bin/python3 bench/iso_surface_peer.py [N] [REPEATS]

Builds the same field as bench_iso_surface (an N^3 lattice of spacing 1 whose
value is 0.4 N minus the distance to the centre), times
skimage.measure.marching_cubes at level 0 and prints the best time, the
triangle count and the enclosed volume against the exact sphere's, so that
both the speed and the result can be set beside our own surface.
"""

import math
import sys
import time

import numpy as np
from skimage import measure


def main():
    n = int(sys.argv[1]) if len(sys.argv) > 1 else 200
    repeats = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    c = (n - 1) / 2.0
    radius = 0.4 * n
    axis = np.arange(n, dtype=np.float64) - c
    x, y, z = np.meshgrid(axis, axis, axis, indexing="ij")
    field = radius - np.sqrt(x * x + y * y + z * z)
    del x, y, z

    best = math.inf
    for _ in range(repeats):
        start = time.perf_counter()
        verts, faces, _normals, _values = measure.marching_cubes(field, level=0.0)
        best = min(best, time.perf_counter() - start)

    a, b, d = verts[faces[:, 0]], verts[faces[:, 1]], verts[faces[:, 2]]
    volume = abs(np.einsum("ij,ij->i", a - c, np.cross(b - c, d - c)).sum()) / 6.0
    exact = 4.0 / 3.0 * math.pi * radius**3
    print(f"lattice {n}^3: best of {repeats} {best * 1000:.1f} ms, {len(faces)} triangles, "
          f"volume {volume:.1f} (exact {exact:.1f}, {100 * (volume - exact) / exact:+.3f} %)")


if __name__ == "__main__":
    main()
