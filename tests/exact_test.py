"""handodds-exact as a whole program: the table through a pipe and on a
terminal, --csv read back against odds worked out here with fractions,
--at-least, and the exit statuses.

HANDODDS_EXACT_BINARY names the program to run.
"""

import csv
import io
import os
import re
import subprocess
import unittest
from fractions import Fraction
from math import comb

from pty_session import PtySession

BINARY = os.environ.get("HANDODDS_EXACT_BINARY", "../build/handodds-exact")

# U+2588..U+258F: the full block and the seven eighths below it.
BAR = re.compile("[\u2588-\u258f]+")
EIGHTHS = {chr(0x2590 - e): e for e in range(1, 8)}


def exact_odds(deck, targets):
    """The seven odds in per cent as fractions, counted afresh: every
    opening hand of six, and for one that holds the extra-draw card and no
    target card, every set of three cards that could follow."""
    k = min(targets, deck)
    extra_draw = 1 if targets < deck else 0
    rest = deck - 6
    hands = comb(deck, 6)
    odds = [Fraction(0)] * 7
    for j in range(1, 7):
        opening = comb(k, j) * comb(deck - k, 6 - j)
        # The extra-draw card and five others, then j targets among three.
        others = deck - k - extra_draw
        redrawn = (extra_draw * comb(others, 5) * comb(k, j) *
                   comb(rest - k, 3 - j) if j <= 3 and rest >= k else 0)
        share = Fraction(opening, hands)
        if redrawn:
            share += Fraction(redrawn, hands * comb(rest, 3))
        odds[j] = 100 * share
    odds[0] = sum(odds[1:])
    return odds


def run(*args, **kwargs):
    return subprocess.run([BINARY, *args], capture_output=True, timeout=60,
                          **kwargs)


def nearest(fraction):
    """The nearest whole number, a half rounded up, as the bars round."""
    return int((fraction + Fraction(1, 2)) // 1)


def bar_eighths(line):
    """The length in eighths of a cell of the bar in a line; 0 for none."""
    found = BAR.findall(line)
    if not found:
        return 0
    bar = found[-1]
    return 8 * bar.count("\u2588") + sum(EIGHTHS.get(c, 0) for c in bar)


class PipedTableTest(unittest.TestCase):
    def test_table_has_no_bars_and_the_exact_odds(self):
        result = run("40")
        self.assertEqual(result.returncode, 0)
        self.assertEqual(result.stderr, b"")
        text = result.stdout.decode("utf-8")
        self.assertIsNone(BAR.search(text))
        rows = text.splitlines()[1:]
        self.assertEqual(len(rows), 35)
        for targets, row in enumerate(rows):
            cells = row.split()
            self.assertEqual(cells[0], str(targets))
            expected = [f"{float(p):.6f}" for p in exact_odds(40, targets)]
            self.assertEqual(cells[1:], expected, row)

    def test_csv_reads_back_as_the_exact_odds(self):
        for args, deck in ((("60", "--csv"), 60), (("--csv", "200", "7"), 200),
                           (("--csv", "9"), 9)):
            with self.subTest(args=args):
                result = run(*args)
                self.assertEqual(result.returncode, 0)
                reader = csv.reader(io.StringIO(result.stdout.decode("ascii"),
                                                newline=""))
                header = next(reader)
                self.assertEqual(header, ["targets", "at_least_one"] +
                                 [f"exactly_{n}" for n in range(1, 7)])
                rows = list(reader)
                self.assertGreater(len(rows), 0)
                for row in rows:
                    targets = int(row[0])
                    for field, odds in zip(row[1:],
                                           exact_odds(deck, targets)):
                        self.assertRegex(field, r"^\d+(\.\d+)?$")
                        # The nearest double, and the digits say no more.
                        self.assertEqual(float(field), float(odds), field)
                        self.assertEqual(field, _shortest_plain(float(field)))


def _shortest_plain(x):
    """The shortest digits that read back as x, without an exponent."""
    text = repr(x)
    if "e" not in text:
        return text[:-2] if text.endswith(".0") else text
    mantissa, exponent = text.split("e")
    digits = mantissa.replace(".", "")
    return "0." + "0" * (-int(exponent) - 1) + digits


class TerminalTableTest(unittest.TestCase):
    def show(self, columns=None, env_columns=None):
        env = dict(os.environ)
        env.pop("COLUMNS", None)
        if env_columns is not None:
            env["COLUMNS"] = env_columns
        session = PtySession([BINARY, "40"], env, raw=True, columns=columns)
        self.addCleanup(session.close)
        self.assertEqual(session.finish(), 0)
        return session.seen.decode("utf-8").split("\n")

    def test_bars_beside_the_rows_on_a_wide_terminal(self):
        # The terminal's own width wins over COLUMNS.
        for columns, env_columns in ((130, None), (130, "60"), (None, "130")):
            with self.subTest(columns=columns, COLUMNS=env_columns):
                lines = self.show(columns, env_columns)
                cells = 130 - 80 - 3
                self.assertTrue(lines[0].endswith("100%"))
                rows = [line for line in lines[1:] if line]
                self.assertEqual(len(rows), 35)
                for targets, row in enumerate(rows):
                    at_least_one = exact_odds(40, targets)[0] / 100
                    expected = nearest(at_least_one * cells * 8)
                    self.assertEqual(bar_eighths(row), expected, row)
                    if expected:
                        self.assertLessEqual(len(row), 130 - 1)

    def test_bars_on_lines_of_their_own_on_a_narrow_terminal(self):
        # Without a reported width or COLUMNS, 80 columns.
        for columns in (80, None):
            with self.subTest(columns=columns):
                lines = self.show(columns)
                bars = lines[2:-1:2]
                self.assertEqual(len(bars), 35)
                self.assertEqual(bars[0], "")
                self.assertEqual(bars[-1], "    " + "\u2588" * 75)
                self.assertEqual(bar_eighths(bars[9]),
                                 nearest(exact_odds(40, 9)[0] / 100 * 75 * 8))


class AnswersAndStatusTest(unittest.TestCase):
    def test_at_least(self):
        for args, out in ((("40", "--at-least", "80"), b"9\n"),
                          (("200", "--at-least=99.5"), None)):
            with self.subTest(args=args):
                result = run(*args)
                self.assertEqual(result.returncode, 0)
                self.assertEqual(result.stderr, b"")
                if out is None:
                    deck, p = 200, Fraction("99.5")
                    fewest = next(t for t in range(200)
                                  if exact_odds(deck, t)[0] >= p)
                    out = f"{fewest}\n".encode()
                self.assertEqual(result.stdout, out)

    def test_usage_errors(self):
        cases = [
            (("40", "--at-least", "100.5"), b"P must be from 0 to 100"),
            (("40", "--at-least", "x"), b"P must be a number"),
            (("40", "3", "--at-least", "80"),
             b"--at-least cannot be used with TARGETS"),
            (("40", "--chart"), b"unknown option '--chart'"),
            (("201",), b"DECK must be from 6 to 200"),
            ((), b"missing DECK"),
            # Arguments are repeated with what a terminal acts on escaped,
            # and cut short.
            (("40", "--\x1b]0;x\x07\x1b[2J"),
             b"unknown option '--\\x1B]0;x\\x07\\x1B[2J'\n"),
            (("x" * 100000,),
             b"DECK must be a whole number, not '" + b"x" * 40 + b"...'\n"),
            (("40", "--at-least", "\u202e5"),
             "P must be a number, not '\\u{202E}5'\n".encode()),
            (("40", "ルモテ"), "TARGETS must be a whole number, not 'ルモテ'\n".encode()),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                result = run(*args)
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stdout, b"")
                self.assertIn(b"handodds-exact: " + message, result.stderr)

    def test_output_that_cannot_be_written(self):
        if not os.path.exists("/dev/full"):
            self.skipTest("no /dev/full")
        for args in (("40",), ("40", "--csv"), ("40", "--at-least", "80")):
            with self.subTest(args=args), open("/dev/full", "wb") as full:
                result = subprocess.run([BINARY, *args], stdout=full,
                                        stderr=subprocess.PIPE, timeout=60)
                self.assertEqual(result.returncode, 1)
                self.assertIn(b"cannot write the output", result.stderr)


if __name__ == "__main__":
    unittest.main()
