#!/usr/bin/env python3
"""Times this program's gridding, block models, contour lines and maps side by
side with the open peers (GDAL's gdal_grid and gdal_contour, R's gstat,
scipy's griddata) and a plain C reference kernel, on the same points and the
same nodes, compares the results node by node and ends with a summary: one
line per workload with the ratio to the best peer and the THREADS-thread scaling.

Usage: bench/peer_comparison.py BUILD_DIR [WORK_DIR]
  BUILD_DIR holds bin/gridding_peer_run and bin/block_peer_run (a Release or
  RelWithDebInfo build with the benchmarks); WORK_DIR (default
  /tmp/ov_peer_comparison) keeps the point files between runs.

Environment:
  ONLY    the groups to run, comma-separated (unset: all of them):
            idw       2D inverse distance, 16 nearest, exponent 2:
                      100k points -> 500 x 500 (gdal_grid, gstat, plain C),
                      1M points -> 1000 x 1000 (gdal_grid), 1 and THREADS threads
            idw_all   2D inverse distance over all of 10k points -> 200 x 200
                      (gstat; gdal_grid in doubles on 1 and THREADS threads,
                      gdal_grid's single-precision SSE/AVX run beside it)
            krig      2D ordinary kriging, 16 nearest: 100k -> 500 x 500 and
                      1M -> 250 x 250 through the bench driver with a given
                      model, 1 and THREADS threads (gstat); and as a user runs
                      it, the program in batch mode fitting its variogram from
                      10k points first, then kriging 200 x 200 nodes, against
                      gstat's variogram, fit.variogram and krige in one R run
            linear    triangulation, 1M -> 1000 x 1000, 1 and THREADS threads
                      (gdal_grid, scipy)
            nearest   nearest point, 1M and 100k -> 1000 x 1000 (gdal_grid,
                      scipy)
            idw3d     3D inverse distance, 16 nearest, 100k points ->
                      100 x 100 x 50, 1 and THREADS threads (gstat, plain C)
            krig3d    3D ordinary kriging, 3 nearest per octant, 100k points
                      -> 100 x 100 x 50, 1 and THREADS threads (gstat's
                      exact octant search: the same neighbours)
            contours  contour lines (bench/peer_contours.py)
            map       the grid-based map end to end (bench/peer_map.py)
            gridfiles a 4000 x 4000 grid imported from and exported to
                      Surfer 7 and ESRI ASCII grids by the program in batch
                      mode, against gdal_translate (bench/peer_grid_files.py)
            gridmap   the contour map (labelled lines) of that grid by the
                      program in batch mode, against gdal_contour
            iso       the iso-surface of a 200^3 sphere (the bench driver's
                      first build, triangles only) against VTK's flying
                      edges, with marching cubes beside it out of the ratio
                      (bench/peer_iso_surface.py)
            volumetrics  block-model volumetrics (200 x 200 x 100, 67 benches)
                      and volumetrics between two 2000 x 2000 grids (12
                      benches), without and with a spatial filter, by the
                      program in batch mode, against numpy doing the same
                      sums (bench/peer_volumetrics.py)
            blockimport  the block-exchange import (txt_2_bm) of 10,000
                      boreholes and 100,000 intervals by the program in batch
                      mode beside sqlite3's .import of the same rows, the
                      databases compared row by row, then the same rows as a
                      workbook (xls_2_bm) and as AGS 4 (ags_2_bm) and the
                      assays alone (csv_2_idata) against the same floor
                      (bench/peer_block_import.py)
            agsimport  the AGS 4 import (ags_2_bm) of 5,000 boreholes, 25,000
                      lithology layers and 20,000 SPT results by the program
                      in batch mode beside python3's csv reader writing the
                      same rows with sqlite3 executemany, the databases
                      compared row by row (bench/peer_ags_import.py)
            smoothing grid smoothing, filter sizes 1 and 3 on that grid
                      and 8 and 25 on a 1000 x 1000 corner of it, by the
                      program in batch mode, against scipy.ndimage with the
                      same weights (bench/peer_grid_smoothing.py)
  REPEAT  runs of every side; the median is kept (default 3)
  SCALE   "small" for a quick check of the script with tenfold fewer points
          and smaller lattices (the 3D lattice stays); default: full size

Run time per group at REPEAT=1 on the shared 8-core build machine (load
about 6; REPEAT times as long otherwise; the peers take most of it): idw
61 s, idw_all 12 s, krig 63 s, linear 70 s, nearest 32 s, idw3d 59 s,
krig3d 2.5 min (gstat's exact octant search alone 100 s), contours 20 s,
map 50 s. The first run also writes the point files (1M
points: about 10 s). SCALE=small runs every group but the 3D ones in
seconds.

Fairness: every side is one whole process (reading the points, the work,
writing the result), timed by its wall clock, pinned with taskset to the
same cores (CORES_1, default core 0, for one thread; CORES_N, default cores
0-2, for the many-thread rows, which run as many threads as CORES_N names
cores; on a virtual machine whose core 0 takes the interrupts, CORES_1=4
CORES_N=4-6 keeps them off the runs), and the sides of a
workload run in turns, REPEAT rounds, so that a change of machine load hits
them alike. gdal_grid's inverse distance and nearest point get a search
radius holding about 75 points, enough for the same nearest points as ours;
gstat's 3D octant search needs a radius too (60, about 22 points per
octant). Every table prints how far each side's nodes are from ours on one
thread and how many differ beyond rounding; a peer with nodes beyond
rounding computes something else and is left out of the row's ratio, which
the table and the summary print with the reason (the triangulation allows
1e-4 of the value range for this program's jitter; kriging with a fitted
variogram pairs the jobs, as each side fits its own model). The peers
are installed when missing (Debian packages gdal-bin, r-cran-gstat,
r-cran-sp, python3-scipy, as root with apt-get); neither the program nor
scripts/setup needs them, and rows of a peer still missing are left out.
The plain C reference (bench/reference_kernels.c) is compiled here with
"cc -O2"; it is not part of the program.
"""
import array
import os
import re
import resource
import shutil
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import peer_common  # noqa: E402
from peer_common import THREADS, difference, find_scipy, have_gstat, install_peers, make_points, pinned  # noqa: E402

BENCH = os.path.dirname(os.path.abspath(__file__))
BUILD = sys.argv[1] if len(sys.argv) > 1 else sys.exit(__doc__)
WORK = sys.argv[2] if len(sys.argv) > 2 else "/tmp/ov_peer_comparison"
peer_common.set_work(WORK)
GRID_RUN = os.path.join(BUILD, "bin", "gridding_peer_run")
BLOCK_RUN = os.path.join(BUILD, "bin", "block_peer_run")
REPEAT = peer_common.REPEAT
SMALL = os.environ.get("SCALE", "") == "small"
ONLY = set(filter(None, os.environ.get("ONLY", "").split(",")))
GROUPS = ("idw", "idw_all", "krig", "linear", "nearest", "idw3d", "krig3d", "contours", "map", "gridfiles", "gridmap",
          "smoothing", "blockimport", "agsimport", "iso", "volumetrics")


def wanted(group):
    return not ONLY or group in ONLY


def sized(full, small):
    return small if SMALL else full


unknown = ONLY - set(GROUPS)
if unknown:
    sys.exit("unknown group(s) %s; the groups are %s" % (", ".join(sorted(unknown)), ", ".join(GROUPS)))


# --- The peers -------------------------------------------------------------

def peers_missing():
    missing = []
    if shutil.which("gdal_grid") is None or shutil.which("gdal_contour") is None:
        missing.append("gdal-bin")
    if not have_gstat() or subprocess.run(["Rscript", "-e", "suppressMessages(library(sp))"],
                                          capture_output=True).returncode != 0:
        missing += ["r-cran-gstat", "r-cran-sp"]
    if find_scipy() is None:
        missing.append("python3-scipy")
    return missing


MISSING = peers_missing()
if MISSING:
    install_peers(MISSING)
GDAL = shutil.which("gdal_grid") is not None
GSTAT = have_gstat()
SCIPY = find_scipy()
for present, name in ((GDAL, "GDAL (gdal_grid)"), (GSTAT, "R with gstat"), (SCIPY, "Python with scipy")):
    if not present:
        print("%s is not installed: its rows are left out." % name)
print("%d repeat(s), %s size, %d threads for the many-thread rows; load: %s; %s" %
      (REPEAT, "small" if SMALL else "full", THREADS, os.getloadavg(), peer_common.fresh_memory_cost()))


# --- Running the sides of a workload in turns --------------------------------

class Side:
    """One process of a workload: its command, its cores and how to read its result."""

    def __init__(self, name, command, threads, read, kind="peer", peer_threads=1):
        self.name, self.command, self.threads, self.read, self.kind = name, command, threads, read, kind
        self.peer_threads = peer_threads
        self.seconds, self.inner, self.method, self.fill, self.failed, self.values = [], [], [], [], None, None
        self.cpu = []  # processor seconds (user + system) of the whole process


def run_sides(sides):
    """REPEAT rounds, each running every side once in the same order; a side that fails is reported and dropped."""
    for _ in range(REPEAT):
        for side in sides:
            if side.failed:
                continue
            before = resource.getrusage(resource.RUSAGE_CHILDREN)
            start = time.perf_counter()
            done = subprocess.run(pinned(side.command, side.threads), capture_output=True, text=True)
            seconds = time.perf_counter() - start
            after = resource.getrusage(resource.RUSAGE_CHILDREN)
            cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
            if done.returncode != 0:
                side.failed = (done.stderr or done.stdout).strip()[-300:]
                print("  %s failed (exit %d): %s" % (side.name, done.returncode, side.failed))
                continue
            side.seconds.append(seconds)
            side.cpu.append(cpu)
            lines = done.stdout.strip().splitlines()
            try:
                side.inner.append(float(lines[-1]))
                side.method += [float(line.split()[1]) for line in lines if line.startswith("method ")]
                side.fill += [float(line.split()[1]) for line in lines if line.startswith("fill ")]
            except (IndexError, ValueError):
                pass
    for side in sides:
        if not side.failed:
            side.values = side.read()
    return [side for side in sides if not side.failed]


def median(values):
    return statistics.median(values) if values else float("nan")


SUMMARY = []


def usable(v):
    return -9.99999e26 < v < 1e30


def node_difference(a, b, relative=1e-6):
    """Largest and mean |a - b| over the nodes both define, their count, and how many differ by more than
    `relative` of b's value range (by default more than the rounding of 4-byte floats)."""
    worst, mean, n = difference(a, b)
    defined = [v for v in b if usable(v)]
    tolerance = relative * (max(defined) - min(defined)) if defined else 0
    beyond = sum(1 for u, v in zip(a, b) if usable(u) and usable(v) and abs(u - v) > tolerance)
    return worst, mean, n, beyond


def unequal(diff, rounding):
    """Why a side's nodes are not the results of ours (diff as node_difference gives it, rounding the share of the
    nodes allowed beyond rounding), or None when they are."""
    worst, _, compared, beyond = diff
    if compared == 0:
        return "no node to compare"
    if beyond > rounding * compared:
        return "other results: %d of %d nodes beyond rounding, max |diff| %.3g" % (beyond, compared, worst)
    return None


def show(title, sides, compare=node_difference, note=None, rounding=0.0):
    """Prints a workload's sides (differences against ours on one thread) and keeps its summary line. A peer whose
    nodes are not ours (more than `rounding` of them beyond rounding) is timed and printed but left out of the
    ratio, with the reason: a faster tool that computes something else is no measure of this program."""
    print("\n" + title)
    if not sides or sides[0].kind != "ours" or sides[0].threads != 1:
        print("  this program's one-thread run failed: nothing to compare with")
        return
    if note:
        print("  " + note)
    base = sides[0]
    left_out = []
    for side in sides:
        diff = None if side is base else compare(side.values, base.values)
        why = None if diff is None or side.kind == "ours" else unequal(diff, rounding)
        if why and side.kind in ("peer", "ref"):
            side.kind = "other"
        if side.kind == "other":
            left_out.append((side.name, why or "shown beside the peers, not as one of equal work"))
        parts = [("own clock", side.inner), ("the method before its file", side.method),
                 ("filling the nodes", side.fill)]
        inner = "  (%s)" % ", ".join("%s %.2f s" % (what, median(values)) for what, values in parts if values) \
            if side.inner else ""
        extra = "" if diff is None else "  max |diff| %.3g, mean %.3g over %d nodes, %d beyond rounding" % diff
        print("  %-48s %8.2f s   ratio %6.2f   cpu %.3f s (ratio %.2f)%s%s"
              % (side.name, median(side.seconds), median(side.seconds) / median(base.seconds), median(side.cpu),
                 median(side.cpu) / median(base.cpu), extra, inner))
    for name, why in left_out:
        print("  left out of the ratio: %s (%s)" % (name, why))
    summarize(workload_label(title), [(s.name, median(s.seconds), s.kind, s.threads, s.peer_threads) for s in sides],
              own_clocks={s.threads: tuple(median(v) if v else None for v in (s.inner, s.method, s.fill))
                          for s in sides if s.kind == "ours"}, left_out=left_out)


def workload_label(title):
    """A table's title without its closing remark in brackets."""
    return title.rsplit(" (", 1)[0] if title.endswith(")") else title


def summarize(label, entries, own_clocks=None, goal=3.0, left_out=()):
    """entries: (name, seconds, kind "ours"/"peer"/"ref", cores, threads the peer ran on); own_clocks: threads ->
    (seconds by our own clock with the grid file, of the method before its file, of filling the nodes from a
    network; None where not told); goal: the ratio to the best peer the row is to reach on every thread count;
    left_out: (name, reason) of the sides timed beside the peers but outside the ratio."""
    ours = {cores: seconds for name, seconds, kind, cores, _ in entries if kind == "ours"}
    names = {cores: name for name, seconds, kind, cores, _ in entries if kind == "ours"}
    peers = [(seconds, name, threads) for name, seconds, kind, _, threads in entries if kind == "peer"]
    refs = [seconds for _, seconds, kind, _, _ in entries if kind == "ref"]
    SUMMARY.append((label, ours.get(1), ours.get(THREADS) if THREADS > 1 else None, peers, refs[0] if refs else None,
                    own_clocks or {}, goal, names, list(left_out)))


def peak_of(name):
    """The peak memory a side's name tells ("peak 173 MB"), as " (peak 173 MB)", or ""."""
    found = re.search(r"peak (\d+) MB", name or "")
    return " (peak %s MB)" % found.group(1) if found else ""


def print_summary():
    if not SUMMARY:
        return
    print("\nSummary: whole-process seconds, medians of %d; ratio = best open peer / ours, on 1 thread and on %d "
          "(a peer without threads keeps its 1-thread time); each row's goal is the ratio it is to reach; load at "
          "the end: %s; %s"
          % (REPEAT, THREADS, " ".join("%.1f" % v for v in os.getloadavg()), peer_common.fresh_memory_cost()))
    for label, one, many, peers, ref, own, goal, names, left_out in SUMMARY:
        best1 = min(((s, n) for s, n, t in peers if t == 1), default=None)
        best_n = min(((s, n) for s, n, t in peers if t in (1, THREADS)), default=None)
        ratios = []
        if best1 and one:
            ratios.append(best1[0] / one)
        if best_n and many:
            ratios.append(best_n[0] / many)
        ours = "ours %s%s / %s%s s" % ("%.2f" % one if one else "-", peak_of(names.get(1)),
                                       "%.2f" % many if many else "-", peak_of(names.get(THREADS)))
        if ratios:
            worst = min(ratios)
            peer = "%s %.2f s" % (short_name(best1[1]), best1[0]) if best1 else ""
            if best_n and many and best_n != best1:
                peer += " (%d threads: %s %.2f s)" % (THREADS, short_name(best_n[1]), best_n[0])
            verdict = "%s, %s" % (" / ".join("%.2fx ahead" % r if r >= 1 else "%.2fx behind" % (1 / r) for r in ratios),
                                  "meets %gx" % goal if worst >= goal else "short of %gx" % goal)
        else:
            peer, verdict = "no open peer ran", ""
        marks = []
        if one and many:
            marks.append(scaling_mark("T1/T%d" % THREADS, one, many))
        # By the program's own clock: start-up and reading the points left
        # out; then the method before its grid file is written; for the
        # triangulation only the fill of the nodes, the part run on threads.
        own_one, own_many = own.get(1, (None,) * 3), own.get(THREADS, (None,) * 3)
        for k, what in enumerate(("own clock", "the method", "filling the nodes")):
            if own_one[k] and own_many[k]:
                marks.append(scaling_mark(what, own_one[k], own_many[k]))
        # Memory, where the sides tell their peaks: ours on each thread count
        # against 1.5x the peak of the row's peer.
        peer_peak = re.search(r"peak (\d+) MB", best1[1]) if best1 else None
        own_peaks = [int(found.group(1)) for found in (re.search(r"peak (\d+) MB", names.get(k) or "")
                                                         for k in (1, THREADS)) if found]
        if peer_peak and own_peaks:
            limit = 1.5 * int(peer_peak.group(1))
            marks.append("memory %s MB against the peer's %s MB: %s" % (
                " / ".join(str(v) for v in own_peaks), peer_peak.group(1),
                "within 1.5x" if max(own_peaks) <= limit else "above 1.5x"))
        if ref and one:
            marks.append("%.2fx the plain C kernel's %.2f s, %s" % (one / ref, ref,
                                                                   "within 1.5x" if one / ref <= 1.5 else "short"))
        print("  %s: %s | %s | %s%s" % (label, ours, peer, verdict, "".join(" | " + m for m in marks)))
        for name, why in left_out:
            print("      left out: %s: %s" % (name, why))


def scaling_mark(what, one, many):
    """The speed-up on THREADS threads against 80 % of THREADS."""
    scaled = one / many
    goal = 0.8 * THREADS
    return "%s %.2fx, %s" % (what, scaled, "scaling >= %.1fx" % goal if scaled >= goal else "short")


def short_name(name):
    """A peer's name without its thread count."""
    for tail in (", 1 thread", ", %d threads" % THREADS):
        if name.endswith(tail):
            return name[:-len(tail)]
    return name


# --- Readers and commands ----------------------------------------------------

def read_floats(name):
    values = array.array("f")
    with open(name, "rb") as f:
        values.frombytes(f.read())
    return values


def read_north_first(name, nx, ny):
    """gdal_grid writes the northern row first; ours and the others write the southern row first."""
    rows = peer_common.read_doubles(name)
    flipped = array.array("d")
    for r in range(ny - 1, -1, -1):
        flipped.extend(rows[r * nx:(r + 1) * nx])
    return flipped


def out_file(tag):
    return os.path.join(WORK, tag + ".bin")


def ours_2d(method, points, nx, spacing, threads, extra=()):
    out = out_file("ours_%s_%d_%d" % (method, nx, threads))
    command = [GRID_RUN, method, points, str(nx), str(nx), str(spacing / 2), str(spacing / 2), str(spacing),
               str(threads), out] + list(extra)
    return Side("ours, %d thread%s" % (threads, "s" if threads > 1 else ""), command, threads,
                lambda: peer_common.read_doubles(out), "ours")


def gdal_2d(algorithm, points, nx, spacing, threads=1, config=()):
    """gdal_grid with the algorithm; config: more --config names and values, in pairs."""
    vrt, layer = peer_common.points_vrt(points)
    out = out_file("gdal_%s_%d_%d%s" % (algorithm.split(":")[0], nx, threads, "_" + "_".join(config) if config else ""))
    extent = nx * spacing
    options = [item for k in range(0, len(config), 2) for item in ("--config", config[k], config[k + 1])]
    command = (["gdal_grid", "-q", "--config", "GDAL_NUM_THREADS", str(threads)] + options +
               ["-a", algorithm, "-txe", "0", str(extent), "-tye", str(extent), "0", "-outsize", str(nx), str(nx),
                "-of", "ENVI", "-ot", "Float64", "-l", layer, vrt, out])
    name = "gdal_grid %s, %d thread%s" % (algorithm.split(":")[0], threads, "s" if threads > 1 else "")
    return Side(name, command, threads, lambda: read_north_first(out, nx, nx), peer_threads=threads)


GSTAT_2D = """
suppressMessages(library(sp)); suppressMessages(library(gstat))
d <- read.csv("%(points)s"); coordinates(d) <- ~x+y
s <- (seq_len(%(nx)d) - 1) * %(spacing)r + %(half)r
g <- expand.grid(x = s, y = s); coordinates(g) <- ~x+y
t <- system.time(r <- %(call)s)
writeBin(as.numeric(r$var1.pred), "%(out)s", size = 8, endian = "little")
cat(t[["elapsed"]], "\\n")
"""


def gstat_2d(kind, points, nx, spacing, nmax, model=None):
    out = out_file("gstat_%s_%d" % (kind, nx))
    call = ("idw(z ~ 1, d, g, nmax = %s, idp = 2, debug.level = 0)" % nmax if kind == "idw" else
            "krige(z ~ 1, d, g, model = vgm(psill = %r, model = 'Sph', range = %r, nugget = %r), nmax = %d, "
            "debug.level = 0)" % (model[1], model[2], model[0], nmax))
    script = GSTAT_2D % dict(points=points, nx=nx, spacing=float(spacing), half=spacing / 2, call=call, out=out)
    return Side("gstat %s (nmax=%s)" % (kind, nmax), ["Rscript", "-e", script], 1,
                lambda: peer_common.read_doubles(out))


SCIPY_SCRIPT = """
import sys, time, numpy as np
from scipy.interpolate import griddata
method, points, n, spacing, out = sys.argv[1], sys.argv[2], int(sys.argv[3]), float(sys.argv[4]), sys.argv[5]
p = np.loadtxt(points, delimiter=",", skiprows=1)
s = (np.arange(n) + 0.5) * spacing
gx, gy = np.meshgrid(s, s)  # rows from south to north, x fastest
start = time.perf_counter()
z = griddata(p[:, :2], p[:, 2], (gx, gy), method=method, fill_value=-1e27)
seconds = time.perf_counter() - start
z.astype("<f8").tofile(out)
print(seconds)
"""


def scipy_2d(method, points, nx, spacing):
    out = out_file("scipy_%s_%d" % (method, nx))
    command = [SCIPY, "-c", SCIPY_SCRIPT, method, points, str(nx), str(spacing), out]
    return Side("scipy griddata %s" % method, command, 1, lambda: peer_common.read_doubles(out))


REFERENCE = os.path.join(WORK, "reference_kernels")


def build_reference():
    source = os.path.join(BENCH, "reference_kernels.c")
    done = subprocess.run(["cc", "-O2", "-o", REFERENCE, source, "-lm"], capture_output=True, text=True)
    if done.returncode != 0:
        print("The plain C reference does not compile: its rows are left out.\n" + done.stderr[-500:])
        return False
    return True


def reference_side(arguments, out):
    return Side("plain C reference, 1 thread", [REFERENCE] + arguments + [out], 1,
                lambda: peer_common.read_doubles(out), "ref")


# --- 3D -----------------------------------------------------------------------

# The lattice of block_peer_run: 100 x 100 x 50 nodes 10 apart, nodes at 5, 15, ...
LATTICE_3D = (100, 100, 50, 10.0)


def make_points_3d(count, seed):
    """count points in a 1000 x 1000 x 500 block, "x,y,z,g"."""
    import math
    import random
    name = os.path.join(WORK, "points3d_%d.csv" % count)
    if not os.path.exists(name):
        rng = random.Random(seed)
        with open(name + ".part", "w") as out:
            out.write("x,y,z,g\n")
            for _ in range(count):
                x, y, z = rng.uniform(0, 1000), rng.uniform(0, 1000), rng.uniform(0, 500)
                out.write("%.9f,%.9f,%.9f,%.12g\n" % (x, y, z, math.sin(x / 70) * 10 + math.cos(y / 50) * 5 + z / 10))
        os.replace(name + ".part", name)
    return name


def ours_3d(points, threads, arguments):
    out = out_file("ours3d_%s_%d" % (arguments[0], threads))
    return Side("ours, %d thread%s" % (threads, "s" if threads > 1 else ""),
                [BLOCK_RUN, points, str(threads), out] + arguments, threads, lambda: read_floats(out), "ours")


GSTAT_3D = """
suppressMessages(library(gstat))
d <- read.csv("%(points)s")
g <- expand.grid(x = (0:%(nx1)d) * %(s)r + %(h)r, y = (0:%(ny1)d) * %(s)r + %(h)r, z = (0:%(nz1)d) * %(s)r + %(h)r)
t <- system.time(r <- %(call)s)
writeBin(as.numeric(r$var1.pred), "%(out)s", size = 8, endian = "little")
cat(t[["elapsed"]], "\\n")
"""


def gstat_3d(name, tag, points, call):
    nx, ny, nz, s = LATTICE_3D
    out = out_file("gstat3d_" + tag)
    script = GSTAT_3D % dict(points=points, nx1=nx - 1, ny1=ny - 1, nz1=nz - 1, s=s, h=s / 2, call=call, out=out)
    return Side(name, ["Rscript", "-e", script], 1, lambda: peer_common.read_doubles(out))


def inner_difference(margin):
    """Differences over the nodes at least margin nodes away from every side of the 3D lattice."""
    nx, ny, nz, _ = LATTICE_3D
    keep = [(x + nx * (y + ny * z)) for z in range(margin, nz - margin) for y in range(margin, ny - margin)
            for x in range(margin, nx - margin)]

    def compare(a, b):
        return node_difference([a[i] for i in keep], [b[i] for i in keep])
    return compare


# --- The workloads --------------------------------------------------------------

NEED_GRID = any(wanted(g) for g in ("idw", "idw_all", "krig", "linear", "nearest"))
if NEED_GRID and not os.access(GRID_RUN, os.X_OK):
    sys.exit("%s is missing: build the target gridding_peer_run" % GRID_RUN)
if (wanted("idw3d") or wanted("krig3d")) and not os.access(BLOCK_RUN, os.X_OK):
    sys.exit("%s is missing: build the target block_peer_run" % BLOCK_RUN)
REFERENCE_BUILT = (wanted("idw") or wanted("idw3d")) and build_reference()

N100K, N1M, N10K = sized(100000, 10000), sized(1000000, 100000), sized(10000, 2000)
points_100k = make_points(N100K, 1) if NEED_GRID else None
points_1m = make_points(N1M, 2) if any(wanted(g) for g in ("idw", "krig", "linear", "nearest")) else None


def heading(group):
    print("\n=== %s ===" % group)


def label(count):
    return "{:,}".format(count)


if wanted("idw"):
    heading("idw")
    # 16 nearest, exponent 2. gdal_grid's invdistnn searches a radius holding
    # about 75 points, enough for its 16 nearest to be the true 16 nearest.
    for points, count, nx, spacing, with_gstat in ((points_100k, N100K, sized(500, 200), sized(200, 500), True),
                                                    (points_1m, N1M, sized(1000, 400), sized(100, 250), False)):
        algorithm = ("invdistnn:power=2.0:smoothing=0.0:radius=%f:max_points=16:min_points=1:nodata=-1e27"
                     % peer_common.radius_for(count, 100000))
        sides = [ours_2d("idw", points, nx, spacing, 1, ["16"]), ours_2d("idw", points, nx, spacing, THREADS, ["16"])]
        if GDAL:
            sides += [gdal_2d(algorithm, points, nx, spacing, 1), gdal_2d(algorithm, points, nx, spacing, THREADS)]
        if with_gstat and GSTAT:
            sides.append(gstat_2d("idw", points, nx, spacing, 16))
        if with_gstat and REFERENCE_BUILT:
            sides.append(reference_side(["idw2d", points, str(nx), str(spacing)], out_file("reference_idw2d")))
        show("2D IDW, 16 nearest, %s points -> %d x %d (differences against ours, 1 thread)" % (label(count), nx, nx),
             run_sides(sides))

if wanted("idw_all"):
    heading("idw_all")
    points_10k = make_points(N10K, 3)
    nx, spacing = 200, 500
    sides = [ours_2d("idw", points_10k, nx, spacing, 1, [str(N10K)]),
             ours_2d("idw", points_10k, nx, spacing, THREADS, [str(N10K)])]
    # gstat sums in double precision, as this program does. gdal_grid's
    # invdist over all points sums in single precision on processors with
    # SSE or AVX (its nodes then differ beyond rounding at most nodes), in
    # double precision with those paths turned off: that run is the peer of
    # equal work, on one thread and on THREADS; the single-precision run is
    # timed beside it and left out of the ratio by its differences.
    if GSTAT:
        sides.append(gstat_2d("idw", points_10k, nx, spacing, "Inf"))
    if GDAL:
        algorithm = "invdist:power=2.0:smoothing=0.0:nodata=-1e27"
        for threads in (1, THREADS):
            side = gdal_2d(algorithm, points_10k, nx, spacing, threads, ["GDAL_USE_AVX", "NO", "GDAL_USE_SSE", "NO"])
            side.name = side.name.replace("invdist", "invdist in doubles")
            sides.append(side)
        side = gdal_2d(algorithm, points_10k, nx, spacing)
        side.name = side.name.replace("invdist", "invdist with SSE/AVX")
        sides.append(side)
    show("2D IDW over all %s points -> 200 x 200" % label(N10K), run_sides(sides))

if wanted("krig"):
    heading("krig")
    # Spherical model with a large nugget: no kriging weight is negative, so
    # this program's clipping of negative weights changes nothing and the two
    # sides agree to rounding.
    model = (4000.0, 1000.0, 30000.0)
    extra = ["16"] + ["%r" % v for v in model]
    for points, count, nx, spacing in ((points_100k, N100K, sized(500, 200), sized(200, 500)),
                                       (points_1m, N1M, sized(250, 100), sized(400, 1000))):
        sides = [ours_2d("krig", points, nx, spacing, 1, extra), ours_2d("krig", points, nx, spacing, THREADS, extra)]
        if GSTAT:
            sides.append(gstat_2d("krige", points, nx, spacing, 16, model))
        show("Ordinary kriging, 16 nearest, %s points -> %d x %d" % (label(count), nx, nx), run_sides(sides),
             note="spherical model, nugget %g, sill %g, range %g: no negative weights" % model)

# Kriging as a user runs it: the real program in batch mode reads a
# datasheet, fits its variogram from the points (automatic sampling, every
# model it offers) and krigs with it, in a fresh project folder of a HOME
# that has seen the program's first start. Its peer does the same job in
# one R process: gstat's sample variogram, fit.variogram over the spherical,
# exponential and Gaussian models, then krige with the fitted model. The two
# fits choose their own models, so the nodes differ by more than rounding:
# the difference is printed, and this row pairs the jobs, not the numbers.
KRIG_BATCH_SCRIPT = """: Kriging with the variogram fitted from the points, as the batch run of a user.
DIMENSIONS: {half} {last} {spacing} {half} {last} {spacing} -200 300 10
DEFINE: PROJECT HARDWIRE_DIMENSIONS Yes
DEFINE: SYS NUMBER_PROCESSORS {threads}
DATASHEET: points.ovDat
DEFINE: GRIDMAP CREATE_NEW_GRID Yes
DEFINE: GRIDMAP DATAGRID_BASED Yes
DEFINE: MAP X_COLUMN 2
DEFINE: MAP Y_COLUMN 3
DEFINE: MAP Z_COLUMN 4
DEFINE: GRIDMAP 2D No
DEFINE: GRIDMAP 3D No
DEFINE: GRIDMAP REPORT No
DEFINE: GRIDDING METHOD 5
DEFINE: VARIO AUTOMATIC_SAMPLING Yes
DEFINE: VARIO EDIT_VARIOGRAMS No
DEFINE: KRIG NEIGHBORS 16
DEFINE: GRIDMAP NEW_GRID_NAME Kriged.OvGrd
EXECUTE: gridmap
"""


def ours_batch_krig(points, nx, spacing, threads, home):
    """The program's batch run; the project folder is made anew by the timed command itself (a copy of a few
    hundred kilobytes), so that every run writes its project and grid as a user's first run does."""
    import peer_map
    datasheet = os.path.join(WORK, os.path.basename(points) + ".ovDat")
    peer_map.write_datasheet(points, datasheet)
    folder = os.path.join(WORK, "krig_batch_%d" % threads)
    script = os.path.join(WORK, "krig_batch_%d.ocl" % threads)
    with open(script, "w") as f:
        f.write(KRIG_BATCH_SCRIPT.format(half=spacing / 2, last=(nx - 0.5) * spacing, spacing=float(spacing),
                                         threads=threads))
    program = os.path.join(os.path.abspath(BUILD), "bin", "orvane16")
    command = ["sh", "-c", 'rm -rf "$1" && mkdir "$1" && cp "$2" "$1/points.ovDat" && cp "$3" "$1/krig.ocl" && '
               'cd "$1" && HOME="$4" QT_QPA_PLATFORM=offscreen exec "$5" krig.ocl', "sh", folder, datasheet, script,
               home, program]
    return Side("orvane16 batch, %d thread%s" % (threads, "s" if threads > 1 else ""), command, threads,
                lambda: grid_file_nodes(os.path.join(folder, "Kriged.OvGrd"), nx), "ours")


def grid_file_nodes(name, nx):
    """A project grid file's nodes as doubles, the southern row first as ours_2d writes them."""
    import peer_grid_smoothing
    raw = name + ".f64"
    subprocess.run([SCIPY or sys.executable, "-c", peer_grid_smoothing.TO_RAW, name, raw], check=True)
    return read_north_first(raw, nx, nx)


if wanted("krig") and SCIPY:
    import peer_map
    points_krig = make_points(N10K, 3)
    nx, spacing = sized(200, 100), sized(500, 1000)
    home = peer_map.warmed_home(os.path.abspath(BUILD))
    sides = [ours_batch_krig(points_krig, nx, spacing, 1, home), ours_batch_krig(points_krig, nx, spacing, THREADS,
                                                                                   home)]
    if GSTAT:
        out = out_file("gstat_krig_fitted_%d" % nx)
        call = ("{ v <- variogram(z ~ 1, d); m <- fit.variogram(v, vgm(c('Sph', 'Exp', 'Gau'))); "
                "krige(z ~ 1, d, g, model = m, nmax = 16, debug.level = 0) }")
        script = GSTAT_2D % dict(points=points_krig, nx=nx, spacing=float(spacing), half=spacing / 2, call=call,
                                 out=out)
        sides.append(Side("gstat variogram + fit.variogram + krige (nmax=16)", ["Rscript", "-e", script], 1,
                          lambda: peer_common.read_doubles(out)))
    show("Ordinary kriging with a fitted variogram, batch run, %s points -> %d x %d" % (label(N10K), nx, nx),
         run_sides(sides), rounding=1.0,
         note="each side fits its own variogram from the points, then krigs 16 nearest: the same job, not the same "
              "model, so the nodes differ beyond rounding by design")

if wanted("linear"):
    heading("linear")
    nx, spacing = sized(1000, 400), sized(100, 250)
    sides = [ours_2d("linear", points_1m, nx, spacing, 1), ours_2d("linear", points_1m, nx, spacing, THREADS)]
    if GDAL:
        sides += [gdal_2d("linear:nodata=-1e27", points_1m, nx, spacing),
                  gdal_2d("linear:nodata=-1e27", points_1m, nx, spacing, THREADS)]
    if SCIPY:
        sides.append(scipy_2d("linear", points_1m, nx, spacing))
    show("Linear (triangulation), %s points -> %d x %d" % (label(N1M), nx, nx), run_sides(sides),
         compare=lambda a, b: node_difference(a, b, 1e-4),
         note="this program adds a tiny random jitter to z before triangulating: differences of about 1e-5 of the "
              "z range are expected (equal within 1e-4 of it)")

if wanted("nearest"):
    heading("nearest")
    # gdal_grid's nearest point gets the same radius as its inverse distance
    # (about 75 points): without one it measures every point for every node
    # (165 s for 100,000 points -> 1000 x 1000 here), with one it looks only
    # near the node and finds the same point.
    nx, spacing = sized(1000, 400), sized(100, 250)
    for points, count in ((points_1m, N1M), (points_100k, N100K)):
        sides = [ours_2d("nearest", points, nx, spacing, 1)]
        if GDAL:
            sides.append(gdal_2d("nearest:radius1=%f:radius2=%f:nodata=-1e27"
                                 % ((peer_common.radius_for(count, 100000),) * 2), points, nx, spacing))
        if SCIPY:
            sides.append(scipy_2d("nearest", points, nx, spacing))
        show("Nearest point, %s points -> %d x %d" % (label(count), nx, nx), run_sides(sides),
             note="gdal_grid searches a radius holding about 75 points" if GDAL else None)

N3D = sized(100000, 10000)
points_3d = make_points_3d(N3D, 11) if wanted("idw3d") or wanted("krig3d") else None
NODES_3D = "%d x %d x %d" % LATTICE_3D[:3]

if wanted("idw3d"):
    heading("idw3d")
    sides = [ours_3d(points_3d, 1, ["idw", "16"]), ours_3d(points_3d, THREADS, ["idw", "16"])]
    if GSTAT:
        sides.append(gstat_3d("gstat idw (nmax=16)", "idw", points_3d,
                              "idw(g ~ 1, locations = ~x+y+z, data = d, newdata = g, nmax = 16, idp = 2, "
                              "debug.level = 0)"))
    if REFERENCE_BUILT:
        nx, ny, nz, s = LATTICE_3D
        sides.append(reference_side(["idw3d", points_3d, str(nx), str(ny), str(nz), str(s), str(s)],
                                    out_file("reference_idw3d")))
    show("3D IDW, 16 nearest, %s points -> %s" % (label(N3D), NODES_3D), run_sides(sides),
         note="this program keeps block values as 4-byte floats: differences of about 1e-6 of the values are "
              "rounding")

if wanted("krig3d"):
    heading("krig3d")
    # The closest 3 points of each octant, no search radius; gstat needs a
    # radius for its octant search (maxdist) and takes every point within it
    # (nmax = Inf), of which the closest 3 per octant (omax = 3). Radius 60
    # holds about 22 points per octant inside the block: the same neighbours,
    # except in the outermost nodes, where an octant reaches only a thin
    # slab of points. With a nugget ten times the sill no weight is negative,
    # so this program's clipping changes nothing.
    nugget = 300
    # The same points per octant for fewer points: the radius grows with the spacing of the points.
    maxdist = round(60 * (100000 / N3D) ** (1 / 3))
    sides = [ours_3d(points_3d, 1, ["krig", str(nugget)]), ours_3d(points_3d, THREADS, ["krig", str(nugget)])]
    if GSTAT:
        sides.append(gstat_3d("gstat krige (nmax=Inf, omax=3, maxdist=%d)" % maxdist, "krige", points_3d,
                              "krige(g ~ 1, locations = ~x+y+z, data = d, newdata = g, model = vgm(psill = 30, "
                              "model = 'Sph', range = 150, nugget = %d), nmax = Inf, omax = 3, maxdist = %d, "
                              "debug.level = 0)" % (nugget, maxdist)))
    show("3D ordinary kriging, closest 3 per octant, %s points -> %s" % (label(N3D), NODES_3D), run_sides(sides),
         compare=inner_difference(3),
         note="spherical model, sill 30, range 150, nugget %d; differences over the nodes 3 or more nodes inside "
              "the lattice (gstat's search radius misses octant points at the outermost ones)" % nugget)


def imported_rows(group, module, function):
    """The tables another script of bench/ makes: [(title, [(name, seconds, diff-or-None)])], ours 1 thread first."""
    try:
        maker = getattr(__import__(module), function)
    except (ImportError, AttributeError) as error:
        print("\n%s: bench/%s.py is not there (%s): its rows are left out." % (group, module, error))
        return
    try:
        made = maker(BUILD)
    except (OSError, RuntimeError, subprocess.SubprocessError) as error:
        print("\n%s: the comparison failed: %s" % (group, str(error)[-500:]))
        return
    for title, rows in made:
        peer_common.report(title, rows)
        # Ours come first and share the first word of their names; a name
        # that gives the many-thread count ran on that many cores.
        entries, left_out = [], []
        ours_word = rows[0][0].split()[0] if rows else ""
        for name, seconds, _ in rows:
            # A name starting "other:" is shown beside the peers, outside the summary's ratio.
            kind = "ours" if name.split()[0] == ours_word else "other" if name.startswith("other:") else "peer"
            many = THREADS > 1 and ("%d threads" % THREADS) in name
            cores = THREADS if many else 1
            entries.append((name, seconds, kind, cores, cores))
            if kind == "other":
                left_out.append((name[len("other:"):].strip(), "bench/%s.py shows it beside the peers, not as one "
                                 "of equal work" % module))
        for name, why in left_out:
            print("  left out of the ratio: %s (%s)" % (name, why))
        summarize(workload_label(title), entries, goal=goal_of(group, title), left_out=left_out)


def goal_of(group, title):
    """The ratio to the best peer a row of another script is to reach."""
    if group == "map":
        return 4.0
    if group == "gridfiles":
        # The ESRI ASCII rows were ahead (3x on export) and are to stay so.
        return 1.5 if "Surfer 7" in title else 1.0
    if group == "iso":
        return 1.0
    if group == "volumetrics":
        return 2.0
    if group == "agsimport":
        # The peer trusts the file and checks nothing: within 2x of it.
        return 1 / 2.0
    if group == "blockimport":
        # Within 1.5x of the floor: the ratio peer / program at least 1 / 1.5.
        return 1 / 1.5
    return 3.0


for group, module, function in (("contours", "peer_contours", "contour_rows"), ("map", "peer_map", "map_rows"),
                                ("gridfiles", "peer_grid_files", "import_export_rows"),
                                ("gridmap", "peer_grid_files", "contour_map_rows"),
                                ("smoothing", "peer_grid_smoothing", "smoothing_rows"),
                                ("iso", "peer_iso_surface", "iso_rows"),
                                ("volumetrics", "peer_volumetrics", "volumetrics_rows")):
    if wanted(group):
        heading(group)
        imported_rows(group, module, function)

if wanted("blockimport"):
    heading("blockimport")
    imported_rows("blockimport", "peer_block_import", "block_import_rows")
    # Every borehole import is held to the same floor: the same blocks as a
    # workbook and as AGS, and the assays alone into the project's boreholes.
    imported_rows("blockimport", "peer_block_import", "other_import_rows")

if wanted("agsimport"):
    heading("agsimport")
    imported_rows("agsimport", "peer_ags_import", "ags_import_rows")

print_summary()
