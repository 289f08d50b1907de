"""scripts/format_scenes: what it writes, what it keeps, and what it refuses."""
import importlib.machinery
import importlib.util
import json
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "format_scenes")
loader = importlib.machinery.SourceFileLoader("format_scenes", SCRIPT)
spec = importlib.util.spec_from_loader("format_scenes", loader)
fmt = importlib.util.module_from_spec(spec)
loader.exec_module(fmt)


class Layout(unittest.TestCase):
    def test_cases(self):
        cases = [
            ("what fits stays on one line", '{"a":[1,2],\n"b":{"c":true}}', '{"a": [1, 2], "b": {"c": true}}\n'),
            ("numbers keep their digits", '{"x": 3.0, "y": 1e-3, "z": -0.50, "n": 10}',
             '{"x": 3.0, "y": 1e-3, "z": -0.50, "n": 10}\n'),
            ("keys keep their order", '{"zeta": 1, "alpha": 2}', '{"zeta": 1, "alpha": 2}\n'),
            ("text beyond ASCII stays as written", '{"t": "Next: 1000 m \\u2014 go"}', '{"t": "Next: 1000 m — go"}\n'),
            ("empty lists and objects", '{"a": [], "b": {}}', '{"a": [], "b": {}}\n'),
            ("the opening comments stay, blank lines among them go",
             "// one\n\n   // two\n{ }", "// one\n   // two\n{}\n"),
        ]
        for name, text, want in cases:
            with self.subTest(name):
                self.assertEqual(fmt.formatted(text), want)

    def test_too_wide_opens_and_a_plain_list_fills_its_lines(self):
        text = '{"objects": [{"name": "Row", "pictures": [' + ", ".join(f'"n{i:03}"' for i in range(30)) + "]}]}"
        out = fmt.formatted(text)
        self.assertTrue(all(len(line) <= fmt.WIDTH for line in out.splitlines()), out)
        self.assertEqual(json.loads(out), json.loads(text))
        self.assertLess(len(out.splitlines()), 15, "a list of names fills lines, one a line would be 30")
        self.assertEqual(fmt.formatted(out), out, "laid out twice, the same")

    def test_every_game_file_reads_the_same_values_laid_out(self):
        for path in fmt.scene_files():
            with self.subTest(os.path.basename(path)):
                with open(path, encoding="utf-8") as f:
                    text = f.read()
                _, body = fmt.split_header(text)
                _, laid = fmt.split_header(fmt.formatted(text))
                self.assertEqual(json.loads(laid), json.loads(body))

    def test_refusals(self):
        for name, text in [("no JSON", "// a header\n{ \"a\": "), ("a key twice", '{"a": 1, "a": 2}'),
                           ("a comment inside", '{\n  // here\n  "a": 1\n}')]:
            with self.subTest(name):
                with self.assertRaises(fmt.Refused):
                    fmt.formatted(text)


class CommandLine(unittest.TestCase):
    def run_on(self, text, *flags):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "Scene.json")
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
            done = subprocess.run([sys.executable, SCRIPT, *flags, path], capture_output=True, text=True)
            with open(path, encoding="utf-8") as f:
                return done, f.read()

    def test_check_fails_naming_the_command_and_changes_nothing(self):
        done, after = self.run_on('{"a":1}', "--check")
        self.assertEqual(done.returncode, 1)
        self.assertIn("run scripts/format_scenes", done.stderr)
        self.assertEqual(after, '{"a":1}')

    def test_check_passes_a_laid_out_file_and_formatting_writes_it(self):
        self.assertEqual(self.run_on('{"a": 1}\n', "--check")[0].returncode, 0)
        done, after = self.run_on('{"a":1}')
        self.assertEqual((done.returncode, after), (0, '{"a": 1}\n'))

    def test_a_refused_file_is_left_alone_and_fails(self):
        done, after = self.run_on('{"a": 1, "a": 2}')
        self.assertEqual(done.returncode, 1)
        self.assertIn('"a" stands twice', done.stderr)
        self.assertEqual(after, '{"a": 1, "a": 2}')


if __name__ == "__main__":
    unittest.main()
