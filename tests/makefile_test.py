"""The Makefile's clean target, run on a copy of the Makefile alone in a
temporary tree, so that a guard that failed could remove nothing of the
project's: a build folder that holds the sources is refused, and one whose
name has spaces is removed as one folder."""

import os
import shutil
import subprocess
import tempfile
import unittest

MAKEFILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                        "Makefile")


class CleanTest(unittest.TestCase):
    def setUp(self):
        self.top = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.top)
        self.src = os.path.join(self.top, "outer", "src")
        os.makedirs(self.src)
        shutil.copy(MAKEFILE, self.src)
        for name in ("keep", "outer/keep", "outer/src/keep"):
            open(os.path.join(self.top, name), "w").close()

    def clean(self, build_dir):
        return subprocess.run(["make", "-s", "-C", self.src, "clean",
                               f"BUILD_DIR={build_dir}"],
                              capture_output=True, timeout=60)

    def assertKept(self, *names):
        for name in names:
            self.assertTrue(os.path.exists(os.path.join(self.top, name)), name)

    def test_a_folder_that_holds_the_sources_is_refused(self):
        for build_dir in ("..", "../", ".", "", "/", "../..", "build/../..",
                          self.src, os.path.join(self.top, "outer")):
            with self.subTest(build_dir=build_dir):
                result = self.clean(build_dir)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(b"holds the sources", result.stderr)
                self.assertKept("keep", "outer/keep", "outer/src/keep",
                                "outer/src/Makefile")

    def test_a_name_with_spaces_is_one_folder(self):
        for name in ("my build", "build", "a b"):
            os.makedirs(os.path.join(self.src, name))
        result = self.clean("a b")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertFalse(os.path.exists(os.path.join(self.src, "a b")))
        self.assertKept("outer/src/my build", "outer/src/build",
                        "outer/src/keep")


if __name__ == "__main__":
    unittest.main()
