"""A program on a pseudo-terminal, driven as a player would drive it.

Every wait is bounded: a test that waits for text that never comes fails
with what was seen instead of hanging.
"""

import fcntl
import os
import select
import signal
import struct
import subprocess
import termios
import time
import tty

WAIT_SECONDS = 30


class PtySession:
    def __init__(self, argv, env, raw=False, columns=None):
        """With `raw`, the terminal neither echoes what is typed nor changes
        what is written, so `seen` holds the program's bytes exactly. With
        `columns`, the terminal reports that width (and 24 lines); without,
        it reports none."""
        self.master, slave = os.openpty()
        try:
            if raw:
                tty.setraw(slave)
            if columns is not None:
                fcntl.ioctl(slave, termios.TIOCSWINSZ,
                            struct.pack("HHHH", 24, columns, 0, 0))
            self.proc = subprocess.Popen(
                argv, stdin=slave, stdout=slave, stderr=slave, env=env,
                start_new_session=True, close_fds=True)
        finally:
            os.close(slave)
        self.seen = b""

    def _read(self, deadline):
        """Reads what is there; False once the program has closed its side."""
        remaining = deadline - time.monotonic()
        if remaining <= 0:
            return True
        ready, _, _ = select.select([self.master], [], [], remaining)
        if not ready:
            return True
        try:
            data = os.read(self.master, 4096)
        except OSError:  # EIO: every process on the terminal has gone
            data = b""
        self.seen += data
        return bool(data)

    def expect(self, text, timeout=WAIT_SECONDS):
        """Waits until `text` (bytes) has been shown."""
        deadline = time.monotonic() + timeout
        while text not in self.seen:
            if time.monotonic() >= deadline:
                raise AssertionError(
                    f"{text!r} not shown within {timeout}s; shown: "
                    f"{self.seen!r}")
            if not self._read(deadline):
                raise AssertionError(
                    f"ended before {text!r} was shown; shown: {self.seen!r}")

    def type(self, text):
        os.write(self.master, text)

    def finish(self, timeout=WAIT_SECONDS):
        """Reads to the end and returns the exit status."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline and self._read(deadline):
            pass
        return self.proc.wait(max(0.1, deadline - time.monotonic()))

    def close(self):
        if self.proc.poll() is None:
            os.killpg(self.proc.pid, signal.SIGKILL)
            self.proc.wait()
        os.close(self.master)


def read_available(fd, wait):
    """Reads what arrives on `fd` within `wait` seconds."""
    data = b""
    deadline = time.monotonic() + wait
    while True:
        left = deadline - time.monotonic()
        if left <= 0:
            return data
        ready, _, _ = select.select([fd], [], [], left)
        if not ready:
            return data
        try:
            chunk = os.read(fd, 4096)
        except OSError:
            return data
        if not chunk:
            return data
        data += chunk
