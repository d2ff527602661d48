#!/usr/bin/env python3
"""Pelmora under a desktop's dark colour scheme, as a user without KDE sets one: qt6ct's platform
theme with its "darker" scheme, in a private configuration, on a private X server (Xvfb).

    platform_theme_test.py PELMORA [--screenshot PNG]

The window is read back from the X server: its background is the scheme's, its texts readable,
the frame's line visible, no light patch left. Then the scheme is switched in the configuration
while the program runs (qt6ct watches the file, as its own dialog's Apply does) to a light one
and back: the window follows both ways and ends up as it first was.

Exits with 77 (skipped) when qt6ct, Xvfb or python3-xlib is missing, 0 on success, 1 on failure.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIPPED = 77
WAIT_SECONDS = 20
SCHEMES = "/usr/share/qt6ct/colors"

WINDOW_SIZE = (625, 284)


def skip(why):
    print(f"SKIPPED: {why}")
    sys.exit(SKIPPED)


def scheme_window_colour(path):
    """The Window colour of a qt6ct scheme: the eleventh of its active colours."""
    with open(path, encoding="utf-8") as scheme:
        for line in scheme:
            if line.startswith("active_colors="):
                return pixels.parse_colour(line.split("=", 1)[1].split(",")[10])
    raise ValueError(f"no active colours in {path}")


def write_configuration(config_home, scheme):
    folder = os.path.join(config_home, "qt6ct")
    os.makedirs(folder, exist_ok=True)
    text = ("[Appearance]\n"
            f"color_scheme_path={scheme}\n"
            "custom_palette=true\n"
            "style=Fusion\n")
    # Written whole and renamed into place, as an editor saves, so qt6ct never reads half of it.
    temporary = os.path.join(folder, "qt6ct.conf.new")
    with open(temporary, "w", encoding="utf-8") as conf:
        conf.write(text)
    os.replace(temporary, os.path.join(folder, "qt6ct.conf"))


def start_x_server(workdir):
    read_end, write_end = os.pipe()
    log = open(os.path.join(workdir, "xvfb.log"), "w")
    server = subprocess.Popen(["Xvfb", "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                               "-displayfd", str(write_end)], pass_fds=(write_end,),
                              stdout=log, stderr=log, start_new_session=True)
    os.close(write_end)
    with os.fdopen(read_end) as numbers:
        number = numbers.readline().strip()
    if not number:
        raise RuntimeError("Xvfb did not start")
    return server, ":" + number


def shown_in(screen, window, background):
    """The window's image once its background passes `background` and two reads agree."""
    first = screen.image(window)
    if not background(first.pixel(2, 2)):
        return None
    time.sleep(0.3)
    second = screen.image(window)
    return second if second.rows == first.rows else None


def run(program, screenshot, workdir, faults):
    darker = os.path.join(SCHEMES, "darker.conf")
    light = os.path.join(SCHEMES, "airy.conf")
    dark_colour = scheme_window_colour(darker)
    config_home = os.path.join(workdir, "config")
    write_configuration(config_home, darker)

    server, name = start_x_server(workdir)
    pelmora = None
    screen = None
    try:
        env = dict(os.environ, DISPLAY=name, XDG_CONFIG_HOME=config_home,
                   XDG_RUNTIME_DIR=workdir, QT_QPA_PLATFORMTHEME="qt6ct", LANGUAGE="en")
        for variable in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "QT_STYLE_OVERRIDE"):
            env.pop(variable, None)
        pelmora = subprocess.Popen([program], env=env, start_new_session=True)
        screen = pixels.Screen(name)
        window = pixels.wait_for(WAIT_SECONDS, "Pelmora's window", lambda: screen.find("Pelmora"))
        image = pixels.wait_for(WAIT_SECONDS,
                                f"the window in the dark scheme's #{bytes(dark_colour).hex()}",
                                lambda: shown_in(screen, window, lambda c: c == dark_colour))
        if screenshot:
            image.save(screenshot)
            print(f"screenshot: {screenshot}")
        faults.check((image.width, image.height) == WINDOW_SIZE,
                     f"the window is {image.width}x{image.height} pixels")
        background = image.commonest()
        faults.check(background == dark_colour and pixels.luminance(background) < 0.1,
                     f"dark background #{bytes(background).hex()}")
        pixels.check_readable(faults, image, background,
                              *pixels.window_parts(caption_height=20), "dark")

        write_configuration(config_home, light)
        shown = pixels.wait_for(WAIT_SECONDS, "the window in a light scheme",
                                lambda: shown_in(screen, window,
                                                 lambda c: pixels.luminance(c) > 0.5))
        faults.check(pixels.luminance(shown.commonest()) > 0.5,
                     f"switched to a light scheme live: #{bytes(shown.commonest()).hex()}")
        write_configuration(config_home, darker)
        again = pixels.wait_for(WAIT_SECONDS, "the window in the dark scheme again",
                                lambda: shown_in(screen, window, lambda c: c == dark_colour))
        faults.check(again.rows == image.rows, "back in the dark scheme live, exactly as before")
    finally:
        if screen:
            screen.close_display()
        for child in (pelmora, server):
            if child and child.poll() is None:
                child.terminate()
                try:
                    child.wait(5)
                except subprocess.TimeoutExpired:
                    child.kill()
                    child.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--screenshot")
    args = parser.parse_args()
    if not shutil.which("Xvfb"):
        skip("Xvfb is not installed")
    # Its schemes come with its platform theme; should the theme not load, the window stays
    # light and the checks fail.
    schemes = [os.path.join(SCHEMES, name) for name in ("darker.conf", "airy.conf")]
    if not all(os.path.isfile(scheme) for scheme in schemes):
        skip("qt6ct is not installed")
    faults = pixels.Faults()
    with tempfile.TemporaryDirectory(prefix="pelmora-theme-") as workdir:
        os.chmod(workdir, 0o700)
        try:
            run(os.path.abspath(args.program), args.screenshot, workdir, faults)
        except (TimeoutError, RuntimeError) as problem:
            faults.check(False, str(problem))
    if faults.found:
        print(f"{len(faults.found)} check(s) failed")
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    try:
        import pixels  # noqa: E402  (python3-xlib)
    except ImportError:
        skip("python3-xlib is not installed")
    sys.exit(main())
