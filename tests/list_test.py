"""handodds-exact --list as a whole program: deck lists of each form from a
file and from standard input, the description it prints read back by
--deck (its odds held to every ordering of a small deck), and the refusals.

HANDODDS_EXACT_BINARY names the program to run.
"""

import base64
import itertools
import os
import re
import struct
import subprocess
import tempfile
import unittest
from fractions import Fraction

BINARY = os.environ.get("HANDODDS_EXACT_BINARY", "../build/handodds-exact")

# One made-up deck of 40 cards with 5 in the extra deck and 7 in the side
# deck, as a deck file of card numbers and as a link.
MAIN = [11110001] * 3 + [11110002] * 3 + [11110003] * 3 + [11110004] * 2 + [
    11110005] + [11110006 + i for i in range(10) for _ in range(3)][:28]
EXTRA = [22220001, 22220002, 22220002, 22220003, 22220004]
SIDE = [33330001] * 3 + [33330002] * 2 + [11110005] * 2

NUMBER_FILE = ("#made by hand\n#main\n" + "".join(f"{n}\n" for n in MAIN) +
               "#extra\n" + "".join(f"{n}\n" for n in EXTRA) + "!side\n" +
               "".join(f"{n}\n" for n in SIDE))


def link_part(numbers):
    return base64.b64encode(b"".join(struct.pack("<I", n)
                                     for n in numbers)).decode()


LINK = "ydke://" + "!".join(link_part(p) for p in (MAIN, EXTRA, SIDE)) + "!"

FORUM_PASTE = """\
4x Gloomcap Sprite
4x Rattling Jackal
4 x Night Courier
4x \u96f7\u306e\u5deb\u5973
28x Black Fen
4X Bone Lantern

3x Mirrorglass Ward
"""

TEXT_EXPORT = """\
Deck
4 Emberleaf Scout (QRT) 101
2 Frost // Flame (VLX) 210
1 Frost // Flame (PRQ) 9 *F*
3 Kel'tor, Warden of Ash (QRT) 201
50 Hollow Marsh (QRT) 270

Sideboard
2 Mirrorglass Ward (QRT) 12
"""


def run(*args, text=None):
    return subprocess.run([BINARY, *args], capture_output=True, timeout=60,
                          input=text)


def with_file(text, *args):
    with tempfile.NamedTemporaryFile("wb", suffix=".txt",
                                     delete=False) as f:
        f.write(text if isinstance(text, bytes) else text.encode())
        name = f.name
    try:
        return run(*args, name)
    finally:
        os.unlink(name)


def groups(description):
    """The (name, copies) of each group line."""
    return [tuple(line.split()[1:3]) for line in description.splitlines()
            if line.startswith("group ")]


def finished(description):
    """The description with its example want line uncommented."""
    return re.sub(r"(?m)^# want ", "want ", description, count=1)


class ListTest(unittest.TestCase):
    def list_of(self, text):
        result = with_file(text, "--list")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr, b"")
        return result.stdout.decode()

    def test_the_file_and_the_link_of_one_deck_give_one_description(self):
        from_file = self.list_of(NUMBER_FILE)
        self.assertEqual(self.list_of(LINK), from_file)
        self.assertIn("deck 40\n", from_file)
        self.assertEqual(groups(from_file)[:5],
                         [("c11110001", "3"), ("c11110002", "3"),
                          ("c11110003", "3"), ("c11110004", "2"),
                          ("c11110005", "1")])
        self.assertIn("# 2 card 11110005, sideboard\n", from_file)
        self.assertIn("# 1 card 22220001, extra deck\n", from_file)

    def test_text_lists_and_standard_input(self):
        for text, deck, expected in [
                (FORUM_PASTE, 48, [("Gloomcap_Sprite", "4"),
                                   ("Rattling_Jackal", "4"),
                                   ("Night_Courier", "4"),
                                   ("\u96f7\u306e\u5deb\u5973", "4"),
                                   ("Black_Fen", "28"),
                                   ("Bone_Lantern", "4")]),
                (TEXT_EXPORT, 60, [("Emberleaf_Scout", "4"),
                                   ("Frost_Flame", "3"),
                                   ("Kel_tor_Warden_of_As", "3"),
                                   ("Hollow_Marsh", "50")])]:
            with self.subTest(deck=deck):
                result = run("--list", "-", text=text.encode())
                self.assertEqual(result.returncode, 0, result.stderr)
                out = result.stdout.decode()
                self.assertIn(f"\ndeck {deck}\n", out)
                self.assertEqual(groups(out), expected)
                self.assertEqual(self.list_of(text), out)

    def test_the_description_reads_back_with_the_lists_cards(self):
        # Read back by --deck: every group and its copies, with the want
        # line alone and with the role line too.
        for text in (FORUM_PASTE, TEXT_EXPORT, NUMBER_FILE):
            description = self.list_of(text)
            result = with_file(finished(description), "--deck")
            self.assertEqual(result.returncode, 0, result.stderr)
            out = result.stdout.decode()
            for name, copies in groups(description):
                held = re.findall(rf"  {re.escape(name)}: exactly (\d+) held",
                                  out)
                self.assertEqual(held[-1], str(min(int(copies), 6)), name)
            with_role = re.sub(r"(?m)^# role ", "role ", description)
            with_role = re.sub(r"(?m)^# want \S+", "want starter>=1",
                               with_role)
            result = with_file(with_role, "--deck")
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertIn("want starter>=1\n", result.stdout.decode())

    def test_the_odds_of_a_small_list_are_every_orderings(self):
        # 8 cards, a hand of 6: the want line's odds against every ordering
        # of the deck, its first six cards the hand.
        text = "3 Ash Bolt\n2 Tide Call\n3 Fen\n"
        description = finished(self.list_of(text))
        result = with_file(description, "--fractions", "--csv", "--deck")
        self.assertEqual(result.returncode, 0, result.stderr)
        row = [line for line in result.stdout.decode().splitlines()
               if line.startswith("want,")][0].split(",")
        deck = ["A"] * 3 + ["T"] * 2 + ["F"] * 3
        orderings = list(itertools.permutations(deck))
        met = sum("A" in order[:6] for order in orderings)
        self.assertEqual(Fraction(int(row[-2]), int(row[-1])),
                         Fraction(met, len(orderings)))

    def test_refusals(self):
        cases = [
            ("4 A\nthe rest of my deck\n",
             "line 2: 'the rest of my deck' is not a card line; a card line "
             "is a count and a name"),
            ("0 A\n", "line 1: a card's count must be from 1 to 200, not 0"),
            ("201 A\n",
             "line 1: a card's count must be from 1 to 200, not 201"),
            ("150 A\n51 B\n",
             "the main deck has 201 cards; at most 200 can be counted"),
            ("Sideboard\n2 A\n", "the list has no card in its main deck"),
            ("Trainer: 3\n2 A\n",
             "line 1: 'Trainer' says 3 cards, but the cards it covers come "
             "to 2"),
            ("ydke://AA*A!!!", "the link's main part is not base64 ('*' at "
             "character 3)"),
            ("ydke://AAAA!!!", "the link's main part is 3 bytes, not whole "
             "card numbers of 4 bytes each"),
            ("ydke://AAAAAA==", "the link has 1 parts"),
            (b"4 \xff A\n", "line 1: byte 3 is not UTF-8"),
            ("4 A\n" * 16384 + "x", "the list is longer than 65536 bytes"),
        ]
        for text, message in cases:
            with self.subTest(message=message):
                result = with_file(text, "--list")
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stdout, b"")
                err = result.stderr.decode()
                self.assertTrue(err.startswith("handodds-exact: "), err)
                self.assertIn(message, err)
                self.assertEqual(err.count("\n"), 1, err)
        result = run("--list", "/nonexistent/deck.txt")
        self.assertEqual(result.returncode, 2)
        self.assertIn("cannot read /nonexistent/deck.txt", result.stderr.decode())


if __name__ == "__main__":
    unittest.main()
