"""The X server and the session every measured program runs in."""

import os
import shutil
import signal
import subprocess
import tempfile
import time
from pathlib import Path


def free_display(first):
    for n in range(first, first + 40):
        if not Path(f"/tmp/.X{n}-lock").exists() and not Path(f"/tmp/.X11-unix/X{n}").exists():
            return n
    raise SystemExit("bench: no free X display number")


class Session:
    """An Xvfb server, a D-Bus session bus and a scratch home, shared by every program."""

    def __init__(self, display_from):
        self.tmp = Path(tempfile.mkdtemp(prefix="pelmora-bench-"))
        self.display = free_display(display_from)
        self.xvfb = subprocess.Popen(
            ["Xvfb", f":{self.display}", "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if Path(f"/tmp/.X11-unix/X{self.display}").exists():
                break
            time.sleep(0.05)
        else:
            raise SystemExit("bench: Xvfb did not start")
        home = self.tmp / "home"
        runtime = self.tmp / "runtime"
        home.mkdir()
        runtime.mkdir(mode=0o700)
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": str(home),
            "XDG_RUNTIME_DIR": str(runtime),
            "DISPLAY": f":{self.display}",
            "LANG": "C.UTF-8",
            "USER": os.environ.get("USER", "root"),
        }
        # A desktop session always has a session bus; GTK programs and Qt's accessibility bridge
        # look for one. One bus for all, started before the first launch, so none pays for it.
        self.dbus = None
        if shutil.which("dbus-daemon"):
            self.dbus = subprocess.Popen(
                ["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, env=self.env)
            self.env["DBUS_SESSION_BUS_ADDRESS"] = self.dbus.stdout.readline().strip()

    def close(self):
        for proc in (self.dbus, self.xvfb):
            if proc:
                proc.send_signal(signal.SIGTERM)
                try:
                    proc.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    proc.kill()
        shutil.rmtree(self.tmp, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
