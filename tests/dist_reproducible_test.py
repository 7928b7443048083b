"""The release is the same bytes from another clone, in another folder, later.

HANDODDS_DIST_DIR names a release tools/dist.sh built from this tree,
HANDODDS_CLONE_DIR a folder for the second one: a fresh clone of this
tree's commit, under a name with spaces, built from nothing with another
umask, time zone and locale. Both SHA256SUMS must be the same. A tree with
changes not yet committed cannot be compared with its commit, so the test
is skipped there, saying so.
"""

import os
import shutil
import subprocess
import unittest

SOURCE = os.path.normpath(os.path.join(os.path.dirname(__file__), ".."))
DIST = os.path.abspath(os.environ.get("HANDODDS_DIST_DIR", "../dist"))
CLONE_DIR = os.path.abspath(
    os.environ.get("HANDODDS_CLONE_DIR", "../build/dist-clone"))


def git(*args, cwd=SOURCE):
    return subprocess.run(["git", *args], cwd=cwd, check=True,
                          capture_output=True, text=True,
                          timeout=300).stdout


def sums(folder):
    with open(os.path.join(folder, "SHA256SUMS"), encoding="ascii") as f:
        return dict(reversed(line.split("  ", 1)) for line in
                    f.read().splitlines())


class ReproducibleTest(unittest.TestCase):
    def test_another_clone_gives_the_same_files(self):
        if git("status", "--porcelain"):
            self.skipTest("the tree has changes not committed; commit them "
                          "to compare the release with a clone")
        commit = git("rev-parse", "HEAD").strip()
        shutil.rmtree(CLONE_DIR, ignore_errors=True)
        os.makedirs(CLONE_DIR)
        clone = os.path.join(CLONE_DIR, "another clone")
        git("clone", "--quiet", "--no-checkout", SOURCE, clone, cwd=CLONE_DIR)
        git("checkout", "--quiet", "--detach", commit, cwd=clone)
        env = {k: v for k, v in os.environ.items()
               if k not in ("SOURCE_DATE_EPOCH", "BUILD_ROOT")}
        env.update({"TZ": "Pacific/Chatham", "LANG": "ja_JP.UTF-8",
                    "JOBS": env.get("JOBS", "2")})
        built = subprocess.run(
            ["bash", "-c", "umask 077 && exec bash tools/dist.sh"], cwd=clone,
            env=env, capture_output=True, text=True, timeout=2400)
        self.assertEqual(built.returncode, 0, built.stdout[-4000:] +
                         built.stderr[-4000:])
        self.assertEqual(sums(os.path.join(clone, "dist")), sums(DIST))
        # The second build's trees are large and of no further use.
        shutil.rmtree(CLONE_DIR, ignore_errors=True)


if __name__ == "__main__":
    unittest.main()
