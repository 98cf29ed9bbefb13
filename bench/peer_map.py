#!/usr/bin/env python3
"""Times the grid-based map end to end against the GDAL tool chain on the same
100,000 points and the same 1000 x 1000 lattice (nodes at 50, 150, ...,
99950 m).

Ours: the real program in batch mode (bin/orvane16 script.ocl) in a fresh
scratch project folder. Its HOME is made once and has seen one untimed start
of the program before the timed runs, as a user's has: the first start
installs the tutorial samples and raster symbols into HOME, which a user pays
once, not on every map. Every timed run still makes its project (settings,
dictionary, database) and writes every output anew. The points are written
beforehand (not timed) as a datasheet; the timed run reads the datasheet,
grids it by inverse distance (16 nearest, exponent 2), draws the colour
bands, the labelled contour lines (intervals proposed for about 20 levels)
and the map border into a .Ov2D plot file, then renders that file to a PNG of
about 1000 x 1000 pixels.

GDAL: gdal_grid invdistnn (power 2, 16 points at most, a radius holding about
75 points) to GeoTIFF, gdal_contour at our contour interval to GeoPackage and
gdaldem color-relief at our colour interval to PNG; the pipeline's time is the
sum of its three processes.

Each side runs pinned (CORES_1 for one thread, default "0"; CORES_N for
THREADS threads, default "0-3"), REPEAT times interleaved with the others; the
medians are reported with the peak resident memory of each process, through
/usr/bin/time -v (PEAK=0 in the environment leaves it out).
Usage: bench/peer_map.py BUILD_DIR [WORK_DIR]
"""
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import peer_common  # noqa: E402
from peer_common import REPEAT, THREADS, install_peers, make_points, radius_for, report  # noqa: E402

NODES = 1000
SPACING = 100.0
EXTENT = NODES * SPACING
PEAK = os.environ.get("PEAK", "1") == "1"


def run_pinned(command, threads, cwd=None, env=None):
    """Wall seconds, peak resident KB (0 unless PEAK) and the messages of one pinned process."""
    prefix = peer_common.pinned([], threads)
    if PEAK:
        prefix = ["/usr/bin/time", "-v"] + prefix
    start = time.time()
    done = subprocess.run(prefix + command, cwd=cwd, env=env, capture_output=True, text=True)
    seconds = time.time() - start
    if done.returncode != 0:
        raise RuntimeError("%s failed (%d): %s" % (command[0], done.returncode, done.stderr[-2000:]))
    peak = 0
    if PEAK:
        found = re.search(r"Maximum resident set size \(kbytes\): (\d+)", done.stderr)
        peak = int(found.group(1)) if found else 0
    return seconds, peak, done.stdout + done.stderr


def write_datasheet(points_csv, name):
    """The CSV points as a datasheet: status, X, Y and Z columns, the values as written in the CSV."""
    if os.path.exists(name):
        return
    columns = [("", 22, "STATUS", "Units_Undefined"), ("X", 90, "XY", "XY_UTM_Meters"),
               ("Y", 90, "XY", "XY_UTM_Meters"), ("Z", 80, "ZVALUE", "Linear_Meters")]
    head = ['<?xml version="1.0" encoding="utf-8"?>', '<OVDAT version="1.0">', "\t<HEADER>",
            "\t\t<NOTES><![CDATA[Points of the map comparison.]]></NOTES>", "\t\t<NUMERIC_FORMAT>",
            "\t\t\t<DECIMAL_SEPARATOR>.</DECIMAL_SEPARATOR>", "\t\t\t<THOUSANDS_SEPARATOR>,</THOUSANDS_SEPARATOR>",
            "\t\t</NUMERIC_FORMAT>", "\t\t<COLUMNS>"]
    for title, width, kind, unit in columns:
        head += ["\t\t\t<COLUMN>", "\t\t\t\t<TITLE>%s</TITLE>" % title, "\t\t\t\t<WIDTH>%d</WIDTH>" % width,
                 "\t\t\t\t<TYPE>%s</TYPE>" % kind, "\t\t\t\t<UNIT>%s</UNIT>" % unit, "\t\t\t</COLUMN>"]
    head += ["\t\t</COLUMNS>", "\t</HEADER>"]
    with open(points_csv) as f:
        next(f)
        rows = ["1\t" + line.strip().replace(",", "\t") for line in f if line.strip()]
    with open(name + ".part", "w", newline="") as out:
        out.write("\r\n".join(head) + "\r\n\t<ROWDATA><![CDATA[" + "\r\n".join(rows) + "]]></ROWDATA>\r\n</OVDAT>\r\n")
    os.replace(name + ".part", name)


SCRIPT = """: The map of the comparison: 100,000 points gridded by inverse distance
: onto 1000 x 1000 nodes, colour bands, labelled contour lines and the border,
: then the map as a picture of about 1000 x 1000 pixels.
DIMENSIONS: 50 99950 100 50 99950 100 -200 300 10
DEFINE: PROJECT HARDWIRE_DIMENSIONS Yes
DEFINE: SYS NUMBER_PROCESSORS {threads}
DATASHEET: points.ovDat
DEFINE: GRIDDING METHOD 2
DEFINE: GRIDDING INVERSE_EXPONENT 2
DEFINE: GRIDDING INVERSE_POINTS 16
DEFINE: GRIDMAP CREATE_NEW_GRID Yes
DEFINE: GRIDMAP NEW_GRID_NAME Map.OvGrd
DEFINE: GRIDMAP DATAGRID_BASED Yes
DEFINE: MAP X_COLUMN 2
DEFINE: MAP Y_COLUMN 3
DEFINE: MAP Z_COLUMN 4
DEFINE: GRIDMAP 2D Yes
DEFINE: GRIDMAP 3D No
DEFINE: GRIDMAP REPORT No
DEFINE: CONTOURS INCLUDE_CONTOURS Yes
DEFINE: CONTOURS CONFIRM No
DEFINE: CONTOURS CONTOURING_STYLE 1
DEFINE: CONTOURS INCLUDE_LABELS Yes
DEFINE: COLORFILL INCLUDE_COLORFILL Yes
DEFINE: COLORFILL CONFIRM_INTERVAL No
DEFINE: COLORFILL COLOR_SCHEME 1
DEFINE: 2D_COLOR_LEGEND ACTIVE No
DEFINE: SYMAP PLOT_SYMBOLS No
DEFINE: RADLAB PLOT_LABELS No
DEFINE: MAP_BORDER PLOT_BORDER Yes
DEFINE: BORDER DIMENSIONING 1
DEFINE: GENERAL 2D_OUTPUT Map.Ov2D
EXECUTE: gridmap
DEFINE: ORV2PNG ORV_FILE_NAME Map.Ov2D
DEFINE: ORV2PNG PNG_FILE_NAME Map.png
DEFINE: BITMAP_OPTIONS SCALE 10000
DEFINE: BITMAP_OPTIONS VERT_EXAG 1
DEFINE: BITMAP_OPTIONS RESOLUTION 100
EXECUTE: orv2png
"""


def warmed_home(build):
    """A HOME made for this comparison that has seen one untimed start of the program (its first-run install)."""
    home = tempfile.mkdtemp(prefix="ov_map_home_", dir=peer_common.WORK)
    project = tempfile.mkdtemp(prefix="ov_map_first_start_", dir=peer_common.WORK)
    with open(os.path.join(project, "start.ocl"), "w") as f:
        f.write(": The program's first start in this HOME, not timed.\n")
    env = dict(os.environ, HOME=home, QT_QPA_PLATFORM="offscreen")
    done = subprocess.run([os.path.join(build, "bin", "orvane16"), "start.ocl"], cwd=project, env=env,
                          capture_output=True, text=True)
    shutil.rmtree(project, ignore_errors=True)
    if done.returncode != 0:
        raise RuntimeError("the untimed first start failed (%d): %s" % (done.returncode, done.stderr[-2000:]))
    return home


def ours(build, datasheet, threads, keep, home):
    """One timed batch run in a fresh project folder in the warmed HOME; its seconds, peak and the levels' step."""
    work = tempfile.mkdtemp(prefix="ov_map_%d_" % threads, dir=peer_common.WORK)
    project = os.path.join(work, "project")
    os.makedirs(project)
    shutil.copy(datasheet, os.path.join(project, "points.ovDat"))
    with open(os.path.join(project, "map.ocl"), "w") as f:
        f.write(SCRIPT.format(threads=threads))
    env = dict(os.environ, HOME=home, QT_QPA_PLATFORM="offscreen")
    seconds, peak, out = run_pinned([os.path.join(build, "bin", "orvane16"), "map.ocl"], threads, project, env)
    for name in ("Map.OvGrd", "Map.Ov2D", "Map.png"):
        if not os.path.exists(os.path.join(project, name)):
            raise RuntimeError("the batch run made no %s:\n%s" % (name, out[-2000:]))
    levels = [float(v.replace(",", "")) for v in re.findall(r"Contour Level = (-?[\d.,]+)", out)]
    step = min(b - a for a, b in zip(levels, levels[1:])) if len(levels) > 1 else 20.0
    if keep:
        for name in ("Map.OvGrd", "Map.Ov2D", "Map.png"):
            shutil.copy(os.path.join(project, name), os.path.join(peer_common.WORK, "ours_%d_%s" % (threads, name)))
    shutil.rmtree(work, ignore_errors=True)
    return seconds, peak, step


def colour_table(name, low, high, step):
    """Three-colour bands (blue, green, red) at the given step, one flat colour per band."""
    with open(name, "w") as f:
        level = low
        count = max(1, int((high - low) / step + 0.5))
        for i in range(count + 1):
            t = i / count
            if t < 0.5:
                r, g, b = 0, int(510 * t), int(255 * (1 - 2 * t))
            else:
                r, g, b = int(255 * (2 * t - 1)), int(255 * (2 - 2 * t)), 0
            f.write("%.6f %d %d %d\n" % (level + step / 2, r, g, b))
            level += step
        f.write("nv 255 255 255\n")


def gdal(points, threads, step):
    vrt, layer = peer_common.points_vrt(points)
    tif = os.path.join(peer_common.WORK, "gdal_map_%d.tif" % threads)
    gpkg = os.path.join(peer_common.WORK, "gdal_map_%d.gpkg" % threads)
    png = os.path.join(peer_common.WORK, "gdal_map_%d.png" % threads)
    colours = os.path.join(peer_common.WORK, "gdal_map_colours.txt")
    colour_table(colours, -200.0, 300.0, step)
    for old in (tif, gpkg, png):
        if os.path.exists(old):
            os.remove(old)
    radius = radius_for(100000, EXTENT)
    grid = ["gdal_grid", "-q", "--config", "GDAL_NUM_THREADS", str(threads), "-a",
            "invdistnn:power=2:max_points=16:radius=%.3f:nodata=-1e27" % radius, "-txe", "0", str(EXTENT),
            "-tye", str(EXTENT), "0", "-outsize", str(NODES), str(NODES), "-of", "GTiff", "-ot", "Float64",
            "-l", layer, vrt, tif]
    contour = ["gdal_contour", "-q", "-f", "GPKG", "-a", "elev", "-i", "%g" % step, tif, gpkg]
    relief = ["gdaldem", "color-relief", "-q", "-nearest_color_entry", "-of", "PNG", tif, colours, png]
    seconds, peak = 0.0, 0
    for command in (grid, contour, relief):
        s, p, _ = run_pinned(command, threads)
        seconds += s
        peak = max(peak, p)
    return seconds, peak


def map_rows(build_dir):
    """[(title, rows)] of the map comparison, rows [(name, seconds, None)]: ours on one thread first."""
    if shutil.which("gdal_grid") is None or shutil.which("gdal_contour") is None or shutil.which("gdaldem") is None:
        install_peers(["gdal-bin"])
    have_gdal = shutil.which("gdal_grid") is not None
    if not have_gdal:
        print("GDAL's tools are not installed: the GDAL rows are left out.")
    points = make_points(100000, 1)
    datasheet = os.path.join(peer_common.WORK, "points_100000.ovDat")
    write_datasheet(points, datasheet)
    build = os.path.abspath(build_dir)
    timings = {key: [] for key in ("ours1", "oursN", "gdal1", "gdalN")}
    peaks = {key: 0 for key in timings}
    step = None
    home = warmed_home(build)
    for i in range(REPEAT):
        for threads, key in ((1, "ours1"), (THREADS, "oursN")):
            s, p, step = ours(build, datasheet, threads, i == 0, home)
            timings[key].append(s)
            peaks[key] = max(peaks[key], p)
        if have_gdal:
            for threads, key in ((1, "gdal1"), (THREADS, "gdalN")):
                s, p = gdal(points, threads, step)
                timings[key].append(s)
                peaks[key] = max(peaks[key], p)
    names = {"ours1": "orvane16 map, 1 thread, HOME past first start",
             "oursN": "orvane16 map, %d threads, HOME past first start" % THREADS,
             "gdal1": "gdal_grid+gdal_contour+gdaldem, 1 thread", "gdalN": "gdal_grid+gdal_contour+gdaldem, %d threads"
             % THREADS}
    rows = []
    for key in ("ours1", "oursN", "gdal1", "gdalN"):
        if not timings[key]:
            continue
        name = names[key] + ("  (peak %d MB)" % (peaks[key] // 1024) if PEAK else "")
        rows.append((name, statistics.median(timings[key]), None))
    shutil.rmtree(home, ignore_errors=True)
    print("  ours runs in a HOME that has seen one untimed start of the program (the first-run install of its "
          "samples and symbols); each timed run makes its project and writes every output anew")
    if have_gdal:
        print("  the map's grid against gdal_grid's, node by node: %s" % grid_difference(build))
        print("  the GDAL pipeline leaves out what the map also draws: the contour lines' labels, the map border, "
              "and the lines in the picture (its contour lines go to a GeoPackage, its PNG holds the colour relief "
              "alone)")
    title = ("Grid-based map, 100,000 points -> 1000 x 1000 nodes, bands, contour lines every %g, PNG (GDAL: no "
             "labels, border or lines in its picture) (median of %d)" % (step, REPEAT))
    return [(title, rows)]


def grid_difference(build):
    """The map's grid (ours, one thread) against gdal_grid's on one thread, node by node."""
    import peer_grid_smoothing
    ours = os.path.join(peer_common.WORK, "ours_1_Map.OvGrd")
    tif = os.path.join(peer_common.WORK, "gdal_map_1.tif")
    raw = os.path.join(peer_common.WORK, "gdal_map_1.f64")
    python = peer_common.find_scipy()
    if not (os.path.exists(ours) and os.path.exists(tif)) or python is None:
        return "not compared (a grid or numpy is missing)"
    subprocess.run(["gdal_translate", "-q", "-of", "ENVI", "-ot", "Float64", tif, raw], check=True)
    return peer_grid_smoothing.compare(python, ours, raw, NODES)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: peer_map.py BUILD_DIR [WORK_DIR]")
    peer_common.set_work(sys.argv[2] if len(sys.argv) > 2 else "/tmp/ov_peer_map")
    for title, rows in map_rows(sys.argv[1]):
        report(title, rows)
