"""The layout's one rule, checked: dependencies run one way, from the front
ends down to the rule. Each folder may include its own headers and those of
the folders below it; the front ends only the few headers that are the
engine's, the odds' and the random source's front doors. Tests, the bench
and the fuzzers may include anything."""

import os
import re
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), ".."))

# What each front end may include besides its own folder.
FRONT_DOORS = {
    "batch/batch.h",
    "deck/deck_description.h",
    "deck/deck_solver.h",
    "deck/deck_vary.h",
    "deck/deck_words.h",
    "deck/exact_fraction.h",
    "dealer/deck_dealer.h",
    "dealer/dealt_odds.h",
    "dealer/share_interval.h",
    "decklist/deck_list.h",
    "decklist/list_description.h",
    "decklist/list_words.h",
    "odds/exact_odds.h",
    "odds/exact_table.h",
    "odds/percentage.h",
    "odds/report.h",
    "random/clock_seed.h",
    "random/local_clock.h",  # the reading clock_seed.h is written in
    "random/random_source.h",
    "rule/batch_tallies.h",
    "rule/rule.h",
    "text/shown_text.h",
    "text/unicode_class.h",
    "text/utf8.h",
}
# The front ends and the other front ends' folders each may include: the
# console's platform streams and text seams serve both programs.
FRONT_ENDS = {
    "console": set(),
    "dialogue": {"console"},
    # handodds-exact: its commands over what it reads from its arguments
    # and the reports it writes.
    "exact": {"console", "exact_io"},
    "exact_io": {"console"},
    "web": set(),
}
# What a front end may not reach even through a front door: the dialogue
# reads no deck description, so handodds builds without Boost's headers.
FORBIDDEN = {"dialogue": {"deck", "decklist", "dealer"}}

# The folders each part may include from, its own included.
BELOW = {
    # The contracts' run-time check, below every part.
    "check": {"check"},
    "random": {"random"},
    "rule": {"rule", "random"},
    "threads": {"threads"},
    # The lanes by job: the kernel (written once over a unit's operations),
    # the units (each one's operations and dealer, the lists per
    # architecture) and the engine that deals a batch with them.
    "kernel": {"kernel", "rule", "random"},
    "units": {"units", "kernel", "rule", "random"},
    "lanes": {"lanes", "units", "kernel", "rule", "random", "threads"},
    "batch": {"batch", "lanes", "units", "kernel", "rule", "random"},
    "odds": {"odds", "rule"},
    # The straightforward readings of the rule, for the tests, the fuzzers
    # and the benchmarks: no part of the program may include them.
    "reference": {"reference", "rule", "random"},
    # The text every part shows: one decoder, the Unicode classes, the one
    # filter for echoed text.
    "text": {"text"},
    "deck": {"deck", "odds", "rule", "text", "threads"},
    # The deck lists players have, read for the front ends: the names'
    # rule and the limits are the description's.
    "decklist": {"decklist", "deck", "text"},
    # Openings dealt at random, beside the exact counting of the same
    # descriptions, on the work queue's threads.
    "dealer": {"dealer", "deck", "odds", "rule", "threads", "text"},
}
# Every part may check its contracts (check/dcheck.h), and so may a front
# door, which a front end then sees.
for below in BELOW.values():
    below.add("check")
FRONT_DOORS.add("check/dcheck.h")
ANYTHING = {"bench", "fuzz", "tests"}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def sources():
    """(folder, path, text) of every C++ file the program is built from."""
    for folder in sorted(os.listdir(ROOT)):
        top = os.path.join(ROOT, folder)
        if not os.path.isdir(top) or folder.startswith((".", "build")):
            continue
        for name in sorted(os.listdir(top)):
            if not name.endswith((".h", ".cpp", ".inc")):
                continue
            with open(os.path.join(top, name), encoding="utf-8") as f:
                yield folder, f"{folder}/{name}", f.read()


def is_test(path):
    return path.endswith("_test.cpp")


class LayoutTest(unittest.TestCase):
    def test_every_folder_is_known(self):
        folders = {folder for folder, _, _ in sources()}
        self.assertLessEqual(folders, set(BELOW) | set(FRONT_ENDS) | ANYTHING)
        self.assertGreaterEqual(folders, set(BELOW) | set(FRONT_ENDS) - {"web"})

    def test_every_folder_shows_one_job(self):
        # Each folder under 20 sources of the program (the tests beside
        # them aside, as they follow what they test): at 31 in one folder
        # its list no longer showed its jobs apart.
        counts = {}
        for folder, path, _ in sources():
            if not is_test(path):
                counts[folder] = counts.get(folder, 0) + 1
        self.assertEqual({f: n for f, n in counts.items() if n >= 20}, {})

    def test_dependencies_run_one_way(self):
        wrong = []
        for folder, path, text in sources():
            if folder in ANYTHING or is_test(path):
                continue
            for included in INCLUDE.findall(text):
                top = included.split("/")[0]
                if top in FORBIDDEN.get(folder, ()):
                    allowed = False
                elif folder in FRONT_ENDS:
                    allowed = (top == folder or top in FRONT_ENDS[folder]
                               or included in FRONT_DOORS)
                else:
                    allowed = top in BELOW[folder]
                if not allowed:
                    wrong.append(f"{path} includes {included}")
        self.assertEqual(wrong, [])

    def test_the_dialogue_reaches_no_deck_description(self):
        # Whatever the dialogue includes, followed through every header it
        # reaches, stays clear of deck/.
        texts = {path: text for _, path, text in sources()}
        seen = set()
        todo = [p for p in texts if p.startswith("dialogue/")]
        while todo:
            path = todo.pop()
            if path in seen or path not in texts:
                continue
            seen.add(path)
            todo.extend(INCLUDE.findall(texts[path]))
        self.assertEqual(sorted(p for p in seen if p.startswith("deck/")), [])

    def test_front_doors_open_onto_front_doors_alone(self):
        # A front end sees whatever its front doors include, so a front door
        # may include only other front doors: the lane engine's options, say,
        # stay out of the front ends' sight however they are reached.
        texts = {path: text for _, path, text in sources()}
        wrong = []
        for door in sorted(FRONT_DOORS):
            for included in INCLUDE.findall(texts[door]):
                if included not in FRONT_DOORS:
                    wrong.append(f"{door} includes {included}")
        self.assertEqual(wrong, [])

    KERNEL_PARTS = (
        "kernel/lane_kernel.h",
        "kernel/lane_hands.h",
        "kernel/held_bytes.h",
    )

    def test_vector_units_stay_in_their_own_files(self):
        # A unit's operations and the kernel are built once per unit, each
        # with its own instructions; only that unit's dealer (or another
        # part of the kernel) may include them, or a copy built for wider
        # instructions could run elsewhere.
        wrong = []
        for _, path, text in sources():
            for included in INCLUDE.findall(text):
                unit = re.fullmatch(r"units/unit_(\w+)\.h", included)
                dealer = re.fullmatch(r"units/lane_dealer_(\w+)\.cpp", path)
                if included in self.KERNEL_PARTS:
                    if not dealer and path not in self.KERNEL_PARTS:
                        wrong.append(f"{path} includes {included}")
                elif unit and not dealer:
                    wrong.append(f"{path} includes {included}")
        self.assertEqual(wrong, [])


if __name__ == "__main__":
    unittest.main()
