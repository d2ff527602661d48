#!/usr/bin/env python3
"""Measures Pelmora against its toolkit's floor and reference programs, and writes
bench/RESULTS.md and bench/results.png.

Called by bench/run after the build; see there. The jobs live in their own modules: xsession
(the X server and D-Bus session), launches (shuffled rounds of launches, natively and under
Wine), inprocess (event cost and core operations), stats (ratios and their spread over runs),
machine (what the runs ran on), report and chart (the output).
"""

import argparse
import datetime
import json
import os
import signal
import sys
from pathlib import Path

import report
from chart import write_chart
from inprocess import core_bench, event_cost
from launches import log, race, wine_race
from machine import facts
from stats import EventTail, FileSize, PeakMemory, Ratio, events_over_runs, pooled, summarise
from xsession import Session

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent

PELMORA = "Pelmora (Qt)"
QT_FLOOR = "Qt floor"
GNOME = ", GNOME session"
BASELINE = "Pelmora (Qt), baseline"
EXE = "pelmora.exe"
WIN32_FLOOR = "Win32 floor"
WIN32_FLOOR_PLAIN = "Win32 floor, no manifest"

# What each row is, for the chart: Pelmora itself, a floor, or (any other row) a reference.
ROLES = {PELMORA: "pelmora", PELMORA + GNOME: "pelmora", EXE: "pelmora",
         QT_FLOOR: "floor", QT_FLOOR + GNOME: "floor", WIN32_FLOOR: "floor"}

# Every figure the report states over the runs, with its target where it has one (at most that
# much; met only if every run meets it). The ratio table lists the ratios, the target table every
# figure with a limit, and the chart draws the memory and event limits.
FIGURES = [
    Ratio("Pelmora / Qt floor, mapped", "startup", PELMORA, QT_FLOOR, "ms", 1.25),
    Ratio("Pelmora / Qt floor, drawn", "startup", PELMORA, QT_FLOOR, "drawn_ms", 1.25),
    Ratio("Pelmora / Qt floor, peak memory", "startup", PELMORA, QT_FLOOR, "hwm_kb", 1.05),
    Ratio("Pelmora / galculator, mapped", "startup", PELMORA, "galculator", "ms", 0.5),
    Ratio("Pelmora / galculator, drawn", "startup", PELMORA, "galculator", "drawn_ms", 0.5),
    Ratio("Pelmora / xcalc, mapped", "startup", PELMORA, "xcalc", "ms"),
    Ratio("Pelmora / xcalc, drawn", "startup", PELMORA, "xcalc", "drawn_ms"),
    Ratio("Pelmora / Qt floor, both in a GNOME session, mapped", "startup", PELMORA + GNOME,
          QT_FLOOR + GNOME, "ms"),
    Ratio("Pelmora / Qt floor, both in a GNOME session, drawn", "startup", PELMORA + GNOME,
          QT_FLOOR + GNOME, "drawn_ms"),
    Ratio("Pelmora / baseline, mapped", "startup", PELMORA, BASELINE, "ms"),
    Ratio("Pelmora / baseline, drawn", "startup", PELMORA, BASELINE, "drawn_ms"),
    Ratio("Pelmora / baseline, peak memory", "startup", PELMORA, BASELINE, "hwm_kb"),
    Ratio("pelmora.exe / Win32 floor, mapped", "wine", EXE, WIN32_FLOOR, "ms", 1.25),
    Ratio("pelmora.exe / Win32 floor, drawn", "wine", EXE, WIN32_FLOOR, "drawn_ms", 1.25),
    Ratio("pelmora.exe / Win32 floor, peak memory", "wine", EXE, WIN32_FLOOR, "hwm_kb", 1.05),
    Ratio("pelmora.exe / Win32 floor without manifest, peak memory", "wine", EXE,
          WIN32_FLOOR_PLAIN, "hwm_kb"),
    Ratio("pelmora.exe / notepad, mapped", "wine", EXE, "notepad", "ms"),
    PeakMemory("Peak memory with the window shown (highest launch of each run)", PELMORA, 30),
    EventTail("99th percentile, painted", "painted_p99_us", 50),
    FileSize(EXE, 300),
]

STARTUP_NOTE = ("gnome-calculator is a single-instance D-Bus application: each launch is stopped "
                "and reaped before the next, so every launch starts a fresh process that owns "
                "its bus name. The two *GNOME session* rows are the same Pelmora and floor "
                "binaries with `XDG_CURRENT_DESKTOP=GNOME`, where Qt loads its GTK 3 platform "
                "theme (`qt6-gtk-platformtheme`, which `bench/run` installs, as a desktop "
                "installing Qt's recommended packages has it); they have no target, and their "
                "memory is still growing at the settle time (see *GNOME sessions* below).")


def parse_args():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=str(ROOT / "build" / "bench"))
    parser.add_argument("--exe", default=os.environ.get("PELMORA_EXE",
                                                        str(ROOT / "build/win32/app/pelmora.exe")))
    parser.add_argument("--win32-floors", default=str(ROOT / "build/win32floor"),
                        help="where floor.exe and floor_plain.exe were built")
    parser.add_argument("--baseline", help="an earlier build of Pelmora to race against")
    parser.add_argument("--repeat", type=int, default=3, help="whole benchmark runs")
    parser.add_argument("--launches", type=int, default=20)
    parser.add_argument("--warmups", type=int, default=2)
    parser.add_argument("--settle", type=int, default=500)
    parser.add_argument("--events", type=int, default=100_000)
    parser.add_argument("--display-from", type=int, default=60)
    parser.add_argument("--seed", type=int, default=6)
    parser.add_argument("--out", default=str(HERE))
    parser.add_argument("--only", action="append",
                        help="a start-up program to race, by its row name; repeat for more")
    parser.add_argument("--from-json", help="rewrite the report from an earlier results.json")
    return parser.parse_args()


def startup_programs(args, build):
    pelmora = str(build / "app" / "pelmora")
    programs = {
        PELMORA: [pelmora],
        QT_FLOOR: [str(build / "bench" / "pelmora_qt_floor")],
        "xcalc": ["xcalc"],
        "galculator": ["galculator"],
        "gnome-calculator": ["gnome-calculator"],
    }
    gnome = {"XDG_CURRENT_DESKTOP": "GNOME"}
    for name in (PELMORA, QT_FLOOR):
        programs[name + GNOME] = {"cmd": programs[name], "env": gnome}
    if args.baseline:
        programs[BASELINE] = [str(Path(args.baseline).resolve())]
    if args.only:
        programs = {k: v for k, v in programs.items() if k in args.only}
    return programs


def windows_programs(args):
    programs = {}
    floors = Path(args.win32_floors)
    for name, path in ((EXE, args.exe), (WIN32_FLOOR, floors / "floor.exe"),
                       (WIN32_FLOOR_PLAIN, floors / "floor_plain.exe")):
        if Path(path).exists():
            programs[name] = Path(path).resolve()
    if programs:
        programs["notepad"] = "notepad"
    return programs


def load_average():
    return Path("/proc/loadavg").read_text().split()[0]


def measure_once(args, build, seed):
    mapwait = build / "bench" / "pelmora_mapwait"
    run = {"started": datetime.datetime.now(datetime.timezone.utc).strftime("%H:%M UTC"),
           "load": {"start": load_average()}}
    with Session(args.display_from) as session:
        log(f"start-up race on :{session.display}")
        run["startup"] = race(startup_programs(args, build), mapwait, session.env, args.launches,
                              args.warmups, args.settle, seed)
        windows = windows_programs(args)
        if EXE in windows:
            run["wine"], run["wine_note"] = wine_race(
                windows, mapwait, session, args.launches, args.warmups, args.settle, seed,
                build / "wineprefix")
        else:
            run["wine"] = None
            run["wine_note"] = f"no Win32 build at `{os.path.relpath(args.exe, ROOT)}`"
    log("event cost")
    run["events"] = event_cost(build / "bench" / "pelmora_event_cost", args.events)
    log("core operations")
    run["core"] = core_bench(build / "bench" / "pelmora_core_bench")
    run["load"]["end"] = load_average()
    return run


def main():
    args = parse_args()
    # Stopped from outside: still close the X server and the bus it started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    build = Path(args.build).resolve()
    saved_path = build / "bench" / "results.json"

    if args.from_json:
        # Only the report again, from earlier figures (to change the text around them).
        try:
            saved = json.loads(Path(args.from_json).read_text())
            info, runs, exe_sizes, run_args = (saved["info"], saved["runs"], saved["exe_sizes"],
                                               saved["args"])
        except (OSError, ValueError, KeyError, TypeError) as error:
            sys.exit(f"bench: {args.from_json} holds no figures of bench/measure.py ({error!r})")
    else:
        info = facts(datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC"))
        exe_sizes = {name: Path(path).stat().st_size
                     for name, path in windows_programs(args).items() if name != "notepad"}
        run_args = vars(args)
        runs = []
        for i in range(args.repeat):
            log(f"run {i + 1} of {args.repeat}")
            runs.append(measure_once(args, build, args.seed + i))
            # Kept after every run, so that an interrupted series still has its figures.
            saved_path.write_text(json.dumps({"info": info, "args": run_args, "runs": runs,
                                              "exe_sizes": exe_sizes}, indent=1))

    startup = summarise(pooled(runs, "startup"), QT_FLOOR, ROLES)
    wine_launches = pooled(runs, "wine")
    wine = summarise(wine_launches, WIN32_FLOOR, ROLES) if wine_launches else None
    notes = {"startup": STARTUP_NOTE, "wine": runs[0].get("wine_note")}
    if BASELINE in startup:
        notes["baseline"] = (f"*{BASELINE}* is an earlier build of Pelmora (`--baseline`), "
                             "launched in the same rounds, for before-and-after figures.")
    result = report.Report(
        info=info, args=run_args, runs=runs, startup=startup, wine=wine,
        figures=FIGURES,
        names={"qt_floor": QT_FLOOR, "win32_floor": WIN32_FLOOR,
               "win32_floor_plain": WIN32_FLOOR_PLAIN},
        exe_sizes=exe_sizes, notes=notes)
    out = Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    report.write_results(out / "RESULTS.md", result)
    limits = {figure.unit: figure.limit for figure in FIGURES if figure.unit and figure.limit}
    write_chart(out / "results.png", startup, wine, [
        {"event": e["event"], **{k: v["median"] for k, v in e.items() if k.endswith("_us")}}
        for e in events_over_runs(runs)], limits)
    log("wrote", out / "RESULTS.md", "and", out / "results.png")


if __name__ == "__main__":
    main()
