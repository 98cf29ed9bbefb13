#!/usr/bin/env python3
"""Times this program's volumetrics against numpy doing the same sums, whole
processes on both sides, and compares the tables value by value.

- Block model: a 200 x 200 x 100 grade model (10 x 10 x 5 m voxels, 2 %
  null) measured in 67 benches of 7.5 m from 500 down to 0 into three grade
  classes (block_mod_stats, value ranges from a datasheet): per bench and
  class the voxel count, the volume of the voxels' parts inside the bench
  and the mean grade. numpy reads the same voxels as raw singles and makes
  the same table from per-layer class counts and sums.
- Grid surfaces: one stratigraphic unit between a top and a base grid of
  2000 x 2000 nodes (10 m apart, 1 % null), measured in 12 benches of 10 m
  (stratavolume). numpy reads the two surfaces as raw doubles and adds each
  node's thickness inside each bench.

The program runs in batch mode (bin/orvane16 script.ocl) on one thread and
on THREADS (SYS NUMBER_PROCESSORS; the levels or benches are shared out
among the threads, each summed as on one thread), numpy in one
process each, REPEAT times in turns; both write their table with a flush to
disk, as the program saves every file; the medians, peak memory (GNU time) and
processor seconds are reported. Each row runs once more with a spatial
filter set (an X window, and for the block model a Z window too): ours
through the script's spatial filter options, numpy with the same windows.

Usage: bench/peer_volumetrics.py BUILD_DIR [WORK_DIR]
"""
import base64
import os
import re
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import peer_common  # noqa: E402
import peer_grid_files  # noqa: E402
from peer_common import REPEAT, THREADS, report  # noqa: E402

NX, NY, NZ, DX, DY, DZ = 200, 200, 100, 10.0, 10.0, 5.0
TOP, BASE, BENCH = 500.0, 0.0, 7.5
CLASSES = (("Low", 0.0, 3.0, 2.5), ("Mid", 2.5, 6.0, 2.6), ("High", 6.0, 10.0, 2.7))
GRID_N, GRID_SPACING = 2000, 10.0
STRATA_TOP, STRATA_BASE, STRATA_BENCH = 120.0, 0.0, 10.0
# The filter of the filtered runs: an X window (and a Z window for the block model).
X_WINDOW = (333.0, 1517.0)
Z_WINDOW = (101.0, 388.0)

MAKE_MODEL = r"""
import base64, sys
import numpy as np
nx, ny, nz, dx, dy, dz, raw, model = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), float(sys.argv[4]), \
    float(sys.argv[5]), float(sys.argv[6]), sys.argv[7], sys.argv[8]
rng = np.random.default_rng(7)
g = (rng.random((nz, ny, nx)) * 10).astype("<f4")
g[rng.random((nz, ny, nx)) < 0.02] = np.float32(-1e27)
g.tofile(raw)
with open(model, "w", newline="") as f:
    f.write('<?xml version="1.0" encoding="utf-8"?>\r\n<OVMOD VERSION="16.0">\r\n\t<DIMENSIONS>\r\n')
    for name, value in (("X_MIN", 0.0), ("Y_MIN", 0.0), ("Z_MIN", 0.0), ("X_NODES", nx), ("Y_NODES", ny),
                        ("Z_NODES", nz), ("X_SPACING", dx), ("Y_SPACING", dy), ("Z_SPACING", dz)):
        f.write("\t\t<%s>%s</%s>\r\n" % (name, value, name))
    f.write("\t</DIMENSIONS>\r\n\t<MODEL Block_Counter=\"%d\">\r\n" % nz)
    for z in range(nz):
        f.write("\t\t<BLOCK%d>%s</BLOCK%d>\r\n" % (z + 1, base64.b64encode(g[z].tobytes()).decode(), z + 1))
    f.write("\t</MODEL>\r\n\t<UNITS>Units_Undefined</UNITS>\r\n\t<NOTES></NOTES>\r\n</OVMOD>\r\n")
"""

# numpy's block-model table: per bench and class the count, volume and
# grade sum, from per-layer counts and sums; a voxel is counted in every
# class that holds it, or in "Undefined" when none does. Written plainly:
# the grades stay the singles they were read as (a float64 copy of the
# model is only work), the masks are summed over y first, which leaves
# per-layer columns that the X window's widths weigh, and the grade sums
# are taken in float64 without a float64 copy of the grades.
NUMPY_MODEL = r"""
import sys
import numpy as np
raw, out, nx, ny, nz, dx, dy, dz, top, base, bench = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), \
    int(sys.argv[5]), float(sys.argv[6]), float(sys.argv[7]), float(sys.argv[8]), float(sys.argv[9]), \
    float(sys.argv[10]), float(sys.argv[11])
classes = [tuple(map(float, c.split(":"))) for c in sys.argv[12].split(",")]
x_window = tuple(map(float, sys.argv[13].split(":"))) if len(sys.argv) > 13 else None
z_window = tuple(map(float, sys.argv[14].split(":"))) if len(sys.argv) > 14 else None
g = np.fromfile(raw, dtype="<f4").reshape(nz, ny, nx)
widths = np.full(nx, dx)
if x_window:
    lows = np.arange(nx) * dx - dx / 2
    highs = lows + dx
    widths = np.where((lows >= x_window[1]) | (highs <= x_window[0]), 0.0,
                      np.minimum(highs, x_window[1]) - np.maximum(lows, x_window[0]))
valid = g > np.float32(-9.99999e26)
masks = [valid & (g >= np.float32(lo)) & (g <= np.float32(hi)) for lo, hi in classes]
held = np.zeros_like(valid)
for m in masks:
    held |= m
masks.append(valid & ~held)
kept = widths > 0
columns = [m.sum(axis=1) for m in masks]                                            # layer x column, per class
counts = np.stack([c[:, kept].sum(axis=1) for c in columns], axis=1)                # layer x class
areas = np.stack([c @ widths * dy for c in columns], axis=1)                        # layer x class
sums = np.stack([np.where(m, g, np.float32(0)).sum(axis=1, dtype=np.float64)[:, kept].sum(axis=1)
                 for m in masks], axis=1)
tops = []
k = 0
while top - k * bench > base:
    tops.append(top - k * bench)
    k += 1
zb = np.arange(nz) * dz - dz / 2
zt = zb + dz
if z_window:
    gone = (zb >= z_window[1]) | (zt <= z_window[0])
    zb, zt = np.maximum(zb, z_window[0]), np.minimum(zt, z_window[1])
else:
    gone = np.zeros(nz, dtype=bool)
with open(out, "w") as f:
    for t in tops:
        b = t - bench
        reach = ~gone & ~((zb >= t) | (zt <= b))
        thick = np.where(reach, np.minimum(zt, t) - np.maximum(zb, b), 0.0)
        nodes = counts[reach].sum(axis=0)
        volume = (areas * thick[:, None]).sum(axis=0)
        total = sums[reach].sum(axis=0)
        f.write("%r %r %s\n" % (t, b, " ".join("%d:%r:%r" % (n, v, s / n if n else 0.0)
                                              for n, v, s in zip(nodes, volume, total))))
    # The program's report is saved with a flush to disk; so is this table.
    f.flush()
    import os
    os.fsync(f.fileno())
"""

# numpy's unit volumes between two surfaces, bench by bench.
NUMPY_STRATA = r"""
import sys
import numpy as np
top_raw, base_raw, out, n, spacing, top, base, bench = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), \
    float(sys.argv[5]), float(sys.argv[6]), float(sys.argv[7]), float(sys.argv[8])
x_window = tuple(map(float, sys.argv[9].split(":"))) if len(sys.argv) > 9 else None
t = np.fromfile(top_raw, dtype="<f8").reshape(n, n)
b = np.fromfile(base_raw, dtype="<f8").reshape(n, n)
widths = np.full(n, spacing)
x0 = float(sys.argv[10]) if len(sys.argv) > 10 else 0.0
if x_window:
    lows = x0 + np.arange(n) * spacing - spacing / 2
    highs = lows + spacing
    widths = np.where((lows >= x_window[1]) | (highs <= x_window[0]), 0.0,
                      np.minimum(highs, x_window[1]) - np.maximum(lows, x_window[0]))
ok = (t > -9.99999e26) & (b > -9.99999e26) & (t - b > 0)
area = widths[None, :] * spacing
with open(out, "w") as f:
    k = 0
    while top - k * bench > base:
        zt = top - k * bench
        zb = zt - bench
        d = np.where(ok & (t > zb) & (b < zt), np.minimum(t, zt) - np.maximum(b, zb), 0.0)
        f.write("%r %r %r\n" % (zt, zb, float((d * area).sum())))
        k += 1
    f.flush()
    import os
    os.fsync(f.fileno())
"""

MODEL_SCRIPT = """DEFINE: SYS NUMBER_PROCESSORS {threads}
DATASHEET: {ranges}
DEFINE: BLOCK_MOD_STATS INPUT_FILE {model}
DEFINE: BLOCK_MOD_STATS TOP_ELEVATION {top}
DEFINE: BLOCK_MOD_STATS BASE_ELEVATION {base}
DEFINE: BLOCK_MOD_STATS INTERVAL {bench}
DEFINE: BLOCK_MOD_STATS ALL_LAYERS No
DEFINE: BLOCK_MOD_STATS DECIMALS 6
DEFINE: BLOCK_MOD_STATS SHOW_NODES Yes
DEFINE: BLOCK_MOD_STATS SHOW_VOLUME Yes
DEFINE: BLOCK_MOD_STATS SHOW_MASS No
DEFINE: BLOCK_MOD_STATS SHOW_PERCENT No
DEFINE: BLOCK_MOD_STATS SHOW_MINIMUM No
DEFINE: BLOCK_MOD_STATS SHOW_MAXIMUM No
DEFINE: BLOCK_MOD_STATS SHOW_AVERAGE Yes
DEFINE: BLOCK_MOD_STATS SINGLE_CUTOFF No
DEFINE: BLOCK_MOD_STATS NAME_COLUMN 2
DEFINE: BLOCK_MOD_STATS MINIMUM_COLUMN 3
DEFINE: BLOCK_MOD_STATS MAXIMUM_COLUMN 4
DEFINE: BLOCK_MOD_STATS DENSITY_COLUMN 5
DEFINE: GENERAL DATASHEET_OUTPUT out.ovDat
{filter}EXECUTE: block_mod_stats
"""

STRATA_SCRIPT = """DEFINE: SYS NUMBER_PROCESSORS {threads}
SQL:
DELETE FROM [StratType];
INSERT INTO [StratType] ([Name], [GValue], [Density]) VALUES ('Sand', 1, 2.5)
SQL-END:
DEFINE: STRATAVOLUME TOP_ELEVATION {top}
DEFINE: STRATAVOLUME BASE_ELEVATION {base}
DEFINE: STRATAVOLUME INTERVAL {bench}
DEFINE: STRATAVOLUME SHOW_VOLUME Yes
DEFINE: STRATAVOLUME SHOW_MASS No
DEFINE: STRATAVOLUME ELEVATION_DECIMALS 3
DEFINE: STRATAVOLUME VOLUME_DECIMALS 3
DEFINE: GENERAL DATASHEET_OUTPUT out.ovDat
{filter}EXECUTE: stratavolume
"""


def filter_lines(section_x, z=False):
    """The script's spatial filter options: the X window, and the Z window when asked."""
    lines = "DEFINE: SPATIAL_FILTER ACTIVE Yes\nDEFINE: SPATIAL_FILTER X_FILTER Yes\n" \
            "DEFINE: SPATIAL_FILTER X_MIN %r\nDEFINE: SPATIAL_FILTER X_MAX %r\n" % section_x
    if z:
        lines += "DEFINE: SPATIAL_FILTER Z_FILTER Yes\nDEFINE: SPATIAL_FILTER Z_MIN %r\n" \
                 "DEFINE: SPATIAL_FILTER Z_MAX %r\n" % Z_WINDOW
    return lines


def read_report(name):
    """The report datasheet's rows of cells (tab-separated ROWDATA)."""
    with open(name, encoding="utf-8-sig") as f:
        text = f.read()
    rows = re.search(r"<ROWDATA><!\[CDATA\[(.*?)\]\]></ROWDATA>", text, re.S)
    return [line.split("\t") for line in (rows.group(1) if rows else "").replace("\r", "").split("\n")]


def number(cell):
    try:
        return float(cell.replace(",", ""))
    except ValueError:
        return None


def compare_model(ours_file, theirs_file):
    """Counts, volumes and mean grades per bench and class against numpy's (6 decimals in the report)."""
    rows = read_report(ours_file)
    ours = {}
    bench = None
    for cells in rows:
        cells += [""] * 10
        if number(cells[1]) is not None:
            bench = (number(cells[1]), number(cells[2]))
        elif cells[1].startswith("Totals"):
            bench = None  # the totals rows below the benches
        item = cells[3]
        if bench is None or not item:
            continue
        ours.setdefault(bench, {})[item.split(" (")[0]] = [number(c) for c in cells[4:8]]
    worst, compared, missing = 0.0, 0, 0
    with open(theirs_file) as f:
        for line in f:
            parts = line.split()
            t, b = float(parts[0]), float(parts[1])
            got = ours.get((t, b)) or ours.get((round(t, 6), round(b, 6)))
            if got is None:
                missing += 1
                continue
            for c, cell in enumerate(parts[2:]):
                n, v, mean = (float(x) for x in cell.split(":"))
                for item, want in (("Frequency", n), ("Volume", v), ("Average", mean)):
                    have = got.get(item, [None] * 4)[c]
                    if have is None:
                        if want != 0:
                            missing += 1
                        continue
                    worst = max(worst, abs(have - want) / max(1.0, abs(want)))
                    compared += 1
    return "%d values compared, largest relative difference %.2g, %d missing" % (compared, worst, missing)


def compare_strata(ours_file, theirs_file):
    rows = read_report(ours_file)
    ours = {}
    for cells in rows:
        cells += [""] * 6
        if number(cells[1]) is not None and number(cells[3]) is not None:
            ours[(number(cells[1]), number(cells[2]))] = number(cells[3])
    worst, compared, missing = 0.0, 0, 0
    with open(theirs_file) as f:
        for line in f:
            t, b, v = (float(x) for x in line.split())
            have = ours.get((round(t, 3), round(b, 3)))
            if have is None:
                missing += 1
                continue
            worst = max(worst, abs(have - v) / max(1.0, abs(v)))
            compared += 1
    return "%d bench volumes compared, largest relative difference %.2g, %d missing" % (compared, worst, missing)


def make_inputs(build, python):
    work = peer_common.WORK
    files = {"model_raw": os.path.join(work, "vol_model.f32"), "model": os.path.join(work, "vol_model.OvMod"),
             "ranges": os.path.join(work, "vol_ranges.ovDat")}
    if not os.path.exists(files["model"]):
        subprocess.run([python, "-c", MAKE_MODEL, str(NX), str(NY), str(NZ), str(DX), str(DY), str(DZ),
                        files["model_raw"], files["model"]], check=True)
    if not os.path.exists(files["ranges"]):
        columns = [("", 22, "STATUS"), ("Name", 80, "TEXT"), ("Minimum", 80, "TEXT"), ("Maximum", 80, "TEXT"),
                   ("Density", 80, "TEXT")]
        head = ['<?xml version="1.0" encoding="utf-8"?>', '<OVDAT version="1.0">', "\t<HEADER>", "\t\t<NUMERIC_FORMAT>",
                "\t\t\t<DECIMAL_SEPARATOR>.</DECIMAL_SEPARATOR>", "\t\t\t<THOUSANDS_SEPARATOR>,</THOUSANDS_SEPARATOR>",
                "\t\t</NUMERIC_FORMAT>", "\t\t<COLUMNS>"]
        for title, width, kind in columns:
            head += ["\t\t\t<COLUMN>", "\t\t\t\t<TITLE>%s</TITLE>" % title, "\t\t\t\t<WIDTH>%d</WIDTH>" % width,
                     "\t\t\t\t<TYPE>%s</TYPE>" % kind, "\t\t\t\t<UNIT>Units_Undefined</UNIT>", "\t\t\t</COLUMN>"]
        head += ["\t\t</COLUMNS>", "\t</HEADER>"]
        rows = ["1\t%s\t%r\t%r\t%r" % c for c in CLASSES]
        with open(files["ranges"], "w", newline="") as f:
            f.write("\r\n".join(head) + "\r\n\t<ROWDATA><![CDATA[" + "\r\n".join(rows) + "]]></ROWDATA>\r\n</OVDAT>\r\n")
    # The two surfaces: raw doubles (north row first) and, through GDAL's
    # Surfer 7 grid and the program's import, the program's grid files.
    for name, offset in (("Top", 0.0), ("Base", -1.0)):
        raw = os.path.join(work, "vol_%s.bil" % name)
        grid = os.path.join(work, "Sand_%s.OvGrd" % name)
        files[name] = (raw, grid)
        if os.path.exists(grid):
            continue
        make = r"""
import sys
import numpy as np
n, spacing, offset, out = int(sys.argv[1]), float(sys.argv[2]), float(sys.argv[3]), sys.argv[4]
rng = np.random.default_rng(3)
y, x = np.mgrid[n - 1:-1:-1, 0:n] * spacing
top = 60 + 40 * np.sin(x / 3100) * np.cos(y / 2300)
value = top if offset == 0 else top - 25 - 30 * np.cos(x / 1700) ** 2
value[rng.random((n, n)) < 0.01] = -1e27
value.astype("<f8").tofile(out)
"""
        subprocess.run([python, "-c", make, str(GRID_N), str(GRID_SPACING), str(offset), raw], check=True)
        with open(raw[:-4] + ".hdr", "w") as f:
            f.write("ENVI\nsamples = %d\nlines = %d\nbands = 1\nheader offset = 0\nfile type = ENVI Standard\n"
                    "data type = 5\ninterleave = bsq\nbyte order = 0\nmap info = {Arbitrary, 1, 1, %r, %r, %r, %r}\n"
                    "data ignore value = -1e27\n"
                    % (GRID_N, GRID_N, -GRID_SPACING / 2, (GRID_N - 0.5) * GRID_SPACING, GRID_SPACING, GRID_SPACING))
        s7 = raw[:-4] + "_s7.grd"
        subprocess.run(["gdal_translate", "-q", "-of", "GS7BG", "-a_nodata", "-1e27", raw, s7], check=True)
        folder = peer_grid_files.side_folder("vol_make")
        script = os.path.join(folder, "make.ocl")
        with open(script, "w") as f:
            f.write("DEFINE: GRID_IMPORT INPUT_FILE %s\nDEFINE: GRID_IMPORT OUTPUT_FILE out.OvGrd\n"
                    "DEFINE: GRID_IMPORT INPUT_FORMAT 24\nEXECUTE: grid_import\n" % s7)
        peer_grid_files.run_pinned([os.path.join(build, "bin", "orvane16"), script], THREADS, folder,
                                   peer_grid_files.program_env(folder))
        os.replace(os.path.join(folder, "out.OvGrd"), grid)
    return files


def run_row(title, sides, compare):
    seconds = {name: [] for name, *_ in sides}
    peaks = {name: 0.0 for name, *_ in sides}
    cpus = {name: [] for name, *_ in sides}
    for _ in range(REPEAT):
        for name, command, threads, folder, env, _ in sides:
            s, p, c = peer_grid_files.run_pinned(command, threads, folder, env)
            seconds[name].append(s)
            peaks[name] = max(peaks[name], p)
            cpus[name].append(c)
    theirs = sides[-1][5]
    for name, _, _, _, _, output in sides[:2]:
        print("  %s, %s against numpy: %s" % (title, name, compare(output, theirs)))
    return (title, [("%s, peak %.0f MB, cpu %.2f s" % (name, peaks[name], statistics.median(cpus[name])),
                     statistics.median(seconds[name]), None) for name, *_ in sides])


def volumetrics_rows(build_dir):
    build = os.path.abspath(build_dir)
    python = peer_common.find_scipy()
    if python is None:
        raise RuntimeError("numpy is not installed (python3-numpy, python3-scipy)")
    files = make_inputs(build, python)
    env1 = dict(os.environ, OMP_NUM_THREADS="1", OPENBLAS_NUM_THREADS="1")
    results = []
    classes = ",".join("%r:%r" % (lo, hi) for _, lo, hi, _ in CLASSES)
    for filtered in (False, True):
        tag = "_filtered" if filtered else ""
        # The block model.
        sides = []
        for threads in (1, THREADS):
            folder = peer_grid_files.side_folder("vol_model%s_%d" % (tag, threads))
            script = os.path.join(folder, "vol.ocl")
            with open(script, "w") as f:
                f.write(MODEL_SCRIPT.format(threads=threads, ranges=files["ranges"], model=files["model"], top=TOP,
                                            base=BASE, bench=BENCH,
                                            filter=filter_lines(X_WINDOW, z=True) if filtered else ""))
            command = [os.path.join(build, "bin", "orvane16"), script]
            peer_grid_files.run_pinned(command, threads, folder, peer_grid_files.program_env(folder))
            sides.append(("orvane16, %d thread%s" % (threads, "s" if threads > 1 else ""), command, threads, folder,
                          peer_grid_files.program_env(folder), os.path.join(folder, "out.ovDat")))
        theirs = os.path.join(peer_common.WORK, "numpy_vol_model%s.txt" % tag)
        arguments = [files["model_raw"], theirs, str(NX), str(NY), str(NZ), str(DX), str(DY), str(DZ), str(TOP),
                     str(BASE), str(BENCH), classes]
        if filtered:
            arguments += ["%r:%r" % X_WINDOW, "%r:%r" % Z_WINDOW]
        sides.append(("numpy", [python, "-c", NUMPY_MODEL] + arguments, 1, None, env1, theirs))
        results.append(run_row("block-model volumetrics %d x %d x %d, %d benches, 3 classes%s"
                               % (NX, NY, NZ, len(range(int((TOP - BASE) / BENCH + 0.999))),
                                  ", X and Z windows" if filtered else ""), sides, compare_model))
        # The grid surfaces.
        sides = []
        for threads in (1, THREADS):
            folder = peer_grid_files.side_folder("vol_strata%s_%d" % (tag, threads))
            for name in ("Top", "Base"):
                target = os.path.join(folder, "Sand_%s.OvGrd" % name)
                if not os.path.exists(target):
                    os.symlink(files[name][1], target)
            script = os.path.join(folder, "vol.ocl")
            with open(script, "w") as f:
                f.write(STRATA_SCRIPT.format(threads=threads, top=STRATA_TOP, base=STRATA_BASE, bench=STRATA_BENCH,
                                             filter=filter_lines(X_WINDOW) if filtered else ""))
            command = [os.path.join(build, "bin", "orvane16"), script]
            peer_grid_files.run_pinned(command, threads, folder, peer_grid_files.program_env(folder))
            sides.append(("orvane16, %d thread%s" % (threads, "s" if threads > 1 else ""), command, threads, folder,
                          peer_grid_files.program_env(folder), os.path.join(folder, "out.ovDat")))
        theirs = os.path.join(peer_common.WORK, "numpy_vol_strata%s.txt" % tag)
        arguments = [files["Top"][0], files["Base"][0], theirs, str(GRID_N), str(GRID_SPACING), str(STRATA_TOP),
                     str(STRATA_BASE), str(STRATA_BENCH)]
        if filtered:
            arguments += ["%r:%r" % X_WINDOW, "0.0"]
        sides.append(("numpy", [python, "-c", NUMPY_STRATA] + arguments, 1, None, env1, theirs))
        results.append(run_row("volumetrics between two %d x %d grids, %d benches%s"
                               % (GRID_N, GRID_N, int((STRATA_TOP - STRATA_BASE) / STRATA_BENCH),
                                  ", X window" if filtered else ""), sides, compare_strata))
    return results


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    peer_common.set_work(sys.argv[2] if len(sys.argv) > 2 else "/tmp/ov_peer_volumetrics")
    for title, rows in volumetrics_rows(sys.argv[1]):
        report(title, rows)
