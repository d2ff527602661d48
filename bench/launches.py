"""Launches: programs started in shuffled rounds on the session's X server, natively or under Wine."""

import json
import random
import shutil
import subprocess
import sys
import time


def log(*args):
    print("bench:", *args, file=sys.stderr, flush=True)


def launch(mapwait, command, env, settle_ms):
    """One start: time to the first mapped window, to its last drawing, and peak memory."""
    if isinstance(command, dict):
        env = dict(env, **command["env"])
        command = command["cmd"]
    for _ in range(2):
        out = subprocess.run([str(mapwait), "--settle", str(settle_ms), "--", *command],
                             capture_output=True, text=True, env=env, timeout=120)
        if "cannot open the display" not in out.stderr:
            break
        log("the display refused a connection; once more")
        time.sleep(1)
    if out.returncode != 0:
        raise RuntimeError(f"{command[0]}: {out.stderr.strip().splitlines()[-1:]}")
    # Let the server tidy up after the program before the next one starts.
    time.sleep(0.15)
    return json.loads(out.stdout)


def race(programs, mapwait, env, launches, warmups, settle_ms, seed):
    """Round-robin launches; the order within each round is shuffled with a fixed seed."""
    rng = random.Random(seed)
    results = {name: [] for name in programs}
    rounds = warmups + launches
    for r in range(rounds):
        order = list(programs)
        rng.shuffle(order)
        for name in order:
            try:
                sample = launch(mapwait, programs[name], env, settle_ms)
            except RuntimeError as error:
                # A fresh Wine prefix may still be settling during the warm-up rounds.
                if r >= warmups:
                    raise
                log("warm-up launch failed:", error)
                continue
            if r >= warmups:
                sample["round"] = r - warmups
                results[name].append(sample)
        log(f"round {r + 1}/{rounds}" + (" (warm-up)" if r < warmups else ""),
            " ".join(f"{n}={results[n][-1]['ms']:.0f}ms" for n in programs if results[n]))
    return results


def quiet(*command, env):
    # No pipes: Wine's helper processes outlive the command and would hold them open.
    subprocess.run(command, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=600)


def wine_race(programs, mapwait, session, launches, warmups, settle_ms, seed, prefix):
    """The same race for Windows programs, under one warm wineserver.

    programs maps a name to what `wine` is given: a path to an .exe or one of Wine's own programs.
    """
    wine = shutil.which("wine") or shutil.which("wine-stable")
    wineserver = shutil.which("wineserver") or shutil.which("wineserver-stable")
    if not wine or not wineserver:
        return None, "Wine is not installed"
    env = dict(session.env, WINEPREFIX=str(prefix), WINEDEBUG="-all",
               WINEDLLOVERRIDES="mscoree,mshtml=")
    # Created, or brought up to date with the installed Wine, before any launch is timed: an
    # update would otherwise run inside a launch and show a window of its own.
    log("preparing the Wine prefix", prefix)
    quiet(wine, "wineboot", "--update" if (prefix / "system.reg").exists() else "--init", env=env)
    quiet(wineserver, "-w", env=env)
    # One server for all launches, kept running between them.
    quiet(wineserver, "-p", env=env)
    try:
        commands = {name: [wine, str(target)] for name, target in programs.items()}
        results = race(commands, mapwait, env, launches, warmups, settle_ms, seed)
    finally:
        quiet(wineserver, "-k", env=env)
    return results, None
