#!/usr/bin/env python3
"""Times this program's grid smoothing (command grid_smoothing, one pass)
against scipy.ndimage with the same weights, whole processes on both sides.

Ours: the real program in batch mode (bin/orvane16 script.ocl) reading the
4000 x 4000 grid file of bench/peer_grid_files.py and writing the smoothed
grid file, on one thread and on THREADS (SYS NUMBER_PROCESSORS).

scipy: a Python process that reads the same nodes as raw doubles, sums
v w and w over the defined nodes of the window (two ndimage.correlate
passes of the weight table: 1 / e^2 within the radius sqrt(2) 1.1 F, 1 at
the centre, 0 beyond), divides, and writes the result with a flush to
disk, as the program's save ends with one.

Filter sizes 1 and 3 (3 x 3 and 9 x 9 windows) on the 4000 x 4000 grid, and
8 and 25 (the largest the menu offers, a 101 x 101 window) on a 1000 x 1000
corner of it: scipy's direct correlation of a window that large over 16
million nodes would take many minutes. Every output of ours is compared with
scipy's node by node (the two sum in other orders: differences of about
1e-13 of the values are rounding).

SIZES (environment, comma-separated) runs only those filter sizes.

Usage: bench/peer_grid_smoothing.py BUILD_DIR [WORK_DIR]
"""
import array
import os
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import peer_common  # noqa: E402
import peer_grid_files  # noqa: E402
from peer_common import REPEAT, THREADS, report  # noqa: E402

SCIPY_SMOOTHING = r"""
import os, sys
import numpy as np
from scipy import ndimage
source, n, size, out = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
a = np.fromfile(source, dtype="<f8").reshape(n, n)
half, radius2 = 2 * size, 2 * (1.1 * size) * (1.1 * size)
d = np.arange(-half, half + 1, dtype=np.float64)
e2 = d[:, None] ** 2 + d[None, :] ** 2
weights = np.where(e2 > radius2, 0.0, 1.0 / np.where(e2 == 0, 1.0, e2))
valid = a > -9.99999e26
sums = ndimage.correlate(np.where(valid, a, 0.0), weights, mode="constant", cval=0.0)
total = ndimage.correlate(valid.astype(np.float64), weights, mode="constant", cval=0.0)
result = np.where(np.abs(total) <= 1e-12, -1e27, sums / np.where(total == 0, 1.0, total))
with open(out, "wb") as f:
    result.tofile(f)
    f.flush()
    os.fsync(f.fileno())
"""

SCRIPT = """DEFINE: SYS NUMBER_PROCESSORS {threads}
DEFINE: GRID_SMOOTHING INPUT_FILE {grid}
DEFINE: GRID_SMOOTHING OUTPUT_FILE out.OvGrd
DEFINE: GRID_SMOOTHING FILTER_SIZE {size}
DEFINE: GRID_SMOOTHING ITERATIONS 1
EXECUTE: grid_smoothing
"""


def corner_files(files, n):
    """The south-west n x n corner of the big grid: raw doubles north row first, and the program's grid file."""
    work = peer_common.WORK
    raw = os.path.join(work, "grid%d_corner.bil" % n)
    grid = os.path.join(work, "grid%d_corner.OvGrd" % n)
    if not os.path.exists(raw):
        full = peer_common.read_doubles(files["raw"])
        nodes = peer_grid_files.NODES
        corner = array.array("d")
        for r in range(nodes - n, nodes):
            corner.extend(full[r * nodes:r * nodes + n])
        with open(raw + ".part", "wb") as f:
            corner.tofile(f)
        os.replace(raw + ".part", raw)
    if not os.path.exists(grid):
        # Written as a Surfer 7 grid by GDAL and imported by the program, as the big grid was.
        header = raw[:-4] + ".hdr"
        with open(header, "w") as f:
            f.write("ENVI\nsamples = %d\nlines = %d\nbands = 1\nheader offset = 0\nfile type = ENVI Standard\n"
                    "data type = 5\ninterleave = bsq\nbyte order = 0\nmap info = {Arbitrary, 1, 1, %r, %r, %r, %r}\n"
                    % (n, n, peer_grid_files.X0 - peer_grid_files.SPACING / 2,
                       peer_grid_files.Y0 + (n - 0.5) * peer_grid_files.SPACING, peer_grid_files.SPACING,
                       peer_grid_files.SPACING))
        s7 = raw[:-4] + "_s7.grd"
        subprocess.run(["gdal_translate", "-q", "-of", "GS7BG", raw, s7], check=True)
        folder = peer_grid_files.side_folder("corner")
        script = os.path.join(folder, "make.ocl")
        with open(script, "w") as f:
            f.write("DEFINE: GRID_IMPORT INPUT_FILE %s\nDEFINE: GRID_IMPORT OUTPUT_FILE out.OvGrd\n"
                    "DEFINE: GRID_IMPORT INPUT_FORMAT 24\nEXECUTE: grid_import\n" % s7)
        peer_grid_files.run_pinned([os.path.join(BUILD, "bin", "orvane16"), script], THREADS, folder,
                                   peer_grid_files.program_env(folder))
        os.replace(os.path.join(folder, "out.OvGrd"), grid)
    return raw, grid


COMPARE = r"""
import base64, re, sys
import numpy as np
ours_file, theirs_file, n = sys.argv[1], sys.argv[2], int(sys.argv[3])
text = open(ours_file, "rb").read()
nx = int(re.search(rb"<X_NODES>(\d+)</X_NODES>", text).group(1))
ny = int(re.search(rb"<Y_NODES>(\d+)</Y_NODES>", text).group(1))
payload = re.search(rb"<GRID><!\[CDATA\[(.*?)\]\]></GRID>", text, re.S).group(1)
# Ours column after column (x slowest, south first); theirs north row first.
ours = np.frombuffer(base64.b64decode(payload), dtype="<f8").reshape(nx, ny).T[::-1, :]
theirs = np.fromfile(theirs_file, dtype="<f8").reshape(n, n)
if ours.shape != theirs.shape:
    print("the sizes differ: %s against %s" % (ours.shape, theirs.shape))
    sys.exit()
a, b = ours > -9.99999e26, theirs > -9.99999e26
both = a & b
span = (theirs[b].max() - theirs[b].min()) if b.any() else 1.0
d = np.abs(ours[both] - theirs[both]) / (span or 1.0)
print("max |diff| %.2g of the range, %d nodes beyond 1e-12, %d null in one only"
      % (d.max() if d.size else 0.0, int((d > 1e-12).sum()), int((a != b).sum())))
"""


# A grid file of the program as raw doubles, north row first (GDAL's order).
TO_RAW = r"""
import base64, re, sys
import numpy as np
text = open(sys.argv[1], "rb").read()
nx = int(re.search(rb"<X_NODES>(\d+)</X_NODES>", text).group(1))
ny = int(re.search(rb"<Y_NODES>(\d+)</Y_NODES>", text).group(1))
payload = re.search(rb"<GRID><!\[CDATA\[(.*?)\]\]></GRID>", text, re.S).group(1)
nodes = np.frombuffer(base64.b64decode(payload), dtype="<f8").reshape(nx, ny).T[::-1, :]
np.ascontiguousarray(nodes).tofile(sys.argv[2])
"""


def compare(python, ours_file, theirs_file, n):
    """Ours against theirs node by node: the largest difference relative to the value range, how many nodes differ
    beyond 1e-12 of it and how many are null on one side only."""
    done = subprocess.run([python, "-c", COMPARE, ours_file, theirs_file, str(n)], capture_output=True, text=True)
    return (done.stdout or done.stderr).strip()[-300:]


BUILD = None


def smoothing_rows(build_dir):
    """[(title, [(name, seconds, None)])]: ours on one thread, ours on THREADS, then scipy, for each filter size."""
    global BUILD
    BUILD = os.path.abspath(build_dir)
    python = peer_common.find_scipy()
    if python is None:
        raise RuntimeError("scipy is not installed (python3-scipy)")
    files = peer_grid_files.make_grid_files(BUILD)
    results = []
    # SIZES (environment, comma-separated) runs only those filter sizes.
    chosen = set(int(v) for v in filter(None, os.environ.get("SIZES", "").split(",")))
    for size, n in ((1, 4000), (3, 4000), (8, 1000), (25, 1000)):
        if chosen and size not in chosen:
            continue
        raw, grid = (files["raw"], files["grid"]) if n == peer_grid_files.NODES else corner_files(files, n)
        sides = []
        for threads in (1, THREADS):
            folder = peer_grid_files.side_folder("smooth_%d_%d" % (size, threads))
            script = os.path.join(folder, "smooth.ocl")
            with open(script, "w") as f:
                f.write(SCRIPT.format(threads=threads, grid=grid, size=size))
            command = [os.path.join(BUILD, "bin", "orvane16"), script]
            peer_grid_files.run_pinned(command, threads, folder, peer_grid_files.program_env(folder))  # first start
            sides.append(("orvane16, %d thread%s" % (threads, "s" if threads > 1 else ""), command, threads, folder,
                          peer_grid_files.program_env(folder), os.path.join(folder, "out.OvGrd")))
        theirs = os.path.join(peer_common.WORK, "scipy_smooth_%d.bin" % size)
        sides.append(("scipy.ndimage, same weights", [python, "-c", SCIPY_SMOOTHING, raw, str(n), str(size), theirs],
                      1, None, dict(os.environ, OMP_NUM_THREADS="1", OPENBLAS_NUM_THREADS="1"), theirs))
        seconds = {side[0]: [] for side in sides}
        peaks = {side[0]: 0.0 for side in sides}
        for _ in range(REPEAT):
            for name, command, threads, folder, env, _ in sides:
                s, p, _ = peer_grid_files.run_pinned(command, threads, folder, env)
                seconds[name].append(s)
                peaks[name] = max(peaks[name], p)
        for name, _, _, _, _, output in sides[:2]:
            print("  filter size %d, %s against scipy: %s" % (size, name, compare(python, output, theirs, n)))
        rows = [("%s, peak %.0f MB" % (name, peaks[name]), statistics.median(seconds[name]), None)
                for name, *_ in sides]
        # The nodes within the radius span 2 floor(sqrt(2) 1.1 F) + 1 nodes across.
        across = 2 * int((2 * (1.1 * size) ** 2) ** 0.5) + 1
        results.append(("grid smoothing, filter size %d (%d x %d nodes within the radius), %d x %d nodes"
                        % (size, across, across, n, n), rows))
    return results


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    peer_common.set_work(sys.argv[2] if len(sys.argv) > 2 else "/tmp/ov_peer_grid_files")
    for title, rows in smoothing_rows(sys.argv[1]):
        report(title, rows)
