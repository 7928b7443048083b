"""handodds-exact --deck as a whole program: a description from a file and
from standard input, the CSV read back against odds counted here with
fractions, the --vary table against one run per count, and the refusals.

HANDODDS_EXACT_BINARY names the program to run.
"""

import csv
import io
import itertools
import os
import re
import subprocess
import tempfile
import time
import unittest
from fractions import Fraction
from math import comb

BINARY = os.environ.get("HANDODDS_EXACT_BINARY", "../build/handodds-exact")

# Two groups, no draw cards: the odds are the multivariate hypergeometric
# ones, counted below.
PLAIN = """\
deck 40
hand 5
group starter 9    # counted
group extender 6
want starter>=1 extender>=1
want starter>=2 extender<=0
"""

TYPICAL = """\
deck 40
hand 5
group starter 9
group extender 6
draw refill 2 2 each
draw dig 1 3
want starter>=1 extender>=1
want starter>=2
"""


def run(*args, text=None, **kwargs):
    return subprocess.run([BINARY, *args], capture_output=True, timeout=60,
                          input=text, **kwargs)


def with_file(text, *args):
    with tempfile.NamedTemporaryFile("wb", suffix=".txt",
                                     delete=False) as f:
        f.write(text if isinstance(text, bytes) else text.encode())
        name = f.name
    try:
        return run("--deck", name, *args)
    finally:
        os.unlink(name)


def percent(fraction):
    """Per cent with six decimals, a half rounded up, as the program
    prints."""
    units = (fraction * 100 * 10**6 + Fraction(1, 2)) // 1
    return f"{units // 10**6}.{units % 10**6:06d}"


def hypergeometric(deck, hand, copies):
    """{counts of each group: odds} for a hand of `hand` cards."""
    others = deck - sum(copies)
    odds = {}
    for counts in itertools.product(*(range(c + 1) for c in copies)):
        rest = hand - sum(counts)
        if rest < 0 or rest > others:
            continue
        ways = comb(others, rest)
        for c, k in zip(copies, counts):
            ways *= comb(c, k)
        odds[counts] = Fraction(ways, comb(deck, hand))
    return odds


class ReportTest(unittest.TestCase):
    def test_csv_reads_back_as_the_exact_odds(self):
        result = with_file(PLAIN, "--csv", "--fractions")
        self.assertEqual(result.returncode, 0)
        self.assertEqual(result.stderr, b"")
        rows = list(csv.DictReader(io.StringIO(result.stdout.decode())))
        odds = hypergeometric(40, 5, (9, 6))
        first = lambda s, e: s >= 1 and e >= 1
        second = lambda s, e: s >= 2 and e <= 0
        expected = [
            ("question", "", "",
             sum(p for (s, e), p in odds.items() if first(s, e) or second(s, e))),
            ("want", "starter>=1 extender>=1", "",
             sum(p for (s, e), p in odds.items() if first(s, e))),
            ("want", "starter>=2 extender<=0", "",
             sum(p for (s, e), p in odds.items() if second(s, e))),
        ]
        for group, name in enumerate(("starter", "extender")):
            for count in range(6):
                expected.append(("held", name, str(count), sum(
                    p for k, p in odds.items() if k[group] == count)))
        self.assertEqual(len(rows), len(expected))
        for row, (figure, name, count, fraction) in zip(rows, expected):
            with self.subTest(figure=figure, name=name, count=count):
                self.assertEqual((row["figure"], row["name"], row["count"]),
                                 (figure, name, count))
                self.assertEqual(
                    Fraction(int(row["numerator"]), int(row["denominator"])),
                    fraction)
                self.assertEqual(row["percent"], percent(fraction))

    def test_standard_input_reads_like_a_file(self):
        from_file = with_file(TYPICAL)
        from_stdin = run("--deck", "-", text=TYPICAL.encode())
        self.assertEqual(from_file.returncode, 0)
        self.assertEqual(from_stdin.stdout, from_file.stdout)
        lines = from_file.stdout.decode().splitlines()
        self.assertEqual(lines[0],
                         " 67.850238%  the question is met (any want line)")
        self.assertEqual(lines[1], " 47.712527%  want starter>=1 extender>=1")

    def test_the_console_question_as_a_description(self):
        # Deck 40, 3 target cards: the seven figures of `handodds-exact 40 3`.
        report = run("40", "3").stdout.decode().splitlines()
        figures = [re.search(r"([0-9]+\.[0-9]{6})%", line).group(1)
                   for line in report]
        described = with_file(
            "deck 40\nhand 6\ngroup \u30eb\u30e2\u30c6 3\ndraw extra 1 3\n"
            "want \u30eb\u30e2\u30c6>=1\n", "--csv")
        rows = list(csv.DictReader(io.StringIO(described.stdout.decode())))
        self.assertEqual(rows[0]["percent"], figures[0])
        held = [r["percent"] for r in rows if r["figure"] == "held"]
        self.assertEqual(held[1:4], figures[1:4])


class VaryTest(unittest.TestCase):
    def test_each_row_is_a_run_with_that_many_copies(self):
        result = with_file(TYPICAL, "--vary", "extender", "--csv")
        self.assertEqual(result.returncode, 0)
        rows = list(csv.DictReader(io.StringIO(result.stdout.decode())))
        self.assertEqual([int(r["copies"]) for r in rows], list(range(29)))
        for copies in (0, 1, 6, 17, 28):
            text = TYPICAL.replace("group extender 6",
                                   f"group extender {copies}")
            alone = with_file(text, "--csv")
            question = next(csv.DictReader(io.StringIO(alone.stdout.decode())))
            self.assertEqual(rows[copies]["question"], question["percent"])

    def test_at_least_is_the_first_row_that_reaches_it(self):
        table = with_file(TYPICAL, "--vary", "starter", "--csv", "--fractions")
        rows = list(csv.DictReader(io.StringIO(table.stdout.decode())))
        for p in ("0", "50", "67.850238", "67.850239", "99.99908"):
            with self.subTest(p=p):
                expected = next(
                    r["copies"] for r in rows
                    if Fraction(int(r["numerator"]), int(r["denominator"])) *
                    100 >= Fraction(p))
                result = with_file(TYPICAL, "--vary", "starter",
                                   "--at-least", p)
                self.assertEqual(result.returncode, 0)
                self.assertEqual(result.stdout.decode(), expected + "\n")

    def test_no_count_reaching_p(self):
        result = with_file("deck 20\nhand 5\ngroup a 2\nwant a=1\n",
                           "--vary", "a", "--at-least", "60")
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stdout, b"")
        self.assertEqual(
            result.stderr,
            b"handodds-exact: no count of a from 0 to 20 reaches 60%\n")


class RefusalTest(unittest.TestCase):
    def test_refused_descriptions(self):
        cases = [
            (b"deck 40\ncards 3\n", b"line 2: unknown word 'cards'"),
            (b"deck 40\ngroup a\xff 3\nwant a>=1\n",
             b"line 2: byte 8 is not UTF-8"),
            (b"deck 40\nhand 41\n", b"line 2: the hand's cards must be from 1"),
            (b"# nothing\n", b"the description is empty"),
            (b"deck 9\ngroup a\x1b]0;x\x07 1\n",
             b"line 2: 'a\\x1B]0;x\\x07' cannot be a name"),
        ]
        for text, message in cases:
            with self.subTest(text=text):
                result = with_file(text)
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stdout, b"")
                self.assertIn(message, result.stderr)
                self.assertEqual(result.stderr.count(b"\n"), 1)

    def test_an_endless_input_is_refused_at_once(self):
        if not os.path.exists("/dev/zero"):
            self.skipTest("no /dev/zero")
        start = time.monotonic()
        result = run("--deck", "/dev/zero")
        self.assertLess(time.monotonic() - start, 10)
        self.assertEqual(result.returncode, 2)
        self.assertEqual(result.stdout, b"")
        self.assertEqual(
            result.stderr,
            b"handodds-exact: /dev/zero: the description is longer than "
            b"65536 bytes, the most allowed\n")

    def test_the_name_length_the_manual_and_the_notes_state(self):
        # The longest name is said in the program's refusal, the manual and
        # the players' notes; each must be the one the program keeps.
        root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
        stated = set()
        for path, pattern in (
                ("man/handodds-exact.1", r"A name is 1 to (\d+) characters"),
                ("docs/players.md", r"A name is 1 to (\d+) letters")):
            with open(os.path.join(root, path), encoding="utf-8") as f:
                stated.update(re.findall(pattern, f.read()))
        self.assertEqual(len(stated), 1, stated)
        longest = int(stated.pop())
        for length, refused in ((longest, False), (longest + 1, True)):
            with self.subTest(length=length):
                result = with_file(
                    f"deck 9\ngroup {'n' * length} 1\nwant n>=0\n")
                self.assertEqual(
                    b"cannot be a name: a name is 1 to %d " % longest
                    in result.stderr, refused)

    def test_a_file_that_cannot_be_read(self):
        result = run("--deck", "/nonexistent/deck.txt")
        self.assertEqual(result.returncode, 2)
        self.assertEqual(result.stdout, b"")
        self.assertEqual(result.stderr, b"handodds-exact: cannot read "
                         b"/nonexistent/deck.txt\n")


class DealtTest(unittest.TestCase):
    """Figures dealt rather than counted: --simulate and --seed."""

    def test_the_same_seed_deals_the_same_figures_on_every_line(self):
        args = ("--simulate", "300000", "--seed", "42")
        first = with_file(TYPICAL, *args)
        self.assertEqual(first.returncode, 0, first.stderr)
        self.assertEqual(with_file(TYPICAL, *args).stdout, first.stdout)
        self.assertNotEqual(
            with_file(TYPICAL, "--simulate", "300000", "--seed", "43").stdout,
            first.stdout)
        lines = first.stdout.decode().splitlines()
        self.assertTrue(lines[0].startswith(
            "simulated: 300000 openings were dealt as asked with seed 42"))
        for line in lines[1:]:
            if line:
                self.assertIn("[simulated, 99.9%: ", line)

    def test_csv_rows_are_marked_and_hold_their_shares(self):
        result = with_file(TYPICAL, "--simulate", "300000", "--csv",
                           "--fractions")
        self.assertEqual(result.returncode, 0, result.stderr)
        rows = list(csv.DictReader(io.StringIO(result.stdout.decode())))
        self.assertGreater(len(rows), 5)
        for row in rows:
            self.assertEqual(row["method"], "simulated")
            self.assertEqual(row["openings"], "300000")
            self.assertEqual(row["seed"], "1")
            share = Fraction(int(row["numerator"]), int(row["denominator"]))
            self.assertEqual(row["percent"], percent(share))
            self.assertLessEqual(float(row["low"]), float(row["percent"]))
            self.assertGreaterEqual(float(row["high"]), float(row["percent"]))

    def test_dealt_shares_near_the_exact_odds(self):
        exact = with_file(PLAIN, "--csv", "--fractions")
        dealt = with_file(PLAIN, "--csv", "--simulate", "1000000")
        odds = {(r["figure"], r["name"], r["count"]): r for r in
                csv.DictReader(io.StringIO(exact.stdout.decode()))}
        for row in csv.DictReader(io.StringIO(dealt.stdout.decode())):
            key = (row["figure"], row["name"], row["count"])
            p = Fraction(int(odds[key]["numerator"]),
                         int(odds[key]["denominator"]))
            # 4.5 standard errors of a million openings, in per cent.
            error = 4.5 * 100 * float(p * (1 - p) / 10**6) ** 0.5
            self.assertLessEqual(abs(float(row["percent"]) - float(p * 100)),
                                 error + 1e-6, key)

    def test_bad_counts_and_seeds(self):
        for args, message in [
                (("--simulate", "0"), b"--simulate takes a number of openings"),
                (("--seed", "-1"), b"--seed takes a whole number"),
        ]:
            with self.subTest(args=args):
                result = with_file(PLAIN, *args)
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stdout, b"")
                self.assertIn(message, result.stderr)


if __name__ == "__main__":
    unittest.main()
