"""Shared helpers of the side-by-side peer comparisons in bench/: the work
folder, how many times each side runs, pinning to cores, timing a whole
process, the generated point sets, reading raw grids and comparing them node
by node, and the printed report.

WORK_DIR is set by the calling script (set_work); REPEAT (environment,
default 3) is how many interleaved runs give each median; CORES_1 and
CORES_N (environment) are the cores the one-thread and the many-thread rows
are pinned to, and THREADS, the thread count of the many-thread rows, is the
number of cores CORES_N names (default cores 0-2: three threads on three
cores), so that no row runs more threads than it was given cores.
"""
import array
import math
import mmap
import os
import random
import shutil
import statistics
import subprocess
import sys
import time

REPEAT = int(os.environ.get("REPEAT", "3"))
WORK = "/tmp/ov_peer_comparison"


def count_cores(cores):
    """How many cores a taskset list such as "4-6,9" names."""
    count = 0
    for part in cores.split(","):
        first, _, last = part.partition("-")
        count += int(last or first) - int(first) + 1
    return count




def set_work(folder):
    global WORK
    WORK = folder
    os.makedirs(WORK, exist_ok=True)


# The cores of the one-thread and the many-thread runs (environment CORES_1,
# default core 0, and CORES_N, default cores 0-2). On a virtual machine whose
# core 0 takes the interrupts, CORES_1=4 CORES_N=4-6 keeps them off the runs.
CORES_N = os.environ.get("CORES_N", "0-%d" % (min(3, os.cpu_count()) - 1))
THREADS = count_cores(CORES_N)
CORES = {1: os.environ.get("CORES_1", "0"), THREADS: CORES_N}


def pinned(command, threads):
    cores = CORES.get(threads, "0-%d" % (threads - 1))
    return ["taskset", "-c", cores] + command


def timed(command, threads, env=None):
    start = time.time()
    subprocess.run(pinned(command, threads), check=True, capture_output=True, text=True, env=env)
    return time.time() - start


def fresh_memory_cost():
    """Milliseconds per megabyte that the first writes to 32 MB of fresh
    memory take, in 4 KB pages and in huge pages, as text for a report line.

    The rows whose work touches much new memory (the contour lines, the
    bucket sorts of a million points) move with this figure: on a virtual
    machine a 4 KB fault can cost ten microseconds, and a huge page whose
    memory the host has taken back costs twenty times one that it has not.
    Each side of a row runs in the same state, but not every side uses as
    much new memory, so a row's ratio follows the machine's state."""
    size = 32 << 20
    costs = []
    # Huge pages first: the 4 KB pages given back after their test would
    # otherwise serve it from memory the host has just backed.
    for advice in (mmap.MADV_HUGEPAGE, mmap.MADV_NOHUGEPAGE):
        block = mmap.mmap(-1, size + (2 << 20), flags=mmap.MAP_PRIVATE | mmap.MAP_ANONYMOUS)
        block.madvise(advice)
        start = time.perf_counter()
        for offset in range(0, size, 4096):
            block[offset] = 1
        costs.append((time.perf_counter() - start) * 1000 / (size >> 20))
        block.close()
    return "fresh memory %.2f ms/MB in huge pages, %.2f ms/MB in 4 KB pages" % tuple(costs)


def median_of(run):
    """Runs run() REPEAT times; the median seconds and the last result."""
    seconds, result = [], None
    for _ in range(REPEAT):
        s, result = run()
        seconds.append(s)
    return statistics.median(seconds), result


def have_gstat():
    if shutil.which("Rscript") is None:
        return False
    return subprocess.run(["Rscript", "-e", "suppressMessages(library(gstat))"], capture_output=True).returncode == 0


def install_peers(packages):
    """Installs missing Debian packages of the peers (as root, when apt-get is there)."""
    if shutil.which("apt-get") is None or os.geteuid() != 0:
        print("Missing peers (%s) need apt-get as root: their rows are left out." % " ".join(packages))
        return
    print("Installing the missing peers: " + " ".join(packages))
    install = ["apt-get", "install", "-y", "-qq", "--no-install-recommends"] + packages
    if subprocess.run(install, capture_output=True).returncode != 0:
        # Stale package lists are the usual cause; read them anew once.
        subprocess.run(["apt-get", "update", "-qq"], capture_output=True)
        subprocess.run(install, capture_output=True)


def find_scipy():
    for python in (sys.executable, "/usr/bin/python3"):
        if python and subprocess.run([python, "-c", "import scipy.interpolate, numpy"], capture_output=True).returncode == 0:
            return python
    return None


def radius_for(count, extent, wanted=75):
    """The radius that holds about `wanted` of `count` points spread over a square of side extent."""
    return math.sqrt(wanted * extent * extent / (count * math.pi))


def make_points(count, seed):
    name = os.path.join(WORK, "points_%d.csv" % count)
    if not os.path.exists(name):
        rng = random.Random(seed)
        with open(name, "w") as out:
            out.write("x,y,z\n")
            for _ in range(count):
                x, y = rng.uniform(0, 100000), rng.uniform(0, 100000)
                z = math.sin(x / 7000) * 100 + math.cos(y / 5000) * 50 + x / 1000
                out.write("%.6f,%.6f,%.9f\n" % (x, y, z))
    return name


def points_vrt(points):
    """Writes the OGR virtual layer through which GDAL reads a points CSV;
    the layer's file name and name."""
    vrt = points + ".vrt"
    layer = os.path.splitext(os.path.basename(points))[0]
    with open(vrt, "w") as f:
        f.write('<OGRVRTDataSource><OGRVRTLayer name="%s"><SrcDataSource>%s</SrcDataSource>'
                '<GeometryType>wkbPoint</GeometryType><GeometryField encoding="PointFromColumns" x="x" y="y" z="z"/>'
                '</OGRVRTLayer></OGRVRTDataSource>' % (layer, points))
    return vrt, layer


def read_doubles(name):
    values = array.array("d")
    with open(name, "rb") as f:
        values.frombytes(f.read())
    return values


def difference(a, b):
    worst, total, n = 0.0, 0.0, 0
    for u, v in zip(a, b):
        if u <= -9.99999e26 or v <= -9.99999e26 or math.isnan(u) or math.isnan(v) or v > 1e30:
            continue
        d = abs(u - v)
        worst = max(worst, d)
        total += d
        n += 1
    return worst, (total / n if n else float("nan")), n


def report(title, rows):
    print("\n" + title)
    base = rows[0][1]
    for name, seconds, diff in rows:
        extra = "" if diff is None else "  max |diff| %.3g, mean %.3g over %d nodes" % diff
        print("  %-44s %8.2f s   ratio %6.2f%s" % (name, seconds, seconds / base, extra))
