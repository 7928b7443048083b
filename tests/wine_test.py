"""The Windows build, run under Wine, against the Linux build.

Both programs get the same answers and the same clock second, frozen by
libfaketime (which reaches Wine's clock as well), in several time zones, and
must write the same bytes. HANDODDS_BINARY and HANDODDS_EXACT_BINARY name the
Linux programs, HANDODDS_WINDOWS_DIR the folder with handodds.exe and
handodds-exact.exe. Wine's prefix lives in that folder, so a first run sets
it up once.

Wine, MinGW's objdump and libfaketime must be there (tools/install-test-deps.sh
installs them); without them these tests fail rather than skip.
"""

import os
import re
import shutil
import subprocess
import tempfile
import unittest

from frozen_clock import find_libfaketime, frozen_clock_env
from pty_session import PtySession, read_available

LINUX = os.environ.get("HANDODDS_BINARY", "../build/handodds")
LINUX_EXACT = os.environ.get("HANDODDS_EXACT_BINARY",
                             "../build/handodds-exact")
WINDOWS_DIR = os.path.abspath(
    os.environ.get("HANDODDS_WINDOWS_DIR", "../build-windows"))
EXE = os.path.join(WINDOWS_DIR, "handodds.exe")
EXACT_EXE = os.path.join(WINDOWS_DIR, "handodds-exact.exe")
OBJDUMP = "x86_64-w64-mingw32-objdump"

# Zones whose rules Wine reads right. Left out: Australia/Lord_Howe, whose
# clocks move by half an hour: Wine takes every daylight saving to be a whole
# hour and shows the local time there half an hour late all summer.
ZONES = ("UTC", "Asia/Tokyo", "America/New_York", "Europe/Berlin",
         "Australia/Sydney", "Asia/Kathmandu", "America/St_Johns",
         "Pacific/Chatham", "America/Sao_Paulo", "JST-9",
         "EST5EDT,M3.2.0,M11.1.0")

# Clock seconds (UTC): northern summer and winter, the last second a seed can
# count, and past it (every zone then seeds with 4294967295).
INSTANTS = (1152021678, 1168000000, 1700000000, 1719835200, 2147483647,
            2147483648)

# (what, answers, large): every dialogue runs in every zone, except the
# large ones, which run in a few.
DIALOGUES = (
    ("one line", b"40 3 1000 1", False),
    ("one answer a line", b"40\n3\n1000\n1\n", False),
    ("CR LF", b"40\r\n3\r\n1000\r\n1\r\n", False),
    ("bare CR between answers", b"40\r3\r1000\r1\r", False),
    ("blank lines and tabs", b"\n\n  40\t\n\n3 \n 1000\n\n1\n", False),
    ("signs and leading zeros", b"+40 +3 01000 1\n", False),
    ("two passes typed ahead", b"40 3 1000 0 40 3 1000 1", False),
    ("several passes, several decks",
     b"6 1 100000 0 7 2 10000 -3 64 10 100000 0 65 10 100000 0 200 199 1000"
     b" 0 16 0 50000 2\n", False),
    ("Ctrl+Z ends the input", b"40 3 1000 1\x1a0 40 3 1000 0", False),
    ("Ctrl+Z before the repeat answer", b"40 3 1000\x1a1\n", False),
    ("Ctrl+Z at the first question", b"\x1a40 3 1000 1", False),
    ("Ctrl+Z after CR LF lines", b"40\r\n3\r\n1000\r\n0\r\n\x1a\r\n",
     False),
    ("input ends after the trials", b"40 3 1000", False),
    ("no input at all", b"", False),
    ("a letter is refused", b"abc\n40 3 1000 1\n", False),
    ("0x1F and 12abc", b"0x1F\n12abc\n40 3 1000 1\n", False),
    ("full-width digits", "４０\n".encode("cp932") + b"40 3 1000 1\n",
     False),
    ("full-width space", "\u3000".encode("cp932") + b"40\n40 3 1000 1",
     False),
    ("deck sizes out of range", b"5\n201\n-40\n40 3 1000 1\n", False),
    ("target counts out of range", b"40 200\n40 -1\n3 1000 1\n", False),
    ("small decks need targets", b"8 2\n8 3 1000 0 6 0\n6 1 1000 1\n",
     False),
    ("a trial count of 0", b"40 3 0\n1000 1\n", False),
    ("a lone sign keeps the last value", b"40 3 1000 0\n-\n- -\n1\n", False),
    ("a minus sign and a space", b"- 5\n40 3 1000 1\n", False),
    ("numbers beyond 32 bits", b"99999999999\n40 3 1000 -99999999999 40 3"
     b" 1000 99999999999\n", False),
    ("a negative trial count", b"40 3 -5 1", False),
    ("every card a target", b"40 40 1000 0 9 199 1000 1", False),
    ("a line longer than a block", b" " * 700 + b"40 3 1000 1\n", False),
    ("refusals on CR LF lines", b"x\r\n5\r\n40\r\n0\r\n3\r\n0\r\n1000\r\n1\r\n",
     False),
    ("output over several blocks",
     b"40 3 1000 0 " * 8 + b"40 3 1000 1", False),
    ("4 million trials, several threads", b"40 3 4194304 1", True),
    ("10 million trials of a deck of 9", b"9 0 10000000 1", True),
    ("20 million trials of 200 cards", b"200 1 20000000 1", True),
    ("100 million trials", b"40 3 100000000 1", True),
    ("large passes typed ahead", b"40 3 5000000 0 64 5 5000000 0 65 5 5000000"
     b" 1", True),
)
LARGE_ZONES = ("Asia/Tokyo", "America/New_York", "UTC")


LIBFAKETIME = find_libfaketime()


def wine_env():
    env = dict(os.environ)
    env.update({
        "WINEPREFIX": os.path.join(WINDOWS_DIR, "wineprefix"),
        "WINEARCH": "win64",
        "WINEDEBUG": "-all",
        # No .NET or browser engine: their installers would ask.
        "WINEDLLOVERRIDES": "mscoree,mshtml=",
        # libfaketime would otherwise shift the file times that Wine checks
        # to tell whether its prefix is up to date, and rebuild it each run.
        "NO_FAKE_STAT": "1",
    })
    return env


def frozen_env(epoch_seconds, tz):
    return frozen_clock_env(wine_env(), LIBFAKETIME, epoch_seconds, tz)


def run(argv, input_bytes=b"", env=None, timeout=300):
    """Runs argv to its end. The output goes to files, not pipes: a Wine
    program that starts Wine's server, or its services, hands them its
    standard handles, and they would hold a pipe open long after it ended."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        done = subprocess.run(argv, input=input_bytes, stdout=out, stderr=err,
                              env=env, timeout=timeout)
        out.seek(0)
        err.seek(0)
        return subprocess.CompletedProcess(argv, done.returncode, out.read(),
                                           err.read())


def run_wine(argv, input_bytes=b"", env=None, timeout=300):
    """Runs a Windows program under Wine, again if Wine failed to run it.

    About one start in a thousand fails here before the program runs: Wine
    cannot map its shared user data (it exits with 1 and, under
    WINEDEBUG=-all, says nothing), or the program gets no standard handles
    and what it writes goes nowhere. Both programs always write something,
    to standard output or standard error, so a run that wrote nothing at all
    is Wine's failure, and is tried again, up to twice more. A program that
    really wrote nothing would do so every time, on the same answers and
    the same frozen second."""
    for _ in range(3):
        result = run(["wine", *argv], input_bytes, env, timeout)
        if result.stdout or result.stderr:
            break
    return result


def setUpModule():
    missing = [what for what, there in (
        ("wine", shutil.which("wine")), ("wineserver", shutil.which("wineserver")),
        (OBJDUMP, shutil.which(OBJDUMP)), ("libfaketime", LIBFAKETIME),
        (EXE, os.path.exists(EXE)), (EXACT_EXE, os.path.exists(EXACT_EXE)))
        if not there]
    if missing:
        raise RuntimeError(
            f"cannot run the Windows build under Wine, missing: {missing} "
            "(tools/install-test-deps.sh installs the tools as root, "
            "tools/build-windows.sh builds the programs)")
    # A server left from an earlier run may be on its way out; a program
    # that reaches it then waits for it.
    quiet = {"stdin": subprocess.DEVNULL, "stdout": subprocess.DEVNULL,
             "stderr": subprocess.DEVNULL, "env": wine_env()}
    subprocess.run(["wineserver", "-k"], timeout=60, **quiet)
    subprocess.run(["wineserver", "-w"], timeout=60, **quiet)
    # The prefix is set up first, alone, which takes a few seconds: two
    # programs that both found no prefix have been seen to set it up at
    # once, and one then failed to reach the server the other started.
    subprocess.run(["wine", "wineboot", "--init"], timeout=300, **quiet)
    subprocess.run(["wineserver", "-w"], timeout=60, **quiet)
    # Wine's server, and its services, end with the last program and take a
    # second to start again; a program waiting for input keeps them up. It
    # starts them itself, so that they hold none of a test's handles, and
    # on a frozen clock like the programs under test: a server started on
    # the real clock has been seen to hold them up at exit.
    global KEEPER
    KEEPER = subprocess.Popen(["wine", EXE], stdin=subprocess.PIPE,
                              stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL,
                              env=frozen_env(INSTANTS[0], "UTC"))
    first = run_wine([EXACT_EXE, "--help"], env=wine_env(), timeout=300)
    if first.returncode != 0:
        raise RuntimeError(f"Wine does not run {EXACT_EXE}: {first.stderr!r}")


KEEPER = None


def tearDownModule():
    if KEEPER is not None:
        KEEPER.stdin.close()
        KEEPER.wait(timeout=60)
    subprocess.run(["wineserver", "-k"], env=wine_env(), timeout=60)


class DifferentialTest(unittest.TestCase):
    def assertSameBytes(self, input_bytes, epoch, tz):
        env = frozen_env(epoch, tz)
        linux = run([LINUX], input_bytes, env)
        windows = run_wine([EXE], input_bytes, env)
        self.assertEqual(linux.returncode, 0)
        self.assertEqual(linux.stderr, b"")
        # Wine's own failures show on its standard error and exit status.
        wine = f"Wine: exit {windows.returncode}, {windows.stderr[:2000]!r}"
        self.assertEqual(windows.stdout, linux.stdout, wine)
        self.assertEqual(windows.stderr, b"", wine)
        self.assertEqual(windows.returncode, 0, wine)
        return linux.stdout

    def test_dialogues_in_every_zone(self):
        reports = set()
        for i, (what, answers, large) in enumerate(DIALOGUES):
            for j, tz in enumerate(LARGE_ZONES if large else ZONES):
                epoch = INSTANTS[(i + j) % len(INSTANTS)]
                with self.subTest(dialogue=what, tz=tz, epoch=epoch):
                    out = self.assertSameBytes(answers, epoch, tz)
                    if b"\xb6\x8d\xdd" in out:  # 存在: a report was written
                        reports.add(out)
        # The seconds and zones gave different seeds, so the reports differ.
        self.assertGreater(len(reports), 2 * len(INSTANTS))

    def test_every_zone_seeds_with_the_instant(self):
        # One instant, every zone: the same report everywhere, on both.
        outputs = {self.assertSameBytes(b"40 3 100000 1", 1152021678, tz)
                   for tz in ZONES}
        self.assertEqual(len(outputs), 1)

    def test_the_ends_of_the_seed_range(self):
        for tz, epoch in (("Asia/Tokyo", 1), ("UTC", 1), ("UTC", 2147483647),
                          ("UTC", 2147483648), ("America/New_York", 2240611200)):
            with self.subTest(tz=tz, epoch=epoch):
                self.assertSameBytes(b"40 3 1000 1", epoch, tz)


class PipeTest(unittest.TestCase):
    def test_a_pipe_gets_512_byte_blocks(self):
        answers = b"40 3 1000 0 " * 3
        linux = run([LINUX], answers, frozen_env(1, "UTC")).stdout
        proc = subprocess.Popen(["wine", EXE], stdin=subprocess.PIPE,
                                stdout=subprocess.PIPE,
                                env=frozen_env(1, "UTC"))
        self.addCleanup(proc.wait)
        self.addCleanup(proc.kill)
        proc.stdin.write(answers[:12])
        proc.stdin.flush()
        # One pass is less than a block: nothing yet.
        self.assertEqual(read_available(proc.stdout.fileno(), 2.0), b"")
        proc.stdin.write(answers[12:])
        proc.stdin.flush()
        first = read_available(proc.stdout.fileno(), 3.0)
        self.assertEqual(first, linux[:512])
        proc.stdin.close()
        self.assertEqual(first + proc.stdout.read(), linux)
        self.assertEqual(proc.wait(timeout=60), 0)


    def test_output_that_cannot_be_written_stops_the_program(self):
        # Standard input stays open with pass after pass on it: only the
        # failed writes to the full device can end the program, with 1.
        with open("/dev/full", "wb") as full:
            proc = subprocess.Popen(["wine", EXE], stdin=subprocess.PIPE,
                                    stdout=full, stderr=subprocess.DEVNULL,
                                    env=frozen_env(1, "UTC"))
            self.addCleanup(proc.wait)
            self.addCleanup(proc.kill)
            proc.stdin.write(b"40 3 1000 0 " * 200)
            proc.stdin.flush()
            self.assertEqual(proc.wait(timeout=120), 1)
            proc.stdin.close()


class ExactTest(unittest.TestCase):
    def test_same_output_as_linux(self):
        for args in (["40", "3"], ["200", "1"], ["9", "0"], ["6", "1"],
                     ["40", "40"], ["8", "2"], ["40"], ["x", "3"], ["--help"],
                     ["--", "40", "3"], ["200"], ["40", "--at-least", "80"],
                     ["40", "--at-least", "101"], ["60", "--csv"],
                     ["40", "3", "--csv"]):
            with self.subTest(args=args):
                linux = run([LINUX_EXACT, *args])
                windows = run_wine([EXACT_EXE, *args], env=wine_env())
                self.assertEqual(windows.stdout, linux.stdout)
                self.assertEqual(windows.stderr, linux.stderr)
                self.assertEqual(windows.returncode, linux.returncode)

    def test_a_deck_description_named_in_japanese(self):
        # The arguments and the file's name reach the program in UTF-8, not
        # through the ANSI code page.
        with tempfile.TemporaryDirectory() as directory:
            path = os.path.join(directory, "\u30c7\u30c3\u30ad.txt")
            with open(path, "w", encoding="utf-8") as f:
                f.write("deck 40\nhand 5\ngroup \u521d\u52d5 9\n"
                        "draw refill 2 2 each\nwant \u521d\u52d5>=1\n")
            for args in (["--deck", path], ["--deck", path, "--csv"],
                         ["--deck", path, "--vary", "\u521d\u52d5"],
                         ["--deck", path, "--vary", "\u521d\u52d5",
                          "--at-least", "90"]):
                with self.subTest(args=args):
                    linux = run([LINUX_EXACT, *args])
                    windows = run_wine([EXACT_EXE, *args], env=wine_env())
                    self.assertEqual(linux.returncode, 0)
                    self.assertEqual(windows.stdout, linux.stdout)
                    self.assertEqual(windows.returncode, 0)

    def test_the_numbers_of_40_and_3(self):
        windows = run_wine([EXACT_EXE, "40", "3"], env=wine_env())
        self.assertIn("存在41.877120%\n一枚36.358464%\n".encode(),
                      windows.stdout)


# Wine's console draws on the terminal with these around its updates.
CURSOR = re.compile(rb"\x1b\[\?25[lh]")


def shown(session):
    """What the terminal shows, as text: Wine's console writes UTF-8 here."""
    return CURSOR.sub(b"", session.seen).replace(b"\r", b"").decode("utf-8")


class ConsoleTest(unittest.TestCase):
    """On a console the program writes characters, not Shift-JIS bytes, so
    they show whatever the console's code page; Wine's console passes them
    to this UTF-8 terminal."""

    def start(self, argv):
        env = frozen_env(1, "UTC")
        env.update({"LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"})
        # Raw, so that what is typed reaches Wine's console unchanged.
        session = PtySession(["wine", *argv], env, raw=True)
        self.addCleanup(session.close)
        return session

    def test_a_pass_on_the_console(self):
        session = self.start([EXE])
        for question, answer in (("デッキ枚数(<=200):", b"40\r"),
                                 ("ルモテの枚数:", b"3\r"),
                                 ("精度(<=1億くらい):", b"1000\r"),
                                 ("もう一回→0、やらない→1:", b"1\r")):
            # Each question is on the screen before the program waits.
            session.expect(question.encode("utf-8"))
            session.type(answer)
        self.assertEqual(session.finish(), 0)
        text = shown(session)
        self.assertIn("please wait\n\n存在41.900000%\n一枚36.000000%\n"
                      "ニ枚5.600000%\n三枚0.300000%\n四枚0.000000%\n"
                      "五枚0.000000%\n六枚0.000000%\n\nもう一回", text)
        # Not the Shift-JIS bytes, which a UTF-8 terminal shows as garbage.
        self.assertNotIn("デッキ枚数".encode("cp932"), session.seen)

    def test_one_line_per_read_and_ctrl_z(self):
        session = self.start([EXE])
        session.expect("デッキ枚数(<=200):".encode("utf-8"))
        session.type(b"40 3\r")
        session.expect("精度(<=1億くらい):".encode("utf-8"))
        session.type(b"x\r")
        session.expect("数字で答えてください。".encode("utf-8"))
        session.type(b"\x1a\r")
        self.assertEqual(session.finish(), 0)
        self.assertNotIn("please wait", shown(session))

    def test_exact_odds_on_the_console(self):
        session = self.start([EXACT_EXE, "40", "3"])
        self.assertEqual(session.finish(), 0)
        self.assertIn("存在41.877120%\n一枚36.358464%\nニ枚5.314586%",
                      shown(session))


class WindowsBinaryTest(unittest.TestCase):
    def disassembly(self, exe):
        result = subprocess.run([OBJDUMP, "-d", "--no-show-raw-insn", exe],
                                capture_output=True, text=True, timeout=120)
        self.assertEqual(result.returncode, 0, result.stderr)
        return result.stdout

    def test_only_system_libraries_are_needed(self):
        for exe in (EXE, EXACT_EXE):
            with self.subTest(exe=exe):
                result = subprocess.run([OBJDUMP, "-p", exe],
                                        capture_output=True, text=True,
                                        timeout=60)
                dlls = set(re.findall(r"DLL Name: (\S+)", result.stdout))
                self.assertEqual({d.lower() for d in dlls},
                                 {"kernel32.dll", "msvcrt.dll"})

    def test_no_aligned_vector_moves(self):
        # Windows gives no 32- or 64-byte aligned stack, so an aligned move of
        # a ymm or zmm register to or from the stack would fault there.
        aligned = re.compile(
            r"\bvmov(dqa|dqa32|dqa64|aps|apd|ntdq|ntps|ntpd)\s+[^\n]*%[yz]mm")
        found = aligned.findall(self.disassembly(EXE))
        self.assertEqual(found, [])


if __name__ == "__main__":
    unittest.main()
