#!/usr/bin/env python3
"""Pelmora started where no display can be opened (over ssh, from cron): one line on standard
error and status 1, whatever the arguments; no abort, no core dump."""
import os
import subprocess
import sys

EXPECTED = "pelmora: cannot open a display (is DISPLAY or WAYLAND_DISPLAY set?)\n"
CASES = [[], ["--version"], ["--help"]]


def main():
    program = sys.argv[1]
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    faults = 0
    for args in CASES:
        run = subprocess.run([program, *args], env=env, capture_output=True, text=True,
                             timeout=60)
        shown = " ".join(["pelmora", *args])
        if run.returncode != 1 or run.stderr != EXPECTED or run.stdout:
            faults += 1
            print(f"FAIL {shown}: status {run.returncode}, stdout {run.stdout!r}, "
                  f"stderr {run.stderr!r}")
        else:
            print(f"ok {shown}: status 1, {run.stderr.strip()!r}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
