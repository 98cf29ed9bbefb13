"""scripts/check_engine_messages on small source trees: each case writes one file of an engine (or of a window
folder) and expects whether the check counts its call as a box or a question. The trees lack the files the check
lists, so it always fails on those; a case looks only at the line of its own file."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..', 'scripts',
                                                                  'check_engine_messages')


def run(path, body):
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
        with open(os.path.join(root, path), 'w') as f:
            f.write('void Step() {\n' + body + '\n}\n')
        done = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
        return done.returncode, done.stderr


# Calls that put up a box or ask, as engines wrote them.
SHOWN = [
    'ShowMessage("Done");',
    'ShowError("Error", "No grid");',
    'if (AskYesNo("Confirm", "Go on?")) return;',
    'TMessageRequest r; r.yes_no = true; if (Show_Message_Request(r) == TMessageAnswer::Yes) return;',
    'Html_Error("<p>bad</p>");',
    'Html_Warning("<p>odd</p>");',
    'Html_Information("<p>saved</p>");',
    'if (!Html_Confirm("<p>Replace?</p>")) return;',
    'Html_Message_Dlg("<p>x</p>", mtWarning);',
    'Zardoz_Warning("odd", 12);',
    'Zardoz_Warning_Number(12);',
    'Zardoz_Warning_Fmt("%d rows", 3);',
    'Zardoz_Information ("3 rows");',
    'Zardoz_Information_Number(1114);',
    'Zardoz_Information_Fmt("%d rows", 3);',
    'if (Zardoz_Confirm("Abort?")) return;',
    'if (Zardoz_Confirm_Fmt("Delete %s?", name)) return;',
    'if (Zardoz_Confirm_Yes_To_All("Replace?") == mrYesToAll) all = true;',
    'Zardoz_Message_Dialog(mtWarning, "odd", 0);',
    'TZardozBox box; Zardoz_Face().Show_Box(box);',
    'Show_Run_Message(message);',
    'Show_Run_Messages();',
]

# Calls that report without a box of their own, and calls the compiler never sees.
NOT_SHOWN = [
    'Report_Run_Warning("odd", 12);',
    'Report_Run_Error("Error", "No grid");',
    'Report_Run_Message(message);',
    'Zardoz_Error("No grid");',
    'Zardoz_Show_Aborted();',
    'Zardoz_Show_Line("3 rows");',
    'Zardoz_Log_Message(mtWarning, "odd", 0);',
    '// AskYesNo("Confirm", "Go on?") was asked here once',
    'Zardoz_Show_Line("Answer AskYesNo(\\"x\\") later");',
    'Confirm_Units_Text();',
]


class Counted(unittest.TestCase):
    def test_every_box_and_question_in_an_engine_fails(self):
        for body in SHOWN:
            with self.subTest(body=body):
                status, err = run('engine/step.cpp', body)
                self.assertEqual(status, 1, err)
                self.assertIn('engine/step.cpp: 1 message-box calls, 0 allowed', err)

    def test_reports_comments_and_strings_pass(self):
        for body in NOT_SHOWN:
            with self.subTest(body=body):
                _, err = run('engine/step.cpp', body)
                self.assertNotIn('engine/step.cpp', err)

    def test_the_window_folders_may_ask(self):
        for path in ('engine/ui/step_window.cpp', 'engine/render/step_draw.cpp'):
            with self.subTest(path=path):
                _, err = run(path, 'if (AskYesNo("Confirm", "Go on?")) Show_Message_Request(r);')
                self.assertNotIn(path, err)


if __name__ == '__main__':
    unittest.main()
