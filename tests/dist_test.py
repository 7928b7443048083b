"""The release's files where a player puts them.

HANDODDS_DIST_DIR names the folder tools/dist.sh wrote, HANDODDS_VERSION the
version they carry, and HANDODDS_BINARY and HANDODDS_EXACT_BINARY the
programs of this build, which the released ones must match byte for byte on
the same answers and the same frozen second. Each file is unpacked under a
folder whose name has spaces and run from there: the .deb's programs
unpacked with dpkg-deb, the tarball's, and the zip's under Wine.

dpkg-deb, lintian, Wine and libfaketime must be there
(tools/install-test-deps.sh installs them); without them these tests fail
rather than skip.
"""

import gzip
import hashlib
import os
import re
import shutil
import subprocess
import tarfile
import tempfile
import unittest
import zipfile

from frozen_clock import find_libfaketime, frozen_clock_env

DIST = os.path.abspath(os.environ.get("HANDODDS_DIST_DIR", "../dist"))
VERSION = os.environ.get("HANDODDS_VERSION", "")
BINARY = os.path.abspath(os.environ.get("HANDODDS_BINARY", "../build/handodds"))
EXACT_BINARY = os.path.abspath(
    os.environ.get("HANDODDS_EXACT_BINARY", "../build/handodds-exact"))
LIBFAKETIME = find_libfaketime()

DEB = f"handodds_{VERSION}_amd64.deb"
TARBALL = f"handodds-{VERSION}-linux-x86_64.tar.gz"
ZIP = f"handodds-{VERSION}-windows-x86_64.zip"
PAGE = f"handodds-{VERSION}.html"
WEB_ZIP = f"handodds-{VERSION}-web.zip"
SOURCES = f"handodds-{VERSION}-src.tar.gz"
FILES = (DEB, TARBALL, ZIP, PAGE, WEB_ZIP, SOURCES)

# The glibc the Linux programs may need at most: Debian 12 and Ubuntu 22.04
# have it. A newer symbol would shut out players on those systems.
GLIBC_AT_MOST = (2, 34)

# (answers, clock second, zone): a few dialogues, every question refused
# once, several passes, in zones on both sides of UTC.
DIALOGUES = (
    (b"40 3 1000 1\n", 1152021678, "Asia/Tokyo"),
    (b"abc\n5\n40\n200\n3\n0\n100000 0 - - 5000 1\n", 1700000000,
     "America/New_York"),
    (b"200 199 1000 0 6 1 4194304 1", 2147483647, "UTC"),
)
EXACT_ARGS = (["40", "3"], ["--csv", "60"], ["40", "--at-least", "80"],
              ["--version"])


def run(argv, input_bytes=b"", env=None, cwd=None, timeout=300):
    """Runs argv to its end, its output to files, not pipes: a Wine program
    hands its standard handles to Wine's server, which would hold a pipe
    open long after it ended."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        done = subprocess.run(argv, input=input_bytes, stdout=out, stderr=err,
                              env=env, cwd=cwd, timeout=timeout)
        out.seek(0)
        err.seek(0)
        return subprocess.CompletedProcess(argv, done.returncode, out.read(),
                                           err.read())


def frozen(epoch, tz, base=None):
    return frozen_clock_env(base or os.environ, LIBFAKETIME, epoch, tz)


def setUpModule():
    missing = [what for what, there in (
        ("dpkg-deb", shutil.which("dpkg-deb")),
        ("lintian", shutil.which("lintian")),
        ("wine", shutil.which("wine")), ("libfaketime", LIBFAKETIME),
        ("HANDODDS_VERSION", VERSION))
        if not there]
    missing += [name for name in FILES + ("SHA256SUMS",)
                if not os.path.exists(os.path.join(DIST, name))]
    if missing:
        raise RuntimeError(
            f"cannot test the release in {DIST}, missing: {missing} "
            "(tools/dist.sh builds it, tools/install-test-deps.sh installs "
            "the tools as root)")


class Unpacked(unittest.TestCase):
    """A test whose files are unpacked under a folder with spaces."""

    @classmethod
    def setUpClass(cls):
        cls.temp = tempfile.TemporaryDirectory()
        cls.root = os.path.join(cls.temp.name, "a folder with spaces")
        os.mkdir(cls.root)

    @classmethod
    def tearDownClass(cls):
        cls.temp.cleanup()

    def assertSameDialogues(self, program, cwd):
        """`program` answers every dialogue with the build's bytes."""
        for answers, epoch, tz in DIALOGUES:
            with self.subTest(answers=answers, tz=tz):
                want = run([BINARY], answers, frozen(epoch, tz))
                got = run([program], answers, frozen(epoch, tz), cwd=cwd)
                self.assertEqual(want.returncode, 0)
                self.assertEqual(got.returncode, 0, got.stderr)
                self.assertEqual(got.stdout, want.stdout)
                self.assertEqual(got.stderr, want.stderr)

    def assertSameExact(self, program, cwd):
        for args in EXACT_ARGS:
            with self.subTest(args=args):
                want = run([EXACT_BINARY, *args])
                got = run([program, *args], cwd=cwd)
                self.assertEqual((got.returncode, got.stdout, got.stderr),
                                 (want.returncode, want.stdout, want.stderr))


class ChecksumTest(unittest.TestCase):
    def test_sums_cover_every_file_and_match(self):
        with open(os.path.join(DIST, "SHA256SUMS"), encoding="ascii") as f:
            lines = f.read().splitlines()
        sums = {}
        for line in lines:
            digest, name = re.fullmatch(r"([0-9a-f]{64})  (\S+)", line).groups()
            sums[name] = digest
        self.assertEqual(sorted(sums), sorted(FILES))
        for name, digest in sums.items():
            with self.subTest(name=name):
                with open(os.path.join(DIST, name), "rb") as f:
                    self.assertEqual(hashlib.sha256(f.read()).hexdigest(),
                                     digest)
        # `sha256sum -c` is how a player checks them.
        check = run(["sha256sum", "-c", "SHA256SUMS"], cwd=DIST)
        self.assertEqual(check.returncode, 0, check.stdout + check.stderr)


class DebianPackageTest(Unpacked):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.deb = os.path.join(DIST, DEB)
        subprocess.run(["dpkg-deb", "-x", cls.deb, cls.root], check=True,
                       timeout=120)

    def field(self, name):
        return subprocess.run(["dpkg-deb", "-f", self.deb, name], check=True,
                              capture_output=True, text=True,
                              timeout=60).stdout.strip()

    def test_control_fields(self):
        self.assertEqual(self.field("Package"), "handodds")
        self.assertEqual(self.field("Version"), VERSION)
        self.assertEqual(self.field("Architecture"), "amd64")
        # Worked out from the programs: the C library and the unwinder's
        # library, libstdc++ being linked in.
        self.assertRegex(self.field("Depends"),
                         r"^libc6 \(>= 2\.[0-9]+\), libgcc-s1 \(>= [0-9.]+\)$")

    def test_contents(self):
        listing = subprocess.run(["dpkg-deb", "-c", self.deb], check=True,
                                 capture_output=True, text=True,
                                 timeout=60).stdout.splitlines()
        entries = {}
        for line in listing:
            mode, owner, _, _, _, path = line.split(None, 5)
            entries[path] = (mode, owner)
        want = {
            "./usr/bin/handodds": "-rwxr-xr-x",
            "./usr/bin/handodds-exact": "-rwxr-xr-x",
            "./usr/share/man/man1/handodds.1.gz": "-rw-r--r--",
            "./usr/share/man/man1/handodds-exact.1.gz": "-rw-r--r--",
            "./usr/share/doc/handodds/README.md.gz": "-rw-r--r--",
            "./usr/share/doc/handodds/CHANGELOG.md.gz": "-rw-r--r--",
            "./usr/share/doc/handodds/changelog.gz": "-rw-r--r--",
            "./usr/share/doc/handodds/copyright": "-rw-r--r--",
        }
        files = {p: m for p, (m, _) in entries.items() if not p.endswith("/")}
        self.assertEqual(files, want)
        self.assertEqual({owner for _, owner in entries.values()},
                         {"root/root"})

    def test_manual_pages_carry_the_version(self):
        for name in ("handodds", "handodds-exact"):
            page = os.path.join(self.root, "usr/share/man/man1", name + ".1.gz")
            with gzip.open(page, "rt", encoding="utf-8") as f:
                self.assertIn(f'"handodds {VERSION}"', f.read())

    def test_copyright_is_machine_readable(self):
        with open(os.path.join(self.root, "usr/share/doc/handodds/copyright"),
                  encoding="utf-8") as f:
            text = f.read()
        self.assertTrue(text.startswith(
            "Format: https://www.debian.org/doc/packaging-manuals/"
            "copyright-format/1.0/\n"))
        self.assertIn("License: Expat\n", text)

    def test_programs_answer_as_the_build_does(self):
        bin_dir = os.path.join(self.root, "usr", "bin")
        self.assertSameDialogues(os.path.join(bin_dir, "handodds"), self.root)
        self.assertSameExact(os.path.join(bin_dir, "handodds-exact"),
                             self.root)

    def test_lintian_finds_no_error(self):
        # The warnings kept are listed, with why, in docs/development.md.
        checked = run(["lintian", "--fail-on", "error", "--no-tag-display-limit",
                       self.deb], timeout=600)
        self.assertEqual(checked.returncode, 0,
                         checked.stdout.decode() + checked.stderr.decode())
        self.assertNotRegex(checked.stdout.decode(), r"(?m)^E: ")


class LinuxTarballTest(Unpacked):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        with tarfile.open(os.path.join(DIST, TARBALL)) as tar:
            cls.names = sorted(tar.getnames())
            tar.extractall(cls.root)
        cls.top = os.path.join(cls.root, f"handodds-{VERSION}-linux-x86_64")

    def test_layout(self):
        top = f"handodds-{VERSION}-linux-x86_64"
        self.assertEqual(self.names, sorted([
            top, f"{top}/bin", f"{top}/bin/handodds",
            f"{top}/bin/handodds-exact", f"{top}/man", f"{top}/man/man1",
            f"{top}/man/man1/handodds.1", f"{top}/man/man1/handodds-exact.1",
            f"{top}/README.md", f"{top}/LICENSE", f"{top}/CHANGELOG.md"]))

    def test_programs_answer_as_the_build_does_from_any_folder(self):
        # Run by their path from elsewhere, and by a relative path from the
        # unpacked folder.
        for cwd, prefix in ((self.temp.name, os.path.join(self.top, "bin")),
                            (self.top, "bin")):
            with self.subTest(cwd=cwd):
                self.assertSameDialogues(os.path.join(prefix, "handodds"), cwd)
                self.assertSameExact(os.path.join(prefix, "handodds-exact"),
                                     cwd)

    def test_needs_nothing_newer_than_an_older_glibc(self):
        needed = set()
        for name in ("handodds", "handodds-exact"):
            dynamic = subprocess.run(
                ["objdump", "-T", "-p", os.path.join(self.top, "bin", name)],
                check=True, capture_output=True, text=True, timeout=60).stdout
            needed |= set(re.findall(r"NEEDED\s+(\S+)", dynamic))
            versions = [tuple(map(int, v.split("."))) for v in
                        re.findall(r"\bGLIBC_([0-9]+(?:\.[0-9]+)+)\b", dynamic)]
            with self.subTest(program=name):
                self.assertLessEqual(max(versions), GLIBC_AT_MOST)
        # The C++ runtime is linked in; only the C library and libgcc_s, on
        # every system, are shared.
        self.assertLessEqual(needed, {"libc.so.6", "libm.so.6", "libgcc_s.so.1",
                                      "ld-linux-x86-64.so.2"})


class WindowsZipTest(Unpacked):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        with zipfile.ZipFile(os.path.join(DIST, ZIP)) as z:
            cls.names = sorted(z.namelist())
            z.extractall(cls.root)
        cls.top = os.path.join(cls.root, f"handodds-{VERSION}-windows-x86_64")
        cls.prefix = os.path.join(cls.temp.name, "wineprefix")

    def wine_env(self, base=None):
        env = dict(base or os.environ)
        env.update({"WINEPREFIX": self.prefix, "WINEARCH": "win64",
                    "WINEDEBUG": "-all", "WINEDLLOVERRIDES": "mscoree,mshtml=",
                    "NO_FAKE_STAT": "1"})
        return env

    def run_wine(self, argv, input_bytes=b"", env=None):
        # Wine fails, rarely, before the program runs, and then nothing at
        # all is written; the programs always write something.
        for _ in range(3):
            result = run(["wine", *argv], input_bytes, env, cwd=self.top)
            if result.stdout or result.stderr:
                break
        return result

    def test_layout_and_texts(self):
        top = f"handodds-{VERSION}-windows-x86_64"
        self.assertEqual(self.names, [
            f"{top}/LICENSE.txt", f"{top}/README.txt",
            f"{top}/handodds-exact.exe", f"{top}/handodds.exe"])
        for name in ("README.txt", "LICENSE.txt"):
            with self.subTest(name=name):
                with open(os.path.join(self.top, name), "rb") as f:
                    data = f.read()
                data.decode("utf-8")
                self.assertNotIn(b"@VERSION@", data)
                self.assertEqual(data.count(b"\n"), data.count(b"\r\n"))
                self.assertTrue(data.endswith(b"\r\n"))

    def test_programs_answer_as_the_linux_build_does_under_wine(self):
        quiet = {"stdin": subprocess.DEVNULL, "stdout": subprocess.DEVNULL,
                 "stderr": subprocess.DEVNULL, "env": self.wine_env()}
        subprocess.run(["wine", "wineboot", "--init"], timeout=300, **quiet)
        subprocess.run(["wineserver", "-w"], timeout=120, **quiet)
        try:
            for answers, epoch, tz in DIALOGUES:
                with self.subTest(answers=answers, tz=tz):
                    want = run([BINARY], answers, frozen(epoch, tz))
                    got = self.run_wine(
                        ["handodds.exe"], answers,
                        frozen(epoch, tz, self.wine_env()))
                    self.assertEqual(got.returncode, 0, got.stderr)
                    self.assertEqual(got.stdout, want.stdout)
            exact = self.run_wine(["handodds-exact.exe", "40", "3"],
                                  env=self.wine_env())
            self.assertEqual(exact.stdout, run([EXACT_BINARY, "40", "3"]).stdout)
        finally:
            subprocess.run(["wineserver", "-k"], timeout=60, **quiet)


class SourcesTest(unittest.TestCase):
    def test_sources_hold_the_tree_under_one_folder(self):
        with tarfile.open(os.path.join(DIST, SOURCES)) as tar:
            names = tar.getnames()
        top = f"handodds-{VERSION}"
        self.assertTrue(all(n == top or n.startswith(top + "/") for n in names))
        for path in ("CMakeLists.txt", "LICENSE", "CHANGELOG.md",
                     "tools/dist.sh", "dialogue/main.cpp"):
            self.assertIn(f"{top}/{path}", names)

    def test_sources_have_the_modes_of_the_other_archives(self):
        # Folders and scripts 0755, every other file 0644, as in the other
        # archives: not group-writable whatever the packer's umask.
        with tarfile.open(os.path.join(DIST, SOURCES)) as tar:
            modes = {m.name: (m.mode, m.isdir()) for m in tar.getmembers()
                     if m.isdir() or m.isfile()}
        wrong = {name: oct(mode) for name, (mode, folder) in modes.items()
                 if mode not in ((0o755,) if folder else (0o644, 0o755))}
        self.assertEqual(wrong, {})
        top = f"handodds-{VERSION}"
        self.assertEqual(modes[f"{top}/CMakeLists.txt"][0], 0o644)

    def test_the_maintainer_is_the_setting_or_the_commit_author(self):
        control = subprocess.run(
            ["dpkg-deb", "-f", os.path.join(DIST, DEB), "Maintainer"],
            check=True, capture_output=True, text=True, timeout=60)
        wanted = os.environ.get("HANDODDS_MAINTAINER") or subprocess.run(
            ["git", "log", "-1", "--format=%an <%ae>"], check=True,
            capture_output=True, text=True, timeout=60,
            cwd=os.path.dirname(os.path.abspath(__file__))).stdout.strip()
        self.assertEqual(control.stdout.strip(), wanted)


if __name__ == "__main__":
    unittest.main()
