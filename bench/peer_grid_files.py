#!/usr/bin/env python3
"""Times this program's grid files against GDAL on one 4000 x 4000 grid (16
million nodes, 128 MB of doubles): the grid imported from a Surfer 7 binary
grid and from an ESRI ASCII grid, exported to both, and contoured into a map
of labelled lines.

Ours: the real program in batch mode (bin/orvane16 script.ocl, the project
grid file .OvGrd on one side of every conversion), on one thread and on
THREADS (SYS NUMBER_PROCESSORS). GDAL: gdal_translate between the same
outside format and a Float64 GeoTIFF, GDAL's own plain grid file, and
gdal_contour from that GeoTIFF to a GeoPackage at the same interval. The
ESRI ASCII grids carry 6 decimals on both sides (our Z_DECIMALS 6, GDAL's
DECIMAL_PRECISION=6).

The grid (a smooth surface with a fine ripple, nodes 25 m apart) and its
files are made once, untimed, in WORK_DIR. Each side runs pinned as
peer_common pins (CORES_1, CORES_N), REPEAT times, the sides of a row in
turns; the medians are reported with the peak resident memory of each side
(GNU time, the largest of its runs) and the median of its processor seconds
(user and system), which on a loaded machine tell the work apart from the
waits. Every output of ours is checked once
against the grid: the Surfer and ESRI files node by node against GDAL's
reading of the same grid, the imported grid by exporting it again.

Needs gdal-bin and GNU time (installed when missing and run as root).
Usage: bench/peer_grid_files.py BUILD_DIR [WORK_DIR]
"""
import array
import math
import os
import re
import shutil
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import peer_common  # noqa: E402
from peer_common import REPEAT, THREADS, install_peers, report  # noqa: E402

NODES = 4000
SPACING = 25.0
X0, Y0 = 1000.0, 3900000.0
INTERVAL = 10.0

SETTINGS = "DEFINE: SYS NUMBER_PROCESSORS {threads}\n"
SCRIPTS = {
    "import_s7": "DEFINE: GRID_IMPORT INPUT_FILE {grid_s7}\nDEFINE: GRID_IMPORT OUTPUT_FILE out.OvGrd\n"
                 "DEFINE: GRID_IMPORT INPUT_FORMAT 24\nEXECUTE: grid_import\n",
    "import_asc": "DEFINE: GRID_IMPORT INPUT_FILE {grid_asc}\nDEFINE: GRID_IMPORT OUTPUT_FILE out.OvGrd\n"
                  "DEFINE: GRID_IMPORT INPUT_FORMAT 37\nEXECUTE: grid_import\n",
    "export_s7": "DEFINE: GRID_EXPORT INPUT_FILE {grid}\nDEFINE: GRID_2_SURFER_7_BINARY OUTPUT_FILE out.grd\n"
                 "EXECUTE: grid_2_surfer_7_binary\n",
    "export_asc": "DEFINE: GRID_EXPORT INPUT_FILE {grid}\nDEFINE: GRID_EXPORT Z_DECIMALS 6\n"
                  "DEFINE: GRID_EXPORT XY_DECIMALS 2\nDEFINE: GRID_2_ESRI_ASCII OUTPUT_FILE out.asc\n"
                  "EXECUTE: grid_2_esri_ascii_grid\n",
    "contours": "DEFINE: GRIDMAP OLD_GRID_NAME {grid}\nDEFINE: GRIDMAP 2D Yes\nDEFINE: GRIDMAP 3D No\n"
                "DEFINE: GRIDMAP REPORT No\nDEFINE: CONTOURS INCLUDE_CONTOURS Yes\nDEFINE: CONTOURS CONFIRM No\n"
                "DEFINE: CONTOURS CONTOURING_STYLE 1\nDEFINE: CONTOURS CONTOUR_INTERVAL {interval}\n"
                "DEFINE: CONTOURS LABELING_INTERVAL {label_interval}\nDEFINE: CONTOURS INCLUDE_LABELS Yes\n"
                "DEFINE: COLORFILL INCLUDE_COLORFILL No\nDEFINE: 2D_COLOR_LEGEND ACTIVE No\n"
                "DEFINE: MAP_BORDER PLOT_BORDER No\nDEFINE: GENERAL 2D_OUTPUT out.Ov2D\nEXECUTE: grid_display\n",
}
OUTPUT = {"import_s7": "out.OvGrd", "import_asc": "out.OvGrd", "export_s7": "out.grd", "export_asc": "out.asc",
          "contours": "out.Ov2D"}


def node_value(x, y):
    return math.sin(x / 7000) * 100 + math.cos(y / 5000) * 50 + x / 1000 + 2 * math.sin(x / 90) * math.cos(y / 110)


def run_pinned(command, threads, cwd=None, env=None):
    """Wall seconds, peak resident MB and processor seconds (user and system) of one pinned process (GNU time).
    On a machine that other work loads, the processor seconds tell what a side costs apart from the waits for the
    processor and the disk."""
    report_file = os.path.join(peer_common.WORK, "grid_files_time.txt")
    prefix = ["/usr/bin/time", "-f", "%M %U %S", "-o", report_file] if os.path.exists("/usr/bin/time") else []
    start = time.perf_counter()
    done = subprocess.run(prefix + peer_common.pinned(command, threads), cwd=cwd, env=env, capture_output=True,
                          text=True)
    seconds = time.perf_counter() - start
    if done.returncode != 0:
        raise RuntimeError("%s failed (%d): %s" % (" ".join(command[:2]), done.returncode,
                                                  (done.stderr + done.stdout)[-1500:]))
    peak, cpu = 0.0, 0.0
    if prefix:
        with open(report_file) as f:
            fields = f.read().split()[-3:]
        peak, cpu = int(fields[0]) / 1024.0, float(fields[1]) + float(fields[2])
    return seconds, peak, cpu


def make_grid_files(build):
    """The grid as raw doubles (north row first) with an ENVI header, and from it a GeoTIFF, a Surfer 7 grid, an
    ESRI ASCII grid (6 decimals) and the program's grid file; made once."""
    work = peer_common.WORK
    raw = os.path.join(work, "grid4000.bil")
    files = {"raw": raw, "tif": os.path.join(work, "grid4000.tif"), "s7": os.path.join(work, "grid4000_s7.grd"),
             "asc": os.path.join(work, "grid4000.asc"), "grid": os.path.join(work, "grid4000.OvGrd")}
    if not os.path.exists(raw):
        print("Writing the 4000 x 4000 grid (once, about 20 s) ...")
        with open(raw + ".part", "wb") as f:
            for r in range(NODES):
                y = Y0 + (NODES - 1 - r) * SPACING
                array.array("d", [node_value(X0 + c * SPACING, y) for c in range(NODES)]).tofile(f)
        with open(os.path.join(work, "grid4000.hdr"), "w") as f:
            f.write("ENVI\nsamples = %d\nlines = %d\nbands = 1\nheader offset = 0\nfile type = ENVI Standard\n"
                    "data type = 5\ninterleave = bsq\nbyte order = 0\nmap info = {Arbitrary, 1, 1, %r, %r, %r, %r}\n"
                    % (NODES, NODES, X0 - SPACING / 2, Y0 + (NODES - 0.5) * SPACING, SPACING, SPACING))
        os.replace(raw + ".part", raw)
    for key, options in (("tif", ["-of", "GTiff"]), ("s7", ["-of", "GS7BG"]),
                         ("asc", ["-of", "AAIGrid", "-a_nodata", "-9999", "-co", "DECIMAL_PRECISION=6"])):
        if not os.path.exists(files[key]):
            subprocess.run(["gdal_translate", "-q"] + options + [raw, files[key]], check=True)
    if not os.path.exists(files["grid"]):
        folder = side_folder("make")
        script = os.path.join(folder, "make.ocl")
        with open(script, "w") as f:
            f.write(SETTINGS.format(threads=THREADS) + SCRIPTS["import_s7"].format(grid_s7=files["s7"]))
        run_pinned([os.path.join(build, "bin", "orvane16"), script], THREADS, folder, program_env(folder))
        shutil.move(os.path.join(folder, "out.OvGrd"), files["grid"])
    return files


def side_folder(tag):
    folder = os.path.join(peer_common.WORK, "grid_files_" + tag)
    os.makedirs(os.path.join(folder, "home"), exist_ok=True)
    return folder


def program_env(folder):
    return dict(os.environ, HOME=os.path.join(folder, "home"), QT_QPA_PLATFORM="offscreen")


def ours(build, row, threads, files):
    """The side of the program: (name, run(), output file)."""
    folder = side_folder("%s_%d" % (row, threads))
    script = os.path.join(folder, row + ".ocl")
    with open(script, "w") as f:
        f.write(SETTINGS.format(threads=threads) + SCRIPTS[row].format(
            grid=files["grid"], grid_s7=files["s7"], grid_asc=files["asc"], interval=INTERVAL,
            label_interval=5 * INTERVAL))
    output = os.path.join(folder, OUTPUT[row])
    command = [os.path.join(build, "bin", "orvane16"), script]

    def run():
        if os.path.exists(output):
            os.remove(output)
        return run_pinned(command, threads, folder, program_env(folder))
    # The first start of a fresh HOME sets up its folders: done once, untimed.
    run()
    name = "orvane16, %d thread%s" % (threads, "s" if threads > 1 else "")
    return name, run, output


def gdal(row, files):
    folder = side_folder("gdal_" + row)
    commands = {
        "import_s7": (["gdal_translate", "-q", "-of", "GTiff", files["s7"]], "out.tif", "gdal_translate GS7BG -> GTiff"),
        "import_asc": (["gdal_translate", "-q", "-of", "GTiff", files["asc"]], "out.tif",
                       "gdal_translate AAIGrid -> GTiff"),
        "export_s7": (["gdal_translate", "-q", "-of", "GS7BG", files["tif"]], "out.grd", "gdal_translate GTiff -> GS7BG"),
        "export_asc": (["gdal_translate", "-q", "-of", "AAIGrid", "-co", "DECIMAL_PRECISION=6", files["tif"]],
                       "out.asc", "gdal_translate GTiff -> AAIGrid"),
        "contours": (["gdal_contour", "-q", "-i", "%g" % INTERVAL, "-a", "elev", files["tif"]], "out.gpkg",
                     "gdal_contour GTiff -> GPKG"),
    }
    command, out, name = commands[row]
    output = os.path.join(folder, out)

    # The program's save ends with a flush of the file to disk; so does this
    # side, with a sync of its output (equal durability).
    synced = ["sh", "-c", '"$@" && sync "$0"', output] + command + [output]

    def run():
        for old in (output, output + ".aux.xml"):
            if os.path.exists(old):
                os.remove(old)
        return run_pinned(synced, 1, folder)
    return name + ", then sync", run, output


RAW_COMPARE = r"""
import sys
import numpy as np
a = np.fromfile(sys.argv[1], dtype="<f8")
b = np.fromfile(sys.argv[2], dtype="<f8")
absolute, relative = float(sys.argv[3]), float(sys.argv[4])
if a.size != b.size:
    print("%d nodes against %d" % (a.size, b.size))
    sys.exit()
da, db = a > -9.99999e26, b > -9.99999e26
both = da & db
d = np.abs(a[both] - b[both])
beyond = int((d > absolute + relative * np.abs(b[both])).sum())
print("%d nodes, max |diff| %.3g, %d beyond the file's rounding, %d null on one side only"
      % (a.size, d.max() if d.size else 0.0, beyond, int((da != db).sum())))
"""


def check(row, output, files):
    """Ours against the grid at every node: an export read back by GDAL, an import's grid file decoded, each
    against the grid's raw nodes. Returns what it found."""
    python = peer_common.find_scipy()
    if python is None:
        return "not compared: numpy is missing"
    if row in ("export_s7", "export_asc"):
        raw = output + ".f64"
        subprocess.run(["gdal_translate", "-q", "-of", "ENVI", "-ot", "Float64", output, raw], check=True)
        # The ESRI ASCII grid holds 6 decimals, and GDAL reads it as 4-byte floats.
        tolerance = ["5.0000001e-7", "1.2e-7"] if row == "export_asc" else ["0", "0"]
        done = subprocess.run([python, "-c", RAW_COMPARE, raw, files["raw"]] + tolerance, capture_output=True,
                              text=True)
        return (done.stdout or done.stderr).strip()[-300:]
    if row in ("import_s7", "import_asc"):
        # The grid file's nodes as raw doubles (north row first), against the grid's.
        import peer_grid_smoothing
        raw = output + ".f64"
        done = subprocess.run([python, "-c", peer_grid_smoothing.TO_RAW, output, raw], capture_output=True, text=True)
        if done.returncode != 0:
            return done.stderr.strip()[-300:]
        # The ESRI ASCII grid holds 6 decimals: its nodes are within 5E-7 of the grid's.
        tolerance = ["5.0000001e-7", "0"] if row == "import_asc" else ["0", "0"]
        done = subprocess.run([python, "-c", RAW_COMPARE, raw, files["raw"]] + tolerance, capture_output=True,
                              text=True)
        return (done.stdout or done.stderr).strip()[-300:]
    if row == "contours" and os.path.getsize(output) < 1000:
        return "the plot file is empty"
    return None


ROWS = [
    ("import_s7", "grid import, Surfer 7 binary -> grid file"),
    ("import_asc", "grid import, ESRI ASCII (6 decimals) -> grid file"),
    ("export_s7", "grid export, grid file -> Surfer 7 binary"),
    ("export_asc", "grid export, grid file -> ESRI ASCII (6 decimals)"),
    ("contours", "contour map of the grid, lines every %g labelled every %g" % (INTERVAL, 5 * INTERVAL)),
]


def grid_file_rows(build_dir, only=None):
    """[(title, [(name, seconds, None)])]: ours on one thread, ours on THREADS, then GDAL, for each row."""
    missing = [p for p, present in (("gdal-bin", shutil.which("gdal_translate")),
                                    ("time", os.path.exists("/usr/bin/time") or None)) if not present]
    if missing:
        install_peers(missing)
    if shutil.which("gdal_translate") is None:
        raise RuntimeError("gdal_translate is not installed: the grid files need it to be made")
    build = os.path.abspath(build_dir)
    files = make_grid_files(build)
    results = []
    for row, title in ROWS:
        if only and row not in only:
            continue
        sides = [ours(build, row, 1, files), ours(build, row, THREADS, files), gdal(row, files)]
        seconds = {name: [] for name, _, _ in sides}
        cpus = {name: [] for name, _, _ in sides}
        peaks = {name: 0.0 for name, _, _ in sides}
        # The Surfer 7 rows take a quarter of a second a side, where one
        # run's ratio moves with the machine's load by a quarter: their
        # medians are of at least 5 runs whatever REPEAT says.
        repeats = max(REPEAT, 5) if row.endswith("_s7") else REPEAT
        for _ in range(repeats):
            for name, run, _ in sides:
                s, p, c = run()
                seconds[name].append(s)
                cpus[name].append(c)
                peaks[name] = max(peaks[name], p)
        for name, _, output in sides[:2]:
            found = check(row, output, files)
            if found:
                print("  %s, %s, against the grid's nodes: %s" % (title, name, found))
        rows = [("%s, peak %.0f MB, cpu %.2f s" % (name, peaks[name], statistics.median(cpus[name])),
                 statistics.median(seconds[name]), None) for name, _, _ in sides]
        results.append(("%s, %d x %d nodes (grid %d MB; medians of %d runs)"
                        % (title, NODES, NODES, NODES * NODES * 8 // 1000000, repeats), rows))
    return results


def import_export_rows(build_dir):
    return grid_file_rows(build_dir, {"import_s7", "import_asc", "export_s7", "export_asc"})


def contour_map_rows(build_dir):
    return grid_file_rows(build_dir, {"contours"})


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    peer_common.set_work(sys.argv[2] if len(sys.argv) > 2 else "/tmp/ov_peer_grid_files")
    wanted = set(filter(None, os.environ.get("ROWS", "").split(",")))
    for title, rows in grid_file_rows(sys.argv[1], wanted):
        report(title, rows)
