#!/usr/bin/env python3
"""Measures Pelmora against reference programs and writes bench/RESULTS.md and bench/results.png.

Called by bench/run after the build; see there. Start-up is measured on a private Xvfb server with
bench's own launcher (pelmora_mapwait); the programs take turns, one launch each per round, so
that whatever else the machine does hits all of them alike.
"""

import argparse
import datetime
import json
import os
import platform
import random
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent


def log(*args):
    print("bench:", *args, file=sys.stderr, flush=True)


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(p * (len(ordered) - 1) + 0.5))]


def package_version(name):
    out = subprocess.run(["dpkg-query", "-W", "-f=${Version}", name],
                         capture_output=True, text=True)
    return out.stdout.strip() if out.returncode == 0 else "not installed"


# ---------------------------------------------------------------------------------------------
# The X server and the session the programs run in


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


# ---------------------------------------------------------------------------------------------
# Start-up: time to the first mapped top-level window, peak memory with it shown


def launch(mapwait, command, env, settle_ms):
    if isinstance(command, dict):
        env = dict(env, **command["env"])
        command = command["cmd"]
    for attempt in range(2):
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
            sample = launch(mapwait, programs[name], env, settle_ms)
            if r >= warmups:
                sample["round"] = r - warmups
                results[name].append(sample)
        log(f"round {r + 1}/{rounds}" + (" (warm-up)" if r < warmups else ""),
            " ".join(f"{n}={results[n][-1]['ms']:.0f}ms" for n in programs if results[n]))
    return results


def summarise(results, reference):
    summary = {}
    for name, samples in results.items():
        ms = [s["ms"] for s in samples]
        mib = [s["hwm_kb"] / 1024 for s in samples]
        drawn = [s["drawn_ms"] for s in samples if s.get("drawn_ms", -1) >= 0]
        entry = {
            "median_ms": statistics.median(ms),
            "drawn_median_ms": statistics.median(drawn) if drawn else None,
            "drawn_p25_ms": percentile(drawn, 0.25) if drawn else None,
            "drawn_p75_ms": percentile(drawn, 0.75) if drawn else None,
            "still_drawing": sum(1 for s in samples if s.get("still_drawing")),
            "p25_ms": percentile(ms, 0.25),
            "p75_ms": percentile(ms, 0.75),
            "min_ms": min(ms),
            "max_ms": max(ms),
            "median_mib": statistics.median(mib),
            "max_mib": max(mib),
            "median_mib_at_map": statistics.median(s["hwm_kb_at_map"] / 1024 for s in samples),
            "median_pss_mib": statistics.median(s.get("pss_kb", 0) / 1024 for s in samples),
            "median_private_mib": statistics.median(s.get("private_kb", 0) / 1024 for s in samples),
            "n": len(samples),
            "window": f'{samples[0]["width"]}x{samples[0]["height"]}',
        }
        if reference and reference in results:
            ref = {s["round"]: s["ms"] for s in results[reference]}
            ratios = [s["ms"] / ref[s["round"]] for s in samples if s["round"] in ref]
            entry["ratio_median"] = statistics.median(ratios)
            entry["ratio_p25"] = percentile(ratios, 0.25)
            entry["ratio_p75"] = percentile(ratios, 0.75)
            ref_drawn = {s["round"]: s.get("drawn_ms", -1) for s in results[reference]}
            drawn_ratios = [s["drawn_ms"] / ref_drawn[s["round"]] for s in samples
                            if s.get("drawn_ms", -1) > 0 and ref_drawn.get(s["round"], -1) > 0]
            entry["drawn_ratio_median"] = (statistics.median(drawn_ratios) if drawn_ratios
                                           else None)
        summary[name] = entry
    return summary


# ---------------------------------------------------------------------------------------------
# Wine: pelmora.exe against Wine's own notepad under one warm wineserver


def quiet(*command, env):
    # No pipes: Wine's helper processes outlive the command and would hold them open.
    subprocess.run(command, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=600)


def wine_race(exe, mapwait, session, launches, warmups, settle_ms, seed, prefix):
    wine = shutil.which("wine") or shutil.which("wine-stable")
    wineserver = shutil.which("wineserver") or shutil.which("wineserver-stable")
    if not wine or not wineserver:
        return None, "Wine is not installed"
    env = dict(session.env, WINEPREFIX=str(prefix), WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
    if not (prefix / "system.reg").exists():
        log("creating the Wine prefix", prefix)
        quiet(wine, "wineboot", "--init", env=env)
        quiet(wineserver, "-w", env=env)
    # One server for all launches, kept running between them.
    quiet(wineserver, "-p", env=env)
    try:
        programs = {"pelmora.exe": [wine, str(exe)], "notepad": [wine, "notepad"]}
        results = race(programs, mapwait, env, launches, warmups, settle_ms, seed)
    finally:
        quiet(wineserver, "-k", env=env)
    return results, None


# ---------------------------------------------------------------------------------------------
# Inside the process


def event_cost(binary, events):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    out = subprocess.run([str(binary), str(events)], capture_output=True, text=True, env=env,
                         check=True)
    return [json.loads(line) for line in out.stdout.splitlines() if line.startswith("{")]


def core_bench(binary):
    out = subprocess.run([str(binary), "--benchmark_format=json", "--benchmark_repetitions=5",
                          "--benchmark_report_aggregates_only=true"],
                         capture_output=True, text=True, check=True)
    data = json.loads(out.stdout)
    rows = {}
    for b in data["benchmarks"]:
        if b.get("aggregate_name") in ("median", "stddev"):
            rows.setdefault(b["run_name"], {})[b["aggregate_name"]] = b["cpu_time"]
            rows[b["run_name"]]["unit"] = b["time_unit"]
    return rows


# ---------------------------------------------------------------------------------------------
# Report


def machine():
    cpu = "unknown"
    for line in Path("/proc/cpuinfo").read_text().splitlines():
        if line.startswith("model name"):
            cpu = line.split(":", 1)[1].strip()
            break
    mem = Path("/proc/meminfo").read_text().splitlines()[0].split()[1]
    debian = Path("/etc/debian_version").read_text().strip() if Path(
        "/etc/debian_version").exists() else "?"
    commit = subprocess.run(["git", "-C", str(ROOT), "rev-parse", "--short", "HEAD"],
                            capture_output=True, text=True).stdout.strip()
    dirty = subprocess.run(["git", "-C", str(ROOT), "status", "--porcelain", "--untracked-files=no"],
                           capture_output=True, text=True).stdout.strip()
    return {
        "cpu": f"{cpu}, {os.cpu_count()} cores",
        "memory": f"{int(mem) // 1024} MiB",
        "system": f"Debian {debian}, Linux {platform.release()}",
        "commit": commit + (" (with local changes)" if dirty else ""),
    }


def fmt_ms(v):
    return f"{v:.1f}"


def write_chart(path, startup, wine, events):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    panels = 3 if events else 2
    fig, axes = plt.subplots(1, panels, figsize=(4.6 * panels, 5))
    names = list(startup)
    if wine:
        names += list(wine)
    stats = dict(startup, **(wine or {}))
    colours = ["#2e7d32" if n.startswith("Pelmora") or n == "pelmora.exe" else "#78909c"
               for n in names]

    ax = axes[0]
    med = [stats[n]["median_ms"] for n in names]
    err = [[stats[n]["median_ms"] - stats[n]["p25_ms"] for n in names],
           [stats[n]["p75_ms"] - stats[n]["median_ms"] for n in names]]
    ax.bar(names, med, yerr=err, capsize=4, color=colours, label="mapped")
    drawn = [stats[n].get("drawn_median_ms") or 0 for n in names]
    top = max(m + e for m, e in zip(med, err[1])) * 1.3
    ax.set_ylim(0, top)
    ax.scatter(names, [min(d, top * 0.97) for d in drawn], marker="_", s=600, color="#c62828",
               zorder=3, label="drawn")
    for i, d in enumerate(drawn):
        if d > top:  # off the scale: say where
            ax.annotate(f"drawn {d:.0f}", (i, top * 0.97), ha="center", va="top", fontsize=7,
                        color="#c62828")
    ax.set_title("Start-up: window mapped (bars, p25-p75)\nand drawn (red), medians")
    ax.legend(fontsize=8, loc="upper left")
    ax.set_ylabel("ms")
    plt.setp(ax.get_xticklabels(), rotation=30, ha="right")
    for i, v in enumerate(med):
        ax.annotate(f"{v:.0f}", (i, v + err[1][i]), ha="center", va="bottom", fontsize=8)

    ax = axes[1]
    mib = [stats[n]["median_mib"] for n in names]
    pss = [stats[n].get("median_pss_mib", 0) for n in names]
    ax.bar(names, mib, color=colours)
    ax.bar(names, pss, width=0.35, color="#263238", label="of which PSS")
    ax.axhline(30, color="#c62828", linestyle="--", linewidth=1, label="target 30 MiB")
    ax.set_title("Peak resident memory with the window\nshown (median; dark: proportional share)")
    ax.set_ylabel("MiB")
    plt.setp(ax.get_xticklabels(), rotation=30, ha="right")
    ax.legend(fontsize=8)
    for i, v in enumerate(mib):
        ax.annotate(f"{v:.1f}", (i, v), ha="center", va="bottom", fontsize=8)

    if events:
        ax = axes[2]
        labels, p50, p99 = [], [], []
        for e in events:
            for stage in ("handled", "painted"):
                labels.append(f"{e['event']}\n{stage}")
                p50.append(e[f"{stage}_median_us"])
                p99.append(e[f"{stage}_p99_us"])
        x = range(len(labels))
        ax.bar([i - 0.2 for i in x], p50, width=0.4, label="median", color="#66bb6a")
        ax.bar([i + 0.2 for i in x], p99, width=0.4, label="99th percentile", color="#2e7d32")
        ax.axhline(50, color="#c62828", linestyle="--", linewidth=1, label="target 50 µs")
        ax.set_xticks(list(x))
        ax.set_xticklabels(labels, fontsize=7)
        ax.set_title("Pelmora event cost (offscreen)")
        ax.set_ylabel("µs")
        ax.legend(fontsize=8)

    fig.tight_layout()
    fig.savefig(path, dpi=100)


def write_results(path, args, info, startup, startup_note, wine, wine_note, exe_size, events,
                  core, pelmora_name):
    L = []
    L.append("# Pelmora benchmark")
    L.append("")
    L.append(f"Written by `bench/run` on {info['date']}; run it again to regenerate this file and "
             "`results.png`. Figures come from one run; the ratios to `xcalc` are taken launch "
             "by launch within a round, then the median of those ratios is given.")
    L.append("")
    L.append("![Start-up, memory and event cost](results.png)")
    L.append("")
    L.append("## Machine and versions")
    L.append("")
    L.append("| | |")
    L.append("|---|---|")
    for key, label in (("cpu", "CPU"), ("memory", "Memory"), ("system", "System"),
                       ("commit", "Pelmora commit")):
        L.append(f"| {label} | {info[key]} |")
    for key, value in info["versions"].items():
        L.append(f"| {key} | {value} |")
    L.append("")
    L.append("## Start-up and memory")
    L.append("")
    L.append(f"Each program was launched {args.launches} times after {args.warmups} warm-up "
             "rounds, in rounds in which each program starts once (order shuffled per round), on "
             "a private Xvfb server (1280x800x24, no window manager) with one shared D-Bus "
             "session bus and a scratch home directory. Time is from just before `fork()` to the "
             "server's MapNotify for the program's first top-level window "
             "(`bench/mapwait.cpp`, CLOCK_MONOTONIC, no polling). *Drawn* is the last drawing "
             "inside that window (the server's DAMAGE reports) before the window stayed "
             "unchanged for 150 ms: when the user sees the finished window. Memory is the "
             f"process's peak resident set (VmHWM) {args.settle} ms after the map, when the "
             "window has been painted; PSS is its proportional share and *Private* what no "
             "other process shares, both at the same moment (these two depend on what else "
             "on the machine maps the same libraries at the time).")
    L.append("")
    L.append("| Program | Mapped, median (ms) | p25-p75 (ms) | min-max (ms) | Ratio to xcalc "
             "(median, p25-p75) | Drawn, median (ms) | Drawn, ratio to xcalc | "
             "Peak RSS (MiB, median) | Peak RSS at map (MiB) | PSS (MiB) | Private (MiB) | "
             "Window |")
    L.append("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|")
    still = []
    for name, s in startup.items():
        ratio = (f"{s['ratio_median']:.2f} ({s['ratio_p25']:.2f}-{s['ratio_p75']:.2f})"
                 if "ratio_median" in s else "")
        drawn = fmt_ms(s["drawn_median_ms"]) if s.get("drawn_median_ms") else "-"
        if s.get("still_drawing"):
            drawn += "*"
            still.append(f"{name} ({s['still_drawing']} of {s['n']})")
        drawn_ratio = f"{s['drawn_ratio_median']:.2f}" if s.get("drawn_ratio_median") else ""
        L.append(f"| {name} | {fmt_ms(s['median_ms'])} | {fmt_ms(s['p25_ms'])}-"
                 f"{fmt_ms(s['p75_ms'])} | {fmt_ms(s['min_ms'])}-{fmt_ms(s['max_ms'])} | {ratio} "
                 f"| {drawn} | {drawn_ratio} | {s['median_mib']:.1f} | "
                 f"{s['median_mib_at_map']:.1f} | {s['median_pss_mib']:.1f} | "
                 f"{s['median_private_mib']:.1f} | {s['window']} |")
    if still:
        L.append("")
        L.append("\\* Still drawing when the settle time ran out in some launches ("
                 + ", ".join(still) + "); there *drawn* is the last drawing seen.")
    if startup_note:
        L.append("")
        L.append(startup_note)
    L.append("")
    L.append("## Win32 build under Wine")
    L.append("")
    if wine:
        L.append(f"`pelmora.exe` ({exe_size / 1024:.0f} KB) against Wine's `notepad`, "
                 f"{args.launches} launches each after {args.warmups} warm-up rounds, taking turns "
                 "under one persistent wineserver on the same Xvfb server.")
        L.append("")
        L.append("| Program | Start-up median (ms) | p25-p75 (ms) | min-max (ms) | Ratio to notepad "
                 "(median) | Peak RSS (MiB, median) |")
        L.append("|---|---:|---:|---:|---:|---:|")
        for name, s in wine.items():
            ratio = f"{s['ratio_median']:.2f}" if "ratio_median" in s else ""
            L.append(f"| {name} | {fmt_ms(s['median_ms'])} | {fmt_ms(s['p25_ms'])}-"
                     f"{fmt_ms(s['p75_ms'])} | {fmt_ms(s['min_ms'])}-{fmt_ms(s['max_ms'])} | "
                     f"{ratio} | {s['median_mib']:.1f} |")
    else:
        L.append(f"Not measured: {wine_note}.")
    L.append("")
    L.append("## Event cost inside the process")
    L.append("")
    if events:
        L.append(f"Release build on Qt's offscreen platform (`bench/EventCost.cpp`), "
                 f"{events[0]['count']:,} events of each kind, each a real mouse click delivered "
                 "through Qt to the real window and timed on its own with `steady_clock`. "
                 "*Handled*: the click has been delivered and the widgets hold the new state. "
                 "*Painted*: the repaint it caused has also run.")
        L.append("")
        L.append("| Event | Handled median (µs) | Handled p99 (µs) | Painted median (µs) | "
                 "Painted p99 (µs) | Painted max (µs) |")
        L.append("|---|---:|---:|---:|---:|---:|")
        for e in events:
            L.append(f"| {e['event']} | {e['handled_median_us']:.1f} | {e['handled_p99_us']:.1f} "
                     f"| {e['painted_median_us']:.1f} | {e['painted_p99_us']:.1f} | "
                     f"{e['painted_max_us']:.1f} |")
    L.append("")
    L.append("Core operations (Google Benchmark, `bench/CoreBench.cpp`, median of 5 repetitions):")
    L.append("")
    L.append("| Operation | CPU time | Std. dev. |")
    L.append("|---|---:|---:|")
    for name, row in core.items():
        L.append(f"| `{name}` | {row['median']:.2f} {row['unit']} | "
                 f"{row.get('stddev', 0):.2f} {row['unit']} |")
    L.append("")
    L.append("## Targets")
    L.append("")
    L.append("| Target | Measured | Met |")
    L.append("|---|---|---|")
    p = startup.get(pelmora_name)

    def row(text, measured, ok):
        L.append(f"| {text} | {measured} | {'yes' if ok else '**no**'} |")

    if p and "ratio_median" in p:
        row("Start-up median no slower than xcalc's (ratio ≤ 1.0)",
            f"{p['ratio_median']:.2f}", p["ratio_median"] <= 1.0)
    if p and "galculator" in startup:
        g = startup["galculator"]["median_ms"]
        row("Start-up median at most a quarter of galculator's",
            f"{p['median_ms']:.1f} ms vs {g / 4:.1f} ms", p["median_ms"] <= g / 4)
    if p:
        row("Peak memory with the window shown ≤ 30 MiB", f"{p['median_mib']:.1f} MiB "
            f"(max {p['max_mib']:.1f})", p["max_mib"] <= 30)
    for e in events:
        row(f"{e['event']}: ≤ 50 µs at the 99th percentile (painted)",
            f"{e['painted_p99_us']:.1f} µs", e["painted_p99_us"] <= 50)
    if wine:
        row("`pelmora.exe` ≤ 300 KB", f"{exe_size / 1024:.0f} KB", exe_size <= 300 * 1024)
        pe = wine["pelmora.exe"]
        row("`pelmora.exe` start-up no slower than Wine's notepad",
            f"ratio {pe['ratio_median']:.2f}", pe["ratio_median"] <= 1.0)
    else:
        L.append(f"| Win32 targets | not measured ({wine_note}) | |")
    findings = HERE / "findings.md"
    if findings.exists():
        L.append("")
        L.append(findings.read_text().rstrip())
    L.append("")
    Path(path).write_text("\n".join(L))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=str(ROOT / "build" / "bench"))
    parser.add_argument("--exe", default=os.environ.get("PELMORA_EXE",
                                                        str(ROOT / "build/win32/app/pelmora.exe")))
    parser.add_argument("--launches", type=int, default=20)
    parser.add_argument("--warmups", type=int, default=2)
    parser.add_argument("--settle", type=int, default=500)
    parser.add_argument("--events", type=int, default=100_000)
    parser.add_argument("--display-from", type=int, default=60)
    parser.add_argument("--seed", type=int, default=6)
    parser.add_argument("--out", default=str(HERE))
    parser.add_argument("--only", help="comma-separated start-up programs (for quick looks)")
    parser.add_argument("--from-json", help="rewrite the report from an earlier results.json")
    args = parser.parse_args()

    build = Path(args.build)
    mapwait = build / "bench" / "pelmora_mapwait"
    pelmora_name = "Pelmora (Qt)"
    programs = {
        pelmora_name: [str(build / "app" / "pelmora")],
        "xcalc": ["xcalc"],
        "galculator": ["galculator"],
        "gnome-calculator": ["gnome-calculator"],
        # Not a target: what the same binary costs when the session says it is GNOME's, where
        # Qt loads its GTK 3 platform theme.
        pelmora_name + ", GNOME session": {"cmd": [str(build / "app" / "pelmora")],
                                          "env": {"XDG_CURRENT_DESKTOP": "GNOME"}},
    }
    if args.only:
        keep = args.only.split(",")
        programs = {k: v for k, v in programs.items() if k in keep}
    startup_note = ("gnome-calculator is a single-instance D-Bus application: each launch is "
                    "stopped and reaped before the next, so every launch starts a fresh process "
                    "that owns its bus name.")

    info = {"date": datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")}
    info.update(machine())
    info["versions"] = {
        "Qt (libqt6widgets6)": package_version("libqt6widgets6"),
        "xcalc (x11-apps)": package_version("x11-apps"),
        "galculator": package_version("galculator"),
        "gnome-calculator": package_version("gnome-calculator"),
        "GTK 3 / GTK 4": f"{package_version('libgtk-3-0')} / {package_version('libgtk-4-1')}",
        "Xvfb": package_version("xvfb"),
        "Wine": package_version("wine"),
        "Google Benchmark": package_version("libbenchmark-dev"),
    }

    if args.from_json:
        # Only the report again, from an earlier run's figures (to change the text around them).
        saved = json.loads(Path(args.from_json).read_text())
        info, startup_raw, wine_raw = saved["info"], saved["startup"], saved["wine"]
        wine_note, exe_size, events, core = (saved["wine_note"], saved["exe_size"],
                                             saved["events"], saved["core"])
        for key in ("launches", "warmups", "settle"):
            setattr(args, key, saved["args"][key])
    else:
        startup_raw, wine_raw, wine_note, exe_size = measure_startup(args, programs, mapwait,
                                                                     build)
        log("event cost")
        events = event_cost(build / "bench" / "pelmora_event_cost", args.events)
        log("core operations")
        core = core_bench(build / "bench" / "pelmora_core_bench")
        (build / "bench" / "results.json").write_text(json.dumps(
            {"info": info, "args": vars(args), "startup": startup_raw, "wine": wine_raw,
             "wine_note": wine_note, "exe_size": exe_size, "events": events, "core": core},
            indent=1))

    startup = summarise(startup_raw, "xcalc")
    wine = summarise(wine_raw, "notepad") if wine_raw else None
    out = Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    write_results(out / "RESULTS.md", args, info, startup, startup_note, wine, wine_note,
                  exe_size, events, core, pelmora_name)
    write_chart(out / "results.png", startup, wine, events)
    log("wrote", out / "RESULTS.md", "and", out / "results.png")


def measure_startup(args, programs, mapwait, build):
    session = Session(args.display_from)
    try:
        log(f"start-up race on :{session.display}")
        startup_raw = race(programs, mapwait, session.env, args.launches, args.warmups,
                           args.settle, args.seed)
        exe = Path(args.exe)
        wine_raw, wine_note, exe_size = None, None, 0
        if exe.exists():
            exe_size = exe.stat().st_size
            wine_raw, wine_note = wine_race(exe, mapwait, session, args.launches, args.warmups,
                                            args.settle, args.seed, build / "wineprefix")
        else:
            wine_note = f"no Win32 build at `{os.path.relpath(exe, ROOT)}`"
    finally:
        session.close()
    return startup_raw, wine_raw, wine_note, exe_size

if __name__ == "__main__":
    main()
