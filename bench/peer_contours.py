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
and each keeps its median; the peak memory of each side's last run is shown
with its name.

Needs gdal-bin (installed when missing and run as root; the program neither
needs nor links it) and a build with bin/contour_peer_run and
bin/bench_contours.
Usage: bench/peer_contours.py BUILD_DIR [WORK_DIR]
"""
import os
import shutil
import statistics
import subprocess
import sys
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
    """Wall-clock seconds and peak resident megabytes of one pinned process."""
    start = time.time()
    process = subprocess.Popen(pinned(command, threads), stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(process.pid, 0)
    seconds = time.time() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    errors = process.stderr.read().decode(errors="replace")
    process.stderr.close()
    if process.returncode != 0:
        raise RuntimeError("%s failed (%d): %s" % (command[0], process.returncode, errors[-400:]))
    return seconds, usage.ru_maxrss / 1024.0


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


def contour_rows(build_dir):
    """[(title, [(name, seconds, None), ...]), ...]: ours on one thread, ours on
    THREADS threads, then gdal_contour, for each grid."""
    if shutil.which("gdal_contour") is None:
        install_peers(["gdal-bin"])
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

        def gdal_run():
            if os.path.exists(gpkg):
                os.remove(gpkg)
            return run_measured(["gdal_contour", "-q", "-i", str(interval), "-a", "elev", tif, gpkg], 1)

        # Each side writes a new file: the previous run's output is removed
        # first, outside the timing, on both sides alike.
        def ours_run(threads):
            if os.path.exists(plot):
                os.remove(plot)
            return run_measured([run, grid, str(interval), str(threads), plot], threads)

        sides = [
            ("orvane16 contour lines, 1 thread", lambda: ours_run(1)),
            ("orvane16 contour lines, %d threads" % THREADS, lambda: ours_run(THREADS)),
        ]
        if have_gdal:
            sides.append(("gdal_contour (GeoTIFF to GeoPackage)", gdal_run))
        seconds = {name: [] for name, _ in sides}
        memory = {}
        for _ in range(peer_common.REPEAT):
            for name, side in sides:
                s, mb = side()
                seconds[name].append(s)
                memory[name] = mb
        rows = [("%s, %.0f MB" % (name, memory[name]), statistics.median(seconds[name]), None) for name, _ in sides]
        results.append(("contour lines with labels, " + title, rows))
    return results


if __name__ == "__main__":
    if len(sys.argv) < 2:
        print("usage: peer_contours.py BUILD_DIR [WORK_DIR]")
        sys.exit(2)
    peer_common.set_work(sys.argv[2] if len(sys.argv) > 2 else peer_common.WORK)
    for title, rows in contour_rows(sys.argv[1]):
        report(title, rows)
