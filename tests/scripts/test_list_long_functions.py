"""scripts/list_long_functions on small source trees: each case writes a file whose functions have bodies of known
lengths, with the braces that must not count (in comments, strings, raw strings, lambdas and blocks), and expects
the lines the lister prints."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else
                         os.path.join(os.path.dirname(__file__), '..', '..', 'scripts', 'list_long_functions'))


def body(lines):
    """Statement lines that make a body of `lines` lines with its two brace lines."""
    return ''.join(f'  int v{k} = {k};\n' for k in range(lines - 2))


def run(files, *flags):
    """files: {relative path: text}; returns the printed (length, path:line) pairs in order."""
    with tempfile.TemporaryDirectory() as root:
        for name, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, name)), exist_ok=True)
            with open(os.path.join(root, name), 'w') as f:
                f.write(text)
        done = subprocess.run([sys.executable, SCRIPT, *flags, root], capture_output=True, text=True, cwd=root)
        rows = [line.split()[:2] for line in done.stdout.splitlines()]
        return done.returncode, [(int(length), place) for length, place in rows]


TRICKY = (
    'namespace outer {\n'                                   # 1
    'struct T {\n'                                          # 2
    '  void member() {\n'                                   # 3: a member of 12 lines
    + body(12).replace('  int v0 = 0;\n', '  auto f = [](int a) { return a; };\n', 1)
    + '  }\n'                                               # 14
    '};\n'                                                  # 15
    'int free_function(int a,\n'                            # 16
    '                  int b) {\n'                          # 17: a free function of 10 lines
    '  // a brace in a comment {\n'
    '  const char* s = "}{";\n'
    '  const char* r = R"x(})x";\n'
    '  if (a) {\n'
    '    b = 1;\n'
    '  }\n'
    '  char c = \'{\';\n'
    '  return 1\'000 + c;\n'
    '}\n'                                                   # 26
    '}  // namespace outer\n'
)


class Lengths(unittest.TestCase):
    def test_bodies_are_counted_from_brace_line_to_brace_line_longest_first(self):
        status, rows = run({'src/tricky.cpp': TRICKY}, '--over', '5')
        self.assertEqual(status, 0)
        self.assertEqual(rows, [(12, 'src/tricky.cpp:3'), (10, 'src/tricky.cpp:17')])

    def test_only_bodies_over_the_limit_are_listed(self):
        files = {'src/a.cpp': 'void a() {\n' + body(151) + '}\n', 'src/b.cpp': 'void b() {\n' + body(150) + '}\n'}
        self.assertEqual(run(files)[1], [(151, 'src/a.cpp:1')])
        self.assertEqual(run(files, '--over', '149')[1], [(151, 'src/a.cpp:1'), (150, 'src/b.cpp:1')])

    def test_forms_in_ui_folders_are_left_out_unless_asked_for(self):
        files = {'src/tool/ui/form.cpp': 'void build_form() {\n' + body(200) + '}\n',
                 'src/tool/engine.cpp': 'void run() {\n' + body(160) + '}\n'}
        self.assertEqual(run(files)[1], [(160, 'src/tool/engine.cpp:1')])
        self.assertEqual(run(files, '--ui')[1], [(200, 'src/tool/ui/form.cpp:1'), (160, 'src/tool/engine.cpp:1')])


if __name__ == '__main__':
    unittest.main()
