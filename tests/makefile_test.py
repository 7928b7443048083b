"""The Makefile's clean target, run on a copy of the Makefile alone in a
temporary tree, so that a guard that failed could remove nothing of the
project's: a build folder that holds the sources is refused, and one whose
name has spaces is removed as one folder. And `make dist`'s refusals, which
come before any build: a tree with changes not committed, and a maintainer
that is not "Name <address>"."""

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


DIST_SH = os.path.join(os.path.dirname(MAKEFILE), "tools", "dist.sh")


class DistRefusalTest(unittest.TestCase):
    def setUp(self):
        self.top = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.top)
        os.makedirs(os.path.join(self.top, "tools"))
        shutil.copy(DIST_SH, os.path.join(self.top, "tools"))
        env = dict(os.environ, GIT_AUTHOR_NAME="A Packer",
                   GIT_AUTHOR_EMAIL="packer@example.org",
                   GIT_COMMITTER_NAME="A Packer",
                   GIT_COMMITTER_EMAIL="packer@example.org")
        for args in (["init", "-q"], ["add", "."],
                     ["commit", "-q", "-m", "the script"]):
            subprocess.run(["git", *args], cwd=self.top, env=env, check=True,
                           capture_output=True, timeout=60)

    def dist(self, **env):
        environment = {k: v for k, v in os.environ.items()
                       if not k.startswith("HANDODDS_")}
        environment.update(env)
        return subprocess.run(["bash", "tools/dist.sh", "out"], cwd=self.top,
                              env=environment, capture_output=True,
                              text=True, timeout=60)

    def test_a_tree_with_changes_not_committed_is_refused(self):
        for name in ("tools/dist.sh", "new-file"):
            with self.subTest(changed=name):
                with open(os.path.join(self.top, name), "a") as f:
                    f.write("# changed\n")
                result = self.dist()
                self.assertEqual(result.returncode, 1)
                self.assertIn("changes not committed", result.stderr)
                subprocess.run(["git", "checkout", "-q", "--", "."],
                               cwd=self.top, check=True, timeout=60)
                subprocess.run(["git", "clean", "-qfx", "--exclude=out"],
                               cwd=self.top, check=True, timeout=60)

    def test_a_maintainer_that_is_not_a_name_and_address_is_refused(self):
        for maintainer in ("nobody", "A <a b@c.org>", "A & B <a@b.org>",
                           "A <a@b.org>\nDepends: x", "<a@b.org>"):
            with self.subTest(maintainer=maintainer):
                result = self.dist(HANDODDS_MAINTAINER=maintainer)
                self.assertEqual(result.returncode, 1)
                self.assertIn("must be 'Name <address>'", result.stderr)


if __name__ == "__main__":
    unittest.main()
