#!/usr/bin/env python3
"""Times the block-exchange import (txt_2_bm) of the real program in batch
mode beside sqlite3's own ".import" of the same rows, whole processes on both
sides, and compares the two databases row by row.

The file: 10,000 boreholes (a LOCATIONS block: name, switch, symbol, colour,
icon, easting, northing, elevation) and 100,000 gold intervals (an I-DATA
block, 10 a borehole). Ours: bin/orvane16 Import.ocl in a project made once
and restored before every run; the run reads, checks and writes every row
in one transaction and computes every sample's position, as a user's script
does. The floor: sqlite3 .import of the same rows as CSV (every column of
the tables, in their order, the positions given: the program keeps a
sample's position from its collar, X and Y 0 and Z minus its depth in a
straight hole) into a copy of the same
empty project, with the same journal as the program uses.

Usage: bench/peer_block_import.py BUILD_DIR [WORK_DIR]
Environment: REPEAT (default 3), CORES_1 (peer_common).
"""
import os
import shutil
import sqlite3
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import peer_common  # noqa: E402
from peer_common import REPEAT  # noqa: E402
from peer_grid_files import run_pinned  # noqa: E402

BOREHOLES, INTERVALS = 10000, 10

UNITS = (
    "SQL:\r\nDELETE FROM [ProjectInfo] WHERE [Category] = 'DBUnits' OR ([Category] = 'Units' AND "
    "[Item] = 'Output Units')\r\nSQL-END:\r\n"
    "SQL:\r\nINSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('DBUnits', 'Coordinate Type', "
    "'XY_LCS_Meters')\r\nSQL-END:\r\n"
    "SQL:\r\nINSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('DBUnits', 'Z Units', "
    "'Linear_Meters')\r\nSQL-END:\r\n"
    "SQL:\r\nINSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('Units', 'Output Units', "
    "'XY_LCS_Meters')\r\nSQL-END:\r\n")
IMPORT = "DEFINE: BM_EXCHANGE REPORT_NAME {file}\r\nEXECUTE: txt_2_bm\r\n"


def value_of(b, i):
    return (b + i) % 97 * 0.125


def write_block_file(path):
    with open(path, "w", newline="") as f:
        f.write("<LOCATIONS>\r\nBore\tEnabled\tSymbol\tColor\tGEIcon\tEasting\tNorthing\tElevation\r\n")
        for b in range(1, BOREHOLES + 1):
            f.write("B%d\tTrue\t14\t0\t1\t%d\t%d\t100\r\n" % (b, b * 10, b * 5))
        f.write("</LOCATIONS>\r\n\r\n<I-DATA>\r\nBore\tType\tDepth1\tDepth2\tValue\r\n")
        for b in range(1, BOREHOLES + 1):
            for i in range(INTERVALS):
                f.write("B%d\tGold\t%d\t%d\t%r\r\n" % (b, i, i + 1, value_of(b, i)))
        f.write("</I-DATA>\r\n")


def columns(database, table):
    with sqlite3.connect(database) as db:
        return [row[1] for row in db.execute("PRAGMA table_info([%s])" % table)]


def write_floor_files(database, folder, type_id):
    """The CSV files of the floor: the same rows as the program writes, positions included."""
    location = columns(database, "Location")
    with open(os.path.join(folder, "location.csv"), "w", newline="") as f:
        for b in range(1, BOREHOLES + 1):
            values = {"BhId": b, "Name": "B%d" % b, "Enabled": 1, "SymbolTypeId": 14, "Color": 0, "GEIcon": 1,
                      "Easting": b * 10, "Northing": b * 5, "Elevation": 100, "NeedXYZCalc": 0}
            f.write(",".join(str(values.get(c, "")) for c in location) + "\n")
    interval = columns(database, "Interval")
    with open(os.path.join(folder, "interval.csv"), "w", newline="") as f:
        row_id = 0
        for b in range(1, BOREHOLES + 1):
            for i in range(INTERVALS):
                row_id += 1
                values = {"IntervalId": row_id, "BhId": b, "IntervalTypeId": type_id, "Depth1": i, "Depth2": i + 1,
                          "Value": repr(value_of(b, i)), "X1": 0, "Y1": 0, "Z1": -i,
                          "X2": 0, "Y2": 0, "Z2": -(i + 1)}
                f.write(",".join(str(values.get(c, "")) for c in interval) + "\n")


def program_env(folder):
    return dict(os.environ, HOME=os.path.join(folder, "home"), QT_QPA_PLATFORM="offscreen",
                OV_REGISTRY_FILE=os.path.join(folder, "none.conf"))


def interval_rows(database):
    with sqlite3.connect(database) as db:
        return db.execute("SELECT L.[Name], i.[Depth1], i.[Depth2], i.[Value], i.[X1], i.[Y1], i.[Z1], i.[Z2] "
                          "FROM [Interval] i INNER JOIN [Location] L ON i.[BhId] = L.[BhId] "
                          "ORDER BY L.[Name], i.[Depth1]").fetchall()


def block_import_rows(build_dir):
    """[(title, [(name, seconds, None)])]: the program, then sqlite3 .import."""
    if shutil.which("sqlite3") is None:
        peer_common.install_peers(["sqlite3"])
    work = peer_common.WORK
    site = os.path.join(work, "block_import", "Site")
    os.makedirs(os.path.join(site, "home"), exist_ok=True)
    program = [os.path.join(os.path.abspath(build_dir), "bin", "orvane16")]
    database = os.path.join(site, "Site.sqlite")
    empty = os.path.join(work, "block_import", "empty.sqlite")
    env = program_env(site)
    if not os.path.exists(empty):
        script = os.path.join(site, "Make.ocl")
        with open(script, "w", newline="") as f:
            f.write(UNITS)
        run_pinned(program + [script], 1, site, env)
        shutil.copyfile(database, empty)
    blocks = os.path.join(site, "blocks.txt")
    if not os.path.exists(blocks):
        write_block_file(blocks)
    script = os.path.join(site, "Import.ocl")
    with open(script, "w", newline="") as f:
        f.write(IMPORT.format(file="blocks.txt"))

    # One import untimed: it makes the interval type the floor's rows name.
    shutil.copyfile(empty, database)
    run_pinned(program + [script], 1, site, env)
    with sqlite3.connect(database) as db:
        type_id = db.execute("SELECT [IntervalTypeId] FROM [IntervalType] WHERE [Name] = 'Gold'").fetchone()[0]
        journal = db.execute("PRAGMA journal_mode").fetchone()[0]
    ours_rows = interval_rows(database)
    write_floor_files(empty, os.path.dirname(empty), type_id)
    floor = os.path.join(os.path.dirname(empty), "floor.sqlite")
    floor_script = os.path.join(os.path.dirname(empty), "floor.sql")
    with open(floor_script, "w") as f:
        f.write(".mode csv\nPRAGMA journal_mode=%s;\nBEGIN;\n.import %s Location\n.import %s Interval\nCOMMIT;\n"
                % (journal, os.path.join(os.path.dirname(empty), "location.csv"),
                   os.path.join(os.path.dirname(empty), "interval.csv")))

    seconds = {"ours": [], "floor": []}
    peaks = {"ours": 0.0, "floor": 0.0}
    cpus = {"ours": [], "floor": []}
    for _ in range(REPEAT):
        shutil.copyfile(empty, database)
        s, p, c = run_pinned(program + [script], 1, site, env)
        seconds["ours"].append(s)
        peaks["ours"] = max(peaks["ours"], p)
        cpus["ours"].append(c)
        shutil.copyfile(empty, floor)
        with sqlite3.connect(floor) as db:
            db.execute("INSERT INTO [IntervalType] ([IntervalTypeId], [Name]) VALUES (?, 'Gold')", (type_id,))
        s, p, c = run_pinned(["sqlite3", floor, ".read " + floor_script], 1, site, env)
        seconds["floor"].append(s)
        peaks["floor"] = max(peaks["floor"], p)
        cpus["floor"].append(c)
    floor_rows = interval_rows(floor)
    if len(ours_rows) != BOREHOLES * INTERVALS:
        raise RuntimeError("the program wrote %d intervals of %d" % (len(ours_rows), BOREHOLES * INTERVALS))
    differ = sum(1 for a, b in zip(ours_rows, floor_rows)
                 if a[0] != b[0] or any(abs(float(x) - float(y)) > 1e-9 for x, y in zip(a[1:], b[1:])))
    print("  block import: %d of %d intervals differ between the program's database and the floor's"
          % (differ, len(ours_rows)))
    title = "block-exchange import (txt_2_bm), %d boreholes + %d intervals, positions computed" % (
        BOREHOLES, BOREHOLES * INTERVALS)
    rows = [("orvane16, 1 thread, peak %.0f MB, cpu %.2f s" % (peaks["ours"], statistics.median(cpus["ours"])),
             statistics.median(seconds["ours"]), None),
            ("sqlite3 .import, peak %.0f MB, cpu %.2f s" % (peaks["floor"], statistics.median(cpus["floor"])),
             statistics.median(seconds["floor"]), None)]
    return [(title, rows)]


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    peer_common.set_work(sys.argv[2] if len(sys.argv) > 2 else "/tmp/ov_peer_block_import")
    for title, rows in block_import_rows(sys.argv[1]):
        peer_common.report(title, rows)
