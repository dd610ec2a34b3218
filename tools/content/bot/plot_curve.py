"""Draws the difficulty curve beside the bot's table: the clear rate per stage against the planned
band, areas marked. Debian's matplotlib (python3-matplotlib):

    /usr/bin/python3 tools/content/bot/plot_curve.py [table.csv] [out.png]
"""
import csv
import os
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))

import curve  # noqa: E402


def read_table(path):
    by_policy = {}
    with open(path, encoding="utf-8", newline="") as f:
        for row in csv.DictReader(f):
            stage = int(row["stage"])
            if stage > 480:
                continue
            by_policy.setdefault(row["policy"], []).append(
                (stage, float(row["clear_rate"]), row["in_band"], float(row["three_star_rate"])))
    return by_policy


def plot(table, out):
    by_policy = read_table(table)
    stages = sorted({s for rows in by_policy.values() for s, *_ in rows})
    if not stages:
        print(f"plot_curve: no stages in {table}", file=sys.stderr)
        return 1
    fig, ax = plt.subplots(figsize=(16, 5.5), dpi=100)
    lows = [curve.band(s)[0] * 100 for s in stages]
    highs = [curve.band(s)[1] * 100 for s in stages]
    ax.fill_between(stages, lows, highs, step="mid", color="#f2c879", alpha=0.45, label="planned band")
    ax.plot(stages, [curve.target(s) * 100 for s in stages], color="#c8841a", lw=1, label="planned")
    colours = {"greedy": "#1f3a93", "random": "#9aa0a6"}
    for policy, rows in sorted(by_policy.items(), key=lambda kv: kv[0] != "greedy"):
        xs = [s for s, *_ in rows]
        ys = [r * 100 for _, r, _, _ in rows]
        ax.plot(xs, ys, color=colours.get(policy, "#444"), lw=0.9, marker="o", ms=2.2,
                label=f"{policy} bot clear rate")
        out_of_band = [(s, r * 100) for s, r, b, _ in rows if b == "no"]
        if out_of_band and policy == "greedy":
            ax.scatter([s for s, _ in out_of_band], [r for _, r in out_of_band], color="#d0312d",
                       s=18, zorder=5, label="outside its band")
        if policy == "greedy":
            ax.plot(xs, [t * 100 for *_, t in rows], color="#4f9a3a", lw=0.8, alpha=0.8,
                    label="greedy three-star share of clears")
    for a in range(20, stages[-1], 20):
        ax.axvline(a + 0.5, color="#888", lw=0.4, alpha=0.6)
    ax.axhline(25, color="#d0312d", lw=0.6, ls="--", alpha=0.7)
    ax.set_xlim(stages[0] - 1, stages[-1] + 1)
    ax.set_ylim(0, 102)
    ax.set_xlabel("stage (areas of 20)")
    ax.set_ylabel("clear rate over the seeds, %")
    ax.set_title("Stage bot: clear rate per stage against the planned curve")
    ax.legend(loc="lower left", fontsize=8, ncol=3)
    fig.tight_layout()
    fig.savefig(out)
    print(f"plot_curve: {out}")
    return 0


if __name__ == "__main__":
    table = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "bot_table.csv")
    out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(HERE, "bot_curve.png")
    sys.exit(plot(table, out))
