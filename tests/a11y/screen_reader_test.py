#!/usr/bin/env python3
"""Pelmora from outside, as a screen reader works it.

Installs the program into a temporary prefix, starts it on a private X server (Xvfb) with its own
session bus and the desktop accessibility bus (at-spi2-core), and then uses only what AT-SPI
offers (pyatspi): controls found by role and name, their actions, text and states, and key events
sent through the accessibility registry.

Exits with 77 (skipped) when a piece of the system it needs is missing, 0 on success, 1 on
failure. Every wait is bounded and every process it starts is stopped on the way out.
"""

import argparse
import importlib.util
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIPPED = 77
OVERALL_SECONDS = 90
WAIT_SECONDS = 15
PR_SET_CHILD_SUBREAPER = 36

BUS_LAUNCHER_PLACES = (
    "/usr/libexec/at-spi-bus-launcher",
    "/usr/lib/at-spi2-core/at-spi-bus-launcher",
    "/usr/lib/x86_64-linux-gnu/at-spi2-core/at-spi-bus-launcher",
)


class Failure(Exception):
    pass


class OutOfTime(Exception):
    pass


def skip(why):
    print(f"SKIPPED: {why}")
    sys.exit(SKIPPED)


def log(text):
    print(text, flush=True)


def wait_for(what, predicate, seconds=WAIT_SECONDS):
    deadline = time.monotonic() + seconds
    while True:
        try:
            result = predicate()
        except Exception:  # the tree changes under us while the program works
            result = None
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure(f"waited {seconds} s in vain for {what}")
        time.sleep(0.1)


class Processes:
    """Children, each in a process group of its own, stopped together.

    The script adopts what its children leave behind (the buses start services of their own), so
    that those are reaped here rather than left as zombies where nothing reaps.
    """

    def __init__(self):
        self.children = []
        try:
            import ctypes

            ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
        except (OSError, AttributeError):
            pass

    def start(self, name, argv, **kwargs):
        log(f"starting {name}: {' '.join(argv)}")
        child = subprocess.Popen(argv, start_new_session=True, **kwargs)
        self.children.append((name, child))
        return child

    def stop(self):
        for _, child in reversed(self.children):
            if child.poll() is None:
                try:
                    os.killpg(child.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        deadline = time.monotonic() + 3
        for name, child in reversed(self.children):
            try:
                child.wait(max(0.1, deadline - time.monotonic()))
            except subprocess.TimeoutExpired:
                log(f"{name} did not stop; killing it")
            try:  # whatever is left of its group, such as services it started
                os.killpg(child.pid, signal.SIGKILL)
            except (ProcessLookupError, PermissionError):
                pass
            try:
                child.wait(1)
            except subprocess.TimeoutExpired:
                pass
        while True:  # adopted orphans
            try:
                pid, _ = os.waitpid(-1, os.WNOHANG)
            except ChildProcessError:
                break
            if pid == 0:
                break


def read_line(stream, seconds, what):
    ready, _, _ = select.select([stream], [], [], seconds)
    if not ready:
        raise Failure(f"no answer from {what} within {seconds} s")
    line = stream.readline().strip()
    if not line:
        raise Failure(f"{what} ended without an answer")
    return line


def find_bus_launcher():
    for place in BUS_LAUNCHER_PLACES:
        if os.access(place, os.X_OK):
            return place
    return shutil.which("at-spi-bus-launcher")


def install(cmake, build_dir, config, prefix):
    argv = [cmake, "--install", build_dir, "--prefix", prefix]
    if config:
        argv += ["--config", config]
    log(" ".join(argv))
    done = subprocess.run(argv, capture_output=True, text=True, timeout=120)
    if done.returncode != 0:
        raise Failure(f"install failed:\n{done.stdout}{done.stderr}")
    for folder, _, files in os.walk(prefix):
        if "pelmora" in files and os.access(os.path.join(folder, "pelmora"), os.X_OK):
            return os.path.join(folder, "pelmora")
    raise Failure(f"no pelmora program installed under {prefix}")


def start_x_server(processes, workdir):
    """Xvfb on the display in PELMORA_TEST_DISPLAY, or on the first free one."""
    argv = ["Xvfb", "-screen", "0", "1280x800x24", "-nolisten", "tcp", "-noreset"]
    wanted = os.environ.get("PELMORA_TEST_DISPLAY", "").lstrip(":")
    read_end, write_end = os.pipe()
    if wanted:
        argv.insert(1, f":{wanted}")
    argv += ["-displayfd", str(write_end)]
    with open(os.path.join(workdir, "xvfb.log"), "w") as log_file:
        processes.start("Xvfb", argv, pass_fds=(write_end,), stdout=log_file, stderr=log_file)
    os.close(write_end)
    with os.fdopen(read_end) as numbers:
        return ":" + read_line(numbers, WAIT_SECONDS, "Xvfb")


def start_session_bus(processes):
    child = processes.start(
        "session bus",
        ["dbus-daemon", "--session", "--nofork", "--print-address=1"],
        stdout=subprocess.PIPE,
        text=True,
    )
    return read_line(child.stdout, WAIT_SECONDS, "dbus-daemon")


# What the test does through AT-SPI.


def find(root, role, name):
    import pyatspi

    return pyatspi.findDescendant(root, lambda a: a.getRole() == role and a.name == name)


def states(accessible):
    return set(accessible.getState().getStates())


def do_action(accessible, action):
    interface = accessible.queryAction()
    names = [interface.getName(i) for i in range(interface.nActions)]
    if action not in names:
        raise Failure(f"{accessible.name!r} offers {names}, not {action!r}")
    interface.doAction(names.index(action))


def text_of(accessible):
    return accessible.queryText().getText(0, -1)


def expect(what, actual, expected):
    if actual != expected:
        raise Failure(f"{what}: expected {expected!r}, got {actual!r}")
    log(f"ok: {what} = {actual!r}")


def find_application(pyatspi):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name and app.name.lower() == "pelmora":
            return app
    return None


def operate(pyatspi, program):
    app = wait_for("pelmora on the accessibility bus", lambda: find_application(pyatspi))
    window = wait_for("its window", lambda: find(app, pyatspi.ROLE_FRAME, "Pelmora"))

    bits = {}
    for bit in range(8):
        box = wait_for(f"Bit {bit}", lambda: find(window, pyatspi.ROLE_CHECK_BOX, f"Bit {bit}"))
        expect(f"description of Bit {bit}", box.description, f"weight {1 << bit}")
        bits[bit] = box
    value = find(window, pyatspi.ROLE_TEXT, "CV Value:")
    if value is None:
        raise Failure("no text box named 'CV Value:'")
    labelled_by = [
        relation.getTarget(i)
        for relation in value.getRelationSet()
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
        for i in range(relation.getNTargets())
    ]
    expect("value box labelled by the label 'CV Value:'",
           any(t.getRole() == pyatspi.ROLE_LABEL and t.name == "CV Value:" for t in labelled_by),
           True)
    calculate = find(window, pyatspi.ROLE_RADIO_BUTTON, "Calculate CV Value")
    determine = find(window, pyatspi.ROLE_RADIO_BUTTON, "Determine CV Bits")
    evaluate = find(window, pyatspi.ROLE_PUSH_BUTTON, "Evaluate")
    exit_button = find(window, pyatspi.ROLE_PUSH_BUTTON, "Exit")
    for what, found in (("Calculate CV Value", calculate), ("Determine CV Bits", determine),
                        ("Evaluate", evaluate), ("Exit", exit_button)):
        if found is None:
            raise Failure(f"no control {what!r}")

    # Start: Calculate mode, value 0 and read-only, "Evaluate" unavailable.
    expect("value at start", text_of(value), "0")
    expect("value box read-only", pyatspi.STATE_READ_ONLY in states(value), True)
    expect("Calculate CV Value checked", pyatspi.STATE_CHECKED in states(calculate), True)
    expect("Evaluate available", pyatspi.STATE_SENSITIVE in states(evaluate), False)

    # Calculate mode: tick "Bit 7".
    do_action(bits[7], "Toggle")
    wait_for("Bit 7 checked", lambda: pyatspi.STATE_CHECKED in states(bits[7]))
    expect("value after ticking Bit 7", wait_for("128", lambda: text_of(value) == "128" and "128"),
           "128")

    # Determine mode.
    do_action(determine, "Toggle")
    wait_for("Determine CV Bits checked", lambda: pyatspi.STATE_CHECKED in states(determine))
    wait_for("the value box editable", lambda: pyatspi.STATE_READ_ONLY not in states(value))
    wait_for("Evaluate available", lambda: pyatspi.STATE_SENSITIVE in states(evaluate))
    expect("value on entering Determine mode", text_of(value), "")
    expect("Bit 7 cleared", pyatspi.STATE_CHECKED in states(bits[7]), False)

    # Type "1x30" as key events; the letter is refused. The pointer rests on the box, so the keys
    # reach the window without a window manager to give it the focus.
    x, y, width, height = value.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    pyatspi.Registry.generateMouseEvent(x + width // 2, y + height // 2, pyatspi.MOUSE_ABS)
    time.sleep(0.2)
    for key in "1x30":
        pyatspi.Registry.generateKeyboardEvent(0, key, pyatspi.KEY_STRING)
        time.sleep(0.05)
    expect("value typed", wait_for("the typed 130", lambda: text_of(value) == "130" and "130"),
           "130")

    do_action(evaluate, "Press")
    wait_for("Bit 7 and Bit 1 checked",
             lambda: all(pyatspi.STATE_CHECKED in states(bits[b]) for b in (7, 1)))
    checked = [f"Bit {b}" for b in range(7, -1, -1) if pyatspi.STATE_CHECKED in states(bits[b])]
    expect("bits after Evaluate", checked, ["Bit 7", "Bit 1"])
    expect("value kept", text_of(value), "130")

    # "Clear" empties the entry; "Evaluate" on nothing raises a message that speaks its title and
    # text, and its "OK" closes it.
    clear = find(window, pyatspi.ROLE_PUSH_BUTTON, "Clear")
    do_action(clear, "Press")
    wait_for("the entry emptied", lambda: text_of(value) == "")
    do_action(evaluate, "Press")
    alert = wait_for(
        "the message 'CV Value Required'",
        lambda: find(app, pyatspi.ROLE_ALERT, "CV Value Required"),
    )
    expect("message text", bool(find(alert, pyatspi.ROLE_LABEL, "Enter a value between 0 and 255")),
           True)
    do_action(find(alert, pyatspi.ROLE_PUSH_BUTTON, "OK"), "Press")
    wait_for("the message gone", lambda: find(app, pyatspi.ROLE_ALERT, "CV Value Required") is None)
    log("ok: message closed")

    # "Exit" ends the program.
    do_action(exit_button, "Press")
    try:
        expect("exit status", program.wait(WAIT_SECONDS), 0)
    except subprocess.TimeoutExpired:
        raise Failure("the program did not end on Exit")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--cmake", required=True)
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--config", default="")
    args = parser.parse_args()

    # What the desktop needs; without it there is nothing to test against.
    if importlib.util.find_spec("pyatspi") is None:
        skip(f"pyatspi is not importable by {sys.executable} (python3-pyatspi)")
    for tool in ("Xvfb", "dbus-daemon"):
        if shutil.which(tool) is None:
            skip(f"{tool} is not installed")
    launcher = find_bus_launcher()
    if launcher is None:
        skip("at-spi-bus-launcher is not installed (at-spi2-core)")

    def out_of_time(signum, frame):
        raise OutOfTime(f"gave up after {OVERALL_SECONDS} s")

    signal.signal(signal.SIGALRM, out_of_time)
    signal.signal(signal.SIGTERM, out_of_time)
    signal.alarm(OVERALL_SECONDS)

    processes = Processes()
    workdir = tempfile.mkdtemp(prefix="pelmora-a11y-")
    try:
        program_path = install(args.cmake, args.build_dir, args.config,
                               os.path.join(workdir, "prefix"))
        display = start_x_server(processes, workdir)
        bus = start_session_bus(processes)
        runtime = os.path.join(workdir, "runtime")
        os.mkdir(runtime, 0o700)
        os.environ.update(DISPLAY=display, DBUS_SESSION_BUS_ADDRESS=bus, XDG_RUNTIME_DIR=runtime)
        for variable in ("QT_SCALE_FACTOR", "WAYLAND_DISPLAY", "NO_AT_BRIDGE"):
            os.environ.pop(variable, None)
        processes.start("accessibility bus", [launcher, "--launch-immediately"])

        program_env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                           QT_ACCESSIBILITY="1")
        program = processes.start("pelmora", [program_path], env=program_env)

        import pyatspi  # only now: it connects to the buses set up above

        operate(pyatspi, program)
        log("PASSED")
        return 0
    except (Failure, OutOfTime, subprocess.TimeoutExpired) as problem:
        log(f"FAILED: {problem}")
        return 1
    finally:
        signal.alarm(0)
        processes.stop()
        shutil.rmtree(workdir, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
