"""Runs the stage bot over the stages and writes its table beside the planned curve:
tools/content/bot/bot_table.csv, bot_summary.md and bot_curve.png (the bot reads the band of each
stage from tools/content/bot/curve.csv, written here from curve.py).

    /usr/bin/python3 tools/content/bot_table.py [--stages 1-480] [--seeds 20] [--jobs 8]
                                                 [--bot build/dev/app/stage-bot] [--policy greedy,random]
"""
import argparse
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)

import curve  # noqa: E402

BOT_DIR = os.path.join(HERE, "bot")


def main(argv=None):
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--stages", default="1-480")
    p.add_argument("--seeds", default="20")
    p.add_argument("--jobs", default=str(max(1, min(8, (os.cpu_count() or 2) - 2))))
    p.add_argument("--policy", default="greedy,random")
    p.add_argument("--bot", default=os.path.join(ROOT, "build", "dev", "app", "stage-bot"))
    args = p.parse_args(argv)
    curve_csv = os.path.join(BOT_DIR, "curve.csv")
    curve.write_csv(curve_csv, range(1, 481))
    cmd = [args.bot, "--stages", args.stages, "--seeds", args.seeds, "--jobs", args.jobs,
           "--policy", args.policy, "--curve", curve_csv, "--out", BOT_DIR]
    print(" ".join(cmd), flush=True)
    rc = subprocess.call(cmd, stdout=subprocess.DEVNULL)
    if rc:
        print(f"bot_table: the bot ended with {rc}", file=sys.stderr)
        return rc
    sys.path.insert(0, BOT_DIR)
    import plot_curve  # noqa: E402
    rc = plot_curve.plot(os.path.join(BOT_DIR, "bot_table.csv"), os.path.join(BOT_DIR, "bot_curve.png"))
    with open(os.path.join(BOT_DIR, "bot_summary.md"), encoding="utf-8") as f:
        print(f.read())
    return rc


if __name__ == "__main__":
    sys.exit(main())
