"""libfaketime, which freezes a program's clock at a chosen second.

The whole-program tests need it to make a report reproducible: the seed is
the clock in whole seconds.
"""

import os


def find_libfaketime():
    """The path of libfaketime, or None when it is not installed."""
    for d in ("/usr/lib/x86_64-linux-gnu/faketime", "/usr/lib/faketime",
              "/usr/lib64/faketime", "/usr/local/lib/faketime"):
        path = os.path.join(d, "libfaketime.so.1")
        if os.path.exists(path):
            return path
    return None


def frozen_clock_env(base, library, epoch_seconds, tz):
    """`base` with the clock frozen at a UTC instant, read in zone `tz`."""
    env = dict(base)
    env.update({
        "TZ": tz,
        "LD_PRELOAD": library,
        "FAKETIME_FMT": "%s",
        "FAKETIME": str(epoch_seconds),
        "FAKETIME_DONT_FAKE_MONOTONIC": "1",
    })
    return env
