"""`cmake --install` into a fresh prefix gives both commands and their pages.

HANDODDS_BUILD_DIR names the build tree to install from, CMAKE_COMMAND the
cmake to do it with.
"""

import os
import shutil
import subprocess
import tempfile
import unittest

BUILD_DIR = os.environ.get("HANDODDS_BUILD_DIR", "../build")
CMAKE = os.environ.get("CMAKE_COMMAND", "cmake")

PAGES = {"handodds": "HANDODDS", "handodds-exact": "HANDODDS-EXACT"}


class InstallTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.prefix_dir = tempfile.TemporaryDirectory()
        cls.prefix = cls.prefix_dir.name
        cls.install = subprocess.run(
            [CMAKE, "--install", BUILD_DIR, "--prefix", cls.prefix],
            capture_output=True, text=True, timeout=120)

    @classmethod
    def tearDownClass(cls):
        cls.prefix_dir.cleanup()

    def setUp(self):
        self.assertEqual(self.install.returncode, 0, self.install.stderr)

    def path(self, *parts):
        return os.path.join(self.prefix, *parts)

    def test_commands_are_installed_and_run(self):
        exact = subprocess.run([self.path("bin", "handodds-exact"), "40", "3"],
                               capture_output=True, timeout=60)
        self.assertEqual(exact.returncode, 0)
        self.assertTrue(exact.stdout.startswith("存在41.877120%\n".encode()))

        program = subprocess.run([self.path("bin", "handodds")],
                                 input=b"40 3 1000 1\n", capture_output=True,
                                 timeout=60)
        self.assertEqual(program.returncode, 0)
        self.assertTrue(
            program.stdout.startswith("デッキ枚数(<=200):".encode("cp932")))

    def test_each_command_has_a_section_one_page(self):
        for name, title in PAGES.items():
            with self.subTest(page=name):
                page = self.path("share", "man", "man1", name + ".1")
                with open(page, encoding="utf-8") as f:
                    lines = f.read().splitlines()
                self.assertTrue(any(line.startswith(f".TH {title} 1 ")
                                    for line in lines))

    def test_pages_render_without_warnings(self):
        if shutil.which("man") is None:
            self.skipTest("man is not installed")
        env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8",
                   MANWIDTH="80")
        for name in PAGES:
            with self.subTest(page=name):
                page = self.path("share", "man", "man1", name + ".1")
                shown = subprocess.run(
                    ["man", "--warnings", "-E", "UTF-8", "-l", page],
                    capture_output=True, text=True, env=env, timeout=60)
                self.assertEqual(shown.returncode, 0, shown.stderr)
                self.assertEqual(shown.stderr, "")
                self.assertIn("NAME", shown.stdout)
                self.assertIn(name, shown.stdout)


if __name__ == "__main__":
    unittest.main()
