"""A machine without Boost's headers, as HANDODDS_WITHOUT_BOOST builds: the
configure step says that handodds-exact is left out and why, the build
has handodds and not handodds-exact, and `cmake --install` of a tree whose
programs are not built installs what exists and says what it left out.

CMAKE_COMMAND names the cmake to configure with.
"""

import os
import subprocess
import tempfile
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), ".."))
CMAKE = os.environ.get("CMAKE_COMMAND", "cmake")


class WithoutBoostTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.top = tempfile.TemporaryDirectory()
        cls.build = os.path.join(cls.top.name, "build")
        cls.configure = subprocess.run(
            [CMAKE, "-S", ROOT, "-B", cls.build, "-G", "Unix Makefiles",
             "-DCMAKE_BUILD_TYPE=Release", "-DHANDODDS_WITHOUT_BOOST=ON",
             "-DHANDODDS_TESTS=OFF"],
            capture_output=True, text=True, timeout=240)

    @classmethod
    def tearDownClass(cls):
        cls.top.cleanup()

    def setUp(self):
        self.assertEqual(self.configure.returncode, 0, self.configure.stderr)

    def test_configuring_says_what_is_left_out_and_why(self):
        said = " ".join(self.configure.stderr.split())
        self.assertIn("handodds-exact, the deck descriptions and the page are "
                      "left out", said)
        self.assertIn("HANDODDS_WITHOUT_BOOST is set", said)
        self.assertIn("libboost-dev", said)

    def test_handodds_is_built_and_handodds_exact_is_not(self):
        targets = subprocess.run(
            [CMAKE, "--build", self.build, "--target", "help"],
            capture_output=True, text=True, timeout=60)
        self.assertEqual(targets.returncode, 0, targets.stderr)
        names = {line.split()[-1] for line in targets.stdout.splitlines()
                 if line.startswith("... ")}
        self.assertIn("handodds", names)
        self.assertIn("handodds_dialogue", names)
        for left_out in ("handodds-exact", "handodds_exact", "handodds_deck",
                         "handodds_page_engine"):
            self.assertNotIn(left_out, names)

    def test_install_takes_what_is_built(self):
        with tempfile.TemporaryDirectory() as prefix:
            install = subprocess.run(
                [CMAKE, "--install", self.build, "--prefix", prefix],
                capture_output=True, text=True, timeout=60)
            self.assertEqual(install.returncode, 0, install.stderr)
            self.assertIn("Not installed: handodds is not built",
                          install.stdout)
            bin_dir = os.path.join(prefix, "bin")
            self.assertEqual(os.listdir(bin_dir) if os.path.isdir(bin_dir)
                             else [], [])
            pages = os.listdir(os.path.join(prefix, "share", "man", "man1"))
            self.assertEqual(pages, ["handodds.1"])


if __name__ == "__main__":
    unittest.main()
