#!/usr/bin/env python3
"""Times this program's gridding against GDAL's gdal_grid and R's gstat on the
same points and the same lattice, side by side in one run, and compares the
grids node by node.

Needs the Debian packages gdal-bin, r-cran-gstat and python3-scipy (the
script installs them when it runs as root and they are missing; the program
neither needs nor links them; rows of a peer that is still missing are left
out) and a build with bin/gridding_peer_run.
Usage: bench/peer_comparison.py BUILD_DIR [WORK_DIR]
ONLY (environment) names the row groups to run, comma-separated, from idw,
idw_all, krig, linear and nearest; unset runs them all.

Every side is timed the same way: the wall clock of its whole process
(reading the points, gridding, writing the grid), pinned to the same cores
(one core for the one-thread rows, the first THREADS cores otherwise), each
run REPEAT times (environment, default 3) interleaved with the others, and
the median kept. gdal_grid's nearest-neighbour search gets a radius holding
about 75 points on average, enough for the same 16 nearest as ours.
"""
import array
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import peer_common  # noqa: E402
from peer_common import (REPEAT, THREADS, difference, find_scipy, have_gstat, install_peers, make_points,  # noqa: E402
                         median_of, radius_for, read_doubles, report, timed)

BUILD = sys.argv[1]
WORK = sys.argv[2] if len(sys.argv) > 2 else "/tmp/ov_peer_comparison"
peer_common.set_work(WORK)
RUN = os.path.join(BUILD, "bin", "gridding_peer_run")
NULL = -1e27
ONLY = set(filter(None, os.environ.get("ONLY", "").split(",")))


def wanted(group):
    return not ONLY or group in ONLY


if shutil.which("gdal_grid") is None or not have_gstat() or find_scipy() is None:
    install_peers(["gdal-bin", "r-cran-gstat", "python3-scipy"])


GSTAT = have_gstat()


if not GSTAT:
    print("R with gstat is not installed: the gstat rows are left out.")


SCIPY = find_scipy()


if SCIPY is None:
    print("Python with scipy is not installed: the scipy rows are left out.")


def ours(method, points, nx, spacing, threads, extra=()):
    out = os.path.join(WORK, "ours_%s_%d.bin" % (method, threads))
    command = [RUN, method, points, str(nx), str(nx), str(spacing / 2), str(spacing / 2), str(spacing), str(threads),
               out] + list(extra)
    seconds, _ = median_of(lambda: (timed(command, threads), None))
    return seconds, None, read_doubles(out)


def gdal(algorithm, points, nx, spacing, threads=1):
    vrt = points + ".vrt"
    layer = os.path.splitext(os.path.basename(points))[0]
    with open(vrt, "w") as f:
        f.write('<OGRVRTDataSource><OGRVRTLayer name="%s"><SrcDataSource>%s</SrcDataSource>'
                '<GeometryType>wkbPoint</GeometryType><GeometryField encoding="PointFromColumns" x="x" y="y" z="z"/>'
                '</OGRVRTLayer></OGRVRTDataSource>' % (layer, points))
    out = os.path.join(WORK, "gdal_%s.bin" % algorithm.split(":")[0])
    extent = nx * spacing
    command = ["gdal_grid", "-q", "--config", "GDAL_NUM_THREADS", str(threads), "-a", algorithm, "-txe", "0",
               str(extent), "-tye", str(extent), "0", "-outsize", str(nx), str(nx), "-of", "ENVI", "-ot", "Float64",
               "-l", layer, vrt, out]
    wall, _ = median_of(lambda: (timed(command, threads), None))
    rows = read_doubles(out)  # north row first
    flipped = array.array("d")
    for r in range(nx - 1, -1, -1):
        flipped.extend(rows[r * nx:(r + 1) * nx])
    return wall, flipped


def gstat(kind, points, nx, spacing, nmax, model=None):
    out = os.path.join(WORK, "gstat_%s.bin" % kind)
    script = """
suppressMessages(library(sp)); suppressMessages(library(gstat))
d <- read.csv("%s"); coordinates(d) <- ~x+y
s <- (seq_len(%d) - 1) * %f + %f
g <- expand.grid(x = s, y = s); coordinates(g) <- ~x+y
t <- system.time({
  r <- %s
})
writeBin(as.numeric(r$var1.pred), "%s", size = 8, endian = "little")
cat(t[["elapsed"]], "\\n")
""" % (points, nx, spacing, spacing / 2,
       ("idw(z ~ 1, d, g, nmax = %s, idp = 2, debug.level = 0)" % nmax) if kind == "idw" else
       ("krige(z ~ 1, d, g, model = vgm(psill = %f, model = 'Sph', range = %f, nugget = %f), nmax = %d, "
        "debug.level = 0)" % (model[1], model[2], model[0], nmax)), out)
    wall, _ = median_of(lambda: (timed(["Rscript", "-e", script], 1), None))
    return wall, read_doubles(out)


SCIPY_SCRIPT = """
import sys, numpy as np
from scipy.interpolate import griddata
method, points, n, spacing, out = sys.argv[1], sys.argv[2], int(sys.argv[3]), float(sys.argv[4]), sys.argv[5]
p = np.loadtxt(points, delimiter=",", skiprows=1)
s = (np.arange(n) + 0.5) * spacing
gx, gy = np.meshgrid(s, s)  # rows from south to north, x fastest
z = griddata(p[:, :2], p[:, 2], (gx, gy), method=method, fill_value=-1e27)
z.astype("<f8").tofile(out)
"""


def scipy_griddata(method, points, nx, spacing):
    out = os.path.join(WORK, "scipy_%s.bin" % method)
    command = [SCIPY, "-c", SCIPY_SCRIPT, method, points, str(nx), str(spacing), out]
    wall, _ = median_of(lambda: (timed(command, 1), None))
    return wall, read_doubles(out)


all_threads = THREADS
p100k, p1m, p10k = make_points(100000, 1), make_points(1000000, 2), make_points(10000, 3)

# Inverse distance, 16 nearest points, exponent 2, 1000 x 1000 nodes.
# gdal's invdistnn searches a radius holding about 75 points, enough for its
# 16 nearest to be the true 16 nearest away from the edges.
for points, label, count in ((p100k, "100,000", 100000), (p1m, "1,000,000", 1000000)) if wanted("idw") else ():
    radius = radius_for(count, 100000)
    algorithm = "invdistnn:power=2.0:smoothing=0.0:radius=%f:max_points=16:min_points=1:nodata=-1e27" % radius
    o1 = ours("idw", points, 1000, 100, 1, ["16"])
    on = ours("idw", points, 1000, 100, all_threads, ["16"])
    g1, gg = gdal(algorithm, points, 1000, 100)
    gn, _ = gdal(algorithm, points, 1000, 100, all_threads)
    rows = [("ours, 1 thread", o1[0], None), ("ours, %d threads" % all_threads, on[0], difference(on[2], o1[2])),
            ("gdal_grid invdistnn (max_points=16), 1 thread", g1, difference(gg, o1[2])),
            ("gdal_grid invdistnn, %d threads" % all_threads, gn, None)]
    if points == p100k and GSTAT:
        sw, sg = gstat("idw", points, 1000, 100, 16)
        rows.append(("gstat idw (nmax=16)", sw, difference(sg, o1[2])))
    report("Inverse distance, %s points -> 1000 x 1000 nodes (differences against ours, 1 thread)" % label, rows)

# Inverse distance over every point (gdal's plain invdist): 10,000 points, 200 x 200 nodes.
if wanted("idw_all"):
    o1 = ours("idw", p10k, 200, 500, 1, ["10000"])
    on = ours("idw", p10k, 200, 500, all_threads, ["10000"])
    gw, gg = gdal("invdist:power=2.0:smoothing=0.0:nodata=-1e27", p10k, 200, 500)
    rows = [("ours, 1 thread", o1[0], None), ("ours, %d threads" % all_threads, on[0], difference(on[2], o1[2])),
            ("gdal_grid invdist", gw, difference(gg, o1[2]))]
    if GSTAT:
        sw, sg = gstat("idw", p10k, 200, 500, "Inf")
        rows.append(("gstat idw (all points)", sw, difference(sg, o1[2])))
    report("Inverse distance over all 10,000 points -> 200 x 200 nodes", rows)

if GSTAT and wanted("krig"):
    # Ordinary kriging, spherical model, 16 neighbours, 10,000 points -> 500 x 500 nodes.
    model = (10.0, 5000.0, 30000.0)
    o1 = ours("krig", p10k, 500, 200, 1, ["16", "%f" % model[0], "%f" % model[1], "%f" % model[2]])
    on = ours("krig", p10k, 500, 200, all_threads, ["16", "%f" % model[0], "%f" % model[1], "%f" % model[2]])
    sw, sg = gstat("krige", p10k, 500, 200, 16, model)
    report("Ordinary kriging, 10,000 points, 16 neighbours -> 500 x 500 nodes",
           [("ours, 1 thread", o1[0], None), ("ours, %d threads" % all_threads, on[0], difference(on[2], o1[2])),
            ("gstat krige (nmax=16)", sw, difference(sg, o1[2]))])

    # The kriging of this program sets negative weights to 0 and rescales the
    # others; a model with a large nugget gives no negative weights, and there
    # both kriging implementations agree to rounding.
    model = (4000.0, 1000.0, 30000.0)
    o1 = ours("krig", p10k, 500, 200, 1, ["16", "%f" % model[0], "%f" % model[1], "%f" % model[2]])
    sw, sg = gstat("krige", p10k, 500, 200, 16, model)
    report("Ordinary kriging with a large nugget (no negative weights), 10,000 points -> 500 x 500 nodes",
           [("ours, 1 thread", o1[0], None), ("gstat krige (nmax=16)", sw, difference(sg, o1[2]))])

# Triangulation and nearest point, 100,000 and 1,000,000 points -> 1000 x 1000 nodes.
for points, label in ((p100k, "100,000"), (p1m, "1,000,000")):
    for ours_method, algorithm in (("linear", "linear:nodata=-1e27"), ("nearest", "nearest:nodata=-1e27")):
        if not wanted(ours_method):
            continue
        o1 = ours(ours_method, points, 1000, 100, 1)
        rows = [("ours", o1[0], None)]
        if points == p100k:
            gw, gg = gdal(algorithm, points, 1000, 100)
            rows.append(("gdal_grid " + algorithm.split(":")[0], gw, difference(gg, o1[2])))
        if SCIPY:
            sw, sg = scipy_griddata(ours_method, points, 1000, 100)
            rows.append(("scipy griddata " + ours_method, sw, difference(sg, o1[2])))
        report("%s, %s points -> 1000 x 1000 nodes" % (ours_method, label), rows)
