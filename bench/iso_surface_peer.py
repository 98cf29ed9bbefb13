#!/usr/bin/python3
"""The iso-surface benchmark's sphere for VTK's marching cubes and flying
edges.

    /usr/bin/python3 bench/iso_surface_peer.py [N] [REPEATS] [THREADS] [FILTERS]

Builds the same field as bench_iso_surface (an N^3 lattice of spacing 1 whose
value is 0.4 N minus the distance to the centre), times vtkMarchingCubes
(one thread: it has none) and vtkFlyingEdges3D (on THREADS threads of VTK's
own pool) at level 0 on it, and prints per filter one line

    NAME SECONDS TRIANGLES VOLUME_ERROR_PERCENT MAX_RADIUS_ERROR

with the best of REPEATS runs, the triangle count, how far the enclosed
volume is from the exact sphere's and the largest distance of a vertex from
the sphere, so that speed and surface can be set beside our own. FILTERS
(comma-separated, default both) names the filters to run: a whole process
that builds one surface once is timed with "vtkFlyingEdges3D" and REPEATS 1.
"""

import math
import sys
import time

import numpy as np
import vtk
from vtk.util import numpy_support


def sphere(n):
    c = (n - 1) / 2.0
    axis = np.arange(n, dtype=np.float64) - c
    # x fastest, as vtkImageData lays its points out.
    z, y, x = np.meshgrid(axis, axis, axis, indexing="ij")
    field = 0.4 * n - np.sqrt(x * x + y * y + z * z)
    image = vtk.vtkImageData()
    image.SetDimensions(n, n, n)
    image.SetSpacing(1, 1, 1)
    image.SetOrigin(-c, -c, -c)
    array = numpy_support.numpy_to_vtk(field.ravel(), deep=True, array_type=vtk.VTK_DOUBLE)
    image.GetPointData().SetScalars(array)
    return image


def measure(surface, radius):
    points = numpy_support.vtk_to_numpy(surface.GetPoints().GetData()).astype(np.float64)
    cells = numpy_support.vtk_to_numpy(surface.GetPolys().GetConnectivityArray()).reshape(-1, 3)
    a, b, d = points[cells[:, 0]], points[cells[:, 1]], points[cells[:, 2]]
    volume = abs(np.einsum("ij,ij->i", a, np.cross(b, d)).sum()) / 6.0
    exact = 4.0 / 3.0 * math.pi * radius ** 3
    worst = np.abs(np.sqrt((points * points).sum(axis=1)) - radius).max()
    return len(cells), 100 * (volume - exact) / exact, worst


def main():
    n = int(sys.argv[1]) if len(sys.argv) > 1 else 200
    repeats = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    threads = int(sys.argv[3]) if len(sys.argv) > 3 else 1
    wanted = sys.argv[4].split(",") if len(sys.argv) > 4 else ["vtkMarchingCubes", "vtkFlyingEdges3D"]
    vtk.vtkSMPTools.Initialize(threads)
    image = sphere(n)
    for name, make in (("vtkMarchingCubes", vtk.vtkMarchingCubes), ("vtkFlyingEdges3D", vtk.vtkFlyingEdges3D)):
        if name not in wanted:
            continue
        best, surface = math.inf, None
        for _ in range(repeats):
            f = make()
            f.SetInputData(image)
            f.SetValue(0, 0.0)
            f.ComputeNormalsOn()
            f.ComputeScalarsOff()
            start = time.perf_counter()
            f.Update()
            best = min(best, time.perf_counter() - start)
            surface = f.GetOutput()
        triangles, volume_error, worst = measure(surface, 0.4 * n)
        print("%s %.6f %d %.4f %.4f" % (name, best, triangles, volume_error, worst))


if __name__ == "__main__":
    main()
