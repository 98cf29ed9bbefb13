#!/usr/bin/env python3
"""Times the AGS 4 import (ags_2_bm through a saved template) of the real
program in batch mode beside a Python reader of the same file writing the
same rows into sqlite with executemany, whole processes on both sides, and
compares the two databases row by row.

The file: 5,000 boreholes (LOCA: id, easting, northing, ground level, final
depth), 5 lithology layers a borehole (GEOL: top, base, legend code; five
codes the file's ABBR group describes) and 4 SPT results a borehole (ISPT:
depth, N value). Ours: bin/orvane16 Import.ocl in a project made once and
restored before every run; the run reads the file once, checks every cell
by its field's type, matches the lithology types by name, and writes every
row with its position in one transaction, as a user's script does. The peer:
python3 with its csv module reading the same file (quoted fields, the
GROUP/HEADING/UNIT/TYPE/DATA lines) without checking a cell, writing the same Location, Lithology and Point rows (positions
included: the program keeps a sample's position from its collar, X and Y 0
and Z minus its depth in a straight hole) with
executemany into a copy of the same empty project, in one transaction with
the journal the program uses. The peer is the open floor of the work, not
an importer: it trusts the file.

Usage: bench/peer_ags_import.py BUILD_DIR [WORK_DIR]
Environment: REPEAT (default 3), CORES_1 (peer_common), BOREHOLES (default 5000).
"""
import os
import shutil
import sqlite3
import statistics
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import peer_common  # noqa: E402
from peer_grid_files import run_pinned  # noqa: E402
from peer_block_import import empty_project, time_in_turns  # noqa: E402

BOREHOLES = int(os.environ.get("BOREHOLES", "5000"))
LAYERS, SPTS = 5, 4
LEGEND = [("101", "Made ground"), ("102", "Sandy gravel"), ("103", "Silty clay"), ("104", "Peat"),
          ("105", "Mudstone")]

IMPORT = "DEFINE: AGS_IMPORT TEMPLATE site.xml\r\nDEFINE: AGS_IMPORT AGS_FILE site.ags\r\nEXECUTE: ags_2_bm\r\n"

TEMPLATE = """<?xml version="1.0"?>
<AdoImportTemplate>
<XYUnits>XY_LCS_Meters</XYUnits>
<ZUnits>Linear_Meters</ZUnits>
<Table><TableName>LOCA</TableName><OvTableName>Location</OvTableName>
 <Field><ImField>LOCA_ID</ImField><OvField>Borehole Reference</OvField></Field>
 <Field><ImField>LOCA_ID</ImField><OvField>Borehole Name</OvField></Field>
 <Field><ImField>LOCA_NATE</ImField><OvField>Easting</OvField></Field>
 <Field><ImField>LOCA_NATN</ImField><OvField>Northing</OvField></Field>
 <Field><ImField>LOCA_GL</ImField><OvField>Elevation</OvField></Field>
 <Field><ImField>LOCA_FDEP</ImField><OvField>Total Depth</OvField></Field>
</Table>
<Table><TableName>GEOL</TableName><OvTableName>Lithology</OvTableName>
 <Field><ImField>LOCA_ID</ImField><OvField>Borehole Reference</OvField></Field>
 <Field><ImField>GEOL_TOP</ImField><OvField>Top Depth</OvField></Field>
 <Field><ImField>GEOL_BASE</ImField><OvField>Base Depth</OvField></Field>
 <Field><ImField>GEOL_LEG</ImField><OvField>Lithology</OvField></Field>
</Table>
<Table mode="Horizontal"><TableName>ISPT</TableName><OvTableName>Point</OvTableName>
 <Field><ImField>ISPT_TOP</ImField><OvField>Depth</OvField></Field>
 <Column>ISPT_NVAL</Column>
</Table>
</AdoImportTemplate>
"""


def line(*fields):
    return ",".join('"%s"' % f for f in fields) + "\r\n"


def collar(b):
    return b * 10.0, b * 5.0, 30.0 + b % 7


def write_ags_file(path):
    with open(path, "w", newline="") as f:
        f.write(line("GROUP", "PROJ") + line("HEADING", "PROJ_ID") + line("UNIT", "") + line("TYPE", "ID") +
                line("DATA", "P1") + "\r\n")
        f.write(line("GROUP", "ABBR") + line("HEADING", "ABBR_HDNG", "ABBR_CODE", "ABBR_DESC") +
                line("UNIT", "", "", "") + line("TYPE", "X", "X", "X"))
        for code, desc in LEGEND:
            f.write(line("DATA", "GEOL_LEG", code, desc))
        f.write("\r\n" + line("GROUP", "LOCA") +
                line("HEADING", "LOCA_ID", "LOCA_NATE", "LOCA_NATN", "LOCA_GL", "LOCA_FDEP") +
                line("UNIT", "", "m", "m", "m", "m") + line("TYPE", "ID", "2DP", "2DP", "2DP", "2DP"))
        for b in range(1, BOREHOLES + 1):
            x, y, z = collar(b)
            f.write(line("DATA", "BH%d" % b, "%.2f" % x, "%.2f" % y, "%.2f" % z, "%.2f" % (2.0 * LAYERS)))
        f.write("\r\n" + line("GROUP", "GEOL") + line("HEADING", "LOCA_ID", "GEOL_TOP", "GEOL_BASE", "GEOL_LEG") +
                line("UNIT", "", "m", "m", "") + line("TYPE", "ID", "2DP", "2DP", "PA"))
        for b in range(1, BOREHOLES + 1):
            for i in range(LAYERS):
                f.write(line("DATA", "BH%d" % b, "%.2f" % (2.0 * i), "%.2f" % (2.0 * i + 2),
                             LEGEND[(b + i) % len(LEGEND)][0]))
        f.write("\r\n" + line("GROUP", "ISPT") + line("HEADING", "LOCA_ID", "ISPT_TOP", "ISPT_NVAL") +
                line("UNIT", "", "m", "") + line("TYPE", "ID", "2DP", "0DP"))
        for b in range(1, BOREHOLES + 1):
            for i in range(SPTS):
                f.write(line("DATA", "BH%d" % b, "%.2f" % (1.5 + 2.0 * i), "%d" % ((b * 7 + i * 3) % 50 + 1)))


PEER = r'''
import csv, sqlite3, sys
database, ags = sys.argv[1], sys.argv[2]
groups, group, headings = {}, None, None
with open(ags, newline="") as f:
    for row in csv.reader(f):
        if not row:
            continue
        if row[0] == "GROUP":
            group, headings = row[1], None
            groups[group] = []
        elif row[0] == "HEADING":
            headings = row[1:]
        elif row[0] == "DATA":
            groups[group].append(dict(zip(headings, row[1:])))
legend = {r["ABBR_CODE"]: r["ABBR_DESC"] for r in groups["ABBR"] if r["ABBR_HDNG"] == "GEOL_LEG"}
db = sqlite3.connect(database, isolation_level=None)
db.execute("BEGIN")
types = {}
for code in sorted({r["GEOL_LEG"] for r in groups["GEOL"]}):
    db.execute("INSERT INTO [LithType] ([Name]) VALUES (?)", (legend.get(code, code),))
    types[code] = db.execute("SELECT last_insert_rowid()").fetchone()[0]
db.execute("INSERT INTO [PointType] ([Name]) VALUES ('SPT ''N'' value')")
spt = db.execute("SELECT last_insert_rowid()").fetchone()[0]
ids, collars = {}, {}
first = (db.execute("SELECT COALESCE(MAX([BhId]), 0) FROM [Location]").fetchone()[0]) + 1
rows = []
for n, r in enumerate(groups["LOCA"]):
    x, y, z = float(r["LOCA_NATE"]), float(r["LOCA_NATN"]), float(r["LOCA_GL"])
    ids[r["LOCA_ID"]] = first + n
    collars[r["LOCA_ID"]] = (x, y, z)
    rows.append((first + n, r["LOCA_ID"], x, y, z, float(r["LOCA_FDEP"])))
db.executemany("INSERT INTO [Location] ([BhId], [Name], [Easting], [Northing], [Elevation], [TotalDepth], "
               "[Enabled], [NeedXYZCalc]) VALUES (?, ?, ?, ?, ?, ?, 1, 0)", rows)
rows = []
for r in groups["GEOL"]:
    d1, d2 = float(r["GEOL_TOP"]), float(r["GEOL_BASE"])
    rows.append((ids[r["LOCA_ID"]], d1, d2, types[r["GEOL_LEG"]], 0.0, 0.0, -d1, 0.0, 0.0, -d2))
db.executemany("INSERT INTO [Lithology] ([BhId], [Depth1], [Depth2], [LithTypeId], [X1], [Y1], [Z1], [X2], [Y2], "
               "[Z2]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", rows)
rows = []
for r in groups["ISPT"]:
    d = float(r["ISPT_TOP"])
    rows.append((ids[r["LOCA_ID"]], spt, d, float(r["ISPT_NVAL"]), 0.0, 0.0, -d))
db.executemany("INSERT INTO [Point] ([BhId], [PointTypeId], [Depth], [Value], [X], [Y], [Z]) "
               "VALUES (?, ?, ?, ?, ?, ?, ?)", rows)
db.execute("COMMIT")
'''


def stored_rows(database):
    """What both sides wrote, by borehole name and type name, positions as absolute coordinates."""
    with sqlite3.connect(database) as db:
        lith = db.execute("SELECT L.[Name], a.[Depth1], a.[Depth2], t.[Name], a.[X1], a.[Y1], a.[Z1], a.[Z2] "
                          "FROM ([Lithology] a INNER JOIN [Location] L ON a.[BhId] = L.[BhId]) INNER JOIN "
                          "[LithType] t ON a.[LithTypeId] = t.[LithTypeId] ORDER BY 1, 2").fetchall()
        points = db.execute("SELECT L.[Name], p.[Depth], p.[Value], p.[X], p.[Y], p.[Z] FROM [Point] p INNER JOIN "
                            "[Location] L ON p.[BhId] = L.[BhId] ORDER BY 1, 2").fetchall()
        origin = db.execute("SELECT [Name], [Easting], [Northing], [Elevation] FROM [Location]").fetchall()
    return lith, points, {n: (x, y, z) for n, x, y, z in origin}


def differing(ours, theirs):
    """Rows that differ: borehole, depths, type, value and position alike."""
    count = 0
    for mine, peer in ((ours[0], theirs[0]), (ours[1], theirs[1])):
        if len(mine) != len(peer):
            return abs(len(mine) - len(peer)) + count
        for a, b in zip(mine, peer):
            if a[0] != b[0]:
                count += 1
                continue
            for u, v in zip(a[1:], b[1:]):
                if isinstance(u, str) or isinstance(v, str):
                    same = u == v
                else:
                    same = u is not None and v is not None and abs(float(u) - float(v)) < 1e-6
                if not same:
                    count += 1
                    break
    return count


def ags_import_rows(build_dir):
    """[(title, [(name, seconds, None)])]: the program, then the Python reader with executemany."""
    work = peer_common.WORK
    site, program, database, empty, env = empty_project(build_dir, "ags_import")
    ags = os.path.join(site, "site.ags")
    if not os.path.exists(ags):
        write_ags_file(ags)
    with open(os.path.join(site, "site.xml"), "w") as f:
        f.write(TEMPLATE)
    script = os.path.join(site, "Import.ocl")
    with open(script, "w", newline="") as f:
        f.write(IMPORT)
    peer = os.path.join(work, "ags_import", "peer_reader.py")
    with open(peer, "w") as f:
        f.write(PEER)
    with sqlite3.connect(empty) as db:
        journal = db.execute("PRAGMA journal_mode").fetchone()[0]
    floor = os.path.join(work, "ags_import", "floor.sqlite")

    def ours_run():
        shutil.copyfile(empty, database)
        return run_pinned(program + [script], 1, site, env)

    def peer_run():
        shutil.copyfile(empty, floor)
        with sqlite3.connect(floor) as db:
            db.execute("PRAGMA journal_mode=%s" % journal)
        return run_pinned(["python3", peer, floor, ags], 1, site, env)
    seconds, peaks, cpus = time_in_turns([("ours", ours_run), ("peer", peer_run)])
    ours, theirs = stored_rows(database), stored_rows(floor)
    wanted = BOREHOLES * LAYERS
    if len(ours[0]) != wanted or len(ours[1]) != BOREHOLES * SPTS:
        raise RuntimeError("the program wrote %d layers of %d and %d SPT results of %d"
                           % (len(ours[0]), wanted, len(ours[1]), BOREHOLES * SPTS))
    differ = differing(ours, theirs)
    rate = BOREHOLES / statistics.median(seconds["ours"])
    print("  AGS import: %d of %d rows differ between the program's database and the peer's; the program "
          "%.0f boreholes/s, the peer %.0f boreholes/s"
          % (differ, len(ours[0]) + len(ours[1]), rate, BOREHOLES / statistics.median(seconds["peer"])))
    title = "AGS 4 import (ags_2_bm), %d boreholes + %d layers + %d SPT results, positions computed" % (
        BOREHOLES, BOREHOLES * LAYERS, BOREHOLES * SPTS)
    rows = [("orvane16, 1 thread, peak %.0f MB, cpu %.2f s" % (peaks["ours"], statistics.median(cpus["ours"])),
             statistics.median(seconds["ours"]), None),
            ("python3 csv + sqlite3 executemany, peak %.0f MB, cpu %.2f s"
             % (peaks["peer"], statistics.median(cpus["peer"])), statistics.median(seconds["peer"]), None)]
    return [(title, rows)]


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    peer_common.set_work(sys.argv[2] if len(sys.argv) > 2 else "/tmp/ov_peer_ags_import")
    for title, rows in ags_import_rows(sys.argv[1]):
        peer_common.report(title, rows)
