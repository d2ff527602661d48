"""Statistics over launches: per program, as ratios launch by launch, and across whole runs."""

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


def summarise(results, reference):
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
            "max_mib": max(mib),
            "median_mib_at_map": statistics.median(s["hwm_kb_at_map"] / 1024 for s in samples),
            "median_pss_mib": statistics.median(s.get("pss_kb", 0) / 1024 for s in samples),
            "median_private_mib": statistics.median(s.get("private_kb", 0) / 1024 for s in samples),
            "n": len(samples),
            "window": f'{samples[0]["width"]}x{samples[0]["height"]}',
        }
        for field, label in (("ms", "ratio"), ("drawn_ms", "drawn_ratio"), ("hwm_kb", "mem_ratio")):
            ratios = round_ratios(results, name, reference, field)
            if ratios:
                entry[f"{label}_median"] = statistics.median(ratios)
                entry[f"{label}_p25"] = percentile(ratios, 0.25)
                entry[f"{label}_p75"] = percentile(ratios, 0.75)
        summary[name] = entry
    return summary


@dataclass
class Ratio:
    """One program's figure over another's, taken launch by launch in the same rounds."""

    label: str
    section: str  # "startup" or "wine"
    name: str
    reference: str
    field: str  # "ms" (mapped), "drawn_ms" or "hwm_kb" (peak memory)
    limit: float | None = None  # the target: at most this much

    def per_run(self, runs):
        values = []
        for run in runs:
            ratios = round_ratios(run.get(self.section) or {}, self.name, self.reference,
                                  self.field)
            if ratios:
                values.append(statistics.median(ratios))
        return spread(values) if values else None

    def met(self, figures):
        """A target holds only if every run holds it."""
        return figures is not None and figures["max"] <= self.limit
