#!/usr/bin/env python3
"""pelmora.exe under a high-contrast colour scheme, in a wine-session:

    high_contrast_test.py SESSION_SCRIPT SESSION_DIR PELMORA.EXE COLOURS_TEST.EXE [--screenshot PNG]

Sets Windows' "High Contrast Black" system colours in the registry with visual styles off, as
Windows has them under such a scheme, and starts pelmora.exe: its window, read back from the X
server, must be dark with readable texts, a visible frame line and no light patch. Then runs
COLOURS_TEST.EXE in the same setting, which checks the tooltip and both message boxes and
switches the scheme while its window is open (a scheme changed by another program reaches a
window only through WM_SYSCOLORCHANGE; Wine 8 keeps each program's colours to itself, so the
switch is made inside the program). The registry is put back as it was on the way out.
"""
import argparse
import os
import re
import signal
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "colours"))
import pixels  # noqa: E402  (python3-xlib)

COLOURS = r"HKCU\Control Panel\Colors"
# What a program sets with SetSysColors lives here while the Wine server runs, ahead of the
# user's own colours; Wine's light theme puts its colours there when the prefix is made.
SESSION_COLOURS = r"HKCU\Software\Wine\Temporary System Parameters\Control Panel\Colors"
THEME_MANAGER = r"HKCU\Software\Microsoft\Windows\CurrentVersion\ThemeManager"

# Windows' "High Contrast Black", by the names Windows keeps the colours under.
HIGH_CONTRAST_BLACK = {
    "Window": "0 0 0", "WindowText": "255 255 255", "ButtonFace": "0 0 0",
    "ButtonText": "255 255 255", "ButtonHilight": "255 255 255", "ButtonLight": "192 192 192",
    "ButtonShadow": "128 128 128", "ButtonDkShadow": "255 255 255", "GrayText": "63 242 63",
    "Hilight": "26 235 255", "HilightText": "0 0 0", "InfoWindow": "0 0 0",
    "InfoText": "255 255 255", "Menu": "0 0 0", "MenuText": "255 255 255",
    "ActiveTitle": "0 0 0", "TitleText": "255 255 255", "InactiveTitle": "0 0 0",
    "InactiveTitleText": "0 255 0", "WindowFrame": "255 255 255", "Background": "0 0 0",
}

# The window's client area at 96 dots per inch, and where its texts and the frame's sides are:
# the same layout as on every other front end, the caption as tall as Windows draws it.
CLIENT = (625, 284)
TEXTS, LINES = pixels.window_parts(caption_height=16)
WAIT_SECONDS = 30


class Session:
    def __init__(self, script, directory):
        self.script, self.dir = script, os.path.abspath(directory)

    def wine(self, *args):
        return subprocess.run([self.script, "run", self.dir, *args], text=True,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT)

    def values(self, key):
        """The string values of KEY, or None when there is no such key."""
        result = self.wine("reg", "query", key)
        if result.returncode != 0:
            return None
        return {m.group(1): m.group(3) for m in
                re.finditer(r"^\s+(\S+)\s+(REG_SZ)\s+(.*)$", result.stdout, re.M)}

    def set(self, key, name, value):
        result = self.wine("reg", "add", key, "/v", name, "/d", value, "/f")
        if result.returncode != 0:
            raise RuntimeError(f"cannot set {key}\\{name}: {result.stdout}")

    def delete(self, key):
        self.wine("reg", "delete", key, "/f")

    def display(self):
        with open(os.path.join(self.dir, "display"), encoding="utf-8") as f:
            return f.read().strip()

    def start(self, program):
        """PROGRAM under Wine in this session, left running."""
        env = dict(os.environ, WINEPREFIX=os.path.join(self.dir, "prefix"), WINEARCH="win32",
                   WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d",
                   DISPLAY=self.display())
        return subprocess.Popen(["wine", program], env=env, stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def client_area(image):
    """The client area of a window Wine draws its own border and title bar round."""
    width, height = CLIENT
    border = (image.width - width) // 2
    top = image.height - height - border
    rows = [row[border:border + width] for row in image.rows[top:top + height]]
    return pixels.Image(width, height, rows)


def settled(screen, window):
    """The window's client area once it is drawn (not one colour, as a window not yet painted
    is), dark, and two reads agree."""
    first = client_area(screen.image(window))
    if pixels.luminance(first.pixel(2, 2)) > 0.1 or len({c for r in first.rows for c in r}) < 2:
        return None
    time.sleep(0.3)
    second = client_area(screen.image(window))
    return second if second.rows == first.rows else None


def exe_in_high_contrast(session, exe, screenshot, faults):
    screen = pixels.Screen(session.display())
    if screen.find("Pelmora"):
        screen.close_display()
        raise RuntimeError("a window titled Pelmora is already open in the session")
    launcher = session.start(exe)
    window = None
    try:
        window = pixels.wait_for(WAIT_SECONDS, "pelmora.exe's window",
                                 lambda: screen.find("Pelmora"))
        image = pixels.wait_for(WAIT_SECONDS, "the window drawn dark",
                                lambda: settled(screen, window))
        if screenshot:
            image.save(screenshot)
            print(f"screenshot: {screenshot}")
        background = image.commonest()
        faults.check(background == (0, 0, 0), "pelmora.exe: the scheme's black background"
                     f" (found #{bytes(background).hex()})")
        pixels.check_readable(faults, image, background, TEXTS, LINES, "pelmora.exe")
    finally:
        # Closed as a user closes it; Wine's launcher does not wait for the program, so the
        # program is found again by the process its window names.
        process = screen.pid(window) if window else None
        if window:
            screen.close(window)
        try:
            pixels.wait_for(WAIT_SECONDS, "pelmora.exe to end", lambda: not screen.find("Pelmora"))
        except TimeoutError:
            if process:
                os.kill(process, signal.SIGKILL)
        screen.close_display()
        if launcher.poll() is None:
            launcher.terminate()
        launcher.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("session_script")
    parser.add_argument("session_dir")
    parser.add_argument("exe")
    parser.add_argument("colours_test")
    parser.add_argument("--screenshot")
    args = parser.parse_args()
    session = Session(args.session_script, args.session_dir)
    faults = pixels.Faults()

    saved_colours = session.values(COLOURS) or {}
    saved_theme = (session.values(THEME_MANAGER) or {}).get("ThemeActive")
    try:
        for name, value in HIGH_CONTRAST_BLACK.items():
            session.set(COLOURS, name, value)
        session.delete(SESSION_COLOURS)
        # Windows turns visual styles off under a high-contrast scheme.
        session.set(THEME_MANAGER, "ThemeActive", "0")

        exe_in_high_contrast(session, os.path.abspath(args.exe), args.screenshot, faults)

        result = session.wine(os.path.abspath(args.colours_test))
        print(result.stdout, end="")
        faults.check(result.returncode == 0, "the window's own checks of its colours")
    except (TimeoutError, RuntimeError) as problem:
        faults.check(False, str(problem))
    finally:
        for name, value in saved_colours.items():
            session.set(COLOURS, name, value)
        session.delete(SESSION_COLOURS)
        if saved_theme is not None:
            session.set(THEME_MANAGER, "ThemeActive", saved_theme)
    if faults.found:
        print(f"{len(faults.found)} check(s) failed")
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
