"""Each vector unit's dealer object, built for its own instructions, must
define nothing the linker could take in place of another file's code: no
weak or shared (inline, template, COMDAT) symbol, and no global symbol but
the unit's own entry point. Otherwise the linker may keep, say, the AVX-512
copy of an inline function for every caller, and a CPU without AVX-512
would fault in code that never asked for it."""

import os
import re
import subprocess
import unittest

LIST = os.environ.get("HANDODDS_UNIT_OBJECTS", "")
NM = os.environ.get("HANDODDS_NM", "nm")

# What the sanitizers' instrumentation adds to every object.
INSTRUMENTATION = re.compile(r"^(__asan|__odr_asan|__ubsan|__sanitizer|"
                             r"__sancov|___asan|asan\.)")


def unit_objects():
    with open(LIST, encoding="utf-8") as f:
        for line in f:
            if line.strip():
                unit, path = line.split(None, 1)
                yield unit, path.strip()


def defined_symbols(path):
    out = subprocess.run([NM, "-P", "--defined-only", path], check=True,
                         capture_output=True, text=True).stdout
    for line in out.splitlines():
        fields = line.split()
        if len(fields) >= 2:
            yield fields[0], fields[1]


class UnitObjectsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not LIST or not os.path.exists(LIST):
            raise unittest.SkipTest("HANDODDS_UNIT_OBJECTS names no list")

    def test_plain_unit_is_always_built(self):
        self.assertIn("plain", [unit for unit, _ in unit_objects()])

    def test_only_the_entry_point_is_shared(self):
        for unit, path in unit_objects():
            with self.subTest(unit=unit):
                entry = re.compile(rf"^_ZN8handodds\d+deal_lanes_{unit}E")
                shared = []
                for name, kind in defined_symbols(path):
                    if INSTRUMENTATION.match(name):
                        continue
                    weak = kind in "VvWwuiI"
                    if weak or (kind.isupper() and not entry.match(name)):
                        shared.append(f"{kind} {name}")
                self.assertEqual(shared, [], path)
                self.assertTrue(
                    any(entry.match(n) and k == "T"
                        for n, k in defined_symbols(path)),
                    f"{path} lacks deal_lanes_{unit}")


if __name__ == "__main__":
    unittest.main()
