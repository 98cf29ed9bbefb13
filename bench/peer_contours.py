#!/usr/bin/env python3
"""Times this program's contour lines against GDAL's gdal_contour on the same
grids, side by side: the 2000 x 2000 grid of bench_contours at about 50
levels and its 1000 x 1000 grid at interval 10 (40 levels), lines labelled
every fourth level.

Our side is bin/contour_peer_run: one whole process that reads the project
grid file, draws the labelled lines with the map command's builder and
writes the plot file. gdal_contour reads the same nodes as a Float64 GeoTIFF
and writes a GeoPackage. The grid files are made beforehand, untimed: the
ESRI ASCII grid from bench_contours, imported by contour_peer_run and
translated by gdal_translate. Every process is pinned as peer_common pins
(one core, or the first THREADS cores), the sides run in turn REPEAT times
and each keeps its median; the peak memory of each side, from one more run
under GNU time, is shown with its name.

Needs gdal-bin and GNU time (installed when missing and run as root; the
program neither needs nor links them) and a build with bin/contour_peer_run and
bin/bench_contours.
Usage: bench/peer_contours.py BUILD_DIR [WORK_DIR]
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import peer_common  # noqa: E402
from peer_common import THREADS, install_peers, pinned, report  # noqa: E402

# name, the bench_contours option that writes it, the interval
GRIDS = [
    ("2000 x 2000 grid, interval 80 (49 levels)", "--write-grid", 80),
    ("1000 x 1000 grid, interval 10 (31 levels)", "--write-small-grid", 10),
]


def run_measured(command, threads):
    """Wall-clock seconds of one pinned process."""
    start = time.time()
    process = subprocess.run(pinned(command, threads), stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    seconds = time.time() - start
    if process.returncode != 0:
        errors = process.stderr.decode(errors="replace")
        raise RuntimeError("%s failed (%d): %s" % (command[0], process.returncode, errors[-400:]))
    return seconds


def peak_megabytes(command, threads):
    """Peak resident megabytes of one pinned process, from a run of its own
    under GNU time. Not from this script's own wait: a process keeps the
    largest size it has had across an exec, and a child forked from this
    script starts as large as the script is (a hundred megabytes once the
    gridding rows have read their points), so every side would show that.
    None when GNU time is missing."""
    if not os.path.exists("/usr/bin/time"):
        return None
    with tempfile.NamedTemporaryFile("r", suffix=".txt") as report:
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report.name] + pinned(command, threads),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        return int(report.read().split()[-1]) / 1024.0


def prepare(build_dir, option, tag, have_gdal):
    """The grid as a project grid file and as a Float64 GeoTIFF, made once."""
    asc = os.path.join(peer_common.WORK, "contours_%s.asc" % tag)
    grid = os.path.join(peer_common.WORK, "contours_%s.OvGrd" % tag)
    tif = os.path.join(peer_common.WORK, "contours_%s.tif" % tag)
    if not os.path.exists(asc):
        subprocess.run([os.path.join(build_dir, "bin", "bench_contours"), option + "=" + asc], check=True)
    if not os.path.exists(grid):
        subprocess.run([os.path.join(build_dir, "bin", "contour_peer_run"), "--import", asc, grid], check=True,
                       capture_output=True)
    if have_gdal and not os.path.exists(tif):
        subprocess.run(["gdal_translate", "-q", "-ot", "Float64", asc, tif], check=True)
    return grid, tif


def level_difference(run, grid, interval, gpkg, tag):
    """Each level's total line length, ours against gdal_contour's (its GeoPackage read by OGR's SQL)."""
    levels = os.path.join(peer_common.WORK, "contours_%s_levels.txt" % tag)
    subprocess.run([run, grid, str(interval), "1", os.path.join(peer_common.WORK, "contours_%s_check.Ov2D" % tag),
                    levels], check=True, capture_output=True)
    with open(levels) as f:
        ours = {round(float(a), 6): float(b) for a, b in (line.split() for line in f if line.strip())}
    done = subprocess.run(["ogr2ogr", "-f", "CSV", "/vsistdout/", gpkg, "-dialect", "SQLite", "-sql",
                           "SELECT elev, SUM(ST_Length(geom)) AS length FROM contour GROUP BY elev"],
                          capture_output=True, text=True)
    theirs = {}
    for line in done.stdout.splitlines()[1:]:
        parts = line.split(",")
        if len(parts) == 2:
            theirs[round(float(parts[0]), 6)] = float(parts[1])
    if not theirs:
        return "gdal_contour's lines could not be read (%s)" % done.stderr.strip()[-200:]
    common = sorted(set(ours) & set(theirs))
    worst = max((abs(ours[z] - theirs[z]) / theirs[z] for z in common if theirs[z] > 0), default=0.0)
    only = len(set(ours) ^ set(theirs))
    return "%d levels on both, %d on one side only, largest difference in length %.2g %%" % (len(common), only,
                                                                                           100 * worst)


def contour_rows(build_dir):
    """[(title, [(name, seconds, None), ...]), ...]: ours on one thread, ours on
    THREADS threads, then gdal_contour, for each grid."""
    missing = [package for package, path in (("gdal-bin", shutil.which("gdal_contour")),
                                             ("time", "/usr/bin/time" if os.path.exists("/usr/bin/time") else None))
               if path is None]
    if missing:
        install_peers(missing)
    os.makedirs(peer_common.WORK, exist_ok=True)
    have_gdal = shutil.which("gdal_contour") is not None and shutil.which("gdal_translate") is not None
    run = os.path.join(build_dir, "bin", "contour_peer_run")
    if not have_gdal:
        print("gdal_contour is not installed: its rows are left out.")
    results = []
    for index, (title, option, interval) in enumerate(GRIDS):
        tag = "large" if index == 0 else "small"
        grid, tif = prepare(build_dir, option, tag, have_gdal)
        plot = os.path.join(peer_common.WORK, "contours_%s.Ov2D" % tag)
        gpkg = os.path.join(peer_common.WORK, "contours_%s.gpkg" % tag)

        # Each side writes a new file: the previous run's output is removed
        # first, outside the timing, on both sides alike.
        def gdal_run(measure=run_measured):
            if os.path.exists(gpkg):
                os.remove(gpkg)
            return measure(["gdal_contour", "-q", "-i", str(interval), "-a", "elev", tif, gpkg], 1)

        def ours_run(threads, measure=run_measured):
            if os.path.exists(plot):
                os.remove(plot)
            return measure([run, grid, str(interval), str(threads), plot], threads)

        sides = [
            ("orvane16 contour lines, 1 thread", lambda measure=run_measured: ours_run(1, measure)),
            ("orvane16 contour lines, %d threads" % THREADS,
             lambda measure=run_measured: ours_run(THREADS, measure)),
        ]
        if have_gdal:
            sides.append(("gdal_contour (GeoTIFF to GeoPackage)", gdal_run))
        seconds = {name: [] for name, _ in sides}
        for _ in range(peer_common.REPEAT):
            for name, side in sides:
                seconds[name].append(side())
        memory = {name: side(peak_megabytes) for name, side in sides}
        if have_gdal:
            print("  %s: lines by level against gdal_contour's: %s" % (title, level_difference(run, grid, interval,
                                                                                                gpkg, tag)))
        rows = [("%s%s" % (name, "" if memory[name] is None else ", %.0f MB" % memory[name]),
                 statistics.median(seconds[name]), None) for name, _ in sides]
        results.append(("contour lines with labels, " + title, rows))
    return results


if __name__ == "__main__":
    if len(sys.argv) < 2:
        print("usage: peer_contours.py BUILD_DIR [WORK_DIR]")
        sys.exit(2)
    peer_common.set_work(sys.argv[2] if len(sys.argv) > 2 else peer_common.WORK)
    for title, rows in contour_rows(sys.argv[1]):
        report(title, rows)
