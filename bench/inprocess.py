"""Measurements inside one process: event cost through Qt, and the core's operations."""

import json
import os
import subprocess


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
