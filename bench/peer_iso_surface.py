#!/usr/bin/env python3
"""The iso-surface of a 200^3 sphere: this program's first triangle build
(the bench driver bench_iso_surface, caps off, empty arrays, on 1 and
THREADS threads) beside VTK's vtkFlyingEdges3D (on 1 and THREADS threads of
VTK's pool), its fastest open peer, and vtkMarchingCubes (one thread: it has
none), on the same field and level, through bench/iso_surface_peer.py.

Both sides time the surface alone (the field is built untimed) in process:
a first build is what a user's command pays, so ours starts from empty
arrays each time, as every VTK filter does. The processes run in turns
REPEAT times and the medians are kept, with each process's peak memory (GNU
time, the field included). Beside them, out of the ratio, whole processes
that build the field and one surface once (ours the bench driver for a
single first build, VTK's a Python process importing VTK and running flying
edges once), pinned as the rows are: their wall clock is mostly start-up
and the field, which the two sides make in different ways (C++ loops,
numpy), so the ratio is taken on the surface alone. The surfaces differ by method: this program's
marching tetrahedra (the surface its scenes draw) make about three times the
triangles of marching cubes and flying edges (which make the same surface);
the rows say the counts and how far each surface's enclosed volume is from
the exact sphere's. Marching cubes is printed beside, out of the ratio:
flying edges makes its surface faster.

Usage: bench/peer_iso_surface.py BUILD_DIR [WORK_DIR]
"""
import json
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import peer_common  # noqa: E402
from peer_common import REPEAT, THREADS, report  # noqa: E402

N = 200


def run_measured(command, threads):
    """(stdout, peak MB) of one pinned process."""
    report_file = os.path.join(peer_common.WORK, "iso_time.txt")
    prefix = ["/usr/bin/time", "-f", "%M", "-o", report_file] if os.path.exists("/usr/bin/time") else []
    done = subprocess.run(prefix + peer_common.pinned(command, threads), capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError("%s failed: %s" % (command[0], (done.stderr or done.stdout)[-800:]))
    peak = 0.0
    if prefix:
        with open(report_file) as f:
            peak = int(f.read().split()[-1]) / 1024.0
    return done.stdout, peak


def ours(build, threads):
    command = [os.path.join(build, "bin", "bench_iso_surface"), "--benchmark_filter=BM_IsoSurfaceSphereFirstBuild/%d/%d$"
               % (N, threads), "--benchmark_min_time=0.3", "--benchmark_format=json"]

    def run():
        out, peak = run_measured(command, threads)
        result = json.loads(out)["benchmarks"][0]
        unit = {"ms": 1e-3, "us": 1e-6, "ns": 1e-9, "s": 1.0}[result["time_unit"]]
        return result["real_time"] * unit, peak, "%d triangles, volume %+.3f %%, largest radius error %.4f" % (
            result["triangles"], result["volume_error_percent"], result["max_radius_error"])
    return run


def whole_process(command, threads):
    """Wall seconds and peak MB of one pinned process, start to end."""
    start = time.perf_counter()
    _, peak = run_measured(command, threads)
    return time.perf_counter() - start, peak


def ours_whole(build, threads):
    # A minimum time of nothing: the driver builds the field and one first
    # surface, then ends.
    command = [os.path.join(build, "bin", "bench_iso_surface"), "--benchmark_filter=BM_IsoSurfaceSphereFirstBuild/%d/%d$"
               % (N, threads), "--benchmark_min_time=0", "--benchmark_format=json"]
    return lambda: whole_process(command, threads)


def vtk_whole(threads):
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "iso_surface_peer.py")
    command = ["/usr/bin/python3", script, str(N), "1", str(threads), "vtkFlyingEdges3D"]
    return lambda: whole_process(command, threads)


def vtk(threads):
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "iso_surface_peer.py")

    def run():
        out, peak = run_measured(["/usr/bin/python3", script, str(N), "3", str(threads)], threads)
        lines = {line.split()[0]: line.split()[1:] for line in out.splitlines() if line.strip()}
        return {name: (float(v[0]), peak, "%s triangles, volume %+.3f %%, largest radius error %.4f"
                       % (v[1], float(v[2]), float(v[3])))
                for name, v in lines.items()}
    return run


def iso_rows(build_dir):
    build = os.path.abspath(build_dir)
    if subprocess.run(["/usr/bin/python3", "-c", "import vtk"], capture_output=True).returncode != 0:
        peer_common.install_peers(["python3-vtk9"])
    have_vtk = subprocess.run(["/usr/bin/python3", "-c", "import vtk"], capture_output=True).returncode == 0
    sides = [("ours marching tetrahedra, 1 thread", ours(build, 1)),
             ("ours marching tetrahedra, %d threads" % THREADS, ours(build, THREADS))]
    wholes = [("other: whole process, ours, 1 thread", ours_whole(build, 1)),
              ("other: whole process, ours, %d threads" % THREADS, ours_whole(build, THREADS))]
    if have_vtk:
        wholes += [("other: whole process, vtkFlyingEdges3D, 1 thread", vtk_whole(1)),
                   ("other: whole process, vtkFlyingEdges3D, %d threads" % THREADS, vtk_whole(THREADS))]
    seconds, peaks, notes = {}, {}, {}
    for _ in range(REPEAT):
        for name, run in sides:
            s, p, note = run()
            seconds.setdefault(name, []).append(s)
            peaks[name] = max(peaks.get(name, 0), p)
            notes[name] = note
        for name, run in wholes:
            s, p = run()
            seconds.setdefault(name, []).append(s)
            peaks[name] = max(peaks.get(name, 0), p)
            notes[name] = "field and one surface, start to end"
        if have_vtk:
            for threads in (1, THREADS):
                for name, (s, p, note) in vtk(threads)().items():
                    if name == "vtkMarchingCubes" and threads != 1:
                        continue  # it runs on one thread whatever VTK's pool holds
                    # The goal is set against flying edges, the fastest
                    # open peer; marching cubes, slower for the same
                    # surface, is shown beside it out of the ratio.
                    key = "%s%s, %d thread%s" % ("other: " if name == "vtkMarchingCubes" else "", name, threads,
                                                 "s" if threads > 1 else "")
                    seconds.setdefault(key, []).append(s)
                    peaks[key] = max(peaks.get(key, 0), p)
                    notes[key] = note
    # The milliseconds in the name too: the table's seconds have two decimals.
    rows = [("%s (%s), %.1f ms, peak %.0f MB" % (name, notes[name], 1e3 * statistics.median(values), peaks[name]),
             statistics.median(values), None) for name, values in seconds.items()]
    if not have_vtk:
        print("VTK (python3-vtk9) is not installed: its rows are left out.")
    else:
        print("Left out of the ratio: vtkMarchingCubes (the same surface as flying edges, built more slowly).")
    print("Left out of the ratio: the whole processes (start-up and the field, made in C++ by ours and in numpy "
          "by VTK's side, outweigh the surface; the ratio is the surface's own).")
    return [("iso-surface of a %d^3 sphere by the bench driver, first build in process, triangles only" % N, rows)]


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    peer_common.set_work(sys.argv[2] if len(sys.argv) > 2 else "/tmp/ov_peer_iso_surface")
    for title, rows in iso_rows(sys.argv[1]):
        report(title, rows)
