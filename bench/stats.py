"""Statistics over launches: per program, as ratios launch by launch, and across whole runs; and
the figures the report states and holds to targets."""

import statistics
from dataclasses import dataclass


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(p * (len(ordered) - 1) + 0.5))]


def spread(values):
    """Median and range of one figure over several runs."""
    return {"median": statistics.median(values), "min": min(values), "max": max(values),
            "runs": list(values)}


def pooled(runs, section):
    """One section's launches from every run together; each launch keeps the run it came from."""
    merged = {}
    for i, run in enumerate(runs):
        for name, samples in (run.get(section) or {}).items():
            merged.setdefault(name, []).extend(dict(s, run=i) for s in samples)
    return merged


def _key(sample):
    return sample.get("run", 0), sample["round"]


def _value(sample, field):
    value = sample.get(field, -1)
    return value if value is not None and value > 0 else None


def round_ratios(results, name, reference, field):
    """The program's figure over the reference's in the same round, one ratio per round."""
    if name not in results or reference not in results:
        return []
    ref = {_key(s): _value(s, field) for s in results[reference]}
    ratios = []
    for s in results[name]:
        own, other = _value(s, field), ref.get(_key(s))
        if own is not None and other is not None:
            ratios.append(own / other)
    return ratios


def summarise(results, reference, roles):
    """Each program's figures over its launches; its role ("pelmora", "floor" or "reference")
    comes along for the chart."""
    summary = {}
    for name, samples in results.items():
        ms = [s["ms"] for s in samples]
        mib = [s["hwm_kb"] / 1024 for s in samples]
        drawn = [s["drawn_ms"] for s in samples if s.get("drawn_ms", -1) >= 0]
        entry = {
            "median_ms": statistics.median(ms),
            "drawn_median_ms": statistics.median(drawn) if drawn else None,
            "still_drawing": sum(1 for s in samples if s.get("still_drawing")),
            "p25_ms": percentile(ms, 0.25),
            "p75_ms": percentile(ms, 0.75),
            "min_ms": min(ms),
            "max_ms": max(ms),
            "median_mib": statistics.median(mib),
            "median_mib_at_map": statistics.median(s["hwm_kb_at_map"] / 1024 for s in samples),
            "median_pss_mib": statistics.median(s.get("pss_kb", 0) / 1024 for s in samples),
            "median_private_mib": statistics.median(s.get("private_kb", 0) / 1024 for s in samples),
            "n": len(samples),
            "window": f'{samples[0]["width"]}x{samples[0]["height"]}',
            "role": roles.get(name, "reference"),
        }
        for field, label in (("ms", "ratio"), ("drawn_ms", "drawn_ratio"), ("hwm_kb", "mem_ratio")):
            ratios = round_ratios(results, name, reference, field)
            if ratios:
                entry[f"{label}_median"] = statistics.median(ratios)
                entry[f"{label}_p25"] = percentile(ratios, 0.25)
                entry[f"{label}_p75"] = percentile(ratios, 0.75)
        summary[name] = entry
    return summary


def events_over_runs(runs):
    """Each event's figures as the median over the runs, with their spread."""
    rows = {}
    for run in runs:
        for e in run.get("events") or []:
            rows.setdefault(e["event"], []).append(e)
    out = []
    for name, per_run in rows.items():
        entry = {"event": name, "count": per_run[0]["count"]}
        for key in per_run[0]:
            if key.endswith("_us"):
                entry[key] = spread([e[key] for e in per_run])
        out.append(entry)
    return out



# The figures the report states over the runs. Each gives rows of (label, its spread over the
# runs, or None where it was not measured); `limit` is its target (at most that much), or None for
# a reference figure.


@dataclass(frozen=True)
class Ratio:
    """One program's figure over another's, taken launch by launch in the same rounds."""

    label: str
    section: str  # "startup" or "wine"
    name: str
    reference: str
    field: str  # "ms" (mapped), "drawn_ms" or "hwm_kb" (peak memory)
    limit: float | None = None
    unit = ""
    digits = 3  # the targets are a few per cent wide, and two would round a miss into a hit

    def rows(self, runs, _sizes):
        values = []
        for run in runs:
            ratios = round_ratios(run.get(self.section) or {}, self.name, self.reference,
                                  self.field)
            if ratios:
                values.append(statistics.median(ratios))
        return [(self.label, spread(values) if values else None)]


@dataclass(frozen=True)
class PeakMemory:
    """A program's highest peak resident set over each run's launches, in MiB."""

    label: str
    name: str
    limit: float | None = None
    unit = "MiB"
    digits = 1

    def rows(self, runs, _sizes):
        peaks = [max(s["hwm_kb"] for s in run["startup"][self.name]) / 1024 for run in runs
                 if self.name in (run.get("startup") or {})]
        return [(self.label, spread(peaks) if peaks else None)]


@dataclass(frozen=True)
class EventTail:
    """One figure of every kind of event measured inside the process, in µs: a row per event."""

    label: str  # follows the event's name
    field: str  # e.g. "painted_p99_us"
    limit: float | None = None
    unit = "µs"
    digits = 1

    def rows(self, runs, _sizes):
        return [(f"{e['event']}: {self.label}", e[self.field]) for e in events_over_runs(runs)]


@dataclass(frozen=True)
class FileSize:
    """The size of a program's file, in KB; the same in every run."""

    name: str
    limit: float | None = None
    unit = "KB"
    digits = 0

    def rows(self, _runs, sizes):
        size = sizes.get(self.name)
        return [(f"`{self.name}`", spread([size / 1024]) if size is not None else None)]
