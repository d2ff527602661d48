"""bench/RESULTS.md, written section by section.

Each section is a function that takes the Report and returns its lines; SECTIONS lists them in
order, so a new measurement adds its own section without touching the others. The figures come
from measure.py; the facts about the machine from machine.py.
"""

import statistics
from dataclasses import dataclass, field
from pathlib import Path

from stats import Ratio, events_over_runs

HERE = Path(__file__).resolve().parent
# Written by hand from profiles and other measurements, copied below the figures in this order.
HANDWRITTEN = ["findings.md", "web.md"]


@dataclass
class Report:
    """Everything the sections draw on."""

    info: dict
    args: dict
    runs: list  # one dict per run: startup, wine, events, core, load, started
    startup: dict  # per-program summaries over every run's launches
    wine: dict | None
    figures: list  # what the ratio and target tables state: Ratio, PeakMemory, EventTail, FileSize
    names: dict  # the floors' row names: qt_floor, win32_floor, win32_floor_plain
    exe_sizes: dict = field(default_factory=dict)
    notes: dict = field(default_factory=dict)


def fmt_ms(v):
    return f"{v:.1f}"


def fmt_spread(figures, digits):
    if figures is None:
        return "-"
    f = f"{{:.{digits}f}}"
    runs = ", ".join(f.format(v) for v in figures["runs"])
    if len(figures["runs"]) == 1:
        return f.format(figures["median"])
    return (f"{f.format(figures['median'])} ({f.format(figures['min'])}-"
            f"{f.format(figures['max'])}; runs: {runs})")


def section_header(r):
    runs = len(r.runs)
    return [
        "# Pelmora benchmark",
        "",
        f"Written by `bench/run` on {r.info['date']}; run it again to regenerate this file and "
        f"`results.png`. The whole benchmark ran {runs} time{'s' if runs != 1 else ''}. Ratios "
        "are taken launch by launch within a round (both programs started in the same "
        "shuffled round), the median of those is each run's ratio, and the tables give the "
        "median over the runs with the lowest and highest run. A target counts as met only if "
        "every run meets it.",
        "",
        "![Start-up, memory and event cost](results.png)",
    ]


def section_machine(r):
    L = ["## Machine and versions", "", "| | |", "|---|---|"]
    for key, label in (("cpu", "CPU"), ("memory", "Memory"), ("system", "System"),
                       ("commit", "Pelmora commit")):
        L.append(f"| {label} | {r.info[key]} |")
    for key, value in r.info["versions"].items():
        L.append(f"| {key} | {value} |")
    L += ["", "Load on the machine (`/proc/loadavg`, 1-minute average) as each run started "
          "and ended; the ratios are meant to hold up under it, the absolute times are not.", "",
          "| Run | Started | Load at start | Load at end |", "|---|---|---:|---:|"]
    for i, run in enumerate(r.runs, 1):
        load = run.get("load", {})
        L.append(f"| {i} | {run.get('started', '?')} | {load.get('start', '?')} | "
                 f"{load.get('end', '?')} |")
    return L


def fmt_ratio(s, label, digits=2, spread_too=False):
    """A program's ratio to the floor, round by round, from its summary; blank if there is none."""
    if f"{label}_median" not in s:
        return ""
    median = f"{s[label + '_median']:.{digits}f}"
    if spread_too:
        return f"{median} ({s[label + '_p25']:.{digits}f}-{s[label + '_p75']:.{digits}f})"
    return median


def program_table(summaries):
    """One row per program, the same columns natively and under Wine; a note for rows whose
    window was still drawing when the settle time ran out."""
    L = ["| Program | Mapped, median (ms) | p25-p75 (ms) | min-max (ms) | Mapped / floor "
         "(median, p25-p75) | Drawn, median (ms) | Drawn / floor | Peak RSS (MiB, median) | "
         "Peak RSS / floor | Peak RSS at map (MiB) | PSS (MiB) | Private (MiB) | Window |",
         "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|"]
    still = []
    for name, s in summaries.items():
        drawn = fmt_ms(s["drawn_median_ms"]) if s.get("drawn_median_ms") else "-"
        if s.get("still_drawing"):
            drawn += "*"
            still.append(f"{name} ({s['still_drawing']} of {s['n']})")
        L.append(f"| {name} | {fmt_ms(s['median_ms'])} | {fmt_ms(s['p25_ms'])}-"
                 f"{fmt_ms(s['p75_ms'])} | {fmt_ms(s['min_ms'])}-{fmt_ms(s['max_ms'])} | "
                 f"{fmt_ratio(s, 'ratio', spread_too=True)} | {drawn} | "
                 f"{fmt_ratio(s, 'drawn_ratio')} | {s['median_mib']:.1f} | "
                 f"{fmt_ratio(s, 'mem_ratio', digits=3)} | {s['median_mib_at_map']:.1f} | "
                 f"{s['median_pss_mib']:.1f} | {s['median_private_mib']:.1f} | {s['window']} |")
    if still:
        L += ["", "\\* Still drawing when the settle time ran out in some launches ("
              + ", ".join(still) + "); there *drawn* is the last drawing seen."]
    return L


def section_startup(r):
    a = r.args
    floor = r.names["qt_floor"]
    L = ["## Start-up and memory", "",
         f"Each program was launched {a['launches']} times per run after {a['warmups']} warm-up "
         "rounds, in rounds in which each program starts once (order shuffled per round), on "
         "a private Xvfb server (1280x800x24, no window manager) with one shared D-Bus "
         "session bus and a scratch home directory. Time is from just before `fork()` to the "
         "server's MapNotify for the program's first top-level window "
         "(`bench/mapwait.cpp`, CLOCK_MONOTONIC, no polling). *Drawn* is the last drawing "
         "inside that window (the server's DAMAGE reports) before the window stayed "
         "unchanged for 150 ms: when the user sees the finished window. Memory is the "
         f"process's peak resident set (VmHWM) {a['settle']} ms after the map, when the "
         "window has been painted; PSS is its proportional share and *Private* what no "
         "other process shares, both at the same moment. "
         f"**{floor}** is the floor: `bench/QtFloor.cpp`, one window of Pelmora's size with one "
         "label in the window's font (Arial, 8.25 points) on the same Qt and platform plugin, "
         "nothing else. The figures pool every run's launches; the ratio columns are to the "
         "floor, round by round.", ""]
    L += program_table(r.startup)
    for note in ("baseline", "startup"):
        if r.notes.get(note):
            L += ["", r.notes[note]]
    return L


def section_ratios(r):
    L = ["## Ratios over the runs", "",
         "Each run's ratio is the median of its launch-by-launch ratios; below, the median over "
         "the runs, the lowest and highest run in brackets, then every run.", "",
         "| Ratio | Median over runs (lowest-highest; each run) | Target |",
         "|---|---|---|"]
    for figure in r.figures:
        if not isinstance(figure, Ratio):
            continue
        target = f"≤ {figure.limit:g}" if figure.limit is not None else "reference"
        for label, figures in figure.rows(r.runs, r.exe_sizes):
            L.append(f"| {label} | {fmt_spread(figures, figure.digits)} | {target} |")
    return L


def section_wine(r):
    L = ["## Win32 build under Wine", ""]
    if not r.wine:
        return L + [f"Not measured: {r.notes.get('wine')}."]
    a = r.args
    sizes = ", ".join(f"`{n}` {size / 1024:.0f} KB" for n, size in r.exe_sizes.items())
    L += [f"{sizes}. {a['launches']} launches each per run after {a['warmups']} warm-up "
          "rounds, taking turns under one persistent wineserver on the same Xvfb server. "
          f"**{r.names['win32_floor']}** is the floor: `bench/win32floor/Win32Floor.cpp`, one "
          "window of Pelmora's size with one static label, built with the same MinGW-w64 "
          "toolchain file and flags, and carrying pelmora.exe's application manifest "
          "(configured from the same template, `packaging/windows/pelmora.manifest.in`: "
          "version 6 of the common controls, per-monitor DPI awareness). "
          f"*{r.names['win32_floor_plain']}* is the same window without a manifest, and Wine's "
          "`notepad` a program of Wine's own; both are reference rows.", ""]
    return L + program_table(r.wine)


def section_events(r):
    events = events_over_runs(r.runs)
    L = ["## Event cost inside the process", ""]
    if events:
        L += [f"Release build on Qt's offscreen platform (`bench/EventCost.cpp`), "
              f"{events[0]['count']:,} events of each kind per run, each a real mouse click "
              "delivered through Qt to the real window and timed on its own with "
              "`steady_clock`. *Handled*: the click has been delivered and the widgets hold the "
              "new state. *Painted*: the repaint it caused has also run. Median over the runs, "
              "lowest and highest run in brackets.", "",
              "| Event | Handled median (µs) | Handled p99 (µs) | Painted median (µs) | "
              "Painted p99 (µs) | Painted max (µs) |",
              "|---|---:|---:|---:|---:|---:|"]

        def cell(f):
            return f"{f['median']:.1f} ({f['min']:.1f}-{f['max']:.1f})"

        for e in events:
            L.append(f"| {e['event']} | {cell(e['handled_median_us'])} | "
                     f"{cell(e['handled_p99_us'])} | {cell(e['painted_median_us'])} | "
                     f"{cell(e['painted_p99_us'])} | {cell(e['painted_max_us'])} |")
    L += ["", "Core operations (Google Benchmark, `bench/CoreBench.cpp`, median of 5 "
          "repetitions in each run; median and range over the runs):", "",
          "| Operation | CPU time | Range over runs |", "|---|---:|---:|"]
    cores = [run["core"] for run in r.runs if run.get("core")]
    for name in (cores[0] if cores else {}):
        values = [c[name]["median"] for c in cores if name in c]
        unit = cores[0][name]["unit"]
        L.append(f"| `{name}` | {statistics.median(values):.2f} {unit} | "
                 f"{min(values):.2f}-{max(values):.2f} {unit} |")
    return L


def section_targets(r):
    L = ["## Targets", "", "A target is met only if every run meets it.", "",
         "| Target | Measured (median over runs; lowest-highest) | Met |", "|---|---|---|"]
    for figure in r.figures:
        if figure.limit is None:
            continue
        unit = f" {figure.unit}" if figure.unit else ""
        for label, figures in figure.rows(r.runs, r.exe_sizes):
            text = f"{label} ≤ {figure.limit:g}{unit}"
            if figures is None:
                L.append(f"| {text} | not measured | |")
                continue
            held = sum(v <= figure.limit for v in figures["runs"])
            if held == len(figures["runs"]):
                verdict = "yes"
            elif held:
                verdict = f"**no** (met in {held} of {len(figures['runs'])} runs)"
            else:
                verdict = "**no**"
            L.append(f"| {text} | {fmt_spread(figures, figure.digits)}{unit} | {verdict} |")
    return L


def section_handwritten(_r):
    L = []
    for name in HANDWRITTEN:
        if (HERE / name).exists():
            L += (HERE / name).read_text().rstrip().splitlines() + [""]
    return L[:-1]


SECTIONS = [section_header, section_machine, section_startup, section_ratios, section_wine,
            section_events, section_targets, section_handwritten]


def write_results(path, report, sections=SECTIONS):
    lines = []
    for section in sections:
        part = section(report)
        if part:
            lines += part + [""]
    Path(path).write_text("\n".join(lines))
