"""Tunes every stage with the stage bot and writes tuning.py: the turn limit and star border of
each stage (and, from stage 41 on, a share by which its goal counts are raised or lowered), so
that the greedy bot's clear rate over the seeds follows the planned curve (curve.py).

    /usr/bin/python3 tools/content/tune.py [--stages 1-480] [--seeds 20] [--jobs 8] [--rounds 6]
                                           [--bot build/dev/app/stage-bot]

Each round writes the tables (gen_tables.py), plays the stages still open with a high turn
limit, stopped at the clear (the turns a seed needs do not depend on the limit), and reads the
limit that gives the planned share of clears. A stage that needs too few turns for a stage of
its own gets larger goals, one that needs too many (or is cleared too rarely) smaller ones, and
is played again next round. Then every stage is played with its limit, and the star border is
set so that about one clear in ten earns three stars. The bot must be built from the same tree:
`cmake --build --preset dev --target stage-bot`.
"""
import argparse
import csv
import math
import os
import subprocess
import sys
import time
from collections import defaultdict

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)

import curve  # noqa: E402
import tuning  # noqa: E402
from content_data import STAGES  # noqa: E402

# Turn limits the tuning aims for: a stage shorter than TURNS_LOW is made longer by its goals,
# one that needs more than TURNS_HIGH shorter; the bot plays up to PLAY_TURNS.
TURNS_LOW, TURNS_AIM, TURNS_HIGH, PLAY_TURNS = 14, 22, 40, 60
# The goal shares a stage may take before it is drawn again instead, at most MAX_REDRAWS times.
MIN_SCALE, MAX_SCALE, MAX_REDRAWS = 0.2, 4.0, 4
SETTLE_ROUNDS = 10
# The hand-made stages keep their goals (tests play them) and their limits unless too tight.
HAND_MADE = {row[0]: row for row in STAGES}
THREE_STAR_SHARE = 0.10
TMP = os.path.join(ROOT, "build", "tune")


def parse_stages(text):
    out = []
    for part in text.split(","):
        a, _, b = part.partition("-")
        out += list(range(int(a), int(b or a) + 1))
    return out


def write_tuning(turns, borders, scale, redraw):
    def block(name, d, fmt):
        items = [f"{k}: {fmt(v)}" for k, v in sorted(d.items())]
        lines, line = [], "    "
        for it in items:
            if len(line) + len(it) + 2 > 100:
                lines.append(line.rstrip())
                line = "    "
            line += it + ", "
        lines.append(line.rstrip())
        return f"{name} = {{\n" + "\n".join(lines) + "\n}\n"
    doc = tuning.__doc__.strip()
    text = f'"""{doc}"""\n\n' + block("TURNS", turns, str) + block("STAR_BORDER", borders, str) + \
        block("GOAL_SCALE", {k: v for k, v in scale.items() if abs(v - 1) > 1e-9}, lambda v: f"{v:.3f}") + \
        block("REDRAW", {k: v for k, v in redraw.items() if v}, str)
    with open(os.path.join(HERE, "tuning.py"), "w", encoding="utf-8") as f:
        f.write(text)


def generate():
    subprocess.check_call([sys.executable, os.path.join(HERE, "gen_tables.py")], stdout=subprocess.DEVNULL)


def play(bot, stages, seeds, jobs, turns=0):
    """{stage: [attempt rows]} of the stages."""
    os.makedirs(TMP, exist_ok=True)
    path = os.path.join(TMP, "attempts.csv")
    cmd = [bot, "--stages", ",".join(str(s) for s in stages), "--seeds", str(seeds), "--jobs", str(jobs),
           "--attempts", path, "--quiet", "--assets", os.path.join(ROOT, "assets")]
    if turns:
        cmd += ["--turns", str(turns)]
    subprocess.check_call(cmd, stdout=subprocess.DEVNULL)
    out = defaultdict(list)
    with open(path, encoding="utf-8") as f:
        for row in csv.DictReader(f):
            out[int(row["stage"])].append(row)
    return out


def limit_for(rows, share):
    """The fewest turns with which at least `share` of the attempts clear; None if none do."""
    needs = sorted(int(r["turns_used"]) for r in rows if r["cleared"] == "1")
    k = max(1, math.ceil(share * len(rows) - 1e-9))
    return needs[k - 1] if len(needs) >= k else None


def in_band(stage, rows):
    low, high = curve.band(stage)
    rate = sum(r["cleared"] == "1" for r in rows) / max(1, len(rows))
    return low - 1e-9 <= rate <= high + 1e-9


def main(argv=None):
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--stages", default="1-480")
    p.add_argument("--seeds", type=int, default=20)
    p.add_argument("--jobs", type=int, default=max(1, min(8, (os.cpu_count() or 2) - 2)))
    p.add_argument("--rounds", type=int, default=12)
    p.add_argument("--bot", default=os.path.join(ROOT, "build", "dev", "app", "stage-bot"))
    args = p.parse_args(argv)
    stages = parse_stages(args.stages)
    turns, borders = dict(tuning.TURNS), dict(tuning.STAR_BORDER)
    scale = dict(tuning.GOAL_SCALE)
    redraw = dict(tuning.REDRAW)
    for s in stages:
        if s not in HAND_MADE:
            scale.setdefault(s, 1.0)
    start = time.time()
    open_stages = list(stages)
    for rnd in range(1, args.rounds + 1):
        write_tuning(turns, borders, scale, redraw)
        generate()
        played = play(args.bot, open_stages, args.seeds, args.jobs, PLAY_TURNS)
        still = []
        last = rnd == args.rounds
        for s in open_stages:
            rows = played[s]
            low, _ = curve.band(s)
            if s in HAND_MADE:
                # Keep the hand-made limit while it clears often enough; else the fewest that do.
                need = limit_for(rows, low)
                turns[s] = max(HAND_MADE[s][2], need or PLAY_TURNS)
                continue
            t = limit_for(rows, curve.target(s))
            turns[s] = t or PLAY_TURNS
            if TURNS_LOW <= (t or 0) <= TURNS_HIGH or last:
                continue
            if t is None or t > TURNS_HIGH:
                scale[s] *= 0.7 if t is None else max(0.6, (TURNS_AIM / t) ** 0.8)
            else:
                scale[s] *= min(2.0, max(1.15, (TURNS_AIM / max(t, 1)) ** 0.7))
            if not MIN_SCALE <= scale[s] <= MAX_SCALE:
                # Its goals cannot set its length: the stage is drawn again from another seed.
                if redraw.get(s, 0) >= MAX_REDRAWS:
                    scale[s] = min(MAX_SCALE, max(MIN_SCALE, scale[s]))
                    continue
                redraw[s] = redraw.get(s, 0) + 1
                scale[s] = 1.0
            still.append(s)
        print(f"round {rnd}: {len(open_stages)} stages played, {len(still)} to play again "
              f"({time.time() - start:.0f} s)", flush=True)
        open_stages = still
        if not still:
            break
    write_tuning(turns, borders, scale, redraw)
    generate()
    played = play(args.bot, stages, args.seeds, args.jobs)
    # Played to its real limit a stage can clear a little more or less often than the stopped
    # runs told (its last turns play out): a turn at a time until it sits in its band.
    for rnd in range(1, SETTLE_ROUNDS + 1):
        off = [s for s in stages if not in_band(s, played[s]) and s not in HAND_MADE]
        if not off:
            break
        for s in off:
            rate = sum(r["cleared"] == "1" for r in played[s]) / len(played[s])
            turns[s] = max(1, min(PLAY_TURNS, turns[s] + (1 if rate < curve.band(s)[0] else -1)))
        write_tuning(turns, borders, scale, redraw)
        generate()
        played.update(play(args.bot, off, args.seeds, args.jobs))
        print(f"settling {rnd}: {len(off)} stages off their band", flush=True)
    for s in stages:
        scores = sorted((int(r["score"]) for r in played[s] if r["cleared"] == "1"), reverse=True)
        if not scores:
            continue
        k = max(1, round(THREE_STAR_SHARE * len(scores)))
        border = scores[k - 1]
        # Round down to a tidy figure that still lets the k best clears reach it.
        borders[s] = max(1000, border // 100 * 100)
    write_tuning(turns, borders, scale, redraw)
    generate()
    played = play(args.bot, stages, args.seeds, args.jobs)
    off = [s for s in stages if not in_band(s, played[s])]
    clears = [r for s in stages for r in played[s] if r["cleared"] == "1"]
    three = sum(r["stars"] == "3" for r in clears)
    print(f"tuned {len(stages)} stages in {time.time() - start:.0f} s; three stars in "
          f"{100 * three / max(1, len(clears)):.0f}% of the clears; outside their band: {len(off)} {off}",
          flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
