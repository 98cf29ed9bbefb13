#!/usr/bin/env python3
"""scripts/make_ags4_dictionary on small standard-dictionary files: what a
file becomes in the text, what the current text keeps, and that a file the
text cannot carry stops the run and leaves the current text as it was."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "make_ags4_dictionary")


def ags(*rows):
    return "\r\n".join(",".join('"' + v.replace('"', '""') + '"' for v in row) for row in rows) + "\r\n"


DICT_HEAD = ["HEADING", "DICT_TYPE", "DICT_GRP", "DICT_HDNG", "DICT_STAT", "DICT_DTYP", "DICT_DESC", "DICT_UNIT",
             "DICT_EXMP", "DICT_PGRP", "DICT_REM"]


def standard(dict_rows, units=(("m", "metre"),), abbrs=(("LOCA_TYPE", "TP", "Trial pit"),)):
    return (ags(["GROUP", "DICT"], DICT_HEAD, ["UNIT"] + [""] * 10, ["TYPE"] + ["X"] * 10,
                *(["DATA"] + list(r) for r in dict_rows)) + "\r\n" +
            ags(["GROUP", "TYPE"], ["HEADING", "TYPE_TYPE", "TYPE_DESC"], ["DATA", "ID", "Unique Identifier"],
                ["DATA", "X", "Text"], ["DATA", "2DP", "Value; 2 decimal places"]) + "\r\n" +
            ags(["GROUP", "UNIT"], ["HEADING", "UNIT_UNIT", "UNIT_DESC"], *(["DATA", u, d] for u, d in units)) +
            "\r\n" +
            ags(["GROUP", "ABBR"], ["HEADING", "ABBR_HDNG", "ABBR_CODE", "ABBR_DESC"],
                *(["DATA", h, c, d] for h, c, d in abbrs)))


LOCA = [["GROUP", "LOCA", "", "", "", "Location Details", "", "", "PROJ", ""],
        ["GROUP", "PROJ", "", "", "", "Project Information", "", "", "-", ""],
        ["HEADING", "LOCA", "LOCA_ID", "KEY", "ID", "Location identifier", "", "327-16A", "", ""],
        ["HEADING", "LOCA", "LOCA_GL", "OTHER", "2DP", "Ground level", "m", "16.23", "", ""],
        ["HEADING", "LOCA", "LOCA_LINK", "OTHER", "X", "Record\r\nlink", "", "MONG|BH1", "", ""]]

CURRENT = ("# The first paragraph,\n# replaced.\n#\n# One record a line, kept as it is:\n"
           "#   HEADING|<name>|<status>|<data type>|<unit>|<description>|<example>\n\n"
           "TYPE|X|Old text\nTYPE|MC|Moisture content\nUNIT|m|metres\nUNIT|pH|pH units\n"
           "GROUP|OLD|Old group|\nHEADING|OLD_X||X||Gone|\n"
           "ABBR|LOCA_TYPE|TP|Old trial pit\nABBR|LOCA_TYPE|CPT|Cone penetration test\n")


class MakeAgs4Dictionary(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.text = os.path.join(self.folder.name, "AGS4DD.txt")
        with open(self.text, "w", encoding="utf-8") as f:
            f.write(CURRENT)

    def tearDown(self):
        self.folder.cleanup()

    def run_on(self, content):
        source = os.path.join(self.folder.name, "standard.ags")
        with open(source, "w", encoding="utf-8", newline="") as f:
            f.write(content)
        return subprocess.run([sys.executable, SCRIPT, source, "--output", self.text], capture_output=True, text=True)

    def lines(self):
        with open(self.text, encoding="utf-8") as f:
            return f.read().splitlines()

    def test_the_file_becomes_the_text_and_the_current_extras_stay(self):
        result = self.run_on(standard(LOCA))
        self.assertEqual(result.returncode, 0, result.stderr)
        lines = self.lines()
        records = [line for line in lines if line and not line.startswith("#")]
        self.assertEqual(records, [
            "TYPE|ID|Unique Identifier", "TYPE|X|Text", "TYPE|2DP|Value; 2 decimal places",
            "TYPE|MC|Moisture content",
            "UNIT|m|metre", "UNIT|pH|pH units",
            "GROUP|LOCA|Location Details|PROJ",
            "HEADING|LOCA_ID|KEY|ID||Location identifier|327-16A",
            "HEADING|LOCA_GL|OTHER|2DP|m|Ground level|16.23",
            "HEADING|LOCA_LINK|OTHER|X||Record link|MONG\u00a6BH1",
            "GROUP|PROJ|Project Information|",
            "ABBR|LOCA_TYPE|TP|Trial pit", "ABBR|LOCA_TYPE|CPT|Cone penetration test"])
        # The first paragraph is new, the format paragraph the current one's.
        self.assertIn("whole AGS 4.1.1", lines[0])
        self.assertIn("# One record a line, kept as it is:", lines)
        self.assertNotIn("# replaced.", lines)
        # A second run on its own text writes the same text.
        before = lines
        self.assertEqual(self.run_on(standard(LOCA)).returncode, 0)
        self.assertEqual(self.lines(), before)

    def test_a_unit_the_headings_use_comes_from_the_script_when_the_file_lacks_it(self):
        rows = LOCA + [["HEADING", "LOCA", "LOCA_DURN", "OTHER", "X", "Duration", "hh:mm:ss", "", "", ""]]
        result = self.run_on(standard(rows))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("UNIT|hh:mm:ss|hours minutes seconds", self.lines())

    def test_what_the_text_cannot_carry_stops_the_run_and_keeps_the_old_text(self):
        cases = {
            "a bar in a name": LOCA + [["HEADING", "LOCA", "LOCA|X", "OTHER", "X", "d", "", "", "", ""]],
            "a unit defined nowhere": LOCA + [["HEADING", "LOCA", "LOCA_F", "OTHER", "X", "d", "furlong", "", "", ""]],
            "a type defined nowhere": LOCA + [["HEADING", "LOCA", "LOCA_F", "OTHER", "9DP", "d", "", "", "", ""]],
            "a heading of no group": LOCA + [["HEADING", "NONE", "NONE_X", "OTHER", "X", "d", "", "", "", ""]],
            "a control character": LOCA + [["HEADING", "LOCA", "LOCA_F", "OTHER", "X", "d\x07", "", "", "", ""]],
            "an unknown parent": LOCA + [["GROUP", "XTRA", "", "", "", "Extra", "", "", "NOPE", ""]],
            "a heading twice": LOCA + [LOCA[2]],
        }
        for why, rows in cases.items():
            with self.subTest(why):
                result = self.run_on(standard(rows))
                self.assertEqual(result.returncode, 1, why)
                self.assertIn("make_ags4_dictionary:", result.stderr)
                with open(self.text, encoding="utf-8") as f:
                    self.assertEqual(f.read(), CURRENT)
        # A DATA row longer than its HEADING row.
        broken = standard(LOCA).replace('"DATA","HEADING","LOCA","LOCA_ID"', '"DATA","X","HEADING","LOCA","LOCA_ID"')
        result = self.run_on(broken)
        self.assertEqual(result.returncode, 1)
        self.assertIn("11 values, group DICT has 10 headings", result.stderr)
        self.assertEqual([n for n in os.listdir(self.folder.name) if n.endswith(".tmp")], [])


if __name__ == "__main__":
    unittest.main(verbosity=1)
