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

The other imports of the same layer are timed on the same rows beside the
same floor (OTHERS=1, or other_import_rows): the block file as a workbook
(xls_2_bm, the workbook written by the program's own bm_2_xls), an AGS 4
file of the same collars and assays (ags_2_bm with a saved template), and
the assay table alone as CSV (csv_2_idata) into a project that holds the
boreholes already, whose floor is the .import of the intervals alone.
Each is compared with the txt_2_bm database interval by interval.

Usage: bench/peer_block_import.py BUILD_DIR [WORK_DIR]
Environment: REPEAT (default 3), CORES_1 (peer_common), OTHERS.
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


def time_in_turns(sides):
    """(seconds, peaks, cpus) by side: each side run REPEAT times, the sides in turns. sides is
    [(key, run)]; run() makes its own start and returns run_pinned's (seconds, peak MB, cpu s)."""
    seconds = {key: [] for key, _ in sides}
    peaks = {key: 0.0 for key, _ in sides}
    cpus = {key: [] for key, _ in sides}
    for _ in range(REPEAT):
        for key, run in sides:
            s, p, c = run()
            seconds[key].append(s)
            peaks[key] = max(peaks[key], p)
            cpus[key].append(c)
    return seconds, peaks, cpus


def floor_side(start, floor, type_id, floor_script, site, env):
    """The floor's run: a copy of start with the interval type the rows name, then sqlite3 .import."""
    def run():
        shutil.copyfile(start, floor)
        with sqlite3.connect(floor) as db:
            db.execute("INSERT INTO [IntervalType] ([IntervalTypeId], [Name]) VALUES (?, 'Gold')", (type_id,))
        return run_pinned(["sqlite3", floor, ".read " + floor_script], 1, site, env)
    return run


def empty_project(build_dir, name):
    """(site, program, database, empty, env) of a bench's project under WORK/name: the
    project is made once in metres and kept as empty.sqlite, which every run copies."""
    site = os.path.join(peer_common.WORK, name, "Site")
    os.makedirs(os.path.join(site, "home"), exist_ok=True)
    program = [os.path.join(os.path.abspath(build_dir), "bin", "orvane16")]
    database = os.path.join(site, "Site.sqlite")
    empty = os.path.join(peer_common.WORK, name, "empty.sqlite")
    env = program_env(site)
    if not os.path.exists(empty):
        script = os.path.join(site, "Make.ocl")
        with open(script, "w", newline="") as f:
            f.write(UNITS)
        run_pinned(program + [script], 1, site, env)
        shutil.copyfile(database, empty)
    return site, program, database, empty, env


def block_import_rows(build_dir):
    """[(title, [(name, seconds, None)])]: the program, then sqlite3 .import."""
    if shutil.which("sqlite3") is None:
        peer_common.install_peers(["sqlite3"])
    work = peer_common.WORK
    site, program, database, empty, env = empty_project(build_dir, "block_import")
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

    def ours_run():
        shutil.copyfile(empty, database)
        return run_pinned(program + [script], 1, site, env)
    seconds, peaks, cpus = time_in_turns(
        [("ours", ours_run), ("floor", floor_side(empty, floor, type_id, floor_script, site, env))])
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


AGS_TEMPLATE = (
    "<?xml version=\"1.0\"?>\n<AdoImportTemplate>\n<XYUnits>XY_LCS_Meters</XYUnits>\n<ZUnits>Linear_Meters</ZUnits>\n"
    "<Table><TableName>LOCA</TableName><OvTableName>Location</OvTableName>\n"
    " <Field><ImField>LOCA_ID</ImField><OvField>Borehole Reference</OvField></Field>\n"
    " <Field><ImField>LOCA_ID</ImField><OvField>Borehole Name</OvField></Field>\n"
    " <Field><ImField>LOCA_NATE</ImField><OvField>Easting</OvField></Field>\n"
    " <Field><ImField>LOCA_NATN</ImField><OvField>Northing</OvField></Field>\n"
    " <Field><ImField>LOCA_GL</ImField><OvField>Elevation</OvField></Field>\n</Table>\n"
    "<Table mode=\"Horizontal\"><TableName>ASSY</TableName><OvTableName>Interval</OvTableName>\n"
    " <Field><ImField>LOCA_ID</ImField><OvField>Borehole Reference</OvField></Field>\n"
    " <Field><ImField>ASSY_TOP</ImField><OvField>Top Depth</OvField></Field>\n"
    " <Field><ImField>ASSY_BASE</ImField><OvField>Base Depth</OvField></Field>\n"
    " <Column>ASSY_GOLD</Column>\n</Table>\n</AdoImportTemplate>\n")


def ags_line(descriptor, fields):
    return '"%s",' % descriptor + ",".join('"%s"' % f for f in fields) + "\r\n"


def write_ags_file(path):
    """The collars and gold assays as AGS 4; the DICT group names the assay heading Gold."""
    with open(path, "w", newline="") as f:
        f.write(ags_line("GROUP", ["PROJ"]) + ags_line("HEADING", ["PROJ_ID"]) + ags_line("UNIT", [""]) +
                ags_line("TYPE", ["ID"]) + ags_line("DATA", ["P1"]) + "\r\n")
        f.write(ags_line("GROUP", ["DICT"]) +
                ags_line("HEADING", ["DICT_TYPE", "DICT_GRP", "DICT_HDNG", "DICT_STAT", "DICT_DTYP", "DICT_DESC"]) +
                ags_line("UNIT", [""] * 6) + ags_line("TYPE", ["PA", "X", "X", "PA", "PA", "X"]) +
                ags_line("DATA", ["GROUP", "ASSY", "", "", "", "Assays"]) +
                ags_line("DATA", ["HEADING", "ASSY", "ASSY_GOLD", "", "X", "Gold"]) + "\r\n")
        f.write(ags_line("GROUP", ["LOCA"]) + ags_line("HEADING", ["LOCA_ID", "LOCA_NATE", "LOCA_NATN", "LOCA_GL"]) +
                ags_line("UNIT", ["", "m", "m", "m"]) + ags_line("TYPE", ["ID", "X", "X", "X"]))
        for b in range(1, BOREHOLES + 1):
            f.write(ags_line("DATA", ["B%d" % b, str(b * 10), str(b * 5), "100"]))
        f.write("\r\n" + ags_line("GROUP", ["ASSY"]) +
                ags_line("HEADING", ["LOCA_ID", "ASSY_TOP", "ASSY_BASE", "ASSY_GOLD"]) +
                ags_line("UNIT", ["", "m", "m", ""]) + ags_line("TYPE", ["ID", "X", "X", "X"]))
        for b in range(1, BOREHOLES + 1):
            for i in range(INTERVALS):
                f.write(ags_line("DATA", ["B%d" % b, str(i), str(i + 1), repr(value_of(b, i))]))
        f.write("\r\n")


def write_assay_file(path):
    with open(path, "w", newline="") as f:
        f.write("Hole,From,To,Gold\r\n")
        for b in range(1, BOREHOLES + 1):
            for i in range(INTERVALS):
                f.write("B%d,%d,%d,%r\r\n" % (b, i, i + 1, value_of(b, i)))


def other_import_rows(build_dir):
    """[(title, rows)] of the other imports of the layer, each beside its floor; run after block_import_rows."""
    work = os.path.join(peer_common.WORK, "block_import")
    site = os.path.join(work, "Site")
    program = [os.path.join(os.path.abspath(build_dir), "bin", "orvane16")]
    database = os.path.join(site, "Site.sqlite")
    empty = os.path.join(work, "empty.sqlite")
    env = program_env(site)
    script = os.path.join(site, "Other.ocl")

    def run_script(text):
        with open(script, "w", newline="") as f:
            f.write(text)
        return run_pinned(program + [script], 1, site, env)

    # The reference: the block file's import.
    shutil.copyfile(empty, database)
    run_script(IMPORT.format(file="blocks.txt"))
    reference = interval_rows(database)
    type_id = None
    with sqlite3.connect(database) as db:
        type_id = db.execute("SELECT [IntervalTypeId] FROM [IntervalType] WHERE [Name] = 'Gold'").fetchone()[0]
    workbook = os.path.join(site, "blocks.xlsx")
    if not os.path.exists(workbook):
        run_script("DEFINE: BM_EXCHANGE EXPORT_ALL_LOGS 2\r\nDEFINE: BM_EXCHANGE INCLUDE_XYZ False\r\n"
                   "DEFINE: BM_EXCHANGE XLS_FILE_NAME blocks.xlsx\r\nEXECUTE: bm_2_xls\r\n")
    # A project holding the boreholes only, for the assay table.
    holes = os.path.join(work, "holes.sqlite")
    if not os.path.exists(holes):
        with open(os.path.join(site, "collars.txt"), "w", newline="") as f:
            f.write("<LOCATIONS>\r\nBore\tEnabled\tSymbol\tColor\tGEIcon\tEasting\tNorthing\tElevation\r\n")
            for b in range(1, BOREHOLES + 1):
                f.write("B%d\tTrue\t14\t0\t1\t%d\t%d\t100\r\n" % (b, b * 10, b * 5))
            f.write("</LOCATIONS>\r\n")
        shutil.copyfile(empty, database)
        run_script(IMPORT.format(file="collars.txt"))
        shutil.copyfile(database, holes)
    ags = os.path.join(site, "site.ags")
    if not os.path.exists(ags):
        write_ags_file(ags)
        with open(os.path.join(site, "ags.xml"), "w") as f:
            f.write(AGS_TEMPLATE)
    assays = os.path.join(site, "assays.csv")
    if not os.path.exists(assays):
        write_assay_file(assays)

    floor_dir = os.path.dirname(empty)
    floor = os.path.join(floor_dir, "floor.sqlite")
    with sqlite3.connect(empty) as db:
        journal = db.execute("PRAGMA journal_mode").fetchone()[0]
    both = os.path.join(floor_dir, "floor.sql")
    intervals_only = os.path.join(floor_dir, "floor_intervals.sql")
    with open(intervals_only, "w") as f:
        f.write(".mode csv\nPRAGMA journal_mode=%s;\nBEGIN;\n.import %s Interval\nCOMMIT;\n"
                % (journal, os.path.join(floor_dir, "interval.csv")))

    cases = [("xls_2_bm, the same blocks as a workbook", empty,
              "DEFINE: BM_EXCHANGE XLS_FILE_NAME blocks.xlsx\r\nEXECUTE: xls_2_bm\r\n", both),
             ("ags_2_bm, the same collars and assays as AGS 4", empty,
              "DEFINE: AGS_IMPORT TEMPLATE ags.xml\r\nDEFINE: AGS_IMPORT AGS_FILE site.ags\r\nEXECUTE: ags_2_bm\r\n",
              both),
             ("csv_2_idata, the 100,000 assays into the project's 10,000 boreholes", holes,
              "DEFINE: BM_EXCHANGE ASSAY_FIELDS_MAP Name,Depth1,Depth2,Gold\r\n"
              "DEFINE: EXPORT_TXT INCLUDE_COLUMN_TITLES Yes\r\nDEFINE: EXPORT_TXT DELIMITER 44\r\n"
              "DEFINE: EXPORT_TXT REPORT_NAME assays.csv\r\nEXECUTE: csv_2_idata\r\n", intervals_only)]
    result = []
    for title, start, text, floor_script in cases:
        def ours_run(start=start, text=text):
            shutil.copyfile(start, database)
            return run_script(text)
        seconds, peaks, cpus = time_in_turns(
            [("ours", ours_run), ("floor", floor_side(start, floor, type_id, floor_script, site, env))])
        ours = interval_rows(database)
        differ = abs(len(ours) - len(reference)) + sum(
            1 for a, b in zip(ours, reference)
            if a[0] != b[0] or any(abs(float(x) - float(y)) > 1e-9 for x, y in zip(a[1:], b[1:])))
        print("  %s: %d of %d intervals differ from the block file's import" % (title.split(",")[0], differ,
                                                                                 len(reference)))
        result.append((title, [
            ("orvane16, 1 thread, peak %.0f MB, cpu %.2f s" % (peaks["ours"], statistics.median(cpus["ours"])),
             statistics.median(seconds["ours"]), None),
            ("sqlite3 .import, peak %.0f MB, cpu %.2f s" % (peaks["floor"], statistics.median(cpus["floor"])),
             statistics.median(seconds["floor"]), None)]))
    return result


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    peer_common.set_work(sys.argv[2] if len(sys.argv) > 2 else "/tmp/ov_peer_block_import")
    for title, rows in block_import_rows(sys.argv[1]):
        peer_common.report(title, rows)
    if os.environ.get("OTHERS"):
        for title, rows in other_import_rows(sys.argv[1]):
            peer_common.report(title, rows)
