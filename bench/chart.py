"""bench/results.png: start-up, memory and event cost, from every run's launches together."""

# Each program's bar by the role its summary carries.
COLOURS = {"pelmora": "#2e7d32", "floor": "#455a64", "reference": "#90a4ae"}


def write_chart(path, startup, wine, events, limits):
    """limits: the targets by unit ("MiB", "µs"), drawn as lines where the chart has that unit."""
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    panels = 3 if events else 2
    fig, axes = plt.subplots(1, panels, figsize=(5.2 * panels, 5.4))
    names = list(startup) + list(wine or {})
    stats = dict(startup, **(wine or {}))
    colours = [COLOURS[stats[n]["role"]] for n in names]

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
    plt.setp(ax.get_xticklabels(), rotation=35, ha="right", fontsize=8)
    for i, v in enumerate(med):
        ax.annotate(f"{v:.0f}", (i, v + err[1][i]), ha="center", va="bottom", fontsize=8)

    ax = axes[1]
    mib = [stats[n]["median_mib"] for n in names]
    pss = [stats[n].get("median_pss_mib", 0) for n in names]
    ax.bar(names, mib, color=colours)
    ax.bar(names, pss, width=0.35, color="#263238", label="of which PSS")
    if "MiB" in limits:
        ax.axhline(limits["MiB"], color="#c62828", linestyle="--", linewidth=1,
                   label=f"target {limits['MiB']:g} MiB")
    ax.set_title("Peak resident memory with the window\nshown (median; dark: proportional share)")
    ax.set_ylabel("MiB")
    plt.setp(ax.get_xticklabels(), rotation=35, ha="right", fontsize=8)
    ax.legend(fontsize=8)
    for i, v in enumerate(mib):
        ax.annotate(f"{v:.1f}", (i, v), ha="center", va="bottom", fontsize=7)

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
        if "µs" in limits:
            ax.axhline(limits["µs"], color="#c62828", linestyle="--", linewidth=1,
                       label=f"target {limits['µs']:g} µs")
        ax.set_xticks(list(x))
        ax.set_xticklabels(labels, fontsize=7)
        ax.set_title("Pelmora event cost (offscreen, median over runs)")
        ax.set_ylabel("µs")
        ax.legend(fontsize=8)

    fig.tight_layout()
    fig.savefig(path, dpi=100)
