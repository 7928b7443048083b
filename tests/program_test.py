"""Whole-program tests: the built binary run through pipes and a
pseudo-terminal, with the clock frozen by libfaketime."""

import os
import re
import subprocess
import unittest

from frozen_clock import find_libfaketime, frozen_clock_env
from pty_session import PtySession, read_available

BINARY = os.environ.get("HANDODDS_BINARY", "../build/handodds")

DECK = "デッキ枚数(<=200):".encode("cp932")
TARGET = "ルモテの枚数:".encode("cp932")
TRIALS = "精度(<=1億くらい):".encode("cp932")
WAIT = b"please wait\r\n"
REPEAT = "もう一回→0、やらない→1:".encode("cp932")
NOT_A_NUMBER = "数字で答えてください。\r\n".encode("cp932")
DECK_RANGE = "デッキ枚数は6から200までです。\r\n".encode("cp932")
TRIAL_ZERO = "精度に0は使えません。1以上の数を入れてください。\r\n".encode("cp932")
LABELS = [s.encode("cp932") for s in ("存在", "一枚", "ニ枚", "三枚", "四枚", "五枚", "六枚")]


def target_range(lo):
    return f"ルモテの枚数は{lo}から199までです。\r\n".encode("cp932")


def report(*numbers):
    """The report lines for seven number texts."""
    lines = b"\r\n"
    for label, number in zip(LABELS, numbers):
        lines += label + number.encode() + b"%\r\n"
    return lines + b"\r\n"


# The report of deck 40, target 3, 1000 trials from seed 1.
SEED_ONE_REPORT = report("41.900000", "36.000000", "5.600000", "0.300000",
                         "0.000000", "0.000000", "0.000000")
SEED_ONE_PASS = DECK + TARGET + TRIALS + WAIT + SEED_ONE_REPORT + REPEAT

LIBFAKETIME = None


def faketime_env(epoch_seconds, tz="UTC"):
    """An environment that freezes the program's clock at a UTC instant."""
    return frozen_clock_env(os.environ, LIBFAKETIME, epoch_seconds, tz)


def run(input_bytes, epoch=1, tz="UTC", args=()):
    result = subprocess.run([BINARY, *args], input=input_bytes,
                            capture_output=True, env=faketime_env(epoch, tz),
                            timeout=120)
    return result


class ProgramTestCase(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        global LIBFAKETIME
        LIBFAKETIME = find_libfaketime()
        if LIBFAKETIME is None:
            raise unittest.SkipTest("libfaketime is not installed")

    def assertRuns(self, input_bytes, expected, epoch=1, tz="UTC"):
        result = run(input_bytes, epoch, tz)
        self.assertEqual(result.stdout, expected)
        self.assertEqual(result.stderr, b"")
        self.assertEqual(result.returncode, 0)
        return result


class ExactOutputTest(ProgramTestCase):
    def test_seed_one_pass_byte_for_byte(self):
        self.assertRuns(b"40\n3\n1000\n1\n", SEED_ONE_PASS)

    def test_answers_given_in_any_layout(self):
        for input_bytes in (b"40 3 1000 1", b"\n\n  40\t\n\n3 \n 1000\n\n1\n",
                            b"40\r\n3\r\n1000\r\n1\r\n", b"+40 +3 01000 1\n",
                            b"40 3 1000 1\x1a0 40 3 1000 0"):
            with self.subTest(input=input_bytes):
                self.assertRuns(input_bytes, SEED_ONE_PASS)

    def test_command_line_arguments_are_ignored(self):
        result = subprocess.run([BINARY, "--help", "x"], input=b"40 3 1000 1",
                                capture_output=True, env=faketime_env(1),
                                timeout=60)
        self.assertEqual(result.stdout, SEED_ONE_PASS)

    def test_two_passes_in_one_second_give_the_same_report(self):
        result = run(b"40 3 1000 0 40 3 1000 1")
        self.assertEqual(result.stdout, SEED_ONE_PASS * 2)

    def test_the_same_instant_in_several_time_zones(self):
        # 2006-07-04 14:01:18 UTC, in summer for the northern zones.
        instant = 1152021678
        outputs = set()
        for tz in ("UTC", "Asia/Tokyo", "America/New_York", "Europe/Berlin",
                   "Australia/Sydney", "Asia/Kathmandu", "JST-9",
                   "EST5EDT,M3.2.0,M11.1.0"):
            with self.subTest(tz=tz):
                result = run(b"40 3 100000 1", instant, tz)
                self.assertEqual(result.returncode, 0)
                outputs.add(result.stdout)
        self.assertEqual(len(outputs), 1)

    def test_a_clock_out_of_range_seeds_with_all_bits_set(self):
        # Seed 4294967295 gives these tallies for 40/3/100000.
        expected = (DECK + TARGET + TRIALS + WAIT +
                    report("41.750000", "36.255000", "5.281000", "0.214000",
                           "0.000000", "0.000000", "0.000000") + REPEAT)
        for epoch in (2147483648, 2240611200):  # 2038-01-19 03:14:08, 2041
            with self.subTest(epoch=epoch):
                self.assertRuns(b"40 3 100000 1", expected, epoch)

    def test_locale_does_not_change_the_numbers(self):
        env = faketime_env(1)
        env.update({"LC_ALL": "de_DE.UTF-8", "LANG": "de_DE.UTF-8"})
        result = subprocess.run([BINARY], input=b"40 3 1000 1",
                                capture_output=True, env=env, timeout=60)
        self.assertEqual(result.stdout, SEED_ONE_PASS)

    def test_negative_trial_count_prints_negative_zeros(self):
        zeros = report(*["-0.000000"] * 7)
        self.assertRuns(b"40 3 -5 1",
                        DECK + TARGET + TRIALS + WAIT + zeros + REPEAT)


class EngineChoiceTest(ProgramTestCase):
    """HANDODDS_VECTOR and HANDODDS_THREADS choose how the trials are dealt,
    never what they deal: standard output stays the same byte for byte, and
    a value that cannot be honoured gets one line on standard error."""

    # Decks with many rejected draws, many extra draws and none, batches
    # long enough to be dealt in lanes, one large enough to be dealt on
    # every thread the program takes, and one too short for lanes.
    PASSES = (b"40 3 300000 0 9 0 200000 0 200 1 300000 0 6 1 100000 0 "
              b"40 3 30000000 0 15 5 7 1")
    # Units of some build; which of them this build has and this processor
    # runs differs from machine to machine.
    UNITS = ("avx2", "avx512f", "avx512", "sse4.1", "neon", "simd128")

    def run_with(self, variables):
        env = faketime_env(1)
        for name in ("HANDODDS_VECTOR", "HANDODDS_THREADS"):
            env.pop(name, None)
        env.update(variables)
        result = subprocess.run([BINARY], input=self.PASSES,
                                capture_output=True, env=env, timeout=120)
        self.assertEqual(result.returncode, 0)
        return result

    def assertIgnored(self, line, variable, value):
        shown = f'{variable}="{value}" ignored: '.encode()
        self.assertTrue(line.startswith(b"handodds: " + shown), line)
        self.assertIn(b"; using ", line)
        self.assertTrue(all(0x20 <= b < 0x7F for b in line[:-1]), line)

    def most_threads(self):
        """The most threads the program takes, as its notice names them."""
        line = self.run_with({"HANDODDS_THREADS": "0"}).stderr
        found = re.search(rb"ignored: the threads are 1 to (\d+); using ", line)
        self.assertIsNotNone(found, line)
        return int(found.group(1))

    def test_output_never_changes(self):
        plain = self.run_with({})
        self.assertEqual(plain.stderr, b"")
        self.assertEqual(plain.stdout.count(REPEAT), 6)
        most = str(self.most_threads())
        counts = ("1", "2", "3", "4", most)
        cases = [("plain", "1"), ("plain", "2"), ("plain", most),
                 ("PLAIN", ""), ("", "")]
        cases += [("", threads) for threads in counts]
        cases += [(unit, threads) for unit in self.UNITS
                  for threads in ("1", "2", most)]
        cases += [("avx3", "1"), ("avx2 ", "2"), ("plain", str(int(most) + 1)),
                  ("\x1b[2J", "two"), ("x" * 300, "0"), ("", "03"),
                  ("", "+4")]
        for vector, threads in cases:
            with self.subTest(vector=vector, threads=threads):
                result = self.run_with({"HANDODDS_VECTOR": vector,
                                        "HANDODDS_THREADS": threads})
                self.assertEqual(result.stdout, plain.stdout)
                lines = result.stderr.splitlines(keepends=True)
                for line in lines:
                    self.assertTrue(line.endswith(b"\n"))
                vector_lines = [l for l in lines
                                if l.startswith(b"handodds: HANDODDS_VECTOR")]
                thread_lines = [l for l in lines
                                if l.startswith(b"handodds: HANDODDS_THREADS")]
                self.assertEqual(len(lines),
                                 len(vector_lines) + len(thread_lines))
                if vector.lower() == "plain" or vector == "":
                    self.assertEqual(vector_lines, [])
                elif vector in self.UNITS:
                    # Honoured, or refused in one line.
                    self.assertLessEqual(len(vector_lines), 1)
                    for line in vector_lines:
                        self.assertIgnored(line, "HANDODDS_VECTOR", vector)
                else:
                    self.assertEqual(len(vector_lines), 1)
                    value = vector[:40].replace("\x1b", "\\x1B")
                    if len(vector) > 40:
                        value += "..."
                    self.assertIgnored(vector_lines[0], "HANDODDS_VECTOR",
                                       value)
                if threads in counts or threads == "":
                    self.assertEqual(thread_lines, [])
                else:
                    self.assertEqual(len(thread_lines), 1)
                    self.assertIgnored(thread_lines[0], "HANDODDS_THREADS",
                                       threads)


class RefusedAnswersTest(ProgramTestCase):
    """Every refused answer ends in the report of the valid answers alone."""

    def test_refusals(self):
        again = TARGET + TRIALS + WAIT + SEED_ONE_REPORT + REPEAT
        cases = [
            ("letters", b"abc 5\n40 3 1000 1", DECK + NOT_A_NUMBER + SEED_ONE_PASS),
            ("tail of a number", b"40abc\n3 1000 1",
             DECK + TARGET + NOT_A_NUMBER + again),
            ("hexadecimal", b"0x28\n40 3 1000 1",
             DECK + DECK_RANGE + SEED_ONE_PASS),
            ("full-width digits", "４０\n".encode("cp932") + b"40 3 1000 1",
             DECK + NOT_A_NUMBER + SEED_ONE_PASS),
            ("full-width space", "\u3000".encode("cp932") + b"40\n40 3 1000 1",
             DECK + NOT_A_NUMBER + SEED_ONE_PASS),
            ("sign before a letter", b"+a\n40 3 1000 1",
             DECK + NOT_A_NUMBER + SEED_ONE_PASS),
            ("lone sign with nothing kept", b"- 7\n40 3 1000 1",
             DECK + NOT_A_NUMBER + SEED_ONE_PASS),
            ("deck too small", b"5 3 1000\n40 3 1000 1",
             DECK + DECK_RANGE + SEED_ONE_PASS),
            ("deck too large", b"201\n40 3 1000 1",
             DECK + DECK_RANGE + SEED_ONE_PASS),
            ("deck beyond 32 bits", b"-99999999999999999999\n40 3 1000 1",
             DECK + DECK_RANGE + SEED_ONE_PASS),
            ("target count negative", b"40 -1\n3 1000 1",
             DECK + TARGET + target_range(0) + again),
            ("target count too large", b"40 200 1000\n3 1000 1",
             DECK + TARGET + target_range(0) + again),
            ("trial count zero", b"40 3 0\n1000 1",
             DECK + TARGET + TRIALS + TRIAL_ZERO + TRIALS + WAIT +
             SEED_ONE_REPORT + REPEAT),
            ("repeat answer a letter", b"40 3 1000 y\n1",
             SEED_ONE_PASS + NOT_A_NUMBER + REPEAT),
        ]
        for what, input_bytes, expected in cases:
            with self.subTest(what):
                self.assertRuns(input_bytes, expected)

    def test_small_decks_need_enough_targets(self):
        for deck, lo in ((6, 1), (7, 2), (8, 3)):
            with self.subTest(deck=deck):
                result = run(f"{deck} {lo - 1}\n{lo} 100 1".encode())
                self.assertEqual(
                    result.stdout[:len(DECK + TARGET + target_range(lo) + TARGET)],
                    DECK + TARGET + target_range(lo) + TARGET)
                self.assertIn(WAIT, result.stdout)

    def test_lone_sign_keeps_the_last_pass_value(self):
        cases = [
            ("at each question of later passes", b"40 3 1000 0 -\n- 1000 0 - 3 - 1",
             SEED_ONE_PASS * 3),
            # The repeat answer is 0 before any is read: a lone sign at the
            # first repeat question keeps it, and another pass follows.
            ("at the first repeat question", b"40 3 1000 -\n40 3 1000 1",
             SEED_ONE_PASS * 2),
        ]
        for what, input_bytes, expected in cases:
            with self.subTest(what):
                self.assertRuns(input_bytes, expected)


class EndOfInputTest(ProgramTestCase):
    def test_end_of_input_at_each_question(self):
        cases = [
            (b"", DECK),
            (b"40\n", DECK + TARGET),
            (b"40 3", DECK + TARGET + TRIALS),
            (b"40 3 1000", SEED_ONE_PASS),
            (b"40 3 1000\n", SEED_ONE_PASS),
            (b"40 3 1000 0\n", SEED_ONE_PASS + DECK),
            (b"40 3\x1a 1000 1", DECK + TARGET + TRIALS),
            (b"40 3 -", DECK + TARGET + TRIALS),
            # 1025 bytes through a pipe: two full blocks and a last one of a
            # single byte, which the final flush must not drop.
            (b"40\n" + b"-1\n" * 18 + b"x\n" * 4,
             DECK + TARGET + (target_range(0) + TARGET) * 18 +
             (NOT_A_NUMBER + TARGET) * 4),
        ]
        self.assertEqual(len(cases[-1][1]), 2 * 512 + 1)
        for input_bytes, expected in cases:
            with self.subTest(input=input_bytes):
                self.assertRuns(input_bytes, expected)

    def test_no_endless_loop_on_garbage(self):
        self.assertRuns(b"x\n" * 10000, DECK + (NOT_A_NUMBER + DECK) * 10000)

    def test_closed_standard_input(self):
        result = subprocess.run([BINARY], stdin=subprocess.DEVNULL,
                                capture_output=True, env=faketime_env(1),
                                timeout=60)
        self.assertEqual((result.returncode, result.stdout), (0, DECK))

    def test_output_that_cannot_be_written_stops_the_program(self):
        # The answers ask for pass after pass and standard input stays open,
        # so only the lost output can end the program: it must not deal on
        # for nobody, nor wait for more answers, nor call that success.
        answers = b"40 3 1000 0 " * 200
        for what in ("a full device", "a reader that has gone away"):
            with self.subTest(output=what):
                if what == "a full device":
                    out = open("/dev/full", "wb")
                    self.addCleanup(out.close)
                else:
                    read_end, out = os.pipe()
                    os.close(read_end)
                    self.addCleanup(os.close, out)
                proc = subprocess.Popen([BINARY], stdin=subprocess.PIPE,
                                        stdout=out, stderr=subprocess.PIPE,
                                        env=faketime_env(1))
                self.addCleanup(proc.kill)
                proc.stdin.write(answers)
                proc.stdin.flush()
                self.assertEqual(proc.wait(timeout=60), 1)
                self.assertEqual(proc.stderr.read(), b"")
                proc.stdin.close()
                proc.stderr.close()


class TerminalTest(ProgramTestCase):
    def start_on_terminal(self):
        session = PtySession([BINARY], faketime_env(1), raw=True)
        self.addCleanup(session.close)
        return session

    def test_each_question_shows_before_its_answer(self):
        session = self.start_on_terminal()
        for question, answer in ((DECK, b"40\n"), (TARGET, b"3\n"),
                                 (TRIALS, b"1000\n"), (REPEAT, b"1\n")):
            session.expect(question)
            # Nothing follows the question while the program waits.
            self.assertTrue(session.seen.endswith(question))
            session.type(answer)
        self.assertEqual(session.finish(), 0)
        # Standard error shares the terminal: nothing was written there.
        self.assertEqual(session.seen, SEED_ONE_PASS)

    def test_answers_typed_ahead_are_not_waited_for(self):
        session = self.start_on_terminal()
        session.type(b"40 3 1000 1\n")
        self.assertEqual(session.finish(), 0)
        self.assertEqual(session.seen, SEED_ONE_PASS)


class PipeTest(ProgramTestCase):
    def start_on_pipes(self):
        proc = subprocess.Popen([BINARY], stdin=subprocess.PIPE,
                                stdout=subprocess.PIPE, env=faketime_env(1))
        self.addCleanup(proc.wait)
        self.addCleanup(proc.kill)
        return proc

    def test_output_to_a_pipe_is_held_until_exit(self):
        proc = self.start_on_pipes()
        proc.stdin.write(b"40\n3\n1000\n")
        proc.stdin.flush()
        self.assertEqual(read_available(proc.stdout.fileno(), 1.0), b"")
        proc.stdin.write(b"1\n")
        proc.stdin.close()
        self.assertEqual(proc.stdout.read(), SEED_ONE_PASS)
        self.assertEqual(proc.wait(timeout=30), 0)

    def test_a_full_block_goes_out_before_exit(self):
        proc = self.start_on_pipes()
        proc.stdin.write(b"40 3 1000 0 40 3 1000 0 40 3 1000 0 ")
        proc.stdin.flush()
        first = read_available(proc.stdout.fileno(), 2.0)
        self.assertEqual(first, (SEED_ONE_PASS * 3)[:512])
        proc.stdin.close()
        self.assertEqual(first + proc.stdout.read(), SEED_ONE_PASS * 3 + DECK)


if __name__ == "__main__":
    unittest.main()
