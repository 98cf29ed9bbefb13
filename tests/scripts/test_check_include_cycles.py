"""scripts/check_include_cycles on small source trees: each case writes module folders with their includes and
the order src/CMakeLists.txt adds them, and expects the exit status and a line of the report."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..', 'scripts',
                                                                  'check_include_cycles')


def make_tree(root, modules, order):
    """modules: {folder: {file: [included names]}}; order: the folders as src/CMakeLists.txt adds them."""
    for folder, files in modules.items():
        os.makedirs(os.path.join(root, folder), exist_ok=True)
        with open(os.path.join(root, folder, 'CMakeLists.txt'), 'w') as f:
            f.write(f'ov_module({folder.replace("/", "_")} SOURCES {" ".join(files)})\n')
        for name, included in files.items():
            with open(os.path.join(root, folder, name), 'w') as f:
                f.write(''.join(f'#include "{i}"\n' for i in included))
    with open(os.path.join(root, 'CMakeLists.txt'), 'w') as f:
        f.write(''.join(f'add_subdirectory({folder})\n' for folder in order))


def run(modules, order, *flags):
    with tempfile.TemporaryDirectory() as root:
        make_tree(root, modules, order)
        done = subprocess.run([sys.executable, SCRIPT, *flags, root], capture_output=True, text=True)
        return done.returncode, done.stdout


# Two top folders, each holding one module below and one above the other's: no library cycle, but the folders are
# not tiers.
STRADDLING = {
    'low': {'low.h': []},
    'high': {'high.h': ['low/low.h']},
    'low/ui': {'low_ui.cpp': ['high/high.h', 'low/low.h']},
}
STRADDLING_ORDER = ['low', 'high', 'low/ui']


class TopFolders(unittest.TestCase):
    def test_pair_fails_and_names_an_include_of_each_side(self):
        status, out = run(STRADDLING, STRADDLING_ORDER, '--top-folders')
        self.assertEqual(status, 1, out)
        self.assertIn('high <-> low: high/high.h includes "low/low.h"; low/ui/low_ui.cpp includes "high/high.h"', out)
        self.assertIn('1 pairs of top folders include each other', out)

    def test_tiers_pass_and_are_listed_from_the_bottom(self):
        # The upper module moved out to a top folder of its own: every include now points down.
        moved = {'low': STRADDLING['low'], 'high': STRADDLING['high'],
                 'low_tools/ui': {'low_ui.cpp': ['high/high.h', 'low/low.h']}, 'apart': {'apart.h': []}}
        status, out = run(moved, ['low', 'high', 'low_tools/ui', 'apart'], '--top-folders')
        self.assertEqual(status, 0, out)
        self.assertIn('top folders: 4 in 3 tiers, each including only those below it:\n'
                      '  0: apart low\n  1: high\n  2: low_tools\n', out)

    def test_a_round_of_three_top_folders_fails_with_an_include_of_each_step(self):
        # No two include each other, yet a -> b -> c -> a: none of them is a tier.
        modules = {'a': {'a.h': []}, 'b': {'b.h': ['a/a.h']}, 'c': {'c.h': ['b/b.h']},
                   'a/ui': {'a_ui.cpp': ['c/c.h']}}
        status, out = run(modules, ['a', 'b', 'c', 'a/ui'], '--top-folders')
        self.assertEqual(status, 1, out)
        self.assertIn('top folders in a round: a -> c -> b -> a\n  a/ui/a_ui.cpp includes "c/c.h"\n'
                      '  c/c.h includes "b/b.h"\n  b/b.h includes "a/a.h"\n', out)
        self.assertNotIn('pairs of top folders', out)

    def test_modules_of_one_top_folder_may_include_each_other_in_order(self):
        status, out = run(STRADDLING, STRADDLING_ORDER)
        self.assertEqual(status, 0, out)


class ModuleGraph(unittest.TestCase):
    def test_cycle_fails_with_its_includes(self):
        modules = {'a': {'a.h': ['b/b.h']}, 'b': {'b.h': ['a/a.h']}}
        status, out = run(modules, ['a', 'b'])
        self.assertEqual(status, 1, out)
        self.assertIn('include cycle between module folders: a -> b -> a', out)

    def test_folder_added_before_what_it_includes_fails(self):
        status, out = run(STRADDLING, ['high', 'low', 'low/ui'])
        self.assertEqual(status, 1, out)
        self.assertIn('module order: high is added before low', out)


if __name__ == '__main__':
    unittest.main()
