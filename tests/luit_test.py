"""The program on a UTF-8 terminal: under luit, and as `make run` starts it.

The program writes Shift-JIS whatever the terminal. These tests check that
luit shows its text as UTF-8 on a UTF-8 terminal, and that tools/run.sh
(what `make run` calls) uses luit exactly when that helps, installs it when
it can, and otherwise runs the program as it is with a hint.

HANDODDS_BINARY names the program to run.
"""

import os
import re
import shutil
import stat
import subprocess
import tempfile
import unittest

from pty_session import PtySession

BINARY = os.environ.get("HANDODDS_BINARY", "../build/handodds")
RUN_SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                          os.pardir, "tools", "run.sh")
BASH = shutil.which("bash")

UTF8_PROMPTS = [text.encode("utf-8") for text in
                ("デッキ枚数(<=200):", "ルモテの枚数:", "精度(<=1億くらい):",
                 "もう一回→0、やらない→1:")]
SJIS_DECK_PROMPT = "デッキ枚数(<=200):".encode("cp932")
HINT = b"hint: the Japanese text is Shift-JIS"


def locale_env(locale, path=None):
    env = dict(os.environ, LC_ALL=locale, LANG=locale, TERM="dumb")
    env.pop("LANGUAGE", None)
    if path is not None:
        env["PATH"] = path
    return env


class UnderLuitTest(unittest.TestCase):
    def setUp(self):
        if shutil.which("luit") is None:
            self.fail("luit is missing: run tools/install-test-deps.sh")

    def test_a_whole_pass_reads_as_utf8(self):
        session = PtySession(["luit", "-encoding", "SJIS", "--", BINARY],
                             locale_env("C.UTF-8"))
        self.addCleanup(session.close)
        for prompt, answer in zip(UTF8_PROMPTS, (b"40", b"3", b"1000", b"1")):
            session.expect(prompt)
            session.type(answer + b"\n")
        self.assertEqual(session.finish(), 0)
        text = session.seen.decode("utf-8")
        for label in ("存在", "一枚", "ニ枚", "三枚", "四枚", "五枚", "六枚"):
            self.assertRegex(text, re.escape(label) + r"\d+\.\d{6}%")


def write_tool(directory, name, body):
    path = os.path.join(directory, name)
    with open(path, "w") as f:
        f.write("#!/bin/sh\n" + body + "\n")
    os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)


class RunScriptTest(unittest.TestCase):
    def run_on_terminal(self, env, answers=b"40 3 1000 1\n"):
        """Starts run.sh on a terminal, answers one pass, returns the text."""
        session = PtySession([BASH, RUN_SCRIPT, BINARY], env)
        self.addCleanup(session.close)
        session.expect(b"(<=200):")
        session.type(answers)
        self.assertEqual(session.finish(), 0)
        return session.seen

    def test_utf8_terminal_gets_luit(self):
        if shutil.which("luit") is None:
            self.fail("luit is missing: run tools/install-test-deps.sh")
        shown = self.run_on_terminal(locale_env("C.UTF-8"))
        self.assertIn(UTF8_PROMPTS[0], shown)
        self.assertNotIn(SJIS_DECK_PROMPT, shown)

    def test_other_terminals_get_the_bytes_as_they_are(self):
        shown = self.run_on_terminal(locale_env("C"))
        self.assertIn(SJIS_DECK_PROMPT, shown)
        self.assertNotIn(UTF8_PROMPTS[0], shown)

    def test_output_to_a_pipe_keeps_the_shift_jis_bytes(self):
        result = subprocess.run([BASH, RUN_SCRIPT, BINARY],
                                input=b"40 3 1000 1\n", capture_output=True,
                                env=locale_env("C.UTF-8"), timeout=60)
        self.assertEqual(result.returncode, 0)
        self.assertTrue(result.stdout.startswith(SJIS_DECK_PROMPT))
        self.assertEqual(result.stderr, b"")

    def test_without_a_working_luit(self):
        # A path with only what run.sh needs besides luit, an apt-get that
        # records its calls, talks and then succeeds or fails, and an id that
        # reports the user.
        cases = [
            # luit on the path, user id, apt-get's status, packages asked for
            (None, 0, 100, "luit"),
            (None, 0, 0, "luit"),
            (None, 1000, 100, None),
            ("crashes", 0, 100, "xfonts-encodings"),
            ("crashes", 1000, 100, None),
        ]
        for luit, uid, status, package in cases:
            with self.subTest(luit=luit, uid=uid, status=status), \
                    tempfile.TemporaryDirectory() as tools:
                for name in ("locale", "script", "timeout"):
                    os.symlink(shutil.which(name),
                               os.path.join(tools, name))
                log = os.path.join(tools, "apt-get.log")
                write_tool(tools, "apt-get",
                           f'echo "$*" >> {log}; echo "Reading lists"; '
                           f'echo "E: apt-get {status}" >&2; exit {status}')
                write_tool(tools, "id", f"echo {uid}")
                if luit == "crashes":
                    write_tool(tools, "luit", "kill -SEGV $$")
                shown = self.run_on_terminal(
                    locale_env("C.UTF-8", path=tools))
                self.assertIn(HINT, shown)
                self.assertIn(SJIS_DECK_PROMPT, shown)
                # Before the first prompt: the one line that says what is
                # installed, and apt-get's last words only when it failed.
                before = shown[:shown.index(SJIS_DECK_PROMPT)]
                self.assertEqual(b"Installing " in before, package is not None)
                self.assertEqual(b"E: apt-get 100" in before,
                                 package is not None and status != 0)
                self.assertNotIn(b"E: apt-get 0", before)
                calls = ""
                if os.path.exists(log):
                    with open(log) as f:
                        calls = f.read()
                if package is None:
                    self.assertEqual(calls, "")
                else:
                    self.assertRegex(calls, rf"(?m)^install .*\b{package}$")
                    self.assertEqual(status == 0, "update" not in calls)

if __name__ == "__main__":
    unittest.main()
